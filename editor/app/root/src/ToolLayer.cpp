/*
 * Turns pointer events from the view into editor actions for the select, box and thing tools, and
 * builds the overlay geometry (markers, previews, handles) that the view draws with the scene.
 * Rays and cameras are converted from view axes to level axes before any tools function sees them,
 * and shapes go back through toView when drawn. State kept between calls covers a thing drag, a
 * handle drag, a wheel resize, the hovered handle, the box preview and the thing placement point.
 * A press starts a drag, each move pushes a live change, and release closes it with endLive.
 * Whenever what is shown changes, the optional redraw callback is called.
 */
#include "ToolLayer.h"

#include "cubrik/builder/ViewAxes.h"
#include "cubrik/tools/Gizmo.h"
#include "cubrik/tools/Handles.h"
#include "cubrik/tools/Pick.h"
#include "cubrik/tools/Placement.h"
#include "cubrik/tools/ThingEdits.h"

#include <array>

namespace cubrik {

namespace {

// Colours of the axes as the view shows them (x red, up green, deep blue) and the centre.
constexpr std::array<view::Rgba, 4> AXIS_COLOURS = {{{0.92f, 0.30f, 0.30f, 1},
                                                     {0.36f, 0.80f, 0.36f, 1},
                                                     {0.32f, 0.55f, 0.95f, 1},
                                                     {0.95f, 0.85f, 0.35f, 1}}};
constexpr view::Rgba HOVERED{1, 1, 0.6f, 1};
constexpr view::Rgba PREVIEW{0.35f, 0.78f, 1, 1};
// Translucent fill for the preview of a box about to be added.
constexpr view::Rgba PREVIEW_FILL{0.35f, 0.78f, 1, 0.18f};
constexpr view::Rgba SELECTED_THING{1, 1, 1, 1};

// Each kind its colour; keys their own.
view::Rgba thingColour(const Thing& t) {
    switch (t.kind) {
    case ThingKind::Reactor: return {0.95f, 0.25f, 0.2f, 1};
    case ThingKind::Robot: return {1, 0.6f, 0.15f, 1};
    case ThingKind::Hostage: return {0.3f, 0.85f, 0.95f, 1};
    case ThingKind::Start: return {0.95f, 0.95f, 0.4f, 1};
    case ThingKind::Powerup:
        // Powerups are coloured by keyOfPowerup: results 1, 2 and 3 get their own colours and any
        // other result gets green.
        switch (keyOfPowerup(t.type)) {
        case 1: return {0.3f, 0.45f, 1, 1};
        case 2: return {1, 0.2f, 0.2f, 1};
        case 3: return {1, 0.85f, 0.1f, 1};
        default: return {0.35f, 0.9f, 0.4f, 1};
        }
    case ThingKind::Unknown: break;
    }
    // Unknown, and any kind not listed above, is drawn grey.
    return {0.8f, 0.8f, 0.8f, 1};
}

// Packs the pointer ray and camera in level axes with the viewport height, the form the handle
// tools take.
tools::HandleInput handleInput(const view::PointerInput& in) {
    return {toolRay(in.ray), toolCamera(in.camera), in.size.height};
}

// The twelve edges and six faces of a box, in view axes.
void addBox(const Span& s, view::Rgba edge, std::optional<view::Rgba> fill, bool over,
            view::ToolGeometry& out) {
    // Bit 1 of a corner's index picks hi.x, bit 2 hi.y and bit 4 hi.z; for example i = 5 is (hi.x,
    // lo.y, hi.z).
    std::array<V3, 8> c;
    for (int i = 0; i < 8; ++i)
        c[i] = toView(V3{(i & 1) ? s.hi.x : s.lo.x, (i & 2) ? s.hi.y : s.lo.y, (i & 4) ? s.hi.z : s.lo.z});
    view::ToolGeometry::Lines lines;
    lines.colour = edge;
    lines.overScene = over;
    // Each edge joins a corner to the one differing in one bit, and is added only from the corner
    // with that bit clear, so the 12 edges are each added once.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) lines.lines.push_back({c[i], c[i | bit]});
    out.lines.push_back(std::move(lines));
    if (!fill) return;
    view::ToolGeometry::Triangles tris;
    tris.colour = *fill;
    tris.overScene = over;
    // Each face is four corners in a loop that share one fixed bit, split into the triangles
    // (0,1,2) and (0,2,3).
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces) {
        for (int k : {0, 1, 2}) tris.corners.push_back(c[f[k]]);
        for (int k : {0, 2, 3}) tris.corners.push_back(c[f[k]]);
    }
    out.triangles.push_back(std::move(tris));
}

// A thing's marker, in view axes: a shape of its own per kind, and a line the way it faces.
void addThing(const Thing& t, bool selected, bool preview, view::ToolGeometry& out) {
    const double r = tools::markerReach(t);
    const V3 c = t.at;
    view::Rgba colour = preview ? PREVIEW : thingColour(t);
    view::Rgba fill = colour;
    // Placement previews are filled more faintly than placed things.
    fill.a = preview ? 0.25f : 0.55f;
    view::ToolGeometry::Triangles tris;
    tris.colour = fill;
    view::ToolGeometry::Lines lines;
    lines.colour = selected ? SELECTED_THING : colour;
    // Only a selected marker's outline is drawn over the scene, so it shows through rooms; the
    // fills never are.
    lines.overScene = selected;
    auto tri = [&](V3 a, V3 b, V3 d) {
        for (V3 p : {a, b, d}) tris.corners.push_back(toView(p));
    };
    auto line = [&](V3 a, V3 b) { lines.lines.push_back({toView(a), toView(b)}); };
    const V3 x{r, 0, 0}, y{0, r, 0}, z{0, 0, r};
    switch (t.kind) {
    case ThingKind::Reactor:
    case ThingKind::Hostage:
        // A box (the reactor's twice the hostage's).
        addBox({c - V3{r, r, r}, c + V3{r, r, r}}, lines.colour, fill, selected, out);
        break;
    case ThingKind::Start: {
        // A flat arrow head the way the ship faces.
        const V3 f = tools::facingOf(t) * r, side{f.z, 0, -f.x};
        tri(c + f, c - f + side, c - f - side);
        // The same triangle again in the opposite winding order, so the arrow head is filled from
        // above and below.
        tri(c + f, c - f - side, c - f + side);
        line(c + f, c - f + side), line(c - f + side, c - f - side), line(c - f - side, c + f);
        break;
    }
    default: {
        // A diamond (octahedron): robots large, powerups small.
        const V3 tips[6] = {c + x, c - x, c + y, c - y, c + z, c - z};
        // One tip from each axis pair gives 2 × 2 × 2 = 8 faces of the octahedron.
        for (int a : {0, 1})
            for (int b : {2, 3})
                for (int d : {4, 5}) {
                    tri(tips[a], tips[b], tips[d]);
                    line(tips[a], tips[b]), line(tips[b], tips[d]), line(tips[d], tips[a]);
                }
        break;
    }
    }
    if (t.kind != ThingKind::Start) line(c, c + tools::facingOf(t) * (r * 1.8));
    // Boxes push their own batches through addBox, so tris can be empty here.
    if (!tris.corners.empty()) out.triangles.push_back(std::move(tris));
    out.lines.push_back(std::move(lines));
}

}  // namespace

