// Follows the game's own reading of its table file just far enough to number the textures and
// video clips as it does; everything else on the lines (robots, sounds, weapons) is passed over.
#include "cubrik/fly/pig/BitmapTable.h"

#include <algorithm>
#include <array>
#include <optional>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace cubrik::pig {
namespace {

// Used only by decodeTableByte.
constexpr std::uint8_t TABLE_XOR = 0xD3;
// Caps loadFrames, so an animation gives at most 30 frames.
constexpr int MAX_FRAMES_PER_BRUSH = 30;

std::uint8_t rotateLeft(std::uint8_t c) { return static_cast<std::uint8_t>(c << 1 | c >> 7); }

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// strtok, on one line: each call may name its own separators, as the game's reader does.
class Tokens {
public:
    explicit Tokens(std::string line) : line_(std::move(line)) {}
    // Skips leading separators, returns the run up to the next separator and steps past that one;
    // with EQUAL_SPACE, "a==b" gives "a" then "b".
    std::optional<std::string> next(std::string_view separators) {
        const auto begin = line_.find_first_not_of(separators, pos_);
        if (begin == std::string::npos) {
            // Once the line is spent, every later call returns nothing.
            pos_ = line_.size();
            return std::nullopt;
        }
        auto end = line_.find_first_of(separators, begin);
        if (end == std::string::npos) end = line_.size();
        pos_ = std::min(line_.size(), end + 1);
        return line_.substr(begin, end - begin);
    }

private:
    std::string line_;
    std::size_t pos_ = 0;
};

// '\r' counts as a space: a table saved with DOS line ends reads as one without.
constexpr std::string_view SPACE = " \t\r";
// After a line's first token, '=' separates too, so "clip_num=5" splits into key and value.
constexpr std::string_view EQUAL_SPACE = " \t\r=";

enum class Kind { None, Cockpit, Textures, Vclip, Effects, Eclip, WallAnims, Wclip, Gauges };

struct TableError {
    std::string message;
};

class TableReader {
public:
    // Maps each lowercased name, with "#frame" for animation frames, to its bitmap number counted
    // from 1; emplace keeps the first of duplicate names.
    TableReader(const PigFile& pig, std::string_view fileName) : pig_(pig), fileName_(fileName) {
        for (int n = 1; n <= pig.count(); ++n) {
            const PigBitmap& b = *pig.bitmap(n);
            const std::string key = lower(b.frame >= 0 ? b.name + "#" + std::to_string(b.frame) : b.name);
            names_.emplace(key, n);  // the first of a name wins
        }
    }

    void line(std::string text) {
        // Everything after ';' is a comment.
        if (const auto comment = text.find(';'); comment != std::string::npos) text.resize(comment);
        Tokens t(std::move(text));
        std::optional<std::string> arg = t.next(SPACE);
        bool skip = false;
        if (arg && !arg->empty() && (*arg)[0] == '@') {
            arg->erase(0, 1);
            skip = pig_.kind == PigKind::Shareware;
        }
        while (arg) {
            // token returns false when the rest of the line is not to be read.
            if (!token(*arg, t, skip)) return;
            arg = t.next(EQUAL_SPACE);
        }
    }

    PigTables finish() {
        PigTables t;
        t.textures = textures_;
        int last = -1;
        // The clip list ends at the highest clip number set; with clips 0 and 3 set it holds four
        // entries, 1 and 2 left at -1.
        for (int i = 0; i < MAX_VCLIPS; ++i)
            if (vclips_[static_cast<std::size_t>(i)] >= 0) last = i;
        t.vclips.assign(vclips_.begin(), vclips_.begin() + (last + 1));
        return t;
    }

private:
    static int number(Tokens& t) {
        const auto v = t.next(SPACE);
        // A missing value, or one atoi can't read, counts as 0.
        return v ? std::atoi(v->c_str()) : 0;
    }

    // A section heading: what the file names after it are, and the clip state it resets.
    bool section(const std::string& arg) {
        if (arg.empty() || arg[0] != '$') return false;
        // Any '$' token clears the section first, so file names after an unknown heading are
        // passed over.
        kind_ = Kind::None;
        if (arg == "$COCKPIT") {
            kind_ = Kind::Cockpit;
        } else if (arg == "$GAUGES" || arg == "$VCLIP" || arg == "$WCLIP") {
            kind_ = arg == "$GAUGES" ? Kind::Gauges : arg == "$VCLIP" ? Kind::Vclip : Kind::Wclip;
            clipCount_ = 0;
        } else if (arg == "$DOOR_ANIMS" || arg == "$WALL_ANIMS") {
            kind_ = Kind::WallAnims;
        } else if (arg == "$TEXTURES") {
            kind_ = Kind::Textures;
        } else if (arg == "$ECLIP") {
            kind_ = Kind::Eclip;
            clipCount_ = 0;
            objEclip_ = 0;
            critFlag_ = 0;
            destBm_.clear();
        } else if (arg == "$EFFECTS") {
            kind_ = Kind::Effects;
            clipNum_ = 0;
        } else {
            return false;
        }
        return true;
    }

