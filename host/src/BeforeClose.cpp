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
    int checkedPending = 0;  // checked actions that haven't reported yet
    bool failed = false;     // a checked action reported a failure
    bool over = false;

    // `then` runs in a later turn of the event loop, so that it may close the window even
    // when every action finished inside run().
    void end() {
        if (over) return;
        over = true;
        const bool succeeded = !failed && checkedPending == 0;
        if (owner)
            QMetaObject::invokeMethod(
                owner, [then = std::move(then), succeeded] { then(succeeded); }, Qt::QueuedConnection);
    }
    void finishOne() {
        if (--remaining == 0) end();
    }
};

}  // namespace

BeforeClose::BeforeClose(QObject* parent) : QObject(parent) {}

Unsubscribe BeforeClose::add(Action action) {
    // A plain action only says that it has finished.
    return insert(Entry{[action = std::move(action)](HostWindow::Report report) {
                            action([report] { report(success()); });
                        },
                        false});
}

Unsubscribe BeforeClose::addChecked(CheckedAction action) { return insert(Entry{std::move(action), true}); }

Unsubscribe BeforeClose::insert(Entry entry) {
    int id = nextId_++;
    actions_.emplace(id, std::move(entry));
    return [self = QPointer<BeforeClose>(this), id] {
        if (self) self->actions_.erase(id);
    };
}

void BeforeClose::run(int waitMs, std::function<void()> then) {
    runChecked(waitMs, [then = std::move(then)](bool) { then(); });
}

void BeforeClose::runChecked(int waitMs, std::function<void(bool)> then) {
    auto wait = std::make_shared<Wait>();
    wait->owner = this;
    wait->then = std::move(then);
    wait->remaining = int(actions_.size()) + 1;  // +1 holds the run open while starting them

    // A copy, so that an action that adds or removes actions does not upset the loop.
    std::vector<Entry> started;
    for (auto& [id, entry] : actions_) started.push_back(entry);
    for (auto& entry : started) {
        if (entry.checked) ++wait->checkedPending;
    }
    for (auto& entry : started) {
        auto finished = std::make_shared<bool>(false);
        const bool checked = entry.checked;
        HostWindow::Report report = [wait, finished, checked](const Status& status) {
            if (*finished) return;
            *finished = true;
            if (checked && !wait->over) {
                --wait->checkedPending;
                if (!status) wait->failed = true;
            }
            wait->finishOne();
        };
        try {
            entry.action(report);
        } catch (...) {
            report(Error{"The action failed."});
        }
    }
    if (wait->remaining > 1) {
        QTimer::singleShot(waitMs, this, [wait] { wait->end(); });
    }
    wait->finishOne();
}

}  // namespace cubrik
