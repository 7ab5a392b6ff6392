#pragma once
// What is wrong with a block-out, or only worth knowing, in plain sentences: too many segments,
// corners or walls for the games, boxes a ship can't reach, areas seen only through grates,
// rooms filled in by solids, shapes that bend segments inward, segments the game itself would
// get wrong (by the box that made them), turned solids that can't be built, cost many
// segments, or stand in no space, and what keeps players from finishing it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/SegmentBox.h"

namespace cubrik {

struct Problem {
    std::string text;
    bool note = false;                // only worth knowing: shown after the problems
    std::optional<std::string> room;  // the id of the one box it is about

    friend bool operator==(const Problem&, const Problem&) = default;
};

// The most corners and wall records the original games load.
inline constexpr int GAME_VERTEX_LIMIT = 3600;
inline constexpr int GAME_WALL_LIMIT = 175;
// The most objects the game loads (`MAX_OBJECTS`), and the most doors the reactor's record opens.
inline constexpr int GAME_OBJECT_LIMIT = 350;
inline constexpr std::size_t REACTOR_LINK_LIMIT = 10;
// Past this many segments around it, a turned solid gets a note.
inline constexpr int AROUND_NOTE = 250;
// How far in a shaped box's segment may bend before it counts as bent inward: flat passes.
inline constexpr double BENT_INWARD = -0.05;

// The margins to try around a turned solid, least-preferred last (`clearances` by default).
using ClearancesOf = std::function<std::vector<int>(const Room& solid)>;

// The problems of a block-out with these segments, in the order of the checks. Never fails.
// Every reason the level file refuses the level is among them, in the same words, first: with
// no segments that is "Add a box first.", or, when the build stopped `passed` the file's
// segments, that it holds no more.
std::vector<Problem> problems(const Blockout& b, const std::vector<SegmentBox>& segs);
std::vector<Problem> problems(const Blockout& b, const std::vector<SegmentBox>& segs,
                              const ClearancesOf& clearancesOf, std::size_t passed = 0);
// The same for a state's segments, knowing where its cached build stopped (`segmentsPassed`).
std::vector<Problem> problems(const BlockoutRef& b, const std::vector<SegmentBox>& segs);
// The same with the state's own segments (`segmentsOf`).
std::vector<Problem> problems(const BlockoutRef& b);

}  // namespace cubrik
