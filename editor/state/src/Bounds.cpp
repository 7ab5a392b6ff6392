/*
 * Checks and repairs a block-out so that its rooms, light, segment size and name stay within the
 * limits. isInBounds tests one room, inBounds returns a clamped copy of one, and keepInBounds goes
 * over a whole level and copies it only once something has to change. An untouched level comes
 * back as the very same object, which lets callers tell "nothing fixed" by identity.
 */
#include "cubrik/state/Bounds.h"

#include <algorithm>
#include <cmath>

#include "cubrik/doc/Limits.h"
#include "cubrik/doc/Text.h"

namespace cubrik {

namespace {

int clampInt(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

// A NaN or infinite turn becomes 0. With the 360 of the comment below, 450 becomes 90 and -450
// becomes -90, so a turn is wrapped, not clamped.
double clampTurn(double a) {
    if (!std::isfinite(a)) return 0;
    // A whole turn more or less is the same turn; fmod keeps the sign within (-360, 360).
    return std::fmod(a, MAX_TURN);
}

// Within the byte limit the text fits without decoding; only longer text is decoded and counted by
// what decode returns.
bool textFits(const std::string& s) { return s.size() <= ROOM_TEXT_CHARS || decode(s).size() <= ROOM_TEXT_CHARS; }

}  // namespace

bool isInBounds(const Room& r) {
    const int p = int(MAX_POSITION), s = int(MAX_SIZE);
    auto pos = [p](int v) { return v >= -p && v <= p; };
    auto size = [s](int v) { return v >= 1 && v <= s; };
    if (!pos(r.x) || !pos(r.y) || !pos(r.z) || !size(r.w) || !size(r.h) || !size(r.d)) return false;
    if (r.rot)
        for (double a : *r.rot)
            if (!std::isfinite(a) || a < -MAX_TURN || a > MAX_TURN) return false;
    // A room without a side count passes; only a present one must be finite and within the limits.
    if (r.sideCount && !(std::isfinite(*r.sideCount) && *r.sideCount >= MIN_SIDE_COUNT &&
                         *r.sideCount <= MAX_SIDE_COUNT))
        return false;
    return textFits(r.id) && textFits(r.name);
}

// Each field is repaired on its own: a width of 0 becomes 1, and an x beyond MAX_POSITION becomes
// MAX_POSITION.
Room inBounds(Room r) {
    const int p = int(MAX_POSITION), s = int(MAX_SIZE);
    r.x = clampInt(r.x, -p, p);
    r.y = clampInt(r.y, -p, p);
    r.z = clampInt(r.z, -p, p);
    r.w = clampInt(r.w, 1, s);
    r.h = clampInt(r.h, 1, s);
    r.d = clampInt(r.d, 1, s);
    if (r.rot)
        for (double& a : *r.rot)
            if (!std::isfinite(a) || a < -MAX_TURN || a > MAX_TURN) a = clampTurn(a);
    if (r.sideCount) {
        // A side count that isn't finite is dropped, leaving the room with none, rather than
        // clamped.
        if (!std::isfinite(*r.sideCount)) r.sideCount.reset();
        else r.sideCount = std::clamp(*r.sideCount, MIN_SIDE_COUNT, MAX_SIDE_COUNT);
    }
    if (!textFits(r.id)) r.id = firstChars(r.id, ROOM_TEXT_CHARS);
    if (!textFits(r.name)) r.name = firstChars(r.name, ROOM_TEXT_CHARS);
    return r;
}

Result<BlockoutRef> keepInBounds(const BlockoutRef& next, const Blockout* previous) {
    // Too many rooms can't be repaired, so the whole level is refused.
    if (next->rooms.size() > MAX_ROOMS) return Error{std::string(TOO_MANY_BOXES)};
    std::shared_ptr<Blockout> fixed;
    // Copies the level on the first repair only; the copy still shares every room it doesn't
    // replace.
    auto own = [&]() -> Blockout& {
        if (!fixed) fixed = std::make_shared<Blockout>(*next);
        return *fixed;
    };
    const auto& rooms = next->rooms;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        // A room that is the same object as the previous state's room at that index is not checked
        // again.
        if (previous && i < previous->rooms.size() && previous->rooms[i] == rooms[i]) continue;
        if (!isInBounds(*rooms[i])) own().rooms[i] = std::make_shared<const Room>(inBounds(*rooms[i]));
    }
    // NaN differs from itself, so a non-finite light always forces a copy with DEFAULT_LIGHT, then
    // clamped to LEAST_LIGHT..1.
    const double light = std::isfinite(next->light) ? next->light : DEFAULT_LIGHT;
    if (light != next->light || light < LEAST_LIGHT || light > 1)
        own().light = std::clamp(light, LEAST_LIGHT, 1.0);
    if (next->maxSegment < 0 || next->maxSegment > int(MAX_SEGMENT_SIZE))
        own().maxSegment = std::clamp(next->maxSegment, 0, int(MAX_SEGMENT_SIZE));
    if (next->name.size() > LEVEL_NAME_CHARS && decode(next->name).size() > LEVEL_NAME_CHARS)
        own().name = firstChars(next->name, LEVEL_NAME_CHARS);
    // Returning `next` itself keeps its identity, which Editor::commitChecked uses to skip an
    // unchanged commit.
    if (!fixed) return next;
    return BlockoutRef(std::move(fixed));
}

}  // namespace cubrik
