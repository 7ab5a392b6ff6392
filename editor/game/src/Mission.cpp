/*
 * Packs one level into a downloadable mission: a base name the files can use, a text mission file
 * naming the level, and a hog archive holding the level bytes, zipped together by missionArchive.
 * exportBaseName and missionTitle turn free-form level names into forms that file names and the
 * mission text can hold.
 */
#include "cubrik/game/Mission.h"

#include <array>

#include "Utf8.h"
#include "cubrik/game/ByteWriter.h"

namespace cubrik {
namespace {

constexpr std::string_view HOG_SIGNATURE = "DHF";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::span<const std::uint8_t> bytesOf(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Names Windows keeps for devices: "con.rdl" can't be made or opened there.
bool isDeviceName(std::string_view base) {
    // The base is already lowercase, so only lowercase names are checked; "com1" to "com9" and
    // "lpt1" to "lpt9" count too.
    if (base == "con" || base == "prn" || base == "aux" || base == "nul") return true;
    return base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) &&
           base[3] >= '1' && base[3] <= '9';
}

}  // namespace

std::string exportBaseName(std::string_view levelName) {
    std::string base;
    for (char c : levelName) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) base += c;
        if (base.size() == BASE_NAME_CHARS) break;
    }
    // Example: "Con!" keeps "con", a device name, so the base becomes "con1"; a name with no
    // letters or digits gives "level".
    if (isDeviceName(base)) base += '1';
    return base.empty() ? "level" : base;
}

std::string missionTitle(std::string_view levelName) {
    std::string title(levelName);
    for (char& c : title)
        if (c == '\r' || c == '\n' || c == ';') c = ' ';
    // Trimming before the cut keeps leading blanks from using up the limits; trimming after drops
    // a blank the cut may leave at the end.
    std::string_view t =
        trimmed(utf8::cut(trimmed(title), MISSION_TITLE_CHARS, MISSION_TITLE_BYTES));
    return t.empty() ? "Untitled" : std::string(t);
}

std::string missionFile(std::string_view base, std::string_view levelName) {
    return "name = " + missionTitle(levelName) + "\ntype = normal\nnum_levels = 1\n" +
           std::string(base) + ".rdl\n";
}

Bytes hogFile(std::string_view base, std::span<const std::uint8_t> level) {
    const std::string name = std::string(base) + ".rdl";
    // Cutting to one byte under the field leaves at least one zero byte after the name.
    const std::string_view kept = utf8::cut(name, name.size(), HOG_NAME_BYTES - 1);
    ByteWriter w;
    w.bytes(bytesOf(HOG_SIGNATURE));
    w.bytes(bytesOf(kept));
    w.zeros(HOG_NAME_BYTES - kept.size());
    w.i32(static_cast<std::int64_t>(level.size()));
    w.bytes(level);
    return std::move(w).take();
}

Bytes missionArchive(std::string_view base, std::string_view levelName,
                     std::span<const std::uint8_t> level, DosTime when) {
    const std::string msn = missionFile(base, levelName);
    const std::array<ZipFile, 2> files = {{
        {std::string(base) + ".msn", Bytes(msn.begin(), msn.end())},
        {std::string(base) + ".hog", hogFile(base, level)},
    }};
    return zipArchive(files, when);
}

}  // namespace cubrik
