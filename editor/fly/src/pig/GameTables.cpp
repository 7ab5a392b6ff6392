#include "cubrik/fly/pig/GameTables.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cubrik/fly/ByteReader.h"

namespace cubrik::pig {
namespace {

// Record sizes as the game reads them (the first game's layouts).
constexpr std::size_t ECLIP_BYTES = 130;
constexpr std::size_t WCLIP_BYTES = 66;  // play time, frame count, 20 frames, sounds, flags, name
constexpr std::size_t ROBOT_INFO_BYTES = 486;
constexpr std::size_t JOINTPOS_BYTES = 8;
constexpr std::size_t WEAPON_INFO_BYTES = 115;
constexpr std::size_t POWERUP_INFO_BYTES = 16;  // vclip, hit sound, size, light
constexpr std::size_t POLYMODEL_BYTES = 734;
constexpr std::size_t POLYMODEL_RAD_AT = 726;
constexpr std::size_t GAUGES = 80;
constexpr std::size_t MAC_GAUGES = 85;  // the Macintosh file has five more
constexpr std::size_t OBJ_BITMAPS = 210;
constexpr std::size_t PLAYER_SHIP_BYTES = 132;
constexpr std::size_t COCKPITS = 4;

constexpr std::uint16_t NO_FRAMES = 0xFFFF;  // a clip the table leaves unused
constexpr int OL_CONTROL_CENTER = 4;
// The clip the game's own editor gives a new door (`medwall.cpp: Current_door_type`).
constexpr int EDITOR_DOOR_CLIP = 1;

struct Failure {
    std::string message;
};

struct WallClip {
    std::uint16_t frames = 0;
    std::uint16_t first = 0;  // the texture of its first frame: the door closed
    std::uint16_t flags = 0;
};

// Reads the tables in the game's order, within the part of the file before the bitmaps, and
// turns every read past it into a sentence naming the section being read.
class TableReader {
public:
    TableReader(const PigFile& pig, std::span<const std::uint8_t> tables)
        : pig_(pig), r_(tables) {}

    void section(std::string_view name) { section_ = name; }

    template <class F>
    auto read(F f) {
        try {
            return f(r_);
        } catch (const ByteReader::PastEnd&) {
            throw Failure{pig_.fileName + " is damaged: the game's tables stop short in their " +
                          std::string(section_) + "."};
        }
    }
    void skip(std::size_t n) {
        read([n](ByteReader& r) {
            r.skip(n);
            return 0;
        });
    }
    std::uint32_t u32() { return read([](ByteReader& r) { return r.u32(); }); }

    // A count the game reads, no more than its limit.
    int count(std::string_view what, int most) {
        const std::uint32_t n = u32();
        if (n > static_cast<std::uint32_t>(most))
            throw Failure{pig_.fileName + " is damaged: it lists " + std::to_string(n) + " " + std::string(what) +
                          ", more than the game's " + std::to_string(most) + "."};
        return static_cast<int>(n);
    }

