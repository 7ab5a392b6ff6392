#pragma once
// Fetching one pack from the texture server: HTTPS (plain HTTP to this machine only), with an
// inactivity time-out, an overall deadline and a cap on the body.
#include "cubrik/Result.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace cubrik::host::textures {

inline constexpr const char* NO_ANSWER = "The textures didn't download. Check your connection and try again.";
inline constexpr const char* NOT_THERE = "The game's textures aren't there.";
inline constexpr const char* TRY_LATER = "The textures didn't download. Try again in a while.";
inline constexpr const char* NO_SERVER = "This build has no texture server.";
inline constexpr const char* INSECURE_SERVER = "The texture server's address must begin with https://.";

// The environment variable that replaces the build's texture server, for development and tests.
inline constexpr const char* SERVER_VARIABLE = "CUBRIK_TEXTURE_SERVER";

struct DownloadLimits {
    int inactivityMs = 30000;     // no bytes for this long counts as no answer
    int deadlineMs = 10 * 60000;  // the whole download
    qint64 maxBytes = 32 << 20;   // past it the answer is no pack
};

// The address of pack {V}/{N} under the server's base address. Fails unless the base is https://,
// or http:// to a loopback address.
Result<QUrl> packAddress(const QString& base, int version, const QString& name);

// The whole body of a GET with this user agent, or the message for what went wrong. Runs its own
// event loop, so it may be called from any thread that has none running.
Result<QByteArray> downloadPack(const QUrl& address, const QByteArray& userAgent,
                                const DownloadLimits& limits);

}  // namespace cubrik::host::textures
