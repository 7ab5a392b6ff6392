#pragma once
// The clock of the running program: the system's time and Qt's timers on the GUI thread.
#include <QObject>
#include <map>

#include "cubrik/app/saving/Clock.h"

class QTimer;

namespace cubrik {

class QtClock : public Clock {
public:
    explicit QtClock(QObject* context) : context_(context) {}
    ~QtClock() override;

    std::int64_t now() const override;
    TimerId after(int ms, std::function<void()> fire) override;
    void cancel(TimerId id) override;

private:
    QObject* context_;
    std::map<TimerId, QTimer*> timers_;
    TimerId next_ = 0;
};

}  // namespace cubrik