// orthoHeight is the full view height, twice the camera's half height: an orthoHalf of 5 gives 10.
tools::ViewCamera toolCamera(const view::Camera& c) {
    tools::ViewCamera t;
    t.pos = toLevel(c.pos);
    t.forward = toLevel(view::forwardOf(c.quat));
    t.up = toLevel(view::upOf(c.quat));
    t.fov = c.fov;
    t.ortho = c.ortho;
    t.orthoHeight = 2 * c.orthoHalf;
    t.zoom = c.zoom;
    return t;
}

tools::Ray toolRay(const view::Ray& r) { return {toLevel(r.origin), toLevel(r.dir)}; }

// overTriad tells whether a view point lies over the axis triad, where no placement or preview is
// made; after runs a callback after a delay in milliseconds; now gives the time the wheel resize
// is timed by.
ToolLayer::ToolLayer(Editor& editor, std::function<bool(double, double)> overTriad, IdSource ids,
                     std::function<void(int, std::function<void()>)> after,
                     std::function<double()> now)
    : editor_(editor), overTriad_(std::move(overTriad)), ids_(std::move(ids)),
      after_(std::move(after)), now_(std::move(now)) {}

// The wheel resizes only with the move handles on a selected room. move runs first so hover_ names
// the handle part under the pointer. With no part hovered, false leaves the event for others.
// Otherwise the event is taken even when no change results.
bool ToolLayer::wheel(const view::PointerInput& in, int angleDelta, int pixelDelta) {
    RoomRef r = handled();
    if (!r || kind() != tools::HandleKind::Move) return false;
    move(in);
    if (!hover_.part) return false;
    double pixels = tools::wheelPixels(angleDelta, pixelDelta);
    if (auto next = wheel_.wheel(now_(), *r, tools::nameOf(*hover_.part), editor_.view().grid, pixels)) {
        (void)editor_.change(*next, false);
        // The resize is one step, ended a little after the last notch.
        after_(tools::WHEEL_END_MS + 10, [this] {
            if (wheel_.active() && wheel_.endDue(now_())) {
                wheel_.end();
                editor_.endLive();
            }
        });
    }
    return true;
}

