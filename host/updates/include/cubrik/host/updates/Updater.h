#pragma once
// What the update service asks of the application updater: look for a newer version, download
// and check its package, install it. The service keeps the status; the updater does the work.
#include "cubrik/Result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace cubrik::host::updates {

// A newer version the update service offers.
struct Offer {
    std::string version;
    std::string notes;
    std::string url;        // the package
    std::string signature;  // minisign's signature text for the package
};

// A downloaded package whose signature has been checked.
class Package {
public:
    virtual ~Package() = default;
    virtual const std::string& version() const = 0;
};

// Called with each received chunk's length and the total length when the server gave one.
using ChunkListener = std::function<void(std::uint64_t chunk, std::optional<std::uint64_t> total)>;

enum class InstallWhen { Now, AtEnd };

class Updater {
public:
    virtual ~Updater() = default;
    // Why this program can't update itself here, or none when it can.
    virtual std::optional<std::string> unavailable() const { return std::nullopt; }
    // A version newer than the running one, or none. Fails with the updater's error text.
    virtual Result<std::optional<Offer>> check() = 0;
    // The package, checked against its signature as soon as it is in.
    virtual Result<std::shared_ptr<Package>> download(const Offer& offer, const ChunkListener& chunk) = 0;
    // Installs the package: Now also ends the program and starts the new one after it; AtEnd
    // runs as the program ends.
    virtual Status install(Package& package, InstallWhen when) = 0;
    // The program is ending: starts the new version when an install asked for it.
    virtual void finish() {}
    // Stops whatever request is running, for the program's end.
    virtual void stop() {}
    // The changelog's JSON text from the update service.
    virtual Result<std::string> changelog() { return Error{"There's no changelog service."}; }
};

}  // namespace cubrik::host::updates
