// The checks, in the order the list shows them. Everything by box is worked out in one pass
// over the segments; the reach takes one face map and two searches.
#include "cubrik/game/Problems.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "BuildLevelParts.h"
#include "ProblemsParts.h"
#include "cubrik/builder/Cage.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/builder/Span.h"
#include "cubrik/builder/turned/Clearances.h"
#include "cubrik/builder/turned/SoundCell.h"
#include "cubrik/game/GameChecks.h"
#include "cubrik/game/BuildLevel.h"

namespace cubrik {
namespace {

using problems_detail::Reach;

// What the segments say about each box, by its place in the drawing order.
struct PerBox {
    // Counters indexed by a box's place in `b.rooms`: the segments it made, and of those how many
    // the reach flew through or saw.
    std::vector<int> segments, flown, seen;
    std::vector<int> around, inner, bentInward;
    std::vector<int> unsoundAround;  // segments around a turned solid that are not sound
    std::vector<char> toldBent;      // each segment: already told of as bent inward
    // Where the reach starts when this is the first room that is not a solid.
    std::vector<int> first;  // its first segment, -1 for none
    std::vector<int> boxOf;  // each segment's box, -1 for none
};

class BoxIndex {
public:
    // `try_emplace` keeps the first index when the same room appears twice.
    explicit BoxIndex(const Blockout& b) {
        at_.reserve(b.rooms.size());
        for (std::size_t i = 0; i < b.rooms.size(); ++i)
            at_.try_emplace(b.rooms[i].get(), static_cast<int>(i));
    }
    // Its place in the drawing order; -1 for none. Segments come in runs of one box, so the
    // last answer is tried first.
    int of(const RoomRef& r) {
        if (!r) return -1;
        if (r.get() == last_) return lastAt_;
        auto it = at_.find(r.get());
        // Misses are cached as well, so a run of segments whose box is not in the blockout also
        // answers -1 without another lookup.
        last_ = r.get();
        lastAt_ = it == at_.end() ? -1 : it->second;
        return lastAt_;
    }

private:
    std::unordered_map<const Room*, int> at_;
    const Room* last_ = nullptr;
    int lastAt_ = -1;
};

// One pass over the segments. A segment can count toward up to four boxes: the room it belongs to,
// the turned solid it is built around, the solid it lies inside, and the shaped box that bent it.
PerBox countByBox(const Blockout& b, const Segments& segs) {
    const std::size_t n = b.rooms.size();
    // The initializers follow the field order: seven per-box counters at 0, `toldBent` per
    // segment, `first` per box at -1, and `boxOf` per segment.
    PerBox p{std::vector<int>(n, 0), std::vector<int>(n, 0), std::vector<int>(n, 0),
             std::vector<int>(n, 0), std::vector<int>(n, 0), std::vector<int>(n, 0),
             std::vector<int>(n, 0), std::vector<char>(segs.size(), 0),
             std::vector<int>(n, -1), std::vector<int>(segs.size(), -1)};
    BoxIndex index(b);
    for (std::size_t i = 0; i < segs.size(); ++i) {
        const SegmentBox& s = segs[i];
        if (const int r = index.of(s.room); r >= 0) {
            p.boxOf[i] = r;
            ++p.segments[r];
            if (p.first[r] < 0) p.first[r] = static_cast<int>(i);
        }
        if (const int r = index.of(s.around); r >= 0) {
            ++p.around[r];
            // A segment told of here is flagged so that `wrongInGame` does not count it a second
            // time.
            if (!soundCell(segmentCorners(s))) ++p.unsoundAround[r], p.toldBent[i] = 1;
        }
        if (s.inner)
            if (const int r = index.of(s.inner->solid); r >= 0) ++p.inner[r];
        if (s.bent)
            if (const int r = index.of(s.bent); r >= 0 && !convex(segmentCorners(s), BENT_INWARD))
                ++p.bentInward[r], p.toldBent[i] = 1;
    }
    return p;
}

// The reach's `flown` and `seen` are per segment; each is added to the box that owns the segment,
// so they become counts per box.
void countReached(const Reach& reach, PerBox& p) {
    for (std::size_t i = 0; i < p.boxOf.size(); ++i)
        if (const int r = p.boxOf[i]; r >= 0) {
            p.flown[r] += reach.flown[i];
            p.seen[r] += reach.seen[i];
        }
}

std::string count(std::size_t n) { return std::to_string(n); }

Problem note(std::string text, std::optional<std::string> room = std::nullopt) {
    // The second field is set for notes, while `byBox` and `refusal` leave it clear.
    return {std::move(text), true, std::move(room)};
}

Problem byBox(std::string text, const Room& r) { return {std::move(text), false, r.id}; }

Problem refusal(const LevelFileError& e) { return {e.message, false, std::nullopt}; }

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // For {A, B, C}: i = 1 adds ", " and i = 2 adds " and ", giving "A, B and C"; one item
        // gets no separator.
        if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
        out += items[i];
    }
    return out;
}