// Any gizmo other than Size or Rotate gives the move handles.
tools::HandleKind ToolLayer::kind() const {
    switch (editor_.view().gizmo) {
    case Gizmo::Size: return tools::HandleKind::Size;
    case Gizmo::Rotate: return tools::HandleKind::Rotate;
    default: return tools::HandleKind::Move;
    }
}

// The room whose handles are live: null unless the select tool is on, the editor takes input, a
// room is selected and its handles show for the current kind.
RoomRef ToolLayer::handled() const {
    if (editor_.tool() != Tool::Select || !editor_.takesInput()) return nullptr;
    RoomRef r = editor_.selectedRoom();
    if (!r || !tools::handlesShow(*r, kind())) return nullptr;
    return r;
}

// Clears hover and drops the previews of tools that are no longer current.
void ToolLayer::refresh() {
    hover_ = {};
    if (editor_.tool() != Tool::Box) add_.hide();
    if (editor_.tool() != Tool::Thing) thingAt_.reset();
    if (redraw) redraw();
}

bool ToolLayer::press(const view::PointerInput& in) {
    if (in.button != view::PointerButton::Left) return false;
    // A press ends any wheel resize first, so the wheel steps and the drag that follows stay
    // separate.
    if (wheel_.active()) wheel_.end();
    // A selected thing under the pointer is grabbed before the room handles.
    if (pressThing(in)) return true;
    RoomRef r = handled();
    if (!r) return false;
    return handles_.press(*r, kind(), handleInput(in));
}

bool ToolLayer::move(const view::PointerInput& in) {
    // Checked in order: thing drag, handle drag, thing placement, box preview, handle hover. Drags
    // return true to keep the event.
    if (thingDrag_) {
        const Thing* t = tools::thingOf(*editor_.present(), thingDragged_);
        // If the dragged thing is gone, the event is still taken until release.
        if (!t) return true;
        Thing moved = *t;
        if (thingTurnFrom_) {
            // Turning uses only horizontal travel since the press: from x = 100 to x = 130 the
            // start facing is turned by 30.
            moved.facing = tools::turnedFacing(thingDrag_->facing, in.x - *thingTurnFrom_);
        } else if (auto to = tools::dragThing(*thingDrag_, toolRay(in.ray), editor_.view().grid)) {
            moved.at = *to;
        }
        // A live update is pushed only when the position or facing actually changed.
        if (moved != *t) {
            if (auto edit = tools::changeThing(editor_.present(), moved))
                (void)editor_.updateLive(thingDragged_, edit->state);
        }
        return true;
    }
    if (handles_.dragging()) {
        RoomRef r = editor_.selectedRoom();
        if (!r) return true;
        if (auto next = handles_.drag(*r, handleInput(in), editor_.view().grid))
            (void)editor_.change(*next, false);
        return true;
    }
    if (editor_.tool() == Tool::Thing && editor_.takesInput()) {
        tools::PointerView pointer{toolRay(in.ray), toolCamera(in.camera), in.size.height};
        std::optional<V3> at;
        if (!(overTriad_ && overTriad_(in.x, in.y)))
            at = tools::placeThing(*editor_.present(), pointer, tools::pickBox(*editor_.present(), pointer.ray));
        // Redraw only when the placement point moves, appears or goes away.
        if (at != thingAt_) {
            thingAt_ = at;
            if (redraw) redraw();
        }
        return false;
    }
    if (editor_.tool() == Tool::Box && editor_.takesInput()) {
        const Blockout& b = *editor_.present();
        tools::PointerView pointer{toolRay(in.ray), toolCamera(in.camera), in.size.height};
        std::optional<tools::BoxHit> hit = tools::pickBox(b, pointer.ray);
        auto before = add_.preview();
        add_.move(b, editor_.form(), editor_.view().grid, pointer, hit,
                  overTriad_ && overTriad_(in.x, in.y));
        if (before != add_.preview() && redraw) redraw();
        return false;
    }
    RoomRef r = handled();
    tools::HandleHover next = r ? handles_.hover(*r, kind(), handleInput(in)) : tools::HandleHover{};
    // Redraw only when the hovered part, ring or face changed.
    bool changed = next.part != hover_.part || next.ring != hover_.ring || next.face != hover_.face;
    hover_ = next;
    if (changed && redraw) redraw();
    return hover_.any();
}

