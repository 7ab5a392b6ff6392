#include "cubrik/cli/LevelFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "cubrik/Platform.h"
#include "cubrik/doc/Limits.h"

namespace cubrik::cli {
namespace {

namespace fs = std::filesystem;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Hands the file's data to the disk, so that the rename that follows never leaves a file
// whose contents are still to come.
bool flushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return ::fsync(fileno(file)) == 0;
#endif
}

}  // namespace

Result<std::string> readFile(const std::string& path, std::size_t most, std::string_view what) {
    auto failed = [&] { return Error{"Couldn't read " + path + ": " + std::strerror(errno)}; };
    const Error tooBig{path + " is too big to be " + std::string(what) + "."};
    const fs::path at = platform::pathFromUtf8(path);
    errno = 0;
    File file(platform::openFile(at, "rb"), std::fclose);
    std::error_code ec;
    // Windows refuses to open a folder with "Permission denied"; Linux opens it and fails to
    // read it. Either way, the message says what it is.
    if (!file && fs::is_directory(at, ec)) errno = EISDIR;
    if (!file) return failed();
    // A plain file's size is known before it is read; a pipe or a device is read only as far as
    // one byte past the limit.
    if (fs::is_regular_file(at, ec) && fs::file_size(at, ec) > most && !ec) return tooBig;
    std::string text;
    char buf[1 << 16];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file.get())) > 0) {
        text.append(buf, n);
        if (text.size() > most) return tooBig;
    }
    if (std::ferror(file.get())) return failed();
    return text;
}

// The bytes go to a new temporary beside the file, reach the disk, and then take the file's
// place in one step: a full disk or a failure midway leaves what was there as it was.
Status writeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    // Through a link, the file it links to is replaced, not the link.
    fs::path target = platform::pathFromUtf8(path);
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    auto failed = [&](int error) {
        return Error{"Couldn't write " + path + ": " + std::strerror(error)};
    };
    // A device or a pipe (/dev/stdout, a FIFO) can't be replaced, only written.
    const auto kind = fs::status(target, ec).type();
    if (!ec && kind != fs::file_type::regular && kind != fs::file_type::not_found &&
        kind != fs::file_type::directory) {
        errno = 0;
        File stream(platform::openFile(target, "wb"), std::fclose);
        if (!stream) return failed(errno);
        if (std::fwrite(bytes.data(), 1, bytes.size(), stream.get()) != bytes.size() ||
            std::fflush(stream.get()) != 0)
            return failed(errno);
        return success();
    }
    fs::path temporary = target;
    temporary.replace_filename(platform::pathFromUtf8("." + platform::utf8FromPath(target.filename()) + ".part"));
    errno = 0;
    // "x": never through something already there under the temporary's name.
    std::FILE* file = platform::openFile(temporary, "wbx");
    if (!file && errno == EEXIST) {
        // Left by an earlier run that was stopped: a plain file of ours is replaced.
        if (fs::is_regular_file(fs::symlink_status(temporary, ec))) fs::remove(temporary, ec);
        errno = 0;
        file = platform::openFile(temporary, "wbx");
    }
    if (!file) return failed(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                         flushToDisk(file);
    const int writing = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        const int error = written ? errno : writing;
        fs::remove(temporary, ec);
        return failed(error);
    }
    // A file replaced keeps who may read and write it.
    const auto before = fs::status(target, ec);
    if (!ec && fs::exists(before))
        fs::permissions(temporary, before.permissions(), fs::perm_options::replace, ec);
    fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return Error{"Couldn't write " + path + ": " + ec.message()};
    }
    return success();
}

Result<Document> openLevel(const std::string& path) {
    auto text = readFile(path, DOCUMENT_SIZE_LIMIT, "a level");
    if (!text) return text.error();
    return readDocument(*text, randomIds());
}

}  // namespace cubrik::cli