// What the level file can't hold comes first, as export refuses it; a note on the original
// games' limits only where the file holds the count.
void limits(const Segments& segs, const FaceMap& faces, std::vector<Problem>& out) {
    const problems_detail::FileCorners corners = problems_detail::fileCorners(segs);
    const problems_detail::FileSides sides = problems_detail::fileSides(segs, faces);
    const bool segmentsFit = segs.size() <= static_cast<std::size_t>(FILE_SEGMENTS);
    const bool wallsFit = sides.walls <= FILE_WALLS;
    const bool cornersFit = corners.count <= FILE_VERTICES;
    if (!segmentsFit) out.push_back(refusal(tooManyError(segs.size(), "segments", FILE_SEGMENTS)));
    for (const RoomRef& r : corners.outOfReach) out.push_back(byBox(outOfReachError(*r).message, *r));
    for (const RoomRef& r : sides.untextured) out.push_back(byBox(untexturedError(*r).message, *r));
    if (!wallsFit) out.push_back(refusal(tooManyError(static_cast<std::size_t>(sides.walls), "walls", FILE_WALLS)));
    if (!cornersFit)
        out.push_back(refusal(tooManyError(static_cast<std::size_t>(corners.count), "corners", FILE_VERTICES)));

    // The original games' limits are noted only when the file can hold the count, so a count that
    // is already refused is not repeated as a note.
    if (segmentsFit && segs.size() > static_cast<std::size_t>(GAME_SEGMENT_LIMIT))
        out.push_back(note(count(segs.size()) +
                           " segments: Descent and Descent II load up to 900, so this needs a "
                           "source port that allows more."));
    if (cornersFit && corners.count > GAME_VERTEX_LIMIT)
        out.push_back(note(std::to_string(corners.count) +
                           " vertices: Descent and Descent II load up to 3600, so this needs a "
                           "source port that allows more."));
    if (wallsFit && sides.walls > GAME_WALL_LIMIT)
        out.push_back(note(std::to_string(sides.walls) +
                           " walls: the original Descent loads up to 175, so this needs a "
                           "source port that allows more."));
}

// Rooms not all flown: cut off, or not connected, or seen only through grates.
std::vector<std::string> unreached(const Blockout& b, const PerBox& p, const Room& first,
                                   std::vector<Problem>& out) {
    std::vector<std::string> behindGrates;
    for (std::size_t i = 0; i < b.rooms.size(); ++i) {
        const Room& r = *b.rooms[i];
        // Boxes that made no segments, or whose segments were all flown, have nothing to report.
        if (p.segments[i] == 0 || p.flown[i] == p.segments[i]) continue;
        // If some segments were not even seen, the box is cut off (partly flown) or not connected
        // (none flown); if all were seen but not all flown, it is gathered for the single grates
        // note at the end.
        if (p.seen[i] < p.segments[i])
            out.push_back(byBox(p.flown[i] > 0 ? "Part of " + r.name + " is cut off."
                                               : r.name + " doesn't connect to " + first.name + ".",
                                r));
        else
            behindGrates.push_back(p.flown[i] > 0 ? "part of " + r.name : r.name);
    }
    return behindGrates;
}

void filledIn(const Blockout& b, const PerBox& p, std::vector<Problem>& out) {
    for (std::size_t i = 0; i < b.rooms.size(); ++i) {
        const Room& r = *b.rooms[i];
        // Only non-solid boxes with a positive size that made no segments are looked at; a
        // zero-sized box making nothing is expected.
        if (r.solid || r.w <= 0 || r.h <= 0 || r.d <= 0 || p.segments[i] > 0) continue;
        const Span box = span(r);
        // Only solids later in the drawing order are checked, starting just after this box.
        const bool filled = std::any_of(b.rooms.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                        b.rooms.end(), [&](const RoomRef& later) {
                                            return later->solid && overlaps(box, span(*later));
                                        });
        if (filled) out.push_back(byBox(r.name + " is filled in by solids.", r));
    }
}

