#include "cubrik/cli/LevelFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace cubrik::cli {

Result<std::string> readFile(const std::string& path) {
    auto failed = [&] { return Error{"Couldn't read " + path + ": " + std::strerror(errno)}; };
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return failed();
    std::string text;
    char buf[1 << 16];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file.get())) > 0) text.append(buf, n);
    if (std::ferror(file.get())) return failed();
    return text;
}

Status writeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    auto failed = [&] { return Error{"Couldn't write " + path + ": " + std::strerror(errno)}; };
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return failed();
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) return failed();
    return success();
}

Result<Document> openLevel(const std::string& path) {
    auto text = readFile(path);
    if (!text) return text.error();
    return readDocument(*text, randomIds());
}

}  // namespace cubrik::cli