    const std::string& fileName() const { return pig_.fileName; }

private:
    const PigFile& pig_;
    ByteReader r_;
    std::string_view section_;
};

// A clip that makes a plain door: one the game's editor offers for doors (not blastable, not
// left unused), that neither explodes nor hides as a wall nor shows on the base texture (the
// level keeps its closed look as the side's overlay), with a first frame that is a texture.
bool plainDoor(const WallClip& c, int textures) {
    return c.frames != NO_FRAMES && c.frames >= 1 && c.frames <= MAX_CLIP_FRAMES &&
           !(c.flags & (WCF_BLASTABLE | WCF_EXPLODES | WCF_TMAP1 | WCF_HIDDEN)) && c.first < textures;
}

GameValues readValues(const PigFile& pig, std::size_t tablesEnd) {
    GameValues v;
    v.fromGameData = true;
    TableReader t(pig, pig.bytes.subspan(0, tablesEnd));
    const int textures = static_cast<int>(pig.tables->textures.size());
    const int vclips = static_cast<int>(pig.tables->vclips.size());

    t.section("effects");
    t.read([](ByteReader& r) {
        r.seek(AFTER_VCLIPS_AT);  // readPig has read the tables up to here
        return 0;
    });
    t.count("effects", MAX_EFFECTS);
    t.skip(ECLIP_BYTES * MAX_EFFECTS);

    t.section("wall clips");
    const int wallClips = t.count("wall clips", MAX_WALL_ANIMS);
    std::vector<WallClip> clips;
    for (int i = 0; i < MAX_WALL_ANIMS; ++i) {
        WallClip c = t.read([](ByteReader& r) {
            WallClip w;
            r.skip(4);  // play time
            w.frames = r.u16();
            w.first = r.u16();
            r.skip(2 * (MAX_CLIP_FRAMES - 1) + 4);  // the other frames, the sounds
            w.flags = r.u16();
            constexpr std::size_t FLAGS_END = 4 + 2 + 2 * MAX_CLIP_FRAMES + 4 + 2;
            r.skip(WCLIP_BYTES - FLAGS_END);  // the name
            return w;
        });
        if (i < wallClips) clips.push_back(c);
    }

    t.section("robots");
    t.count("robots", MAX_ROBOT_TYPES);
    t.skip(ROBOT_INFO_BYTES * MAX_ROBOT_TYPES);
    t.section("robot joints");
    t.count("robot joints", MAX_ROBOT_JOINTS);
    t.skip(JOINTPOS_BYTES * MAX_ROBOT_JOINTS);
    t.section("weapons");
    t.count("weapons", MAX_WEAPON_TYPES);
    t.skip(WEAPON_INFO_BYTES * MAX_WEAPON_TYPES);

    t.section("powerups");
    const int powerups = t.count("powerups", MAX_POWERUP_TYPES);
    static_assert(POWERUP_IDS == MAX_POWERUP_TYPES);
    for (int id = 0; id < MAX_POWERUP_TYPES; ++id) {
        const std::int32_t clip = t.read([](ByteReader& r) {
            const std::int32_t c = r.i32();
            r.skip(POWERUP_INFO_BYTES - 4);
            return c;
        });
        // A clip that isn't there would be drawn as clip 0 by the game (`convert_vclip`).
        if (id < powerups && clip >= 0 && clip < vclips) v.powerupVclip[static_cast<std::size_t>(id)] = clip;
    }

    t.section("polygon models");
    const int models = t.count("polygon models", MAX_POLYGON_MODELS);
    std::vector<std::int32_t> radius;
    std::uint64_t modelData = 0;
    for (int m = 0; m < models; ++m) {
        const auto [size, rad] = t.read([](ByteReader& r) {
            r.skip(4);  // submodel count
            const std::int32_t s = r.i32();
            r.skip(POLYMODEL_RAD_AT - 8);
            const std::int32_t d = r.i32();
            r.skip(POLYMODEL_BYTES - POLYMODEL_RAD_AT - 4);
            return std::pair{s, d};
        });
        if (size < 0)
            throw Failure{pig.fileName + " is damaged: polygon model " + std::to_string(m) + " has a size of " +
                          std::to_string(size) + " bytes."};
        modelData += static_cast<std::uint64_t>(size);
        radius.push_back(rad);
    }
    t.section("polygon models' data");
    // More than the tables hold fails as a read past them; capped first so that it fits a size_t.
    t.skip(static_cast<std::size_t>(std::min<std::uint64_t>(modelData, tablesEnd + 1)));

    t.section("gauges");
    t.skip(2 * (pig.macColours ? MAC_GAUGES : GAUGES));
    t.section("dying and dead models");
    t.skip(2 * 4 * MAX_POLYGON_MODELS);
    t.section("object bitmaps");
    t.skip(2 * 2 * OBJ_BITMAPS);
    t.section("player ship");
    t.skip(PLAYER_SHIP_BYTES);
    t.section("cockpits");
    t.skip(4 + 2 * COCKPITS);
    t.section("sounds");
    t.skip(2 * MAX_SOUNDS);

    t.section("object types");
    const int objectTypes = t.count("object types", MAX_OBJTYPE);
    const auto [types, ids] = t.read([](ByteReader& r) {
        std::vector<std::int8_t> ty, id;
        for (int i = 0; i < MAX_OBJTYPE; ++i) ty.push_back(static_cast<std::int8_t>(r.u8()));
        for (int i = 0; i < MAX_OBJTYPE; ++i) id.push_back(static_cast<std::int8_t>(r.u8()));
        r.skip(4 * MAX_OBJTYPE);  // strengths
        return std::pair{ty, id};
    });

    // The game's editor offers a new door its clip 1 and steps on from there; the first plain
    // one from there is the level's door. The tables have nothing that tells a key door's colour
    // or the exit's look (a clip holds only frames, sounds, flags and its file's name), so the key
    // doors and the exit take the same clip: the key is the wall's, not the clip's.
    std::optional<int> door;
    for (int k = 0; k < wallClips && !door; ++k) {
        const int i = (EDITOR_DOOR_CLIP + k) % wallClips;
        if (plainDoor(clips[static_cast<std::size_t>(i)], textures)) door = i;
    }
    if (!door)
        throw Failure{pig.fileName + " has no wall clip that makes a plain door."};
    const DoorLook look{static_cast<std::uint8_t>(*door), clips[static_cast<std::size_t>(*door)].first};
    v.door = v.blueDoor = v.redDoor = v.goldDoor = v.exit = look;

    // The loader gives a reactor the model of the first object type that is the reactor
    // (`gamesave.cpp: verify_object`); its size stays as written, the model's radius.
    for (int k = 0; k < objectTypes; ++k) {
        if (types[static_cast<std::size_t>(k)] != OL_CONTROL_CENTER) continue;
        const int model = ids[static_cast<std::size_t>(k)];
        if (model < 0 || model >= models)
            throw Failure{pig.fileName + " is damaged: the reactor's model " + std::to_string(model) +
                          " isn't among its " + std::to_string(models) + " models."};
        if (radius[static_cast<std::size_t>(model)] <= 0)
            throw Failure{pig.fileName + " is damaged: the reactor's model has no size."};
        v.reactorModel = model;
        v.reactorSize = radius[static_cast<std::size_t>(model)];
        return v;
    }
    throw Failure{pig.fileName + " names no model for the reactor."};
}

}  // namespace

Result<GameValues> gameValuesFromPig(const PigFile& pig) {
    if (pig.kind != PigKind::Registered || !pig.tables)
        return Error{pig.fileName +
                     " keeps the game's tables in BITMAPS.BIN (shareware or version 1.0): door clips, "
                     "sprites and the reactor's model come from the registered game's DESCENT.PIG."};
    try {
        return readValues(pig, std::min(pig.tablesEnd, pig.bytes.size()));
    } catch (const Failure& f) {
        return Error{f.message};
    }
}

}  // namespace cubrik::pig