    // Whether the line goes on after this token.
    bool token(const std::string& arg, Tokens& t, bool skip) {
        // Keys whose single value is read and dropped.
        static const std::unordered_set<std::string> ONE_VALUE = {
            "lighting",    "damage",    "Num_wall_anims", "dest_vclip", "dest_eclip",
            "dest_size",   "crit_clip", "sound_num",      "time",       "hit_sound",
            "tmap1_flag",  "vlighting", "rod_flag",       "superx",     "open_sound",
            "close_sound", "explodes",  "blastable",      "hidden",     "frames"};
        static const std::unordered_set<std::string> NO_VALUE = {"!METALS_FLAG", "!LIGHTS_FLAG",
                                                                 "!EFFECTS_FLAG", "volatile"};
        // These read the rest of their line themselves.
        static const std::unordered_set<std::string> WHOLE_LINE = {
            "$ROBOT_AI", "$POWERUP",       "$POWERUP_UNUSED", "$HOSTAGE",    "$ROBOT",
            "$WEAPON",   "$WEAPON_UNUSED", "$OBJECT",         "$PLAYER_SHIP"};

        // Headings and flags carry no value, so the line goes on at the next token.
        if (section(arg) || NO_VALUE.contains(arg)) return true;
        if (WHOLE_LINE.contains(arg)) return false;
        if (ONE_VALUE.contains(arg)) {
            t.next(SPACE);
        } else if (arg == "$SOUND") {
            number(t);
            if (pig_.kind != PigKind::Shareware) number(t);  // the shareware lines have no second sound
            t.next(SPACE);
        } else if (arg == "clip_num") {
            clipNum_ = number(t);
        } else if (arg == "abm_flag") {
            abmFlag_ = number(t);
        } else if (arg == "obj_eclip") {
            objEclip_ = number(t);
        } else if (arg == "crit_flag") {
            critFlag_ = number(t);
        } else if (arg == "dest_bm") {
            destBm_ = t.next(SPACE).value_or("");
        } else {
            // Any other token is a file name for the current section.
            const auto start = arg.find_first_not_of(" \t");
            if (start == std::string::npos) return false;
            bitmapFile(arg.substr(start), skip);
        }
        return true;
    }

    // The bitmap a file name loads: found in the texture file by its name without extension;
    // the stand-in (0) when the line is left out or the name isn't there.
    int load(bool skip, const std::string& file) const {
        if (skip) return 0;
        const auto dot = file.rfind('.');
        const auto found = names_.find(lower(file.substr(0, dot)));
        return found == names_.end() ? 0 : found->second;
    }

    // The frames of an animation ("{name}#0", "#1", ...); the stand-in alone when left out.
    std::vector<int> loadFrames(bool skip, const std::string& file) const {
        // Stops at the first missing frame number: "door.abm" with door#0 to door#2 gives three
        // bitmaps.
        if (skip) return {0};
        const std::string base = lower(file.substr(0, file.rfind('.')));
        std::vector<int> frames;
        for (int i = 0; i < MAX_FRAMES_PER_BRUSH; ++i) {
            const auto found = names_.find(base + "#" + std::to_string(i));
            if (found == names_.end()) break;
            frames.push_back(found->second);
        }
        // frames is never empty, so callers may read frames[0].
        if (frames.empty()) frames.push_back(0);
        return frames;
    }

    // Unlike load, cuts at the first dot.
    static std::string withoutDots(const std::string& file) { return file.substr(0, file.find('.')); }

    void addTexture(int bitmap, std::string name) {
        if (textures_.size() >= static_cast<std::size_t>(MAX_TEXTURES))
            throw TableError{std::string(fileName_) + " lists more textures than the game holds."};
        textures_.push_back(bitmap);
        textureNames_.push_back(lower(name));
    }

    void bitmapFile(const std::string& file, bool skip) {
        switch (kind_) {
            case Kind::Textures:
                addTexture(load(skip, file), withoutDots(file));
                break;
            case Kind::Vclip:
                vclip(file, skip);
                break;
            case Kind::Eclip:
                eclip(file, skip);
                break;
            case Kind::Wclip:
                wclip(file, skip);
                break;
            case Kind::Gauges:
                abmFlag_ = 0;  // the gauges' animations take the flag as the clips do
                break;
            default:
                break;
        }
    }

