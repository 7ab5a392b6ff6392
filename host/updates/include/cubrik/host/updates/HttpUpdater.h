#pragma once
// The application updater over HTTP. The update service answers GET
// {endpoint}/{target}/{arch}/{current} with 204 when nothing is newer, or 200 and JSON
// {"version", "notes", "pub_date", "url", "signature"}; the package is the new program itself,
// one file, signed with minisign, its trusted comment naming "version:{V}". The package streams
// into a private file, hashed on the way, and is checked as soon as it is in; the install copies
// from that same open file, hashing again, so the bytes checked are the bytes that run.
#include "cubrik/host/updates/Fetch.h"
#include "cubrik/host/updates/Minisign.h"
#include "cubrik/host/updates/Updater.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

namespace cubrik::host::updates {

// Starts programs and ends this one; tests put a fake in its place.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool start(const QString& program, const QStringList& arguments) = 0;
    // Asks the program to end (its windows are saved and closed already).
    virtual void quit() = 0;
};

// Starts detached processes and quits the application's event loop.
class SystemLauncher : public Launcher {
public:
    bool start(const QString& program, const QStringList& arguments) override;
    void quit() override;
};

struct UpdaterOptions {
    QString endpoint;        // the template, "…/{{target}}/{{arch}}/{{current_version}}"
    QString publicKey;       // the build's key setting
    QString version;         // the running one
    QString target;          // "linux", "windows"
    QString arch;            // "x86_64", …
    QString downloads;       // a folder for packages, made private (0700)
    QString program;         // the executable an install replaces
    QStringList arguments;   // for the restart
    FetchLimits checkLimits{15000, 30000, 64 * 1024};
    FetchLimits packageLimits{30000, 2 * 3600 * 1000, std::int64_t(512) << 20};
    FetchLimits changelogLimits{15000, 30000, 1 << 20};
};

// The options of the running program: this machine's target and architecture, the cache
// folder, the executable ($APPIMAGE when run as one).
UpdaterOptions desktopUpdaterOptions(const QString& endpoint, const QString& publicKey,
                                     const QString& version);

class HttpUpdater : public Updater {
public:
    HttpUpdater(UpdaterOptions options, std::shared_ptr<Launcher> launcher);

    std::optional<std::string> unavailable() const override;
    Result<std::optional<Offer>> check() override;
    Result<std::shared_ptr<Package>> download(const Offer& offer, const ChunkListener& chunk) override;
    Status install(Package& package, InstallWhen when) override;
    void finish() override;
    void stop() override { stopping_ = true; }
    Result<std::string> changelog() override;

    // The address a check asks.
    QUrl checkAddress() const;
    QUrl changelogAddress() const;

private:
    UpdaterOptions options_;
    std::shared_ptr<Launcher> launcher_;
    std::optional<MinisignKey> key_;
    std::atomic<bool> stopping_{false};
    bool restart_ = false;
};

}  // namespace cubrik::host::updates
