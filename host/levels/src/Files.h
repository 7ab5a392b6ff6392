#pragma once
// Small bridges between Qt's texts and the standard file system library.
#include <QByteArray>
#include <QString>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "cubrik/Result.h"
#include "cubrik/host/levels/SafeWrite.h"

namespace cubrik::host::levels {

std::filesystem::path toPath(const QString& text);
// The path as text with the system's separators.
QString toText(const std::filesystem::path& path);
// A file name from a listing, or nothing when it isn't valid Unicode.
std::optional<QString> nameOf(const std::filesystem::path& name);
QString errorText(const std::error_code& ec);
// The text of the last system error (errno).
QString lastErrorText();

// Why a write into `folder` failed, in plain words for the common causes ("The disk is full.",
// "The folder is read-only.") from the system's error number `error`, or from the folder itself
// when the number tells nothing; else the system's text.
QString writeFailure(int error, const QString& systemText, const std::filesystem::path& folder,
                     std::uintmax_t needed);
// Whether the folder, and the file in it when there is one, may be written.
bool writable(const std::filesystem::path& folder, const std::filesystem::path& file);

// UTF-8 bytes as text, a leading byte order mark kept.
QString fromUtf8(std::string_view bytes);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isUtf8(std::string_view bytes);

// The whole file when it holds at most `limit` bytes; a larger file gives nothing.
// Errors carry the system's text alone.
Result<std::optional<QByteArray>> readFile(const std::filesystem::path& path, qint64 limit);

// read_level's reading of the level file at path, named file in its messages: only a plain
// file of at most DOCUMENT_SIZE_LIMIT bytes of UTF-8.
Result<QByteArray> readLevelFile(const std::filesystem::path& path, const QString& file);

// The last write time in milliseconds since 1970 UTC, rounded down; 0 before 1970.
std::int64_t millisSince1970(std::filesystem::file_time_type time);

}  // namespace cubrik::host::levels
