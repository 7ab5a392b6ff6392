// Finding the game's files on disk: names in any case, as the game's own installers left them.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "cubrik/Platform.h"
#include "cubrik/fly/GameRecords.h"
#include "cubrik/fly/TexturedLevel.h"
#include "cubrik/fly/pig/GamePack.h"
#include "cubrik/fly/pig/GameTables.h"

namespace cubrik::pig {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t PIG_READ_LIMIT = 32u << 20;  // the largest of the game's is under 8 MB
constexpr std::size_t HOG_READ_LIMIT = 64u << 20;
constexpr std::size_t SMALL_READ_LIMIT = 4u << 20;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::string nameOf(const fs::path& p) { return platform::utf8FromPath(p.filename()); }

Result<std::vector<std::uint8_t>> readWhole(const fs::path& path, std::size_t most) {
    auto failed = [&] { return Error{"Couldn't read " + platform::utf8FromPath(path) + ": " + std::strerror(errno)}; };
    errno = 0;
    File file(platform::openFile(path, "rb"), std::fclose);
    if (!file) return failed();
    std::vector<std::uint8_t> bytes;
    std::uint8_t buf[1 << 16];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file.get())) > 0) {
        bytes.insert(bytes.end(), buf, buf + n);
        if (bytes.size() > most) return Error{platform::utf8FromPath(path) + " is too big to be one of the game's files."};
    }
    if (std::ferror(file.get())) return failed();
    return bytes;
}

// The archive beside the texture file, read once and only when something must come from it.
class Archive {
public:
    explicit Archive(fs::path folder) : folder_(std::move(folder)) {}

    // The file of that name in DESCENT.HOG; nothing when there is no archive or no such file.
    Result<std::optional<std::vector<std::uint8_t>>> file(std::string_view name) {
        if (!opened_) {
            opened_ = true;
            if (const auto path = fileInFolder(folder_, "descent.hog")) {
                name_ = nameOf(*path);
                Result<std::vector<std::uint8_t>> bytes = readWhole(*path, HOG_READ_LIMIT);
                if (!bytes) return bytes.error();
                bytes_ = std::move(*bytes);
                Result<std::vector<HogEntry>> entries = readHog(bytes_, name_);
                if (!entries) return entries.error();
                entries_ = std::move(*entries);
            }
        }
        if (const auto found = hogFile(bytes_, entries_, name))
            return std::optional<std::vector<std::uint8_t>>(
                std::vector<std::uint8_t>(found->begin(), found->end()));
        return std::optional<std::vector<std::uint8_t>>();
    }
    const std::string& name() const { return name_; }

private:
    fs::path folder_;
    bool opened_ = false;
    std::string name_ = "DESCENT.HOG";
    std::vector<std::uint8_t> bytes_;
    std::vector<HogEntry> entries_;
};

// Where the shareware and 1.0 files keep their tables: the file begins with its bitmap count
// rather than an offset past the tables.
bool tablesOutside(const std::vector<std::uint8_t>& pig) {
    return pig.size() >= 4 &&
           (pig[0] | pig[1] << 8 | pig[2] << 16 | static_cast<std::uint32_t>(pig[3]) << 24) <
               static_cast<std::uint32_t>(MAX_BITMAPS);
}

Status findTable(const fs::path& folder, Archive& archive, GameFiles& files) {
    for (const auto& [name, encoded] : {std::pair{"bitmaps.tbl", false}, std::pair{"bitmaps.bin", true}}) {
        if (const auto path = fileInFolder(folder, name)) {
            Result<std::vector<std::uint8_t>> bytes = readWhole(*path, SMALL_READ_LIMIT);
            if (!bytes) return bytes.error();
            files.table = std::move(*bytes);
            files.tableName = nameOf(*path);
            files.tableEncoded = encoded;
            return success();
        }
    }
    for (const auto& [name, encoded] : {std::pair{"BITMAPS.TBL", false}, std::pair{"BITMAPS.BIN", true}}) {
        auto inside = archive.file(name);
        if (!inside) return inside.error();
        if (*inside) {
            files.table = std::move(**inside);
            files.tableName = std::string(name) + " in " + archive.name();
            files.tableEncoded = encoded;
            return success();
        }
    }
    return success();  // the pack says what is missing, once it knows the file needs it
}

}  // namespace

std::optional<fs::path> fileInFolder(const fs::path& folder, std::string_view name) {
    std::error_code ec;
    // The name as the folder holds it, the exact one first: where names ignore case (Windows),
    // the name asked for would open the file as well, but messages must name what the player sees.
    std::optional<fs::path> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string held = nameOf(it->path());
        if (!sameName(held, name) || !it->is_regular_file(ec)) continue;
        if (held == name) return it->path();
        if (!found) found = it->path();
    }
    if (found) return found;
    // A folder that can't be listed may still let its files be opened.
    const fs::path exact = folder / std::string(name);
    if (fs::is_regular_file(exact, ec)) return exact;
    return std::nullopt;
}

