/*
 * Timers are single-shot QTimers parented to the context object, kept in a map by increasing id
 * starting at 1. A timer that fires or is cancelled leaves the map and is deleted later.
 */
#include "cubrik/app/saving/QtClock.h"

#include <QDateTime>
#include <QTimer>

namespace cubrik {

QtClock::~QtClock() {
    for (auto& [id, timer] : timers_) delete timer;
}

std::int64_t QtClock::now() const { return QDateTime::currentMSecsSinceEpoch(); }

Clock::TimerId QtClock::after(int ms, std::function<void()> fire) {
    const TimerId id = ++next_;
    auto* timer = new QTimer(context_);
    timer->setSingleShot(true);
    // The timer is erased before fire() runs, so a cancel of this id from inside fire() finds
    // nothing.
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, fire = std::move(fire)] {
        timers_.erase(id);
        timer->deleteLater();
        fire();
    });
    timers_[id] = timer;
    timer->start(ms);
    return id;
}

void QtClock::cancel(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    it->second->stop();
    it->second->deleteLater();
    timers_.erase(it);
}

}  // namespace cubrik
