/*
 * Converts between Qt strings and standard file system paths according to the platform, checks
 * that bytes are well-formed UTF-8, and turns system error numbers into short messages. readFile
 * reads a file only up to a byte limit, and millisSince1970 turns file times into milliseconds
 * since 1970. writeFailure combines plainWriteCause, a free-space query and writable to explain a
 * failed write. Apart from the errno that lastErrorText reads, the functions share no state.
 */
#include "Files.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <chrono>

#ifndef _WIN32
#include <unistd.h>
#else
#include <QFileInfo>
#endif

namespace cubrik::host::levels {

// On Windows the path is built from wide (UTF-16) text, and elsewhere from the text's UTF-8 bytes.
std::filesystem::path toPath(const QString& text) {
#ifdef _WIN32
    return std::filesystem::path(text.toStdWString());
#else
    return std::filesystem::path(text.toStdString());
#endif
}

QString toText(const std::filesystem::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.native()).replace(u'/', u'\\');
#else
    return fromUtf8(path.native());
#endif
}

QString fromUtf8(std::string_view bytes) {
    // QString::fromUtf8 drops a leading byte order mark; texts are passed on unchanged.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

std::optional<QString> nameOf(const std::filesystem::path& name) {
#ifdef _WIN32
    const QString text = QString::fromStdWString(name.native());
    // A high surrogate followed by a low one is a whole character, and both are stepped over; any
    // other surrogate unit makes the name unusable as text.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        else if (text[i].isSurrogate()) return std::nullopt;
    }
    return text;
#else
    // A name whose bytes aren't well-formed UTF-8 gives nothing instead of being decoded with
    // losses.
    if (!isUtf8(name.native())) return std::nullopt;
    return fromUtf8(name.native());
#endif
}

QString errorText(const std::error_code& ec) { return QString::fromStdString(ec.message()); }

QString lastErrorText() { return errorText(std::error_code(errno, std::generic_category())); }

std::optional<QString> plainWriteCause(int error) {
    switch (error) {
    // EDQUOT and EROFS are guarded because not every platform defines them; a reached quota is
    // reported as a full disk.
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("The disk is full.");
#ifdef EROFS
    case EROFS:
#endif
    case EACCES:
    case EPERM:
        return QStringLiteral("The folder is read-only.");
    default:
        return std::nullopt;
    }
}

bool writable(const std::filesystem::path& folder, const std::filesystem::path& file) {
#ifndef _WIN32
    if (::access(folder.c_str(), W_OK) != 0) return false;
    std::error_code ec;
    // An empty or missing file leaves the decision to the folder's permission alone; writeFailure
    // relies on this when it passes an empty file.
    return !std::filesystem::exists(file, ec) || ::access(file.c_str(), W_OK) == 0;
#else
    const QFileInfo f(toText(file));
    return QFileInfo(toText(folder)).isWritable() && (!f.exists() || f.isWritable());
#endif
}

QString writeFailure(int error, const QString& systemText, const std::filesystem::path& folder,
                     std::uintmax_t needed) {
    if (auto plain = plainWriteCause(error)) return *plain;
    // Some failures (a full disk found when the file is closed) come without their number.
    std::error_code ec;
    // Example: a close that failed with errno 0 while 4096 bytes were needed and 1000 are free
    // gives the full-disk text; if the space query fails, this test is skipped.
    const auto space = std::filesystem::space(folder, ec);
    if (!ec && space.available < needed) return QStringLiteral("The disk is full.");
    if (!writable(folder, {})) return QStringLiteral("The folder is read-only.");
    return systemText;
}

bool isUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        char32_t c = 0;
        char32_t least = 0;
        if ((b & 0xE0) == 0xC0) extra = 1, c = b & 0x1F, least = 0x80;
        else if ((b & 0xF0) == 0xE0) extra = 2, c = b & 0x0F, least = 0x800;
        else if ((b & 0xF8) == 0xF0) extra = 3, c = b & 0x07, least = 0x10000;
        else return false;
        // The lead byte promises extra continuation bytes; for example, E2 at the last index fails
        // here because i + 2 is past the end.
        if (i + extra >= bytes.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(bytes[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            c = (c << 6) | (t & 0x3F);
        }
        // This rejects overlong forms by the least value each length may hold (C0 80 decodes to 0,
        // which is under 0x80), values past U+10FFFF, and UTF-16 surrogate code points.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

Result<std::optional<QByteArray>> readFile(const std::filesystem::path& path, qint64 limit) {
    QFile file(toText(path));
    if (!file.open(QIODevice::ReadOnly)) return Error{file.errorString().toStdString()};
    // One byte more than the limit is requested, so a file of exactly limit bytes is returned
    // whole, while a bigger one shows itself by the extra byte without the rest being read.
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) return Error{file.errorString().toStdString()};
    // An empty optional means the file is too big, kept apart from an Error so that callers can
    // word the two cases differently.
    if (bytes.size() > limit) return std::optional<QByteArray>();
    return std::optional<QByteArray>(std::move(bytes));
}

std::int64_t millisSince1970(std::filesystem::file_time_type time) {
    using namespace std::chrono;
    // The file clock's epoch can differ from the system clock's, so the time is converted to
    // system time first; floor rounds a time before 1970 downward, and max then turns it to 0.
    const auto since = floor<milliseconds>(file_clock::to_sys(time)).time_since_epoch();
    return std::max<std::int64_t>(0, since.count());
}

}  // namespace cubrik::host::levels
