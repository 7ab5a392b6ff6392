/*
 * Translates the blockout's enums to and from their string ids through the fixed tables, and
 * answers plain questions about a room: whether it is real, turned, walled, doored or shaped, and
 * its side count. Each FromId lookup scans its table and gives nothing for an unknown id. Polygon
 * has no table row of its own. It is named "polygon" explicitly and is carried forward by
 * upToDate, which rewrites stored polygons as cylinders.
 */
#include "cubrik/builder/Blockout.h"

#include <algorithm>
#include <cmath>

#include "cubrik/builder/Numbers.h"

namespace cubrik {

std::string_view idOf(ThemeId t) { return themeRow(t).id; }
std::string_view idOf(SideKind k) { return SIDE_KINDS[static_cast<int>(k)]; }
std::string_view idOf(FaceId f) { return BOX_FACES[static_cast<int>(f)].id; }
std::string_view idOf(Shape s) { return s == Shape::Polygon ? "polygon" : shapeRow(s).id; }

const ThemeRow& themeRow(ThemeId t) { return THEMES[static_cast<int>(t)]; }

const ShapeRow& shapeRow(Shape s) {
    // Polygon borrows SHAPES[1]'s row, so its least and default side counts come from there.
    return s == Shape::Polygon ? SHAPES[1] : SHAPES[static_cast<int>(s)];
}

std::optional<ThemeId> themeFromId(std::string_view id) {
    for (const auto& row : THEMES)
        if (row.id == id) return row.theme;
    return std::nullopt;
}

std::optional<SideKind> sideKindFromId(std::string_view id) {
    for (std::size_t i = 0; i < SIDE_KINDS.size(); ++i)
        if (SIDE_KINDS[i] == id) return static_cast<SideKind>(i);
    return std::nullopt;
}

std::string_view idOf(DoorKey k) { return DOOR_KEYS[static_cast<int>(k)]; }

std::optional<DoorKey> doorKeyFromId(std::string_view id) {
    for (std::size_t i = 0; i < DOOR_KEYS.size(); ++i)
        if (DOOR_KEYS[i] == id) return static_cast<DoorKey>(i);
    return std::nullopt;
}

std::optional<FaceId> faceFromId(std::string_view id) {
    for (const auto& row : BOX_FACES)
        if (row.id == id) return row.face;
    return std::nullopt;
}

std::optional<Shape> shapeFromId(std::string_view id) {
    // Checked before the table scan so that the id given by idOf(Shape::Polygon) reads back.
    if (id == "polygon") return Shape::Polygon;
    for (const auto& row : SHAPES)
        if (row.id == id) return row.shape;
    return std::nullopt;
}

int faceAxis(FaceId f) {
    switch (f) {
        case FaceId::XMinus:
        case FaceId::XPlus: return 0;
        case FaceId::YMinus:
        case FaceId::YPlus: return 1;
        default: return 2;
    }
}

bool faceHigh(FaceId f) { return f == FaceId::XPlus || f == FaceId::YPlus || f == FaceId::ZPlus; }

int grateOf(const Room& r) {
    for (const auto& g : GRATES)
        if (g.id == r.grate) return r.grate;
    // A grate id not found in GRATES falls back to the first entry's id.
    return GRATES[0].id;
}

bool real(const Room& r) { return r.w >= 1 && r.h >= 1 && r.d >= 1; }

bool turned(const Room& r) {
    if (!r.solid || !r.rot) return false;
    // Only solids with a rot count, and any multiple of 360, such as 720 or -360, is no turn.
    return std::any_of(r.rot->begin(), r.rot->end(),
                       [](double a) { return std::fmod(a, 360.0) != 0.0; });
}

bool walled(const Room& r) { return !r.solid && r.sides != SideKind::Open; }

bool doored(const Room& r) {
    return !r.solid && (r.sides == SideKind::Door || r.sides == SideKind::Exit);
}

DoorKey doorKeyOf(const Room& r) {
    // Only Door sides carry a key; Exit and every other kind give None.
    return !r.solid && r.sides == SideKind::Door ? r.key : DoorKey::None;
}

bool shaped(const Room& r) { return r.shape != Shape::Box; }

int sidesOf(const Room& r) {
    const ShapeRow& row = shapeRow(r.shape);
    // Example, taking least as 3: a stored count of 1 becomes 3, and one of 100 is capped at 64.
    double n = roundHalfUp(r.sideCount.value_or(row.sides));
    if (!(n >= row.least)) n = row.least;  // also catches NaN
    return static_cast<int>(std::min(n, 64.0));
}

std::optional<CurrentShape> oldShape(Shape stored, std::optional<double> storedCount) {
    if (stored != Shape::Polygon) return std::nullopt;
    return CurrentShape{Shape::Cylinder, storedCount.value_or(6)};
}

BlockoutRef upToDate(const BlockoutRef& b) {
    auto needs = [](const RoomRef& r) { return oldShape(r->shape, r->sideCount).has_value(); };
    // With no room to change, the same state is given back and nothing is copied.
    if (std::none_of(b->rooms.begin(), b->rooms.end(), needs)) return b;
    // The copy shares every room pointer; only migrated rooms are replaced by fresh copies, so the
    // input state and its rooms stay unchanged.
    auto next = std::make_shared<Blockout>(*b);
    for (auto& r : next->rooms) {
        if (auto now = oldShape(r->shape, r->sideCount)) {
            auto copy = std::make_shared<Room>(*r);
            copy->shape = now->shape;
            copy->sideCount = now->sideCount;
            r = std::move(copy);
        }
    }
    return next;
}

}  // namespace cubrik
