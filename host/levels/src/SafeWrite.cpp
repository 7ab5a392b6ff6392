#include "cubrik/host/levels/SafeWrite.h"

#include <QFile>
#include <cerrno>
#include <optional>

#include "Files.h"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace cubrik::host::levels {
namespace {

Error failure(const QString& text) { return Error{text.toStdString()}; }

// Makes the file's bytes reach the disk before anything depends on them.
bool syncToDisk(int handle) {
#ifdef _WIN32
    return _commit(handle) == 0;
#else
    return ::fsync(handle) == 0;
#endif
}

// Makes a rename in the folder survive a power cut; best effort.
void syncFolder([[maybe_unused]] const std::filesystem::path& folder) {
#ifndef _WIN32
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#endif
}

Status writeDurably(const std::filesystem::path& temporary, QByteArrayView bytes,
                    std::optional<std::filesystem::perms> permissions) {
    // A temporary left by a failed write is replaced; never written through if it is a link.
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    const auto folder = temporary.parent_path();
    const auto needed = std::uintmax_t(bytes.size());
    QFile file(toText(temporary));
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return failure(writeFailure(errno, file.errorString(), folder, needed));
    // From here the temporary is ours: a write that fails removes it, so that what was written
    // of it takes no room that the next save needs.
    auto fail = [&](int error, const QString& text) -> Status {
        const QString why = writeFailure(error, text, folder, needed);
        file.close();
        std::error_code gone;
        std::filesystem::remove(temporary, gone);
        return failure(why);
    };
    // Set before any byte is written, so that the text is never open to more readers.
    std::error_code ec;
    if (permissions)
        std::filesystem::permissions(temporary, *permissions, std::filesystem::perm_options::replace, ec);
    if (ec) return fail(ec.value(), errorText(ec));
    errno = 0;
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush())
        return fail(errno, file.errorString());
    errno = 0;
    if (!syncToDisk(file.handle())) return fail(errno, lastErrorText());
    errno = 0;
    file.close();
    if (file.error() != QFileDevice::NoError) return fail(errno, file.errorString());
    return success();
}

}  // namespace

Status replaceFile(const std::filesystem::path& target, const std::filesystem::path& temporary,
                   QByteArrayView bytes, const BeforeReplace& beforeReplace) {
    // The file replaced keeps who may read and write it (a private 0600 file stays private).
    std::optional<std::filesystem::perms> kept;
    std::error_code missing;
    if (const auto before = std::filesystem::status(target, missing);
        !missing && std::filesystem::is_regular_file(before))
        kept = before.permissions();
    if (Status written = writeDurably(temporary, bytes, kept); !written) return written;
    if (beforeReplace && !beforeReplace()) return Error{"The write was stopped before the rename."};
    std::error_code ec;
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return failure(errorText(ec));
    }
    syncFolder(target.parent_path());
    return success();
}

}  // namespace cubrik::host::levels