void bentInward(const Blockout& b, const PerBox& p, std::vector<Problem>& out) {
    for (std::size_t i = 0; i < b.rooms.size(); ++i) {
        const Room& r = *b.rooms[i];
        const int bent = p.bentInward[i];
        // Turned boxes are skipped here; the segments around them are reported by `bentAround`
        // from `unsoundAround`.
        if (!shaped(r) || turned(r) || bent == 0) continue;
        const std::string what = bent == 1 ? "a segment" : count(bent) + " segments";
        out.push_back(
            byBox(r.name + " bends " + what + " inward: give it more sides, or make it bigger.", r));
    }
}

void costly(const Blockout& b, const PerBox& p, std::vector<Problem>& out) {
    for (std::size_t i = 0; i < b.rooms.size(); ++i) {
        const Room& r = *b.rooms[i];
        // The note comes only when the count is strictly above `AROUND_NOTE`.
        if (!turned(r) || !real(r) || p.around[i] <= AROUND_NOTE) continue;
        out.push_back(note(r.name + " takes " + count(p.around[i]) +
                               " segments to build around: walls close by, and the edges of other "
                               "boxes running through the space around it, each add more. Giving "
                               "it more room takes fewer.",
                           r.id));
    }
}

// Rings fill a cage all round a solid even when they can't all come out convex: say so.
void bentAround(const Blockout& b, const PerBox& p, std::vector<Problem>& out) {
    for (std::size_t i = 0; i < b.rooms.size(); ++i) {
        const Room& r = *b.rooms[i];
        const int bent = p.unsoundAround[i];
        if (!turned(r) || !real(r) || bent == 0) continue;
        const std::string what = bent == 1 ? "a segment" : count(bent) + " segments";
        out.push_back(byBox(r.name + " leaves " + what +
                                " bent inward around it: give it more room, or turn it less.",
                            r));
    }
}

// Segments the game itself would get wrong, by the box that made them: the turned solid they
// are built around, else the shaped box that bent them, else their room. Those already told of
// as bent inward are not counted again. Only levels with segments of their own corners are
// looked at: plain boxes always pass.
void wrongInGame(const Blockout& b, const Segments& segs, const PerBox& p,
                 std::vector<Problem>& out) {
    // When no segment has corners of its own, the check is skipped as a whole.
    if (std::none_of(segs.begin(), segs.end(), [](const SegmentBox& s) { return bool(s.pts); }))
        return;
    const std::optional<Level> level = levelShape(segs);
    // Without a level shape there is nothing to test, so no problem is reported.
    if (!level) return;
    struct Count {
        int segments = 0;
        bool outside = false, twisted = false, thin = false;
    };
    std::vector<Count> counts(b.rooms.size());
    BoxIndex index(b);
    for (std::size_t i = 0; i < segs.size(); ++i) {
        if (p.toldBent[i]) continue;
        const GameFaults f = gameFaults(*level, static_cast<int>(i));
        if (!f.any()) continue;
        const SegmentBox& s = segs[i];
        // Blame goes first to the solid the segment is built around, then to the box that bent it,
        // then to its room.
        int r = index.of(s.around);
        if (r < 0) r = index.of(s.bent);
        if (r < 0) r = index.of(s.room);
        if (r < 0) continue;
        Count& c = counts[static_cast<std::size_t>(r)];
        ++c.segments;
        // Each fault is OR'd across the box's segments, so every reason appears once however many
        // segments share it.
        c.outside = c.outside || f.middleOutside;
        c.twisted = c.twisted || f.twisted;
        c.thin = c.thin || f.thin;
    }
    for (std::size_t i = 0; i < b.rooms.size(); ++i) {
        const Count& c = counts[i];
        if (c.segments == 0) continue;
        const Room& r = *b.rooms[i];
        std::vector<std::string> why;
        if (c.outside) why.push_back("a middle outside its own sides");
        if (c.twisted) why.push_back("corners that don't wind round the inside");
        if (c.thin) why.push_back("paper-thin");
        const std::string what = c.segments == 1 ? "a segment" : count(c.segments) + " segments";
        const std::string fix = turned(r)   ? "give it more room, or turn it less."
                                : shaped(r) ? "give it more sides, or make it bigger."
                                            : "move the boxes that cut it a little.";
        out.push_back(byBox(r.name + " leaves " + what + " the game would get wrong (" +
                                listed(why) + "): " + fix,
                            r));
    }
}

