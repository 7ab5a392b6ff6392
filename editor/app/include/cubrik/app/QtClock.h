#pragma once
// The clock of the running program: the system's time and single-shot Qt timers on the thread
// that made it.
#include <QElapsedTimer>
#include <QObject>

#include <unordered_map>

#include "cubrik/Clock.h"

class QTimer;

namespace cubrik {

class QtClock final : public Clock {
public:
    QtClock();
    ~QtClock() override;

    std::int64_t now() const override;
    std::int64_t steady() const override;
    TimerId after(int ms, std::function<void()> fire) override;
    void cancel(TimerId id) override;

private:
    QObject context_;
    QElapsedTimer steady_;
    std::unordered_map<TimerId, QTimer*> timers_;
    TimerId next_ = 0;
};

}  // namespace cubrik
