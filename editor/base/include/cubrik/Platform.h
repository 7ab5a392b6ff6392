#pragma once
// What differs between Windows and the others, for the files and the console of the core and the
// command-line tool. Text is UTF-8 everywhere in the program; here it meets the system, which on
// Windows takes wide (UTF-16) names and would read narrow ones in the ANSI code page.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace cubrik::platform {

// The path that UTF-8 text names.
std::filesystem::path pathFromUtf8(std::string_view utf8);

// The path as UTF-8 text, for messages and for names read from a folder.
std::string utf8FromPath(const std::filesystem::path& path);

// std::fopen for a path given as it is (on Windows, by its wide name). The mode is fopen's; "x"
// (never through something already there) works on Windows too. Files are always opened in
// binary mode: a "b" is added when the mode lacks it, so no "\r\n" is ever written or read.
std::FILE* openFile(const std::filesystem::path& path, std::string_view mode);

// The program's arguments after its name, as UTF-8: on Windows, from the wide command line, not
// from argv, which holds them in the ANSI code page.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// Standard output and error take bytes as they come: on Windows, without "\n" turned into
// "\r\n", and a console shows them as UTF-8.
void useRawOutput();

// The local calendar time of t, safe across threads (whose forms differ between the systems).
inline std::tm localTime(std::time_t t) {
    std::tm parts{};
#ifdef _WIN32
    localtime_s(&parts, &t);
#else
    localtime_r(&t, &parts);
#endif
    return parts;
}

}  // namespace cubrik::platform
