#include "cubrik/host/BeforeClose.h"

#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

namespace cubrik {
namespace {

// One run, shared by the actions' Done functions and the timer; whichever ends it first wins.
struct Wait {
    QPointer<BeforeClose> owner;
    std::function<void(bool)> then;
    int remaining = 0;
    bool over = false;
    bool ok = true;

    // `then` runs in a later turn of the event loop, so that it may close the window even
    // when every action finished inside run().
    void end(bool allOk) {
        if (over) return;
        over = true;
        if (owner)
            QMetaObject::invokeMethod(owner, [then = std::move(then), allOk] { then(allOk); },
                                      Qt::QueuedConnection);
    }
    void finishOne(bool wentWell) {
        ok = ok && wentWell;
        if (--remaining == 0) end(ok);
    }
};

}  // namespace

BeforeClose::BeforeClose(QObject* parent) : QObject(parent) {}

Unsubscribe BeforeClose::add(Action action) {
    int id = nextId_++;
    actions_.emplace(id, std::move(action));
    return [self = QPointer<BeforeClose>(this), id] {
        if (self) self->actions_.erase(id);
    };
}

void BeforeClose::run(int waitMs, std::function<void(bool ok)> then) {
    auto wait = std::make_shared<Wait>();
    wait->owner = this;
    wait->then = std::move(then);
    wait->remaining = int(actions_.size()) + 1;  // +1 holds the run open while starting them

    // A copy, so that an action that adds or removes actions does not upset the loop.
    std::vector<Action> started;
    for (auto& [id, action] : actions_) started.push_back(action);
    for (auto& action : started) {
        auto finished = std::make_shared<bool>(false);
        HostWindow::Done done = [wait, finished](bool ok) {
            if (*finished) return;
            *finished = true;
            wait->finishOne(ok);
        };
        try {
            action(done);
        } catch (...) {
            done(false);
        }
    }
    if (wait->remaining > 1) {
        QTimer::singleShot(waitMs, this, [wait] { wait->end(false); });
    }
    wait->finishOne(true);
}

}  // namespace cubrik
