#pragma once
// What a level document may hold; values outside these make the reader refuse or drop them.
#include <cstddef>
#include <string_view>

namespace cubrik {

inline constexpr std::string_view DOCUMENT_FORMAT = "cubrik";
inline constexpr int DOCUMENT_VERSION = 1;

// The largest level document, in bytes: the levels folder lists and reads none larger, nor does
// cubrik-cli, and so the editor writes none larger (it leaves out what it can rebuild first).
// Large enough for 2000 boxes with all their snapshots, and for every file earlier versions of
// the editor wrote, so that none of them stops opening.
inline constexpr std::size_t DOCUMENT_SIZE_LIMIT = 80'000'000;

inline constexpr std::size_t MAX_ROOMS = 2000;
inline constexpr std::size_t MAX_THINGS = 2000;
inline constexpr double MAX_POSITION = 30000;  // x, y and z lie within plus and minus this
inline constexpr double MAX_SIZE = 30000;      // w, h and d lie within 1 and this
inline constexpr double MAX_TURN = 360;        // each turn angle lies within plus and minus this
inline constexpr double MIN_SIDE_COUNT = 3;
inline constexpr double MAX_SIDE_COUNT = 64;
inline constexpr double MAX_SEGMENT_SIZE = 300;  // the largest maxSegment
inline constexpr double DEFAULT_LIGHT = 0.8;
inline constexpr double LEAST_LIGHT = 0.2;

inline constexpr std::size_t LEVEL_NAME_CHARS = 35;
inline constexpr std::size_t ROOM_TEXT_CHARS = 60;  // a box's id and name
inline constexpr std::size_t MAX_ID_CHARS = 16;     // a level's or a snapshot's id
inline constexpr std::size_t NEW_ID_CHARS = 7;

inline constexpr std::size_t MAX_SNAPSHOTS = 100;
inline constexpr std::size_t SNAPSHOT_NAME_CHARS = 60;
inline constexpr double MAX_SNAPSHOT_TIME = 8.64e15;  // ms since 1970: the latest date there is
inline constexpr std::size_t MAX_SNAPSHOT_PREVIEW = 200000;  // a snapshot's picture is shorter

// A level document nests a handful of lists and objects deep; reading far deeper ones would
// only risk the reader's stack.
inline constexpr int MAX_NESTING = 256;

// A stored geometry cache is a few levels deep; anything much deeper is not one.
inline constexpr int MAX_GEOMETRY_DEPTH = 64;

}  // namespace cubrik
