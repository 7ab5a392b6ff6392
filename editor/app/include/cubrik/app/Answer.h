#pragma once
// How the host hands back the results of its asynchronous members.
#include "cubrik/Result.h"

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <utility>

namespace cubrik {

// Receives one asynchronous result, on the GUI thread.
template <class T>
using Answer = std::function<void(Result<T>)>;

// Stops a listener; calling it again, or after the host is gone, does nothing.
using Unsubscribe = std::function<void()>;

// Calls `answer` with `result` on `context`'s thread in a later turn of its event loop, never
// from inside the caller; nothing happens when `context` is destroyed first. Call it from the
// context's own thread. Fakes of the host answer through this too.
template <class T>
void answerLater(QObject* context, Answer<T> answer, Result<T> result) {
    QMetaObject::invokeMethod(
        context,
        [answer = std::move(answer), result = std::move(result)]() mutable {
            answer(std::move(result));
        },
        Qt::QueuedConnection);
}

}  // namespace cubrik
