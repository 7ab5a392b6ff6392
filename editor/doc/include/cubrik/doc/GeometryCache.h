#pragma once
// The geometry cache: a state's segments as a level document stores them, so that an opened
// level needs no segment build. Its key names the rooms, the largest segment size and the
// builder that made the segments; a stored cache is outside input and is checked whole.
#include <cstddef>
#include <string>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/doc/JsonWriter.h"

namespace cubrik {

// The most entries a stored cache's `rooms` and `segs` may have.
inline constexpr std::size_t MAX_CACHE_ENTRIES = 40000;

struct GeometryCache {
    std::string key;
    std::vector<RoomRef> rooms;  // every room a segment refers to, once, in order of first reference
    SegmentsRef segs;            // they refer to rooms by index when written
};

// The state's cache key: the hash of the builder's hash, ":", and the canonical JSON of
// [rooms, maxSegment]. Light and name don't count.
std::string cacheKey(const Blockout& b);

// The cache of a state and its segments.
GeometryCache makeGeometryCache(const Blockout& b, SegmentsRef segs);

// The cache as compact JSON (key, rooms, segs), and as a value for a document.
void writeGeometryCache(JsonWriter& w, const GeometryCache& cache);
std::string geometryText(const GeometryCache& cache);
Json geometryJson(const GeometryCache& cache);

// The segments a stored cache holds for the state, every reference resolved to the state's own
// rooms; null when anything is wrong: another key, too many entries, a room that isn't the
// state's room of that id field for field, a malformed segment or reference.
SegmentsRef checkGeometryCache(const Blockout& b, const Json& stored);

}  // namespace cubrik