bool ToolLayer::pressThing(const view::PointerInput& in) {
    // Only the already selected thing can be dragged, and only when the ray picks it first.
    const Thing* t = editor_.tool() == Tool::Select && editor_.takesInput() ? editor_.selectedThing() : nullptr;
    if (!t) return false;
    const tools::Ray ray = toolRay(in.ray);
    if (tools::pickThing(*editor_.present(), ray) != t->id) return false;
    // Grabbed where the ray passes nearest the thing's middle.
    const V3 d = tools::unit(ray.dir);
    // Projects the thing's middle onto the ray: origin (0,0,0), dir (0,0,2) and at (3,0,10) give d
    // = (0,0,1) and grabbed = (0,0,10).
    const V3 grabbed = ray.origin + d * dot(t->at - ray.origin, d);
    thingDrag_ = tools::ThingDrag{t->at, grabbed, tools::unit(toolCamera(in.camera).forward), t->facing};
    thingDragged_ = t->id;
    // With the turn handles chosen, the drag turns it instead.
    thingTurnFrom_ = editor_.view().gizmo == Gizmo::Rotate ? std::optional<double>(in.x) : std::nullopt;
    return true;
}

void ToolLayer::release(const view::PointerInput&) {
    // A thing drag always ends its live change on release.
    if (thingDrag_) {
        thingDrag_.reset();
        editor_.endLive();
        return;
    }
    // The whole drag is one step; a drag that changed nothing is none.
    if (handles_.release()) editor_.endLive();
}

bool ToolLayer::click(const view::PointerInput& in) {
    if (!editor_.takesInput()) return false;
    if (editor_.tool() == Tool::Thing) return placeThing(in);
    // A thing's marker is picked before the boxes around it.
    if (editor_.tool() == Tool::Select) {
        // Returns false when no marker is hit, so the click can still select a box elsewhere.
        if (auto id = tools::pickThing(*editor_.present(), toolRay(in.ray))) {
            editor_.select(*id);
            return true;
        }
        return false;
    }
    if (editor_.tool() != Tool::Box) return false;
    // Updates the preview to this pointer position before adding.
    move(in);
    auto added = add_.click(editor_.present(), editor_.form(), ids_);
    // No result means there was nothing to add; a result that holds an error is reported, and a
    // success is committed.
    if (!added) return false;
    if (!*added) {
        editor_.say(added->message(), true);
        return true;
    }
    tools::ToolEdit& edit = added->value();
    (void)editor_.commit(edit.state, edit.selection);
    add_.hide();
    if (redraw) redraw();
    return true;
}

Thing ToolLayer::newThingAt(V3 at) const {
    Thing t;
    // Only kind and type come from the editor's chosen new thing; every other field keeps its
    // default.
    t.kind = editor_.newThing().kind;
    t.type = editor_.newThing().type;
    t.at = at;
    return t;
}