// Whether a real solid meets some real room that is not a solid.
bool inSomeSpace(const Blockout& b, const Room& solid) {
    const Span box = span(solid);
    // A turned solid is tested through its own frame rather than its axis-aligned span.
    const std::optional<Frame> frame =
        turned(solid) ? std::optional<Frame>(boxFrameOf(solid)) : std::nullopt;
    return std::any_of(b.rooms.begin(), b.rooms.end(), [&](const RoomRef& r) {
        if (r->solid || !real(*r)) return false;
        return frame ? meetsTurned(*frame, span(*r)) : overlaps(box, span(*r));
    });
}

void solidsOutOfPlace(const Blockout& b, const PerBox& p, const ClearancesOf& clearancesOf,
                      std::vector<Problem>& out) {
    std::vector<char> placed(b.rooms.size(), 0);
    for (std::size_t i = 0; i < b.rooms.size(); ++i) {
        const Room& r = *b.rooms[i];
        if (!r.solid || !real(r)) continue;
        placed[i] = inSomeSpace(b, r);
        if (!placed[i])
            out.push_back(byBox(r.name + " isn't in any space: move it into one, or delete it.", r));
    }
    for (std::size_t i = 0; i < b.rooms.size(); ++i) {
        const Room& r = *b.rooms[i];
        // A placed turned solid with no segments inside it could not be built around; solids that
        // are not placed were already reported.
        if (!placed[i] || !turned(r) || p.inner[i] > 0) continue;
        const std::vector<int> margins = clearancesOf(r);
        // No clearances means no margin would work, so the message asks for a smaller angle
        // instead of more room.
        if (margins.empty())
            out.push_back(byBox(r.name + " is turned too far to build around: try a smaller angle.", r));
        else
            out.push_back(byBox(r.name +
                                    " can't be built around where it is at this angle: move it a "
                                    "little further from walls and other boxes (" +
                                    count(*std::min_element(margins.begin(), margins.end())) +
                                    " units clear all round always works), or turn it less.",
                                r));
    }
}

}  // namespace

std::vector<Problem> problems(const Blockout& b, const std::vector<SegmentBox>& segs,
                              const ClearancesOf& clearancesOf, std::size_t passed) {
    // A build that stopped past the file's limit, or one with nothing in it, can't be exported.
    std::vector<Problem> out;
    // With no segments, `passed` tells apart a build that stopped past the file's limit from a
    // level with nothing in it.
    if (segs.empty())
        out.push_back(refusal(passed > 0 ? segmentsPassedError() : emptyLevelError()));
    // One face map serves both the file limits and the reach search.
    const FaceMap faces = faceMap(segs);
    limits(segs, faces, out);

    // The reach starts at the first segment of the first room that is not a solid.
    const auto firstRoom =
        std::find_if(b.rooms.begin(), b.rooms.end(), [](const RoomRef& r) { return !r->solid; });
    PerBox p = countByBox(b, segs);
    std::vector<std::string> behindGrates;
    if (firstRoom != b.rooms.end()) {
        // An index into `b.rooms` picks the box's first segment; -1 when the first room made none,
        // and then no reach checks run.
        const int start = p.first[firstRoom - b.rooms.begin()];
        if (start >= 0) {
            const Reach reach = problems_detail::reachFrom(segs, faces, start);
            countReached(reach, p);
            behindGrates = unreached(b, p, **firstRoom, out);
        }
    }

    filledIn(b, p, out);
    bentInward(b, p, out);
    costly(b, p, out);
    bentAround(b, p, out);
    wrongInGame(b, segs, p, out);
    solidsOutOfPlace(b, p, clearancesOf, out);
    problems_detail::thingProblems(b, segs, faces, out);
    // The grates note comes after all the other checks, so it is the last entry in the list.
    if (!behindGrates.empty())
        out.push_back(note("Behind grates: " + listed(behindGrates) + " can be seen but not reached."));
    return out;
}

std::vector<Problem> problems(const Blockout& b, const std::vector<SegmentBox>& segs) {
    return problems(b, segs, [](const Room& solid) { return clearances(solid); });
}

std::vector<Problem> problems(const BlockoutRef& b, const std::vector<SegmentBox>& segs) {
    // `segmentsPassed` is asked only when the build gave no segments; otherwise 0 is passed.
    return problems(*b, segs, [](const Room& solid) { return clearances(solid); },
                    segs.empty() ? segmentsPassed(b) : 0);
}

// The segments come from `segmentsOf`, which is dereferenced directly.
std::vector<Problem> problems(const BlockoutRef& b) { return problems(b, *segmentsOf(b)); }

}  // namespace cubrik
