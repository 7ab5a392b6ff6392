/*
 * Works out where a new box goes under the pointer. placeNewBox takes one of three paths: inside a
 * space when a solid is placed into a room that is not one, against the hit face otherwise, and on
 * the ground when nothing is hit. Each path builds a Draft in doubles, and finished rejects any
 * draft with a coordinate past the bounds before converting it to a Placement. With snapping on,
 * the axes across the face move so the new box's ends or middle meet the box's ends or middle
 * within a pixel reach. newRoomFor and addPrimitive turn a placement into a room appended to a
 * copied room list.
 */
#include "cubrik/tools/Placement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "cubrik/builder/Numbers.h"
#include "cubrik/doc/Bounds.h"
#include "cubrik/tools/Grid.h"

namespace cubrik::tools {

namespace {

// The box as it is worked out, in numbers that may still lie past the bounds.
struct Draft {
    // pos is the low corner and size the extent on each axis.
    V3 pos, size;
    int axis = 1;
    std::optional<ThemeId> theme;
    // Set only when some axis snapped: the point where the snap mark shows.
    std::optional<V3> marker;
};

V3 sizeOf(const Span& s) { return s.hi - s.lo; }

V3 formSize(const NewPrimitiveForm& form) {
    // Each form size is clamped to SIZE_BOUND before any placement sees it.
    auto kept = [](int v) { return SIZE_BOUND.clamp(v); };
    return {kept(form.w), kept(form.h), kept(form.l)};
}

bool finite(V3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// What the face's marks reach, in units: 12 pixels at the point; none when the view's
// measures give no number.
double reachAt(const PointerView& pointer, V3 p) {
    double reach = SNAP_PIXELS * unitsPerPixel(pointer.camera, p, pointer.heightPx);
    // A reach that is NaN, infinite or not positive becomes 0, which still lets a candidate at
    // distance exactly 0 snap.
    return std::isfinite(reach) && reach > 0 ? reach : 0;
}

// The snapped place on one axis: the nearest of the marks (box's ends and middle) less the
// anchors (0, half and all of the new size) that lies within the limits and the reach.
struct Snapped {
    double place, mark;
};
std::optional<Snapped> snapAxis(double lo, double hi, double size, double exact, double least,
                                double most, double reach) {
    const std::array<double, 3> marks = {lo, lo + (hi - lo) / 2, hi};
    const std::array<double, 3> anchors = {0, size / 2, size};
    // The low corner that would put the new box's middle at the pointer. Example: lo=0, hi=10,
    // size=4, exact=5.3 gives 3.3; the candidates are 0, -2, -4, 5, 3, 1, 10, 8, 6, and 3 is
    // nearest (0.3 away), putting the new box's middle on the box's middle mark 5.
    double unsnapped = exact - size / 2;
    std::optional<Snapped> best;
    double bestDistance = 0;
    for (double mark : marks)
        for (double anchor : anchors) {
            // Candidates are rounded to whole units before the limits and reach are checked.
            double candidate = roundHalfUp(mark - anchor);
            if (candidate < least || candidate > most) continue;
            double distance = std::fabs(candidate - unsnapped);
            if (distance > reach) continue;
            // Strict less keeps the first candidate on ties, in the order low, middle and high
            // mark, then anchor 0, half and all of the size.
            if (!best || distance < bestDistance) best = Snapped{candidate, mark}, bestDistance = distance;
        }
    return best;
}

// Snaps the axes other than k; limits gives each axis's least and most place.
template <class Limits>
void snap(Draft& draft, const Span& box, int k, double facePlane, V3 exact, double reach,
          Limits limits) {
    V3 marker = exact;
    // Any axis that does not snap keeps the exact point, and the face's own axis sits on the face
    // plane.
    marker[k] = facePlane;
    bool any = false;
    for (int a = 0; a < 3; ++a) {
        if (a == k) continue;
        auto [least, most] = limits(a);
        auto s = snapAxis(box.lo[a], box.hi[a], draft.size[a], exact[a], least, most, reach);
        if (!s) continue;
        draft.pos[a] = s->place;
        marker[a] = s->mark;
        any = true;
    }
    // With no axis snapped the draft's marker is left as it was.
    if (any) draft.marker = marker;
}

// The face's axis from the hit's normal in the box's own frame, and whether it is the high one.
std::pair<int, bool> faceOf(V3 normal) {
    // The first component above 0.5 in size names the axis; axis 2 when neither x nor y is.
    int k = std::fabs(normal.x) > 0.5 ? 0 : std::fabs(normal.y) > 0.5 ? 1 : 2;
    return {k, normal[k] > 0};
}

Draft againstFace(const Room& room, const BoxHit& hit, V3 t, int g, bool snapping, double reach) {
    const Span box = span(room);
    const V3 size = sizeOf(box);
    auto [k, high] = faceOf(hit.normal);
    // The hit point is brought down to the grid before the new box is centred on it.
    V3 rounded{downToGrid(hit.point.x, g), downToGrid(hit.point.y, g), downToGrid(hit.point.z, g)};
    Draft draft{.pos = {}, .size = t, .axis = k, .theme = room.theme, .marker = {}};
    // On a high face the new box starts at the face; on a low face it ends at it.
    draft.pos[k] = high ? box.hi[k] : box.lo[k] - t[k];
    for (int a = 0; a < 3; ++a) {
        if (a == k) continue;
        // Height goes through heightWithin with the face box's bottom and height; the other axes
        // just centre on the rounded point.
        if (a == 1)
            draft.pos.y = heightWithin(rounded.y - halfSize(t.y, g), box.lo.y, size.y, t.y);
        else
            draft.pos[a] = rounded[a] - halfSize(t[a], g);
    }
    if (snapping) {
        snap(draft, box, k, high ? box.hi[k] : box.lo[k], hit.point, reach, [&](int a) {
            // The new box keeps to the face's height when it is lower; else it overlaps the
            // face by at least a unit.
            if (a == 1 && t.y < size.y) return std::pair{box.lo.y, box.hi.y - t.y};
            // Example: lo=0 and t=4 give a least place of -3, so the new box spans -3..1 and still
            // overlaps 0..1 by a unit.
            return std::pair{box.lo[a] - t[a] + 1, box.hi[a] - 1};
        });
    }
    return draft;
}

std::optional<Draft> insideRoom(const Room& room, const Ray& ray, V3 t, int g, bool fit,
                                bool snapping, const PointerView& pointer) {
    const Span box = span(room);
    const V3 size = sizeOf(box);
    // Crosses the room's unturned span; nothing when the ray misses it.
    auto crossing = crossBox(ray, box);
    if (!crossing) return std::nullopt;
    const V3 exit = ray.origin + ray.dir * crossing->out;
    // The face it leaves by is the one nearest the exit point.
    int k = 0;
    bool high = false;
    // Starts from the low x face, and strict less keeps the earlier face on ties.
    double nearest = std::fabs(exit.x - box.lo.x);
    for (int a = 0; a < 3; ++a)
        for (bool h : {false, true}) {
            double distance = std::fabs(exit[a] - (h ? box.hi[a] : box.lo[a]));
            if (distance < nearest) nearest = distance, k = a, high = h;
        }
    // Half a unit back along the ray from the exit, so grid rounding lands inside the room, not
    // past its far wall.
    const V3 back = exit - unit(ray.dir) * 0.5;
    const V3 aim{downToGrid(back.x, g), downToGrid(back.y, g), downToGrid(back.z, g)};
    Draft draft{.pos = {}, .size = {}, .axis = k, .theme = room.theme, .marker = {}};
    // Each size is capped at the room's, which keeps the clamp below well ordered: box.hi minus
    // size never falls under box.lo.
    for (int a = 0; a < 3; ++a) draft.size[a] = std::min(t[a], size[a]);
    // With fit, the box fills the room along the axis it leaves by.
    if (fit) draft.size[k] = size[k];
    // The box is set against the wall the ray leaves by.
    draft.pos[k] = high ? box.hi[k] - draft.size[k] : box.lo[k];
    for (int a = 0; a < 3; ++a) {
        if (a == k) continue;
        // Centred on the aimed point, then kept wholly within the room.
        draft.pos[a] = std::clamp(aim[a] - halfSize(draft.size[a], g), box.lo[a],
                                  box.hi[a] - draft.size[a]);
    }
    if (snapping) {
        double reach = reachAt(pointer, exit);
        // Inside a room the limits keep the whole new box within it.
        snap(draft, box, k, high ? box.hi[k] : box.lo[k], exit, reach, [&](int a) {
            return std::pair{box.lo[a], box.hi[a] - draft.size[a]};
        });
    }
    return draft;
}

std::optional<Draft> onGround(const Ray& ray, V3 t, int g) {
    auto hit = groundHit(ray);
    if (!hit) return std::nullopt;
    // Only x and z come from the ground point; y keeps the draft's initial value.
    Draft draft{.pos = {}, .size = t, .axis = 1, .theme = {}, .marker = {}};
    draft.pos.x = downToGrid(hit->x, g) - halfSize(t.x, g);
    draft.pos.z = downToGrid(hit->z, g) - halfSize(t.z, g);
    return draft;
}

std::optional<Placement> finished(const Draft& draft) {
    for (int a = 0; a < 3; ++a) {
        double p = draft.pos[a], s = draft.size[a];
        // A draft past the bounds on any axis gives nothing rather than being clamped.
        if (!POSITION_BOUND.holds(p) || !SIZE_BOUND.holds(s))
            return std::nullopt;
    }
    Placement p;
    p.x = static_cast<int>(draft.pos.x), p.y = static_cast<int>(draft.pos.y);
    p.z = static_cast<int>(draft.pos.z);
    p.w = static_cast<int>(draft.size.x), p.h = static_cast<int>(draft.size.y);
    p.d = static_cast<int>(draft.size.z);
    p.axis = draft.axis;
    p.theme = draft.theme;
    p.marker = draft.marker;
    return p;
}

}  // namespace

std::optional<Placement> placeNewBox(const Blockout& b, const NewPrimitiveForm& form, int grid,
                                     const PointerView& pointer, const std::optional<BoxHit>& hit) {
    // A grid below 1 counts as 1.
    const int g = std::max(grid, 1);
    const V3 t = formSize(form);
    // A ray with any non-finite part or a zero direction places nothing.
    if (!finite(pointer.ray.origin) || !finite(pointer.ray.dir) || length(pointer.ray.dir) == 0)
        return std::nullopt;
    if (hit && !(finite(hit->point) && finite(hit->normal))) return std::nullopt;
    // A hit naming a room past the list's end is treated as no hit and falls to the ground.
    if (hit && hit->room < b.rooms.size()) {
        const Room& room = *b.rooms[hit->room];
        // A solid aimed at a space goes inside it; every other case goes against the face.
        if (form.solid && !room.solid) {
            auto draft = insideRoom(room, pointer.ray, t, g, form.fit, form.snap, pointer);
            return draft ? finished(*draft) : std::nullopt;
        }
        // Snap reach is measured at the hit point.
        return finished(againstFace(room, *hit, t, g, form.snap, reachAt(pointer, hit->point)));
    }
    auto draft = onGround(pointer.ray, t, g);
    return draft ? finished(*draft) : std::nullopt;
}

Span previewSpan(const Placement& p) {
    // The preview box is grown by PREVIEW_GROWTH on every side.
    const V3 grow{PREVIEW_GROWTH, PREVIEW_GROWTH, PREVIEW_GROWTH};
    return {V3{double(p.x), double(p.y), double(p.z)} - grow,
            V3{double(p.x + p.w), double(p.y + p.h), double(p.z + p.d)} + grow};
}

Room newRoomFor(const NewPrimitiveForm& form, const Placement& p) {
    Room room;
    room.x = p.x, room.y = p.y, room.z = p.z;
    room.w = p.w, room.h = p.h, room.d = p.d;
    // Ground placements carry no theme and get Metal.
    room.theme = p.theme.value_or(ThemeId::Metal);
    room.solid = form.solid;
    // A box shape, or none, keeps the room's defaults for shape, side count and axis.
    if (form.shape && *form.shape != Shape::Box) {
        room.shape = *form.shape;
        // Kept to what a document holds; a count that is no number leaves the shape's default.
        if (form.sideCount && std::isfinite(*form.sideCount))
            room.sideCount = SIDE_COUNT_BOUND.clamp(*form.sideCount);
        room.axis = p.axis;
    }
    return room;
}

Result<ToolEdit> addPrimitive(const BlockoutRef& b, const NewPrimitiveForm& form,
                              const Placement& p, const IdSource& ids) {
    // The room cap is checked before anything is built.
    if (b->rooms.size() >= MAX_ROOMS) return Error{std::string(TOO_MANY_BOXES)};
    Room room = newRoomFor(form, p);
    if (!placeInBounds(room)) return Error{std::string(OUT_OF_BOUNDS)};
    room.id = newRoomId(*b, ids);
    // The number in the name is one more than the present room count.
    room.name = roomName(labelOf(form) + " " + std::to_string(b->rooms.size() + 1));
    std::vector<RoomRef> rooms = b->rooms;
    // The id is copied before the room is moved into the list.
    std::string id = room.id;
    // The new room goes on a copy of the list; the given document is not changed.
    rooms.push_back(std::make_shared<const Room>(std::move(room)));
    return ToolEdit{withRooms(*b, std::move(rooms)), std::move(id), std::nullopt};
}

}  // namespace cubrik::tools