bool ToolLayer::placeThing(const view::PointerInput& in) {
    // Refreshes thingAt_ for this pointer position first.
    move(in);
    if (!thingAt_) return false;
    auto added = tools::addThing(editor_.present(), newThingAt(*thingAt_), ids_);
    if (!added) {
        // A failed add is reported, and the click still counts as handled.
        editor_.say(added.message(), true);
        return true;
    }
    (void)editor_.commit(added->state, added->selection);
    // The placement marker is cleared after adding, and reappears on the next move.
    thingAt_.reset();
    if (redraw) redraw();
    return true;
}

void ToolLayer::leave() {
    // Runs when the pointer leaves the view; a redraw is needed only if something was shown.
    bool had = add_.preview().has_value() || hover_.any() || thingAt_.has_value();
    thingAt_.reset();
    add_.hide();
    hover_ = {};
    if (had && redraw) redraw();
}

void ToolLayer::geometry(const view::Camera&, view::ViewSize, view::ToolGeometry& out) {
    const Blockout& b = *editor_.present();
    for (const Thing& t : b.things)
        if (t.kind != ThingKind::Unknown) addThing(t, editor_.selection() == t.id, false, out);
    if (editor_.tool() == Tool::Thing) {
        if (thingAt_) addThing(newThingAt(*thingAt_), false, true, out);
        return;
    }
    if (editor_.tool() == Tool::Box) {
        if (const auto& p = add_.preview()) {
            Room room = tools::newRoomFor(editor_.form(), *p);
            // A little larger than the box, so that its outline shows over the faces it meets.
            constexpr double GROW = 0.6;
            Span s{{room.x - GROW, room.y - GROW, room.z - GROW},
                   {room.x + room.w + GROW, room.y + room.h + GROW, room.z + room.d + GROW}};
            addBox(s, PREVIEW, PREVIEW_FILL, false, out);
        }
        return;
    }
    RoomRef r = handled();
    if (!r) return;
    if (kind() == tools::HandleKind::Size) {
        // Size handles are one small box per face, coloured by the face's axis, or hovered yellow,
        // and drawn over the scene.
        for (const FaceRow& f : BOX_FACES) {
            bool hovered = hover_.face == f.face;
            addBox(tools::resizeHandle(*r, f.face), hovered ? HOVERED : AXIS_COLOURS[faceAxis(f.face)],
                   hovered ? HOVERED : AXIS_COLOURS[faceAxis(f.face)], true, out);
        }
        return;
    }
    tools::GizmoShape shape = kind() == tools::HandleKind::Move ? tools::moveGizmo(tools::middleOf(*r))
                                                                : tools::turnGizmo(tools::middleOf(*r));
    // A hovered part takes precedence over a hovered ring.
    std::string_view hovered = hover_.part ? tools::nameOf(*hover_.part)
                               : hover_.ring ? tools::ringName(*hover_.ring)
                                             : std::string_view{};
    // Slots 0 to 3 take the axis colours and slot 4 the hovered colour, so each colour becomes one
    // batch.
    std::array<view::ToolGeometry::Lines, 5> lines;  // by axis, the centre, and the hovered part
    std::array<view::ToolGeometry::Triangles, 5> tris;
    for (int k = 0; k < 4; ++k) {
        lines[k].colour = tris[k].colour = AXIS_COLOURS[k];
    }
    lines[4].colour = tris[4].colour = HOVERED;
    for (auto& l : lines) l.overScene = true;
    for (auto& t : tris) t.overScene = true;
    for (const tools::GizmoLine& l : shape.lines) {
        // Pieces of the hovered part go to slot 4; other pieces go by axis, clamped into 0 to 3.
        int at = !hovered.empty() && l.part == hovered ? 4 : std::clamp(l.axis, 0, 3);
        lines[at].lines.push_back({toView(l.a), toView(l.b)});
    }
    for (const tools::GizmoTriangle& t : shape.triangles) {
        int at = !hovered.empty() && t.part == hovered ? 4 : std::clamp(t.axis, 0, 3);
        for (V3 p : {t.a, t.b, t.c}) tris[at].corners.push_back(toView(p));
    }
    // Empty batches are skipped.
    for (auto& l : lines)
        if (!l.lines.empty()) out.lines.push_back(std::move(l));
    for (auto& t : tris)
        if (!t.corners.empty()) out.triangles.push_back(std::move(t));
}

}  // namespace cubrik
