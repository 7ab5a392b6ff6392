#pragma once
// The host's update state: the status the editor sees, the checks (at start, every hour, or on
// request), the downloaded update waiting to be installed, and the install.
#include "cubrik/host/Services.h"
#include "cubrik/host/updates/Updater.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class QThread;

namespace cubrik::host::updates {

struct ServiceOptions {
    std::int64_t periodMs = 3600 * 1000;
    std::function<std::int64_t()> now;           // ms since 1970 UTC; the system clock by default
    std::function<void(const std::string&)> log;  // one line, without its end; stderr by default
};

class UpdateService : public UpdatesService {
public:
    explicit UpdateService(std::shared_ptr<Updater> updater, ServiceOptions options = {});
    ~UpdateService() override;

    void start() override;
    UpdateStatus updateStatus() override;
    UpdateStatus checkUpdates() override;
    Status installUpdate() override;
    void installAtEnd() override;
    Unsubscribe onStatus(std::function<void(const UpdateStatus&)> listener) override;
    Result<std::string> changelog() override;

    // The version waiting to be installed, if any.
    std::optional<std::string> pendingVersion();

private:
    void setStatus(UpdateStatus status);
    void fail(const std::string& message);
    std::int64_t lastChecked();
    void runThread();

    std::shared_ptr<Updater> updater_;
    ServiceOptions options_;
    bool off_ = false;

    std::mutex statusLock_;
    UpdateStatus status_;
    std::mutex checkedLock_;
    std::int64_t checked_ = 0;
    std::mutex pendingLock_;
    std::shared_ptr<Package> pending_;
    std::mutex busyLock_;
    bool busy_ = false;

    // Shared with the listeners' unsubscribers, which may outlive the service.
    struct Listeners {
        std::mutex lock;
        std::map<int, std::shared_ptr<std::function<void(const UpdateStatus&)>>> byId;
        int next = 0;
    };
    std::shared_ptr<Listeners> listeners_ = std::make_shared<Listeners>();

    std::mutex threadLock_;
    std::condition_variable wake_;
    bool stopping_ = false;
    QThread* thread_ = nullptr;
};

}  // namespace cubrik::host::updates
