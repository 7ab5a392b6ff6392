#include "cubrik/fly/pig/GamePack.h"

#include <algorithm>

#include "cubrik/fly/Pack.h"
#include "cubrik/fly/pig/BitmapTable.h"

namespace cubrik::pig {
namespace {

constexpr int SIDE = PICTURE_SIDE;

// How the texture file's pixels become the pack's: the game's stand-in for a missing bitmap,
// and 254 moved to the nearest other colour in bitmaps that don't cut holes with it, so that
// only the game's super-transparent bitmaps cut holes in the fly-through.
struct Painter {
    const PigFile& pig;
    std::uint8_t standInFill;
    std::uint8_t standInCross;
    std::uint8_t plain254;

    Painter(const PigFile& p, const GamePalette& palette)
        : pig(p),
          standInFill(closestColour(palette, 0, 0, 63)),
          standInCross(closestColour(palette, 63, 0, 0)),
          plain254(closestColour(palette, palette.game[3 * 254], palette.game[3 * 254 + 1],
                                 palette.game[3 * 254 + 2])) {}

    // A blue square with a red cross, as the game shows a bitmap it doesn't have.
    Pixels standIn() const {
        Pixels p{SIDE, SIDE, std::vector<std::uint8_t>(PICTURE_BYTES, standInFill)};
        for (int i = 0; i < SIDE; ++i) {
            p.data[static_cast<std::size_t>(i * SIDE + i)] = standInCross;
            p.data[static_cast<std::size_t>(i * SIDE + SIDE - 1 - i)] = standInCross;
        }
        return p;
    }

    Result<Pixels> pixels(int number) const {
        const PigBitmap* b = pig.bitmap(number);
        if (!b || b->width == 0 || b->height == 0) return standIn();
        Result<Pixels> p = decodeBitmap(pig, number);
        if (p && !(b->flags & BM_SUPER_TRANSPARENT))
            std::replace(p->data.begin(), p->data.end(), std::uint8_t{254}, plain254);
        return p;
    }
};

// Nearest-pixel scaling of the picture into a w x h block at the top left of a 64 x 64 cell.
void scaleInto(const Pixels& p, int w, int h, std::uint8_t* cell) {
    for (int y = 0; y < h; ++y) {
        const int sy = y * p.height / h;
        for (int x = 0; x < w; ++x) {
            const int sx = x * p.width / w;
            cell[y * SIDE + x] = p.data[static_cast<std::size_t>(sy) * static_cast<std::size_t>(p.width) +
                                        static_cast<std::size_t>(sx)];
        }
    }
}

// A sprite keeps its size up to 64 on a side; a larger one is scaled down to fit, keeping its
// proportions.
std::pair<int, int> spriteSize(const Pixels& p) {
    const int longest = std::max(p.width, p.height);
    if (longest <= SIDE) return {p.width, p.height};
    return {std::max(1, (p.width * SIDE + longest / 2) / longest),
            std::max(1, (p.height * SIDE + longest / 2) / longest)};
}

void nameEntry(PackContents& c, const PigFile& pig, int number) {
    const PigBitmap* b = pig.bitmap(number);
    c.bitmaps.push_back(static_cast<std::uint16_t>(std::max(0, number)));
    c.names.push_back(b ? b->name : std::string());
    c.frames.push_back(b && b->frame >= 0 ? static_cast<std::uint8_t>(b->frame) : std::uint8_t{255});
}

}  // namespace

Result<PackContents> gamePack(const PigFile& pig, const PigTables& tables, const GamePalette& palette) {
    PackContents c;
    c.game = 1;
    c.palette = palette.rgb;
    c.light = palette.light;
    c.textures = static_cast<int>(tables.textures.size());
    c.sprites = static_cast<int>(tables.vclips.size());
    // The first game's textures never slide.
    c.slide.assign(2 * tables.textures.size(), 0);
    c.layers.assign(PICTURE_BYTES * static_cast<std::size_t>(c.textures + c.sprites), SEE_THROUGH);
    const Painter painter(pig, palette);
    std::uint8_t* cell = c.layers.data();

    for (int number : tables.textures) {
        Result<Pixels> p = painter.pixels(number);
        if (!p) return p.error();
        scaleInto(*p, SIDE, SIDE, cell);
        nameEntry(c, pig, number);
        cell += PICTURE_BYTES;
    }
    for (int number : tables.vclips) {
        if (number < 0) {  // no such clip: an empty sprite, which nothing draws
            c.spriteSize.insert(c.spriteSize.end(), {0, 0});
            c.bitmaps.push_back(0);
            c.names.emplace_back();
            c.frames.push_back(255);
        } else {
            Result<Pixels> p = painter.pixels(number);
            if (!p) return p.error();
            const auto [w, h] = spriteSize(*p);
            scaleInto(*p, w, h, cell);
            c.spriteSize.insert(c.spriteSize.end(),
                                {static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(h)});
            nameEntry(c, pig, number);
        }
        cell += PICTURE_BYTES;
    }
    return c;
}

Result<std::vector<std::uint8_t>> packFromGameFiles(const GameFiles& files) {
    Result<PigFile> pig = readPig(files.pig, files.pigName);
    if (!pig) return pig.error();
    Result<GamePalette> palette = readPalette(files.palette, files.paletteName);
    if (!palette) return palette.error();
    PigTables tables;
    if (pig->tables) {
        tables = *pig->tables;
    } else {
        if (!files.table)
            return Error{files.pigName +
                         " keeps its tables in BITMAPS.BIN, which is neither beside it nor in DESCENT.HOG."};
        Result<PigTables> read = readBitmapTable(*files.table, files.tableEncoded, *pig, files.tableName);
        if (!read) return read.error();
        tables = std::move(*read);
    }
    Result<PackContents> contents = gamePack(*pig, tables, *palette);
    if (!contents) return contents.error();
    return writePack(*contents);
}

}  // namespace cubrik::pig
