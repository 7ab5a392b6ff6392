/*
 * Gives the editor wall-clock time, a steady millisecond count since construction, and one-shot
 * timers run by Qt's event loop. Each timer is kept by id until it fires or is cancelled. A
 * timer's callback looks its id up first, so a timeout arriving after cancel does nothing.
 */
#include "cubrik/app/QtClock.h"

#include <QDateTime>
#include <QTimer>

namespace cubrik {

QtClock::QtClock() { steady_.start(); }

QtClock::~QtClock() {
    for (auto& [id, timer] : timers_) delete timer;
}

std::int64_t QtClock::now() const { return QDateTime::currentMSecsSinceEpoch(); }

std::int64_t QtClock::steady() const { return steady_.elapsed(); }

Clock::TimerId QtClock::after(int ms, std::function<void()> fire) {
    const TimerId id = ++next_;
    auto* timer = new QTimer(&context_);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, &context_, [this, id, fire = std::move(fire)] {
        auto it = timers_.find(id);
        if (it == timers_.end()) return;  // cancelled meanwhile
        // deleteLater is used because this timer is still delivering its signal.
        it->second->deleteLater();
        timers_.erase(it);
        fire();
    });
    timers_.emplace(id, timer);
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