    void vclip(const std::string& file, bool skip) {
        // Clip numbers outside the table are ignored.
        if (clipNum_ < 0 || clipNum_ >= MAX_VCLIPS) return;
        int& first = vclips_[static_cast<std::size_t>(clipNum_)];
        if (!abmFlag_) {
            const int bitmap = load(skip, file);
            // Only the first file after a $VCLIP heading sets the clip's first bitmap; clipCount_
            // counts the rest.
            if (clipCount_++ == 0) first = bitmap;
        } else {
            // The flag covers one file name only.
            abmFlag_ = 0;
            first = loadFrames(skip, file)[0];
        }
    }

    void eclip(const std::string& file, bool skip) {
        if (!abmFlag_) {
            const int bitmap = load(skip, file);
            // Only the first file after $ECLIP becomes a texture.
            if (clipCount_++ == 0) addTexture(bitmap, withoutDots(file));
        } else {
            abmFlag_ = 0;
            const std::vector<int> frames = loadFrames(skip, file);
            // An animation adds its first frame as a texture unless the clip belongs to an object
            // or is a critical clip.
            if (!objEclip_ && !critFlag_) addTexture(frames[0], withoutDots(file));
        }
        // The picture a monitor turns into when shot: a texture of its own, unless listed before.
        if (!destBm_.empty()) {
            const std::string name = lower(withoutDots(destBm_));
            if (std::find(textureNames_.begin(), textureNames_.end(), name) == textureNames_.end())
                addTexture(load(skip, destBm_), name);
        }
    }

    void wclip(const std::string& file, bool skip) {
        if (!abmFlag_) {
            // Without the flag each file name is one texture.
            addTexture(load(skip, file), withoutDots(file));
            return;
        }
        abmFlag_ = 0;
        const std::vector<int> frames = loadFrames(skip, file);
        // Each frame becomes its own texture, named "file#0", "file#1" and so on.
        for (std::size_t i = 0; i < frames.size(); ++i)
            addTexture(frames[i], withoutDots(file) + "#" + std::to_string(i));
    }

    const PigFile& pig_;
    std::string_view fileName_;
    std::unordered_map<std::string, int> names_;
    Kind kind_ = Kind::None;
    int clipNum_ = 0;
    int clipCount_ = 0;
    int abmFlag_ = 0;
    int objEclip_ = 0;
    int critFlag_ = 0;
    std::string destBm_;
    std::vector<int> textures_;
    std::vector<std::string> textureNames_;
    // -1 marks a clip number not yet given a bitmap.
    std::array<int, MAX_VCLIPS> vclips_ = [] {
        std::array<int, MAX_VCLIPS> a;
        a.fill(-1);
        return a;
    }();
};

// The table's lines: split at line feeds, decoded when encoded; a text table's lines ending in
// a backslash go on on the next line.
std::vector<std::string> tableLines(std::span<const std::uint8_t> table, bool encoded) {
    std::vector<std::string> lines;
    std::string current;
    // Runs one step past the end so a last line without a line feed is kept; a trailing line feed
    // yields a final empty line.
    for (std::size_t i = 0; i <= table.size(); ++i) {
        if (i < table.size() && table[i] != '\n') {
            current.push_back(static_cast<char>(encoded ? decodeTableByte(table[i]) : table[i]));
            continue;
        }
        while (!current.empty() && (current.back() == '\r')) current.pop_back();
        // Only text tables join lines: "a\" then "b" become "a b".
        if (!encoded && !lines.empty() && lines.back().ends_with('\\')) {
            lines.back().back() = ' ';
            lines.back() += current;
        } else {
            lines.push_back(std::move(current));
        }
        current.clear();
    }
    return lines;
}

}  // namespace

std::uint8_t decodeTableByte(std::uint8_t c) {
    // Rotates left, XORs with TABLE_XOR, rotates left again: 0x80 becomes 0x01, then 0xD2, then
    // 0xA5.
    return rotateLeft(static_cast<std::uint8_t>(rotateLeft(c) ^ TABLE_XOR));
}

Result<PigTables> readBitmapTable(std::span<const std::uint8_t> table, bool encoded, const PigFile& pig,
                                  std::string_view fileName) {
    TableReader reader(pig, fileName);
    try {
        // Lines are read in order, since sections and clip fields carry over from line to line.
        for (std::string& line : tableLines(table, encoded)) reader.line(std::move(line));
    } catch (const TableError& e) {
        return Error{e.message};
    }
    return reader.finish();
}

}  // namespace cubrik::pig
