/*
 * Keeps the published update status and drives an Updater from a background QThread that checks at
 * once, then every periodMs until the service is destroyed. A check moves the status through
 * Checking to Current or Failed, or on to Downloading with a percent and then Ready, keeping the
 * verified package in pending_ until installUpdate or installAtEnd takes it. Separate mutexes
 * guard the status, the last check time, the busy flag, the pending package and the listener
 * table.
 */
#include "cubrik/host/updates/UpdateService.h"

#include <QThread>

#include <chrono>
#include <cstdio>

namespace cubrik::host::updates {
namespace {

std::int64_t systemNow() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    return ms < 0 ? 0 : static_cast<std::int64_t>(ms);
}

void logToStderr(const std::string& line) {
    std::fprintf(stderr, "updates: %s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace

UpdateService::UpdateService(std::shared_ptr<Updater> updater, ServiceOptions options)
    : updater_(std::move(updater)), options_(std::move(options)) {
    if (!options_.now) options_.now = systemNow;
    if (!options_.log) options_.log = logToStderr;
    // An updater that can't work here turns the service off for good: start does nothing, and
    // checkUpdates returns the off status.
    if (updater_->unavailable()) {
        off_ = true;
        status_ = UpdateStatus::off();
    }
}

UpdateService::~UpdateService() {
    {
        // stopping_ is set under threadLock_ so runThread's wait sees it. updater_->stop is asked
        // to end a running request before the wait, which could otherwise last as long as that
        // request.
        std::lock_guard lock(threadLock_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_) {
        updater_->stop();
        thread_->wait();
        delete thread_;
    }
}

void UpdateService::start() {
    if (off_ || thread_) return;
    thread_ = QThread::create([this] { runThread(); });
    thread_->setObjectName("updates");
    thread_->start();
}

void UpdateService::runThread() {
    for (;;) {
        {
            std::lock_guard lock(threadLock_);
            if (stopping_) return;
        }
        (void)checkUpdates();
        std::unique_lock lock(threadLock_);
        // The wait ends early, and the thread returns, as soon as stopping_ is set.
        if (wake_.wait_for(lock, std::chrono::milliseconds(options_.periodMs), [this] { return stopping_; }))
            return;
    }
}

UpdateStatus UpdateService::updateStatus() {
    std::lock_guard lock(statusLock_);
    return status_;
}

std::int64_t UpdateService::lastChecked() {
    std::lock_guard lock(checkedLock_);
    return checked_;
}

void UpdateService::setStatus(UpdateStatus status) {
    {
        std::lock_guard lock(statusLock_);
        status_ = status;
    }
    std::vector<std::shared_ptr<std::function<void(const UpdateStatus&)>>> listeners;
    {
        // Listeners are copied out and called without the lock, on whichever thread set the
        // status, so one may subscribe or unsubscribe meanwhile. The shared_ptr keeps a removed
        // listener alive until its call ends.
        std::lock_guard lock(listeners_->lock);
        for (auto& [id, listener] : listeners_->byId) listeners.push_back(listener);
    }
    for (auto& listener : listeners) (*listener)(status);
}

void UpdateService::fail(const std::string& message) {
    {
        // busy_ is cleared before the Failed status goes out, so a listener may start a new check
        // at once.
        std::lock_guard lock(busyLock_);
        busy_ = false;
    }
    options_.log(message);
    UpdateStatus failed;
    failed.state = UpdateState::Failed;
    failed.why = message;
    failed.checked = lastChecked();
    setStatus(failed);
}

UpdateStatus UpdateService::checkUpdates() {
    if (off_) return updateStatus();
    {
        // Only one check runs at a time, whether from the thread or a caller. With a package
        // pending, no check runs and the current status is returned. busyLock_ is always taken
        // before pendingLock_.
        std::lock_guard busy(busyLock_);
        if (busy_) return updateStatus();
        {
            std::lock_guard pending(pendingLock_);
            if (pending_) return updateStatus();
        }
        busy_ = true;
    }
    setStatus({UpdateState::Checking, {}, {}, {}, lastChecked()});

    Result<std::optional<Offer>> asked = updater_->check();
    {
        std::lock_guard lock(checkedLock_);
        // The time is kept whether or not the check succeeded.
        checked_ = options_.now();
    }
    if (!asked) {
        fail("Couldn't ask for updates: " + asked.message());
        return updateStatus();
    }
    if (!*asked) {
        {
            std::lock_guard lock(busyLock_);
            busy_ = false;
        }
        setStatus({UpdateState::Current, {}, {}, {}, lastChecked()});
        return updateStatus();
    }

    const Offer offer = **asked;
    const std::int64_t checked = lastChecked();
    setStatus({UpdateState::Downloading, offer.version, std::nullopt, {}, checked});
    std::uint64_t received = 0;
    std::optional<int> sent;
    Result<std::shared_ptr<Package>> package =
        updater_->download(offer, [&](std::uint64_t chunk, std::optional<std::uint64_t> total) {
            received += chunk;
            std::optional<int> percent;
            // With 2000 bytes announced and 500 received, the percent is 25. A status goes out
            // only when the percent changes, and none while the total is unknown.
            if (total && *total > 0) {
                std::uint64_t p = received >= *total ? 100 : received * 100 / *total;
                percent = static_cast<int>(p > 100 ? 100 : p);
            }
            if (percent != sent) {
                sent = percent;
                setStatus({UpdateState::Downloading, offer.version, percent, {}, checked});
            }
        });
    if (!package) {
        fail("Couldn't download " + offer.version + ": " + package.message());
        return updateStatus();
    }
    {
        std::lock_guard lock(pendingLock_);
        // The package is stored before busy_ is cleared, so at no moment can a new check slip past
        // both guards.
        pending_ = *package;
    }
    {
        std::lock_guard lock(busyLock_);
        busy_ = false;
    }
    setStatus({UpdateState::Ready, offer.version, {}, {}, checked});
    return updateStatus();
}

Status UpdateService::installUpdate() {
    std::shared_ptr<Package> package;
    {
        // The package is taken out of pending_ so it is never installed twice; a second call says
        // there's no update ready.
        std::lock_guard lock(pendingLock_);
        package = std::move(pending_);
        pending_.reset();
    }
    if (!package) return Error{"There's no update ready"};
    Status installed = updater_->install(*package, InstallWhen::Now);
    if (!installed) {
        // Nothing is pending any more: saying "ready" would offer an install that can't happen.
        std::string message = "Couldn't install " + package->version() + ": " + installed.message();
        options_.log(message);
        UpdateStatus failed;
        failed.state = UpdateState::Failed;
        failed.why = message;
        failed.checked = lastChecked();
        setStatus(failed);
        return Error{message};
    }
    return success();
}

void UpdateService::installAtEnd() {
    {
        std::lock_guard lock(pendingLock_);
        // Holding pendingLock_ keeps a check from storing a new package meanwhile. finish runs
        // either way, so a restart asked for by an earlier Now install still happens.
        if (pending_) {
            Status installed = updater_->install(*pending_, InstallWhen::AtEnd);
            if (!installed)
                options_.log("couldn't install " + pending_->version() + ": " + installed.message());
            pending_.reset();
        }
    }
    updater_->finish();
}

Unsubscribe UpdateService::onStatus(std::function<void(const UpdateStatus&)> listener) {
    std::lock_guard lock(listeners_->lock);
    int id = listeners_->next++;
    listeners_->byId[id] = std::make_shared<std::function<void(const UpdateStatus&)>>(std::move(listener));
    // The unsubscriber holds only a weak pointer, so calling it after the service is gone does
    // nothing. Ids only grow, so an old unsubscriber can't remove a newer listener.
    return [weak = std::weak_ptr<Listeners>(listeners_), id] {
        if (auto listeners = weak.lock()) {
            std::lock_guard lock(listeners->lock);
            listeners->byId.erase(id);
        }
    };
}

Result<std::string> UpdateService::changelog() { return updater_->changelog(); }

std::optional<std::string> UpdateService::pendingVersion() {
    std::lock_guard lock(pendingLock_);
    if (!pending_) return std::nullopt;
    return pending_->version();
}

}  // namespace cubrik::host::updates
