// The geometry cache check on any document: it must refuse, or give segments whose every room
// is one of the level's own. The stored key is set to the level's, so that the fuzzer reaches
// the checks past it.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cubrik/doc/Document.h"
#include "cubrik/doc/GeometryCache.h"

using namespace cubrik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = readDocument(text, randomIds(1));
    if (!doc || !doc->geometry) return 0;
    Json stored = *doc->geometry;
    if (stored.is_object()) stored["key"] = cacheKey(*doc->level);
    SegmentsRef segs = checkGeometryCache(*doc->level, stored);
    if (!segs) return 0;
    std::set<const Room*> own;
    for (const RoomRef& r : doc->level->rooms) own.insert(r.get());
    auto mine = [&](const RoomRef& r) { return !r || own.count(r.get()) == 1; };
    for (const SegmentBox& s : *segs) {
        if (!s.room || !mine(s.room) || !mine(s.around) || !mine(s.bent)) __builtin_trap();
        if (s.inner && (s.inner->side < 0 || s.inner->side > 5 || !mine(s.inner->solid)))
            __builtin_trap();
    }
    return 0;
}
