/*
 * Edits on the room list: duplicate, copy, cut, paste, delete, and moving a box one step in
 * drawing order past the nearest box it overlaps. Each edit copies the list of shared room
 * pointers, changes the copy and builds a new level with withRooms, so the given level is left
 * untouched. Results carry the id to select. Duplicates and pastes go through insertCopy, which
 * checks the room limit and the bounds, draws a fresh id and adds " copy" to the name.
 */
#include "cubrik/tools/ListOps.h"

#include <algorithm>
#include <memory>

#include "cubrik/builder/Span.h"
#include "cubrik/doc/Limits.h"

namespace cubrik::tools {

namespace {

constexpr std::string_view NOTHING_OVERLAPS = "No box overlaps this one that way.";

Result<ToolEdit> insertCopy(const BlockoutRef& b, Room copy, std::size_t at, const IdSource& ids) {
    if (b->rooms.size() >= MAX_ROOMS) return Error{std::string(TOO_MANY_BOXES)};
    if (!placeInBounds(copy)) return Error{std::string(OUT_OF_BOUNDS)};
    copy.id = newRoomId(*b, ids);
    // roomName trims to the room text limit, so a long name can lose part of the suffix.
    copy.name = roomName(copy.name + " copy");
    std::string id = copy.id;
    std::vector<RoomRef> rooms = b->rooms;
    rooms.insert(rooms.begin() + static_cast<std::ptrdiff_t>(at),
                 std::make_shared<const Room>(std::move(copy)));
    return ToolEdit{withRooms(*b, std::move(rooms)), std::move(id), std::nullopt};
}

// Index of the nearest room after (forward) or before the given one whose box overlaps it; rooms
// that do not overlap are skipped.
std::optional<std::size_t> target(const Blockout& b, std::string_view id, bool forward) {
    auto i = indexOf(b, id);
    if (!i) return std::nullopt;
    const Span box = span(*b.rooms[*i]);
    if (forward) {
        for (std::size_t j = *i + 1; j < b.rooms.size(); ++j)
            if (overlaps(box, span(*b.rooms[j]))) return j;
    } else {
        // j-- > 0 runs j from i - 1 down to 0.
        for (std::size_t j = *i; j-- > 0;)
            if (overlaps(box, span(*b.rooms[j]))) return j;
    }
    return std::nullopt;
}

Result<ToolEdit> reorder(const BlockoutRef& b, std::string_view id, bool forward) {
    auto i = indexOf(*b, id);
    auto j = target(*b, id, forward);
    // An unknown id reports NO_SUCH_BOX; a known one with no overlapping neighbour that way
    // reports NOTHING_OVERLAPS.
    if (!i || !j) return Error{std::string(i ? NOTHING_OVERLAPS : NO_SUCH_BOX)};
    std::vector<RoomRef> rooms = b->rooms;
    RoomRef moved = rooms[*i];
    // For example, with rooms A B C, bringing A forward past C (j 2) erases it to give B C, and
    // inserting at 2 gives B C A.
    rooms.erase(rooms.begin() + static_cast<std::ptrdiff_t>(*i));
    // Backward: right before room j, which keeps its place. Forward: right after room j, which
    // has moved down by one: the same index either way.
    rooms.insert(rooms.begin() + static_cast<std::ptrdiff_t>(*j), std::move(moved));
    return ToolEdit{withRooms(*b, std::move(rooms)), std::string(id), std::nullopt};
}

}  // namespace

Result<ToolEdit> duplicateRoom(const BlockoutRef& b, std::string_view id, const IdSource& ids) {
    auto i = indexOf(*b, id);
    if (!i) return Error{std::string(NO_SUCH_BOX)};
    Room copy = *b->rooms[*i];
    // The copy sits against the original's high x side and goes right after it in the list.
    copy.x += copy.w;
    return insertCopy(b, std::move(copy), *i + 1, ids);
}

RoomRef copyRoom(const Blockout& b, std::string_view id) {
    auto i = indexOf(b, id);
    // Returns the shared room itself, or null for an unknown id.
    return i ? b.rooms[*i] : nullptr;
}

Result<ToolEdit> deleteRoom(const BlockoutRef& b, std::string_view id) {
    auto i = indexOf(*b, id);
    if (!i) return Error{std::string(NO_SUCH_BOX)};
    std::vector<RoomRef> rooms = b->rooms;
    rooms.erase(rooms.begin() + static_cast<std::ptrdiff_t>(*i));
    return ToolEdit{withRooms(*b, std::move(rooms)), std::nullopt, std::nullopt};
}

Result<CutResult> cutRoom(const BlockoutRef& b, std::string_view id) {
    // The room is taken before it is deleted; a failed delete returns only its error.
    RoomRef clipboard = copyRoom(*b, id);
    auto edit = deleteRoom(b, id);
    if (!edit) return edit.error();
    return CutResult{std::move(clipboard), std::move(edit.value())};
}

Result<ToolEdit> pasteRoom(const BlockoutRef& b, const Room& clipboard, const IdSource& ids) {
    auto i = indexOf(*b, clipboard.id);
    // A copy exactly over a box shows nothing: it goes along x by its width, as Duplicate puts
    // it, and past the copies pasted there before. A cut box comes back where it was.
    Room copy = clipboard;
    // A spot counts as taken on position and size alone; id and name do not matter.
    const auto taken = [&b](const Room& r) {
        return std::any_of(b->rooms.begin(), b->rooms.end(), [&r](const RoomRef& o) {
            return o->x == r.x && o->y == r.y && o->z == r.z && o->w == r.w && o->h == r.h && o->d == r.d;
        });
    };
    // Steps along x by the width while the spot is taken, at most rooms + 1 times. A 4-wide box at
    // x 0, pasted over boxes at 0 and 4, lands at 8. The copy goes right after the original when
    // it still exists, else at the end of the list.
    for (std::size_t tries = 0; taken(copy) && tries <= b->rooms.size(); ++tries) copy.x += copy.w;
    return insertCopy(b, std::move(copy), i ? *i + 1 : b->rooms.size(), ids);
}

std::optional<std::size_t> backwardTarget(const Blockout& b, std::string_view id) {
    return target(b, id, false);
}

std::optional<std::size_t> forwardTarget(const Blockout& b, std::string_view id) {
    return target(b, id, true);
}

Result<ToolEdit> sendBackward(const BlockoutRef& b, std::string_view id) {
    return reorder(b, id, false);
}

Result<ToolEdit> bringForward(const BlockoutRef& b, std::string_view id) {
    return reorder(b, id, true);
}

}  // namespace cubrik::tools
