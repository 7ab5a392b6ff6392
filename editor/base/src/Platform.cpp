#include "cubrik/Platform.h"
#include "cubrik/PerThread.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#include <shellapi.h>
#endif

namespace cubrik::platform {
namespace {

// fopen's mode, with "b" in it.
std::string binaryMode(std::string_view mode) {
    std::string m(mode);
    if (m.find('b') == std::string::npos) m += 'b';
    return m;
}

#ifdef _WIN32
// Bad UTF-8 becomes U+FFFD rather than an exception: a name that can't be found fails to open
// with a message, as any other missing file does.
std::wstring wideFromUtf8(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
    return wide;
}

std::string utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), n, nullptr, nullptr);
    return utf8;
}

UINT consoleOutputAtStart = 0;

void restoreConsole() {
    if (consoleOutputAtStart != 0) SetConsoleOutputCP(consoleOutputAtStart);
}
#endif

}  // namespace

#ifdef _WIN32

unsigned long newThreadSlot(void (*destroy)(void*)) {
    const DWORD slot = FlsAlloc(destroy);
    // Out of slots (there are some thousands) only by a fault of ours: nothing could go on.
    if (slot == FLS_OUT_OF_INDEXES) std::abort();
    return slot;
}

void* threadSlotValue(unsigned long slot) { return FlsGetValue(slot); }

void setThreadSlotValue(unsigned long slot, void* value) {
    if (!FlsSetValue(slot, value)) std::abort();
}

std::filesystem::path pathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(wideFromUtf8(utf8));
}

std::string utf8FromPath(const std::filesystem::path& path) { return utf8FromWide(path.native()); }

std::FILE* openFile(const std::filesystem::path& path, std::string_view mode) {
    std::string m = binaryMode(mode);
    if (const auto x = m.find('x'); x != std::string::npos) {
        // The C runtime's fopen knows no "x": the file is made by _wopen, which can refuse one
        // that is already there, and then given a stream.
        m.erase(x, 1);
        const bool update = m.find('+') != std::string::npos;
        const int fd = _wopen(path.c_str(),
                              _O_CREAT | _O_EXCL | _O_BINARY | (update ? _O_RDWR : _O_WRONLY),
                              _S_IREAD | _S_IWRITE);
        if (fd < 0) return nullptr;
        std::FILE* file = _fdopen(fd, m.c_str());
        if (!file) _close(fd);
        return file;
    }
    return _wfopen(path.c_str(), wideFromUtf8(m).c_str());
}

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) args.push_back(utf8FromWide(wide[i]));
    LocalFree(wide);
    return args;
}

void useRawOutput() {
    std::fflush(stdout);
    std::fflush(stderr);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // A console that shows the output reads it as UTF-8; it is given back its own code page at
    // the end, as other programs in that window expect it.
    const UINT before = GetConsoleOutputCP();
    if (before != 0 && before != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        consoleOutputAtStart = before;
        std::atexit(restoreConsole);
    }
}

#else

std::filesystem::path pathFromUtf8(std::string_view utf8) { return std::filesystem::path(utf8); }

std::string utf8FromPath(const std::filesystem::path& path) { return path.native(); }

std::FILE* openFile(const std::filesystem::path& path, std::string_view mode) {
    return std::fopen(path.c_str(), binaryMode(mode).c_str());
}

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

void useRawOutput() {}

#endif

}  // namespace cubrik::platform
