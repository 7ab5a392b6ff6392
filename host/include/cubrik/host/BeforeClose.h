#pragma once
// The actions that run before the window closes or an update installs, and the bounded wait
// for them.
#include "cubrik/app/Host.h"

#include <QObject>

#include <functional>
#include <map>

namespace cubrik {

// How long a close waits for the before-close actions.
inline constexpr int CLOSE_WAIT_MS = 4000;

class BeforeClose : public QObject {
    Q_OBJECT
public:
    using Action = HostWindow::BeforeCloseAction;
    using CheckedAction = HostWindow::CheckedAction;

    explicit BeforeClose(QObject* parent = nullptr);

    // Adds an action; the returned function removes it again.
    Unsubscribe add(Action action);
    // Adds an action that reports success or failure.
    Unsubscribe addChecked(CheckedAction action);
    int count() const { return int(actions_.size()); }

    // Starts every action at once and calls `then` once, in a later turn of the event loop,
    // when all have finished or `waitMs` have passed, whichever is first. Actions that throw
    // count as finished. `then` is not called when this object is destroyed first.
    void run(int waitMs, std::function<void()> then);
    // The same; `then` hears whether every checked action reported success in time.
    void runChecked(int waitMs, std::function<void(bool succeeded)> then);

private:
    struct Entry {
        CheckedAction action;
        bool checked = false;
    };
    Unsubscribe insert(Entry entry);

    std::map<int, Entry> actions_;
    int nextId_ = 0;
};

}  // namespace cubrik
