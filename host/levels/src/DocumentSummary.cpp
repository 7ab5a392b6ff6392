#include "cubrik/host/levels/DocumentSummary.h"

#include <cmath>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Files.h"
#include "cubrik/host/levels/LevelName.h"

namespace cubrik::host::levels {
namespace {

using Json = nlohmann::json;

// The editor refuses documents nested deeper than this; the list shows them as broken.
constexpr std::size_t MAX_NESTING = 256;

// Where a value sits: only these containers matter to the list.
enum class Place { Root, Level, Rooms, Other };

// A value as the handler sees it; containers are Object and Array.
enum class Kind { Text, Unsigned, OtherScalar, Object, Array };

// Parses a document while keeping only the members the list shows; a document of
// several megabytes of rooms is read without building it in memory.
class Summarizer {
public:
    DocumentSummary summary;
    bool rootIsObject = false;
    bool formatOk = false;

    bool null() { return value(Kind::OtherScalar); }
    bool boolean(bool) { return value(Kind::OtherScalar); }
    bool number_integer(Json::number_integer_t n) {  // only negative numbers, and "-0"
        return n >= 0 ? value(Kind::Unsigned, nullptr, std::uint64_t(n)) : value(Kind::OtherScalar);
    }
    bool number_unsigned(Json::number_unsigned_t n) { return value(Kind::Unsigned, nullptr, n); }
    // A whole number written with a fraction or an exponent ("12.0", "1e2") is still whole.
    bool number_float(Json::number_float_t x, const std::string&) {
        if (x >= 0 && x < 18446744073709551616.0 && x == std::floor(x))
            return value(Kind::Unsigned, nullptr, static_cast<std::uint64_t>(x));
        return value(Kind::OtherScalar);
    }
    bool string(std::string& s) { return value(Kind::Text, &s); }
    bool binary(Json::binary_t&) { return value(Kind::OtherScalar); }
    bool start_object(std::size_t) { return value(Kind::Object); }
    bool start_array(std::size_t) { return value(Kind::Array); }
    bool end_object() { return pop(); }
    bool end_array() { return pop(); }
    bool key(std::string& k) {
        stack_.back().key = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

private:
    struct Frame {
        Place place;
        std::string key;
    };
    std::vector<Frame> stack_;

    bool pop() {
        stack_.pop_back();
        return true;
    }

    // Handles one value, a scalar or the start of a container, by where it sits.
    bool value(Kind kind, std::string* text = nullptr, std::uint64_t number = 0) {
        Place child = Place::Other;
        if (stack_.empty()) {
            rootIsObject = kind == Kind::Object;
            child = Place::Root;
        } else if (stack_.back().place == Place::Root) {
            child = rootMember(stack_.back().key, kind, text, number);
        } else if (stack_.back().place == Place::Level) {
            child = levelMember(stack_.back().key, kind, text);
        } else if (stack_.back().place == Place::Rooms) {
            ++summary.rooms;
        }
        if (kind == Kind::Object || kind == Kind::Array) {
            if (stack_.size() == MAX_NESTING) return false;
            stack_.push_back({child, {}});
        }
        return true;
    }

    // A later member of the same name replaces an earlier one, as in a parsed object.
    Place rootMember(const std::string& key, Kind kind, std::string* text, std::uint64_t number) {
        if (key == "format") {
            formatOk = kind == Kind::Text && *text == "cubrik";
        } else if (key == "level") {
            summary.hasLevel = kind == Kind::Object;
            summary.levelName.reset();
            summary.hasRooms = false;
            summary.rooms = 0;
            if (summary.hasLevel) return Place::Level;
        } else if (key == "segments") {
            summary.segments.reset();
            if (kind == Kind::Unsigned) summary.segments = number;
        } else if (key == "preview") {
            summary.preview.reset();
            if (kind == Kind::Text && isPreview(*text)) summary.preview = std::move(*text);
        }
        return Place::Other;
    }

    Place levelMember(const std::string& key, Kind kind, std::string* text) {
        if (key == "name") {
            summary.levelName.reset();
            if (kind == Kind::Text) summary.levelName = fromUtf8(*text);
        } else if (key == "rooms") {
            summary.hasRooms = true;
            summary.rooms = 0;
            if (kind == Kind::Array) return Place::Rooms;
        }
        return Place::Other;
    }

    static bool isPreview(const std::string& text) {
        return text.starts_with("data:image/png;base64,") || text.starts_with("data:image/jpeg;base64,");
    }
};

}  // namespace

std::optional<DocumentSummary> summarize(std::string_view text) {
    Summarizer s;
    if (!Json::sax_parse(text.begin(), text.end(), &s)) return std::nullopt;
    if (!s.rootIsObject || !s.formatOk) return std::nullopt;
    return std::move(s.summary);
}

LevelEntry entryOf(const QString& file, std::int64_t modified, std::uint64_t size,
                   const std::optional<DocumentSummary>& document) {
    LevelEntry e;
    e.file = file.toStdString();
    e.name = stemOf(file).toStdString();
    e.modified = modified;
    e.size = size;
    e.broken = true;
    if (!document) return e;
    if (document->levelName) {
        const QString trimmed = document->levelName->trimmed();
        if (!trimmed.isEmpty()) e.name = leftChars(trimmed, LEVEL_NAME_LIMIT).toStdString();
    }
    e.rooms = document->rooms;
    e.segments = document->segments;
    e.preview = document->preview;
    e.broken = !(document->hasLevel && document->hasRooms);
    return e;
}

}  // namespace cubrik::host::levels
