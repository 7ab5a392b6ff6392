#include "cubrik/host/levels/NewLevelFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <cerrno>

#include "Files.h"

namespace cubrik::host::levels {
namespace {

Error couldNotSave(const QString& file, const QString& why) {
    return Error{QStringLiteral("Couldn't save %1: %2").arg(file, why).toStdString()};
}

// A short hidden name of its own for each level file: the list skips names with a leading dot.
std::filesystem::path temporaryFor(const std::filesystem::path& target, const QString& file) {
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(file.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    return target.parent_path() / toPath(QStringLiteral(".new-%1.saving").arg(hash));
}

bool taken(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    return !ec && status.type() != std::filesystem::file_type::not_found;
}

}  // namespace

Result<bool> createLevel(const LevelsFolder& levels, const QString& file, QByteArrayView text) {
    auto pathText = levels.pathOf(file);
    if (!pathText) return pathText.error();
    const auto target = toPath(*pathText);
    if (taken(target)) return false;
    const auto temporary = temporaryFor(target, file);
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
    {
        const auto folder = target.parent_path();
        const auto needed = std::uintmax_t(text.size());
        QFile out(toText(temporary));
        errno = 0;
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return couldNotSave(file, writeFailure(errno, out.errorString(), folder, needed));
        // What was written of a failed temporary is removed: it would take the room the next
        // save needs.
        errno = 0;
        bool written = out.write(text.data(), text.size()) == text.size() && out.flush();
        int error = errno;
        QString why = out.errorString();
        if (written) {
            errno = 0;
            out.close();
            written = out.error() == QFileDevice::NoError;
            error = errno;
            why = out.errorString();
        }
        if (!written) {
            why = writeFailure(error, why, folder, needed);
            out.close();
            std::filesystem::remove(temporary, ec);
            return couldNotSave(file, why);
        }
    }
    // A hard link puts the whole file under the name in one step, and fails when the name is
    // taken, even by a file made a moment ago.
    std::error_code linkError;
    std::filesystem::create_hard_link(temporary, target, linkError);
    if (linkError && linkError != std::errc::file_exists && !taken(target)) {
        // A file system without hard links: the rename leaves only a moment in which another
        // program's new file could be replaced.
        linkError.clear();
        std::filesystem::rename(temporary, target, linkError);
        if (linkError) {
            std::filesystem::remove(temporary, ec);
            return couldNotSave(file, errorText(linkError));
        }
        return true;
    }
    std::filesystem::remove(temporary, ec);
    if (linkError) return false;
    return true;
}

Result<FileStamp> stampLevel(const LevelsFolder& levels, const QString& file) {
    auto pathText = levels.pathOf(file);
    if (!pathText) return pathText.error();
    const auto path = toPath(*pathText);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return Error{QStringLiteral("%1 isn't in the levels folder any more.").arg(file).toStdString()};
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec) return Error{QStringLiteral("%1 isn't in the levels folder any more.").arg(file).toStdString()};
    return FileStamp{std::uint64_t(size), millisSince1970(time)};
}

}  // namespace cubrik::host::levels
