/*
 * Adds a copy of the selected box against one of its faces, and steps through faces to choose
 * which one. The copy is offset by its own size along that face's axis. It gets a fresh id and the
 * next free numbered name, and goes right after the original in the list. Turned boxes are refused
 * both for face stepping and for inserting.
 */
#include "cubrik/tools/Insert.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "cubrik/doc/Limits.h"
#include "cubrik/doc/Text.h"

namespace cubrik::tools {

namespace {

constexpr std::size_t NAME_STEM_CHARS = 55;

// Space, and tab through carriage return.
bool asciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

// name without a final number: white space followed by digits at the very end.
std::string_view withoutNumber(std::string_view name) {
    std::size_t end = name.size();
    while (end > 0 && digit(name[end - 1])) --end;
    // The name is kept whole when it has no final digits, is only digits, or has digits with no
    // white space before them. So "Room12" stays, but "Room 12" gives "Room".
    if (end == name.size() || end == 0 || !asciiSpace(name[end - 1])) return name;
    while (end > 0 && asciiSpace(name[end - 1])) --end;
    return name.substr(0, end);
}

}  // namespace

bool canStepFace(const Blockout& b, const std::optional<std::string>& selection) {
    if (!selection) return false;
    auto i = indexOf(b, *selection);
    return i && !turned(*b.rooms[*i]);
}

FaceId stepFace(std::optional<FaceId> face, bool forward) {
    // With no face yet, forward starts at the first step and backward at the last.
    if (!face) return forward ? FACE_STEPS.front() : FACE_STEPS.back();
    auto at = std::find(FACE_STEPS.begin(), FACE_STEPS.end(), *face) - FACE_STEPS.begin();
    auto n = static_cast<std::ptrdiff_t>(FACE_STEPS.size());
    // Adding n - 1 is one step back without going negative. A face missing from FACE_STEPS counts
    // as index n.
    return FACE_STEPS[static_cast<std::size_t>((at + (forward ? 1 : n - 1)) % n)];
}

bool canInsert(const Blockout& b, const std::optional<std::string>& selection,
               std::optional<FaceId> face) {
    return face && canStepFace(b, selection);
}

std::string nextName(const Blockout& b, std::string_view name) {
    std::string stem = firstChars(withoutNumber(name), NAME_STEM_CHARS);
    // An empty name, or one that held only white space and a number, gives the stem Box.
    if (stem.empty()) stem = "Box";
    std::unordered_set<std::string_view> taken;
    for (const RoomRef& r : b.rooms) taken.insert(r->name);
    // At most 2000 names are taken, so a free number turns up within 2001 tries.
    for (std::size_t n = 2;; ++n) {
        std::string candidate = stem + " " + std::to_string(n);
        if (!taken.count(candidate)) return candidate;
    }
}

Result<ToolEdit> insertNext(const BlockoutRef& b, std::string_view selected, FaceId face,
                            const IdSource& ids) {
    auto i = indexOf(*b, selected);
    if (!i || turned(*b->rooms[*i])) return Error{std::string(NO_SUCH_BOX)};
    if (b->rooms.size() >= MAX_ROOMS) return Error{std::string(TOO_MANY_BOXES)};
    Room next = *b->rooms[*i];
    int sign = faceHigh(face) ? 1 : -1;
    switch (faceAxis(face)) {
        // The copy moves by its own size so it touches the original: a box at x 10 with w 4 gives
        // x 14 on the high face and x 6 on the low one.
        case 0: next.x += sign * next.w; break;
        case 1: next.y += sign * next.h; break;
        default: next.z += sign * next.d; break;
    }
    if (!placeInBounds(next)) return Error{std::string(OUT_OF_BOUNDS)};
    next.id = newRoomId(*b, ids);
    next.name = nextName(*b, next.name);
    std::string id = next.id;
    std::vector<RoomRef> rooms = b->rooms;
    rooms.insert(rooms.begin() + static_cast<std::ptrdiff_t>(*i) + 1,
                 std::make_shared<const Room>(std::move(next)));
    return ToolEdit{withRooms(*b, std::move(rooms)), std::move(id), face};
}

}  // namespace cubrik::tools
