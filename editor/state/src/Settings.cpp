/*
 * Converts the Tool, Gizmo, Lines and Look enums to string ids and display names, parses ids back,
 * cycles Lines and Look, and steps grid sizes through GRID_STEPS. The tables are indexed by enum
 * value, so their order must match each enum's order.
 */
#include "cubrik/state/Settings.h"

#include <algorithm>

namespace cubrik {

namespace {

constexpr std::array<std::string_view, 3> GIZMO_IDS = {"move", "size", "rotate"};
constexpr std::array<std::string_view, 3> LINES_IDS = {"edges", "primitives", "cubes"};
constexpr std::array<std::string_view, 3> LINES_NAMES = {"Edges", "Primitives", "Cubes"};
constexpr std::array<std::string_view, 3> LOOK_IDS = {"wire", "solid", "textured"};
constexpr std::array<std::string_view, 3> LOOK_NAMES = {"Wireframe", "Solid", "Textured"};

template <class E>
std::optional<E> fromId(const std::array<std::string_view, 3>& ids, std::string_view id) {
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return E(i);
    return std::nullopt;
}

}  // namespace

std::string_view idOf(Tool t) {
    switch (t) {
    case Tool::Select: return "select";
    case Tool::Box: return "box";
    case Tool::Thing: return "thing";
    }
    // Reached only for a value outside the listed cases.
    return "select";
}
std::string_view idOf(Gizmo g) { return GIZMO_IDS[std::size_t(g)]; }
std::string_view idOf(Lines l) { return LINES_IDS[std::size_t(l)]; }
std::string_view idOf(Look l) { return LOOK_IDS[std::size_t(l)]; }
std::string_view nameOf(Lines l) { return LINES_NAMES[std::size_t(l)]; }
std::string_view nameOf(Look l) { return LOOK_NAMES[std::size_t(l)]; }
std::optional<Gizmo> gizmoFromId(std::string_view id) { return fromId<Gizmo>(GIZMO_IDS, id); }
std::optional<Lines> linesFromId(std::string_view id) { return fromId<Lines>(LINES_IDS, id); }
std::optional<Look> lookFromId(std::string_view id) { return fromId<Look>(LOOK_IDS, id); }

// Wraps after the third value: 2 becomes (2 + 1) % 3 = 0.
Lines next(Lines l) { return Lines((int(l) + 1) % 3); }
Look next(Look l) { return Look((int(l) + 1) % 3); }

bool validGrid(int step) {
    return std::find(GRID_STEPS.begin(), GRID_STEPS.end(), step) != GRID_STEPS.end();
}

// Returns the first entry of GRID_STEPS below step, scanning front to back; when none is below, it
// returns the last entry.
int finerGrid(int step) {
    for (int s : GRID_STEPS)
        if (s < step) return s;
    return GRID_STEPS.back();
}

// Scans GRID_STEPS from the back for the first entry above step; when none is above, it returns
// the first entry.
int coarserGrid(int step) {
    for (auto it = GRID_STEPS.rbegin(); it != GRID_STEPS.rend(); ++it)
        if (*it > step) return *it;
    return GRID_STEPS.front();
}

}  // namespace cubrik
