/*
 * Makes one HTTP GET through Qt and waits for it on a local event loop, handing each piece of a
 * 2xx body to the sink as it arrives. Several things can cut the transfer: a total deadline, the
 * request's inactivity timeout, a byte cap checked against both the announced length and the bytes
 * counted, the sink refusing a piece, and a stop flag polled every 200 ms. The first cut wins and
 * aborts the reply. A 2xx answer comes back only when it arrived whole; other codes come back for
 * the caller to judge.
 */
#include "cubrik/host/updates/Fetch.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace cubrik::host::updates {
namespace {

// Why the transfer was aborted; None means it ran to its own end.
enum class Cut { None, Deadline, TooLarge, Refused, Stopped };

}  // namespace

bool allowedAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == "https") return true;
    if (scheme != "http") return false;
    if (url.host().compare("localhost", Qt::CaseInsensitive) == 0) return true;
    QHostAddress address;
    return address.setAddress(url.host()) && address.isLoopback();
}

Result<Fetched> fetch(const QUrl& url, const FetchLimits& limits, const BodySink& sink,
                      const std::atomic<bool>* stop) {
    if (!allowedAddress(url)) return Error{"the address isn't a secure one."};
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(limits.inactivityMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply* reply = manager.get(request);
    // Bytes wait in the reply only this far ahead of the sink: memory stays bounded however
    // large the answer is.
    reply->setReadBufferSize(1 << 20);

    Cut cut = Cut::None;
    std::int64_t received = 0;
    QEventLoop loop;
    // Only the first reason is kept; the abort makes the reply finish, which quits the loop.
    auto cutWith = [&](Cut why) {
        if (cut != Cut::None) return;
        cut = why;
        reply->abort();
    };
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { cutWith(Cut::Deadline); });
    QTimer poll;  // the program's end may stop a long download
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (stop && stop->load()) cutWith(Cut::Stopped);
    });
    auto success = [&] {
        int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return code >= 200 && code <= 299;
    };
    auto total = [&]() -> std::optional<std::int64_t> {
        QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!length.isValid()) return std::nullopt;
        return length.toLongLong();
    };
    // Bodies of non-2xx answers are never given to the sink or counted. With maxBytes 100, pieces
    // of 60 then 50 make received 110, so the second piece is cut as too large and never reaches
    // the sink.
    auto drain = [&] {
        if (cut != Cut::None || !success()) return;
        QByteArray piece = reply->readAll();
        if (piece.isEmpty()) return;
        received += piece.size();
        if (received > limits.maxBytes) return cutWith(Cut::TooLarge);
        if (!sink(piece, total())) cutWith(Cut::Refused);
    };
    // Refuses an oversized answer from its Content-Length before any body byte is read.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        auto length = total();
        if (success() && length && *length > limits.maxBytes) cutWith(Cut::TooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, drain);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(limits.deadlineMs);
    poll.start(200);
    if (!reply->isFinished()) loop.exec();
    // Picks up bytes still buffered when the reply finished, including when it finished before the
    // loop started.
    if (cut == Cut::None && reply->isOpen()) drain();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const auto length = total();
    const QNetworkReply::NetworkError error = reply->error();
    reply->deleteLater();

    switch (cut) {
    case Cut::Deadline: return Error{"the server took too long to answer."};
    case Cut::TooLarge: return Error{"the answer is larger than it may be."};
    case Cut::Refused: return Error{"the answer couldn't be kept."};
    case Cut::Stopped: return Error{"the program is ending."};
    case Cut::None: break;
    }
    if (!status.isValid()) {
        if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
            return Error{"the server stopped answering."};
        return Error{"no answer from the server."};
    }
    Fetched fetched{status.toInt(), length};
    if (fetched.code >= 200 && fetched.code <= 299) {
        // An answer cut short is no answer: nothing of it may be used.
        if (error != QNetworkReply::NoError) return Error{"the answer stopped part way."};
        // A 2xx answer whose Content-Length differs from the bytes received, e.g. 1000 against
        // 800, counts as cut.
        if (length && *length != received) return Error{"the answer stopped part way."};
    }
    return fetched;
}

}  // namespace cubrik::host::updates
