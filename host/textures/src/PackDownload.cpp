/*
 * Builds a pack's address under the texture server and downloads it with Qt's network classes.
 * packAddress refuses servers that are not HTTPS or HTTP to a loopback host. downloadPack runs a
 * local event loop until the reply finishes, aborting it at the deadline or once the announced or
 * received size passes the cap, then sorts the result into the messages the texture service passes
 * on.
 */
#include "cubrik/host/textures/PackDownload.h"

#include "cubrik/fly/Pack.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace cubrik::host::textures {
namespace {

// Only the name localhost or a literal loopback address counts; other names are not looked up.
bool loopback(const QString& host) {
    if (host.compare("localhost", Qt::CaseInsensitive) == 0) return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

enum class Cut { None, Deadline, TooLarge };

bool secure(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == "https" || (scheme == "http" && loopback(url.host()));
}

}  // namespace

Result<QUrl> packAddress(const QString& base, int version, const QString& name) {
    if (base.trimmed().isEmpty()) return Error{NO_SERVER};
    QUrl url(base.trimmed(), QUrl::StrictMode);
    // Packs come unsigned: only TLS keeps a network in between from swapping them, so plain HTTP
    // is for a server on this machine alone.
    if (!url.isValid() || url.host().isEmpty() || !secure(url)) return Error{INSECURE_SERVER};
    QString path = url.path();
    while (path.endsWith('/')) path.chop(1);
    // Trailing slashes are dropped first, so a base path /cdn/ with version 3 and name d1 gives
    // /cdn/textures/3/d1.bin.
    url.setPath(path + "/textures/" + QString::number(version) + "/" + name + ".bin");
    return url;
}

Result<QByteArray> downloadPack(const QUrl& address, const QByteArray& userAgent,
                                const DownloadLimits& limits) {
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    request.setTransferTimeout(limits.inactivityMs);
    QNetworkReply* reply = manager.get(request);

    QByteArray body;
    // Records why the reply was aborted, since an abort alone reads like any other failure.
    Cut cut = Cut::None;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        cut = Cut::Deadline;
        reply->abort();
    });
    auto tooLarge = [&] {
        cut = Cut::TooLarge;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A Content-Length already past the cap ends the download before any body arrives.
        if (length.isValid() && length.toLongLong() > limits.maxBytes) tooLarge();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        if (cut != Cut::None) return;
        body += reply->readAll();
        if (body.size() > limits.maxBytes) tooLarge();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(limits.deadlineMs);
    // A reply that has already finished has emitted finished, so running the loop then would wait
    // for a signal that never comes.
    if (!reply->isFinished()) loop.exec();
    if (cut == Cut::None && reply->isOpen()) body += reply->readAll();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const QNetworkReply::NetworkError error = reply->error();
    const QUrl answeredFrom = reply->url();
    reply->deleteLater();

    // The cut is checked first because an abort also leaves an error and may leave no status.
    if (cut == Cut::Deadline) return Error{NO_ANSWER};
    if (cut == Cut::TooLarge) return Error{PACK_UNKNOWN};
    if (!status.isValid()) return Error{NO_ANSWER};  // no connection, time-out, TLS, lookup
    // Redirects may lead elsewhere, but never from this machine to plain HTTP elsewhere.
    if (!secure(answeredFrom)) return Error{NO_ANSWER};
    const int code = status.toInt();
    if (code == 404) return Error{NOT_THERE};
    if (code < 200 || code > 299) return Error{TRY_LATER};
    // An answer that stopped part way is no pack; nothing of it may be kept.
    if (error != QNetworkReply::NoError) return Error{PACK_INCOMPLETE};
    // A body shorter or longer than announced is treated as incomplete.
    if (length.isValid() && length.toLongLong() != body.size()) return Error{PACK_INCOMPLETE};
    return body;
}

}  // namespace cubrik::host::textures
