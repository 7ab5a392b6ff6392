#pragma once
// The steps of finding problems that look at the segments side by side.
#include <vector>

#include "cubrik/builder/Corners.h"
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/game/Problems.h"

namespace cubrik::problems_detail {

// Which segments a ship reaches from the start: flown passes no grate (illusions it does);
// seen passes every face.
struct Reach {
    std::vector<char> flown, seen;
};
Reach reachFrom(const Segments& segs, const FaceMap& faces, int start);

// The corners as the level file numbers them (distinct points), and the boxes whose corners lie
// past its reach, in the order the file meets them.
struct FileCorners {
    int count = 0;
    std::vector<RoomRef> outOfReach;
};
FileCorners fileCorners(const Segments& segs);

// The wall records the level file writes (one for each side of a grate or illusion face), and
// the boxes with a side too big to texture, in the order the file meets them.
struct FileSides {
    int walls = 0;
    std::vector<RoomRef> untextured;
};
FileSides fileSides(const Segments& segs, const FaceMap& faces);

// Whether players can finish the level: its reactor, exit, doors and keys, and its things'
// places and count. Says nothing for a block-out with neither things nor doors.
void thingProblems(const Blockout& b, const Segments& segs, const FaceMap& faces,
                   std::vector<Problem>& out);

}  // namespace cubrik::problems_detail