Result<GameFiles> findGameFiles(const fs::path& pig, const std::optional<fs::path>& palette) {
    GameFiles files;
    Result<std::vector<std::uint8_t>> pigBytes = readWhole(pig, PIG_READ_LIMIT);
    if (!pigBytes) return pigBytes.error();
    files.pig = std::move(*pigBytes);
    files.pigName = nameOf(pig);
    const fs::path folder = pig.has_parent_path() ? pig.parent_path() : fs::path(".");
    Archive archive(folder);

    if (palette) {
        Result<std::vector<std::uint8_t>> bytes = readWhole(*palette, SMALL_READ_LIMIT);
        if (!bytes) return bytes.error();
        files.palette = std::move(*bytes);
        files.paletteName = nameOf(*palette);
    } else if (const auto loose = fileInFolder(folder, "palette.256")) {
        Result<std::vector<std::uint8_t>> bytes = readWhole(*loose, SMALL_READ_LIMIT);
        if (!bytes) return bytes.error();
        files.palette = std::move(*bytes);
        files.paletteName = nameOf(*loose);
    } else {
        auto inside = archive.file("PALETTE.256");
        if (!inside) return inside.error();
        if (!*inside)
            return Error{"The game's palette wasn't found: PALETTE.256 is neither beside " + files.pigName +
                         " nor in DESCENT.HOG."};
        files.palette = std::move(**inside);
        files.paletteName = "PALETTE.256 in " + archive.name();
    }

    if (tablesOutside(files.pig))
        if (Status s = findTable(folder, archive, files); !s) return s.error();
    return files;
}

Status packOutputAllowed(const fs::path& folderOrPig, const std::optional<fs::path>& palette,
                         const fs::path& output) {
    std::error_code ec;
    fs::path pig = folderOrPig;
    if (fs::is_directory(folderOrPig, ec)) pig = fileInFolder(folderOrPig, "descent.pig").value_or(fs::path());
    const fs::path folder = fs::is_directory(folderOrPig, ec) ? folderOrPig
                            : pig.has_parent_path()          ? pig.parent_path()
                                                             : fs::path(".");
    const Error refused{output.string() + " is one of the game's files: write the pack to another file."};
    // The same file under any name: through a link, or a name in another case on a file system
    // that ignores case.
    const auto same = [&](const fs::path& p) {
        std::error_code e;
        return !p.empty() && fs::equivalent(output, p, e) && !e;
    };
    if (same(pig) || (palette && same(*palette))) return refused;
    constexpr std::string_view LOOKED_FOR[] = {"descent.pig", "descent.hog", "palette.256", "bitmaps.tbl",
                                               "bitmaps.bin"};
    for (std::string_view name : LOOKED_FOR)
        if (const auto found = fileInFolder(folder, name); found && same(*found)) return refused;
    // A name the pack looks for in any case, in the game's folder: on a file system that keeps
    // case it would stand in for the game's own file the next time the folder is read.
    const fs::path outFolder = output.has_parent_path() ? output.parent_path() : fs::path(".");
    std::error_code e;
    if (fs::equivalent(outFolder, folder, e) && !e)
        for (std::string_view name : LOOKED_FOR)
            if (sameName(output.filename().string(), name)) return refused;
    return success();
}

namespace {

// The texture file itself, or the one in a game folder (the name in any case).
Result<fs::path> pigIn(const fs::path& folderOrPig) {
    std::error_code ec;
    fs::path pig = folderOrPig;
    if (fs::is_directory(folderOrPig, ec)) {
        const auto found = fileInFolder(folderOrPig, "descent.pig");
        if (!found)
            return Error{platform::utf8FromPath(folderOrPig) +
                         " has no DESCENT.PIG: choose the folder the game is installed in."};
        pig = *found;
    }
    return pig;
}

}  // namespace

Result<std::vector<std::uint8_t>> packFromGame(const fs::path& folderOrPig,
                                               const std::optional<fs::path>& palette) {
    Result<fs::path> pig = pigIn(folderOrPig);
    if (!pig) return pig.error();
    Result<GameFiles> files = findGameFiles(*pig, palette);
    if (!files) return files.error();
    return packFromGameFiles(*files);
}

Result<GameValues> gameValuesFromGame(const fs::path& folderOrPig) {
    Result<fs::path> found = pigIn(folderOrPig);
    if (!found) return found.error();
    const fs::path& pig = *found;
    Result<std::vector<std::uint8_t>> bytes = readWhole(pig, PIG_READ_LIMIT);
    if (!bytes) return bytes.error();
    Result<PigFile> read = readPig(*bytes, nameOf(pig));
    if (!read) return read.error();
    Result<GameValues> values = gameValuesFromPig(*read);
    if (!values) return values;
    // Best effort: without the archive or its first level the hostage keeps its stand-in.
    Archive archive(pig.parent_path());
    if (auto level = archive.file("level01.rdl"); level && *level)
        if (auto sprite = hostageSprite(**level)) values->hostageVclip = *sprite;
    return values;
}

std::optional<std::int32_t> hostageSprite(std::span<const std::uint8_t> level) {
    Result<GameRecords> records = readGameRecords(level);
    if (!records) return std::nullopt;
    for (const ObjectRecord& o : records->objects)
        if (o.type == OBJ_HOSTAGE && o.vclip >= 0 && o.vclip < MAX_VCLIPS) return o.vclip;
    return std::nullopt;
}

}  // namespace cubrik::pig
