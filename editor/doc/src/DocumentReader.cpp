/*
 * Reads a .cubrik document from text into a Document. The text is first scanned for nesting depth
 * and then parsed without exceptions. readParsed checks the format and the version, hands the
 * level to readLevel, and then picks up the segment count, preview, snapshots and stored geometry.
 * Each optional part is left empty when it is missing or unfit. Faults come back as Result
 * messages, and any exception becomes one general message.
 */
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cubrik/doc/Bounds.h"
#include "cubrik/doc/Document.h"
#include "cubrik/doc/LevelReader.h"
#include "cubrik/doc/Limits.h"
#include "cubrik/doc/Text.h"

namespace cubrik {

namespace {

// Nesting depth of v, without recursion: documents come from outside.
int depthOf(const Json& v) {
    // The walk stops once a value beyond MAX_GEOMETRY_DEPTH turns up, so the result is exact only
    // up to that depth. A lone scalar gives 1.
    int deepest = 0;
    std::vector<std::pair<const Json*, int>> todo{{&v, 1}};
    while (!todo.empty()) {
        auto [at, depth] = todo.back();
        todo.pop_back();
        deepest = std::max(deepest, depth);
        if (depth > MAX_GEOMETRY_DEPTH) break;
        if (at->is_structured())
            for (const Json& child : *at) todo.push_back({&child, depth + 1});
    }
    return deepest;
}

// Whether the lists and objects of JSON text nest more than `most` deep, read from the text
// alone so that such a document is refused before it is built in memory.
bool nestedDeeperThan(std::string_view text, int most) {
    // Brackets are counted only outside string literals. A backslash skips the byte after it, so
    // an escaped quote doesn't end the string. Brackets aren't matched here, so unbalanced text is
    // left for the parser to refuse.
    int depth = 0;
    bool inText = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inText) {
            if (c == '\\') ++i;
            else if (c == '"') inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            if (++depth > most) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

std::optional<int> segmentCount(const Json& root) {
    auto it = root.find("segments");
    if (it == root.end() || !it->is_number()) return std::nullopt;
    double n = it->get<double>();
    // Only whole numbers from 0 to 2147483647 are kept. The negated range test also turns NaN
    // away, and 3.5 or -1 give no count.
    if (!(n >= 0 && n <= 2147483647.0) || n != std::floor(n)) return std::nullopt;
    return static_cast<int>(n);
}

std::optional<std::string> preview(const Json& root) {
    auto it = root.find("preview");
    // A preview is kept only when it is a string that pictureUrl accepts; otherwise the document
    // simply has none.
    if (it == root.end() || !it->is_string() || !pictureUrl(it->get_ref<const std::string&>()))
        return std::nullopt;
    return it->get<std::string>();
}

bool longerThan(const Json& object, const char* key, std::size_t chars) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return false;
    // True only when the member is present, is a string, and has more characters than chars.
    return !fitsChars(it->get_ref<const std::string&>(), chars);
}

// Whether the reader cut the level's name or a box's name to what the editor keeps.
bool namesCut(const Json& level) {
    if (!level.is_object()) return false;
    if (longerThan(level, "name", LEVEL_NAME_CHARS)) return true;
    auto rooms = level.find("rooms");
    if (rooms == level.end() || !rooms->is_array()) return false;
    for (const Json& room : *rooms)
        if (room.is_object() && longerThan(room, "name", ROOM_TEXT_CHARS)) return true;
    return false;
}

JsonRef geometry(Json& root) {
    auto it = root.find("geometry");
    // The geometry is moved out of root rather than copied. Geometry nested too deep is dropped
    // without an error.
    if (it == root.end() || depthOf(*it) > MAX_GEOMETRY_DEPTH) return nullptr;
    return std::make_shared<const Json>(std::move(*it));
}

Result<Document> readParsed(Json& root, const IdSource& ids) {
    // A root that isn't an object takes end() here, so arrays and scalars fail the format test.
    auto format = root.is_object() ? root.find("format") : root.end();
    if (format == root.end() || !format->is_string() ||
        format->get_ref<const std::string&>() != DOCUMENT_FORMAT)
        return Error{"It isn't a .cubrik file."};
    auto version = root.find("version");
    // Any version up to DOCUMENT_VERSION is read, older ones included. A NaN version fails the
    // negated test.
    if (version == root.end() || !version->is_number() ||
        !(version->get<double>() <= DOCUMENT_VERSION))
        return Error{"It was saved by a newer editor than this one."};
    // The level is read where it lies: copying it would copy every value nested in it.
    static const Json NO_LEVEL;
    auto level = root.find("level");
    // A missing level is passed on as a null Json, and readLevel decides what that means.
    auto read = readLevel(level == root.end() ? NO_LEVEL : std::as_const(*level), ids);
    if (!read) return read.error();
    Document doc;
    doc.level = std::move(read.value());
    doc.namesCut = namesCut(*level);
    doc.segments = segmentCount(root);
    doc.preview = preview(root);
    auto snapshots = root.find("snapshots");
    // Snapshots are split into those read and shown, and the lines kept as text. Without a
    // snapshots member both lists are empty.
    SnapshotsRead listed = snapshots == root.end() ? SnapshotsRead{} : readSnapshotsKeeping(*snapshots, ids);
    doc.snapshots = std::make_shared<const Snapshots>(std::move(listed.shown));
    doc.keptSnapshots = std::make_shared<const std::vector<std::string>>(std::move(listed.kept));
    // This runs last because it moves the geometry out of root.
    doc.geometry = geometry(root);
    return doc;
}

}  // namespace

Result<Document> readDocument(std::string_view text, const IdSource& ids) {
    try {
        if (nestedDeeperThan(text, MAX_NESTING))
            return Error{"It nests lists and objects more than " + std::to_string(MAX_NESTING) +
                         " deep, which no level document does."};
        // With exceptions off, a syntax error gives a discarded value instead of throwing.
        Json root = Json::parse(text.begin(), text.end(), nullptr, false);
        if (root.is_discarded()) return Error{"It isn't a .cubrik file (it can't be read as one)."};
        return readParsed(root, ids);
    } catch (...) {
        return Error{"It couldn't be read."};
    }
}

}  // namespace cubrik
