#pragma once
// Runs the host's background commands on a pool of worker threads, one task a request, and
// brings each answer back to the GUI thread.
#include "cubrik/Result.h"
#include "cubrik/app/Answer.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <utility>

namespace cubrik {

class BackgroundTasks : public QObject {
    Q_OBJECT
public:
    explicit BackgroundTasks(QObject* parent = nullptr);
    // Waits for the tasks still running; their answers are dropped.
    ~BackgroundTasks() override;

    // Runs `work` on a worker thread and calls `answer` with its result on this object's
    // thread, unless `context` is gone by then. An exception from `work` becomes an Error.
    template <class T>
    void run(std::function<Result<T>()> work, QObject* context, Answer<T> answer) {
        QPointer<QObject> guard(context);
        // The answer moves on to the GUI thread, so that what it holds is let go there.
        pool_.start([this, work = std::move(work), guard, answer = std::move(answer)]() mutable {
            Result<T> result = guarded(work);
            QMetaObject::invokeMethod(
                this,
                [guard = std::move(guard), answer = std::move(answer),
                 result = std::move(result)]() mutable {
                    if (guard) answer(std::move(result));
                },
                Qt::QueuedConnection);
        });
    }

    // Waits at most `ms` for the running tasks; true when none is left.
    bool waitForDone(int ms = -1) { return pool_.waitForDone(ms); }

private:
    template <class T>
    static Result<T> guarded(const std::function<Result<T>()>& work) {
        try {
            return work();
        } catch (const std::exception& e) {
            return Error{e.what()};
        } catch (...) {
            return Error{"Something went wrong in the background."};
        }
    }

    QThreadPool pool_;
};

}  // namespace cubrik
