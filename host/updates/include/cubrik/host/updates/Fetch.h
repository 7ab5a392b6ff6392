#pragma once
// One HTTP GET run to its end on the calling thread, with a deadline, an inactivity time-out
// and a size cap, its body handed on chunk by chunk.
#include "cubrik/Result.h"

#include <QByteArray>
#include <QUrl>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

namespace cubrik::host::updates {

struct FetchLimits {
    int inactivityMs = 15000;        // no bytes for this long: no answer
    int deadlineMs = 30000;          // the whole request
    std::int64_t maxBytes = 1 << 20; // past it the answer is refused
};

struct Fetched {
    int code = 0;
    std::optional<std::int64_t> length;  // the Content-Length, when given
};

// Called with each piece of the body and the total length when known; false stops the request.
using BodySink = std::function<bool(const QByteArray& piece, std::optional<std::int64_t> total)>;

// Runs the request; fails with the updater's error text on no answer, a time-out, a body past
// the cap or shorter than announced. Answers of any status code are given, with their body sent
// to the sink only for 2xx. `stop`, when set, ends the request early.
Result<Fetched> fetch(const QUrl& url, const FetchLimits& limits, const BodySink& sink,
                      const std::atomic<bool>* stop = nullptr);

// Only https, or http to this machine, may be asked.
bool allowedAddress(const QUrl& url);

}  // namespace cubrik::host::updates
