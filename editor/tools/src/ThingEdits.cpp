/*
 * Edits on things: picking by a cube about each, dragging over a plane, turning by pointer
 * movement, placing under the pointer, and adding, changing, duplicating, pasting and deleting.
 * Each edit copies the thing list, changes the copy and wraps it in a new document through
 * withThings, returning the id to select. Things of kind Unknown are never picked or edited, and
 * every thing added or changed passes through kept, which rounds and bounds its place and brings
 * its facing within -180..180.
 */
#include "cubrik/tools/ThingEdits.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cubrik/doc/Bounds.h"
#include "cubrik/doc/Limits.h"
#include "cubrik/tools/Grid.h"

namespace cubrik::tools {
namespace {

std::optional<std::size_t> thingIndex(const Blockout& b, std::string_view id) {
    // A thing kept as it stands (of a kind this editor doesn't know) is never edited.
    for (std::size_t i = 0; i < b.things.size(); ++i)
        if (b.things[i].id == id && b.things[i].kind != ThingKind::Unknown) return i;
    return std::nullopt;
}

// The same way, within -180 (left out) to 180 degrees: what the Inspector's field shows.
double facingWithin(double f) {
    // fmod keeps the sign: 540 gives 180 and stays, -190 gives 170, and -180 becomes 180.
    f = std::fmod(f, 360.0);
    if (f > 180) f -= 360;
    if (f <= -180) f += 360;
    // A minus zero result comes back as plain zero.
    return f == 0 ? 0.0 : f;
}

bool within(const Room& r, V3 p) {
    // Strict tests: a point on a face is not within.
    return p.x > r.x && p.x < r.x + r.w && p.y > r.y && p.y < r.y + r.h && p.z > r.z && p.z < r.z + r.d;
}

// Inside a space's box and no solid's (by their unturned boxes: near enough to choose a side).
bool inSomeRoom(const Blockout& b, V3 p) {
    bool room = false;
    for (const RoomRef& r : b.rooms) {
        if (!within(*r, p)) continue;
        // Any solid containing the point rules it out, whatever the room order.
        if (r->solid) return false;
        room = true;
    }
    return room;
}

bool placeInBounds(V3 p) {
    return POSITION_BOUND.holds(p.x) && POSITION_BOUND.holds(p.y) && POSITION_BOUND.holds(p.z);
}

// Positions rounded to whole units, as boxes are, within the bounds; the facing within a turn.
Thing kept(Thing t) {
    for (double* v : {&t.at.x, &t.at.y, &t.at.z})
        *v = std::isfinite(*v) ? POSITION_BOUND.clamp(std::round(*v)) : 0.0;
    t.facing = std::isfinite(t.facing) ? facingWithin(t.facing) : 0.0;
    // No -0 in the file.
    for (double* v : {&t.at.x, &t.at.y, &t.at.z, &t.facing})
        if (*v == 0) *v = 0;
    return t;
}

BlockoutRef withThings(const Blockout& b, std::vector<Thing> things) {
    // A whole copy of the document with only the things replaced.
    auto next = std::make_shared<Blockout>(b);
    next->things = std::move(things);
    return next;
}

}  // namespace

// The half-size of the cube a thing is picked by; Unknown and anything else get 5.
double markerReach(const Thing& t) {
    switch (t.kind) {
    case ThingKind::Reactor: return 12;
    case ThingKind::Robot: return 8;
    case ThingKind::Start: return 7;
    case ThingKind::Hostage: return 6;
    case ThingKind::Powerup: return 5;
    case ThingKind::Unknown: break;
    }
    return 5;
}

V3 facingOf(const Thing& t) {
    constexpr double DEGREE = 3.14159265358979323846 / 180;
    // Facing 0 points along +z, and 90 along +x.
    return {std::sin(t.facing * DEGREE), 0, std::cos(t.facing * DEGREE)};
}

std::optional<std::string> pickThing(const Blockout& b, const Ray& ray) {
    std::optional<std::string> best;
    double nearest = 0;
    for (const Thing& t : b.things) {
        if (t.kind == ThingKind::Unknown) continue;
        const double r = markerReach(t);
        auto crossing = crossBox(ray, Span{t.at - V3{r, r, r}, t.at + V3{r, r, r}});
        // A cube wholly behind the ray's origin is skipped.
        if (!crossing || crossing->out < 0) continue;
        // A ray starting inside a cube counts it at distance 0, so it wins over any cube ahead.
        const double at = std::max(0.0, crossing->in);
        if (!best || at < nearest) best = t.id, nearest = at;
    }
    return best;
}

std::optional<V3> dragThing(const ThingDrag& drag, const Ray& ray, int grid) {
    auto hit = planeHit(ray, drag.grabbed, drag.normal);
    if (!hit) return std::nullopt;
    // The start moves by the pointer's offset on the plane from where the thing was grabbed.
    const V3 to = drag.start + (*hit - drag.grabbed);
    // Only the axes the drag moves along snap: the one across the view keeps its place.
    V3 snapped = to;
    for (int k = 0; k < 3; ++k)
        if (std::abs(drag.normal[k]) < 0.999) snapped[k] = toGrid(to[k], std::max(1, grid));
    // A place past the bounds gives nothing rather than being clamped.
    if (!placeInBounds(snapped)) return std::nullopt;
    return snapped;
}

double turnedFacing(double start, double pixels) {
    // The pointer's movement in degrees is rounded to whole turn steps before wrapping.
    return facingWithin(start + THING_TURN_STEP * std::round(pixels * THING_TURN_PER_PIXEL / THING_TURN_STEP));
}

const Thing* thingOf(const Blockout& b, std::string_view id) {
    auto i = thingIndex(b, id);
    return i ? &b.things[*i] : nullptr;
}

std::optional<V3> placeThing(const Blockout& b, const PointerView& pointer, const std::optional<BoxHit>& hit) {
    std::optional<V3> at;
    if (hit) {
        const V3 step = unit(pointer.ray.dir) * THING_CLEARANCE;
        const V3 before = hit->point - step, past = hit->point + step;
        // The point past the hit is taken only when it lies in a space and the point before does
        // not, which puts a thing clicked through a space's wall inside it.
        at = !inSomeRoom(b, before) && inSomeRoom(b, past) ? past : before;
    }
    else if (auto ground = groundHit(pointer.ray)) at = *ground + V3{0, THING_CLEARANCE, 0};
    // Nothing is placed when the ray meets neither a box nor the ground, or the place is out of
    // bounds.
    if (!at || !placeInBounds(*at)) return std::nullopt;
    return at;
}

Result<ToolEdit> addThing(const BlockoutRef& b, Thing t, const IdSource& ids) {
    if (b->things.size() >= MAX_THINGS) return Error{std::string(TOO_MANY_THINGS)};
    // Thing ids come from the same source as room ids.
    t.id = newRoomId(*b, ids);
    // Any raw data copied with the thing is dropped.
    t.raw.clear();
    std::vector<Thing> things = b->things;
    things.push_back(kept(std::move(t)));
    // The id is read after the thing is moved into the list.
    const std::string id = things.back().id;
    return ToolEdit{withThings(*b, std::move(things)), id, std::nullopt};
}

Result<ToolEdit> changeThing(const BlockoutRef& b, const Thing& t) {
    auto i = thingIndex(*b, t.id);
    if (!i) return Error{std::string(NO_SUCH_THING)};
    std::vector<Thing> things = b->things;
    things[*i] = kept(t);
    return ToolEdit{withThings(*b, std::move(things)), t.id, std::nullopt};
}

Result<ToolEdit> duplicateThing(const BlockoutRef& b, std::string_view id, const IdSource& ids) {
    const Thing* t = thingOf(*b, id);
    if (!t) return Error{std::string(NO_SUCH_THING)};
    Thing copy = *t;
    // The copy steps along +x unless that passes MAX_POSITION, then along -x.
    copy.at.x += copy.at.x + THING_COPY_STEP <= MAX_POSITION ? THING_COPY_STEP : -THING_COPY_STEP;
    return addThing(b, std::move(copy), ids);
}

Result<ToolEdit> pasteThing(const BlockoutRef& b, const Thing& copied, const IdSource& ids) {
    Thing copy = copied;
    auto taken = [&b](V3 at) {
        // Places are taken only on exact equality.
        return std::any_of(b->things.begin(), b->things.end(), [at](const Thing& t) { return t.at == at; });
    };
    // The first free place along x, else the other way once the level's edge is reached.
    if (taken(copy.at)) {
        const V3 from = copy.at;
        for (double step : {THING_COPY_STEP, -THING_COPY_STEP}) {
            V3 at = from;
            // At most 100 steps, stopping before a step past the bounds.
            for (int n = 0; taken(at) && n < 100; ++n) {
                const double next = at.x + step;
                if (!POSITION_BOUND.holds(next)) break;
                at.x = next;
            }
            // When both directions stay taken the copy keeps its original place.
            if (!taken(at)) {
                copy.at = at;
                break;
            }
        }
    }
    return addThing(b, std::move(copy), ids);
}

Result<ToolEdit> deleteThing(const BlockoutRef& b, std::string_view id) {
    auto i = thingIndex(*b, id);
    if (!i) return Error{std::string(NO_SUCH_THING)};
    std::vector<Thing> things = b->things;
    things.erase(things.begin() + static_cast<std::ptrdiff_t>(*i));
    // Nothing is left to select after a delete.
    return ToolEdit{withThings(*b, std::move(things)), std::nullopt, std::nullopt};
}

}  // namespace cubrik::tools
