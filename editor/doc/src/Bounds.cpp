/*
 * Brings a level's boxes, light, segment size and name within the editor's bounds. keepInBounds
 * checks each box with isInBounds and replaces only a failing box, with a clamped copy made by
 * inBounds. The Blockout itself is copied at most once, on the first change, so a level that needs
 * nothing is returned as the very same reference. Passing the previous level lets boxes it shares
 * by pointer at the same place skip the check.
 */
#include "cubrik/doc/Bounds.h"

#include <algorithm>
#include <cmath>

#include "cubrik/doc/Text.h"

namespace cubrik {

namespace {

int clampInt(int v, Bound b) { return static_cast<int>(b.clamp(v)); }

double clampTurn(double a) {
    // A NaN or infinite turn becomes 0 rather than carrying a non-number on into the box.
    if (!std::isfinite(a)) return 0;
    // A whole turn more or less is the same turn; fmod keeps the sign within (-360, 360).
    return std::fmod(a, MAX_TURN);
}

bool textFits(const std::string& s) { return fitsChars(s, ROOM_TEXT_CHARS); }

}  // namespace

// A 10-byte text fits 12 characters without decoding; only a text with more bytes than allowed is
// decoded, each broken byte counting as one character.
bool fitsChars(std::string_view text, std::size_t chars) {
    // Bytes are never fewer than characters: most texts need no decoding.
    return text.size() <= chars || decode(text).size() <= chars;
}

bool placeInBounds(const Room& r) {
    auto pos = [](int v) { return POSITION_BOUND.holds(v); };
    auto size = [](int v) { return SIZE_BOUND.holds(v); };
    return pos(r.x) && pos(r.y) && pos(r.z) && size(r.w) && size(r.h) && size(r.d);
}

bool isInBounds(const Room& r) {
    if (!placeInBounds(r)) return false;
    if (r.rot)
        for (double a : *r.rot)
            if (!TURN_BOUND.holds(a)) return false;
    if (r.sideCount && !SIDE_COUNT_BOUND.holds(*r.sideCount)) return false;
    return textFits(r.id) && textFits(r.name);
}

// Each field is only pulled to its bound, never refused, so the result passes isInBounds for
// positions, sizes and texts.
Room inBounds(Room r) {
    r.x = clampInt(r.x, POSITION_BOUND);
    r.y = clampInt(r.y, POSITION_BOUND);
    r.z = clampInt(r.z, POSITION_BOUND);
    r.w = clampInt(r.w, SIZE_BOUND);
    r.h = clampInt(r.h, SIZE_BOUND);
    r.d = clampInt(r.d, SIZE_BOUND);
    if (r.rot)
        for (double& a : *r.rot)
            if (!TURN_BOUND.holds(a)) a = clampTurn(a);
    if (r.sideCount) {
        // A non-finite side count is dropped, leaving the box with none, instead of being clamped.
        if (!std::isfinite(*r.sideCount)) r.sideCount.reset();
        else r.sideCount = SIDE_COUNT_BOUND.clamp(*r.sideCount);
    }
    // firstChars cuts at a character boundary, so a long name never ends in half a character.
    if (!textFits(r.id)) r.id = firstChars(r.id, ROOM_TEXT_CHARS);
    if (!textFits(r.name)) r.name = firstChars(r.name, ROOM_TEXT_CHARS);
    return r;
}

Result<BlockoutRef> keepInBounds(const BlockoutRef& next, const Blockout* previous) {
    // Too many boxes is refused outright: that is the one fault here that isn't trimmed.
    if (next->rooms.size() > MAX_ROOMS) return Error{std::string(TOO_MANY_BOXES)};
    std::shared_ptr<Blockout> fixed;
    // own() makes the copy of next on its first use and hands back the same copy after that.
    auto own = [&]() -> Blockout& {
        if (!fixed) fixed = std::make_shared<Blockout>(*next);
        return *fixed;
    };
    const auto& rooms = next->rooms;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        // A box held by the same pointer at the same place in previous is taken as already
        // checked.
        if (previous && i < previous->rooms.size() && previous->rooms[i] == rooms[i]) continue;
        if (!isInBounds(*rooms[i])) own().rooms[i] = std::make_shared<const Room>(inBounds(*rooms[i]));
    }
    // A NaN light becomes DEFAULT_LIGHT, and the inequality then counts it as a change, because
    // NaN differs from every value.
    const double light = std::isfinite(next->light) ? next->light : DEFAULT_LIGHT;
    if (light != next->light || !LIGHT_BOUND.holds(light)) own().light = LIGHT_BOUND.clamp(light);
    if (!SEGMENT_SIZE_BOUND.holds(next->maxSegment))
        own().maxSegment = clampInt(next->maxSegment, SEGMENT_SIZE_BOUND);
    if (!fitsChars(next->name, LEVEL_NAME_CHARS))
        own().name = firstChars(next->name, LEVEL_NAME_CHARS);
    // Nothing changed: next itself goes back, still sharing its storage with the caller.
    if (!fixed) return next;
    return BlockoutRef(std::move(fixed));
}

}  // namespace cubrik
