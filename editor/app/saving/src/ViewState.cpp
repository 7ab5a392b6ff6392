/*
 * Turns the editor's view settings into JSON text and back. applyViewState starts from the current
 * state and clears the selection and camera. It then overlays only the stored fields that are
 * present and valid, so unreadable or partial text leaves the rest as it was. Older stored forms
 * are still read: "segments" and "textures" booleans when "lines" or "look" is absent or unknown,
 * and a separately stored grid step when the text has none.
 */
#include "cubrik/app/saving/ViewState.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace cubrik {

namespace {

std::optional<bool> flag(const Json& v, const char* key) {
    auto it = v.find(key);
    if (it == v.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

std::optional<std::string> text(const Json& v, const char* key) {
    auto it = v.find(key);
    if (it == v.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<int> gridStep(const Json& v) {
    auto it = v.find("grid");
    if (it == v.end() || !it->is_number()) return std::nullopt;
    const double g = it->get<double>();
    // Only whole numbers that validGrid accepts pass; 20.0 passes, and 20.5 fails because
    // int(20.5) is 20.
    if (!validGrid(int(g)) || double(int(g)) != g) return std::nullopt;
    return int(g);
}

std::optional<int> gridStep(const std::optional<std::string>& stored) {
    if (!stored) return std::nullopt;
    double g = 0;
    // The whole text must be the number, so "20px" fails because parsing stops before the end.
    auto [end, ec] = std::from_chars(stored->data(), stored->data() + stored->size(), g);
    if (ec != std::errc() || end != stored->data() + stored->size()) return std::nullopt;
    if (!validGrid(int(g)) || double(int(g)) != g) return std::nullopt;
    return int(g);
}

bool hasRoom(const Blockout& level, const std::string& id) {
    for (const auto& r : level.rooms)
        if (r->id == id) return true;
    return false;
}

}  // namespace

std::string viewStateText(const ViewState& s) {
    Json v;
    v["ortho"] = s.view.ortho;
    v["floor"] = s.view.floor;
    v["lines"] = idOf(s.view.lines);
    v["look"] = idOf(s.view.look);
    v["grid"] = s.view.grid;
    v["snap"] = s.snap;
    v["gizmo"] = idOf(s.view.gizmo);
    v["selected"] = s.selected ? Json(*s.selected) : Json(nullptr);
    if (s.camera) v["camera"] = view::toJson(*s.camera);
    return jsonText(v);
}

ViewState applyViewState(const std::optional<std::string>& stored,
                         const std::optional<std::string>& storedGrid, const ViewState& current,
                         const Blockout& level) {
    ViewState out = current;
    out.selected.reset();
    out.camera.reset();
    Json v = stored ? Json::parse(*stored, nullptr, false) : Json();
    // Bad JSON parses to a discarded value, which is replaced by an empty object so that every
    // lookup below simply misses.
    if (!v.is_object()) v = Json::object();
    if (auto f = flag(v, "ortho")) out.view.ortho = *f;
    if (auto f = flag(v, "floor")) out.view.floor = *f;
    if (auto f = flag(v, "snap")) out.snap = *f;
    if (auto t = text(v, "lines"); t && linesFromId(*t)) out.view.lines = *linesFromId(*t);
    else if (auto f = flag(v, "segments")) out.view.lines = *f ? Lines::Cubes : Lines::Primitives;
    if (auto t = text(v, "look"); t && lookFromId(*t)) out.view.look = *lookFromId(*t);
    else if (auto f = flag(v, "textures")) out.view.look = *f ? Look::Textured : Look::Wire;
    if (auto g = gridStep(v)) out.view.grid = *g;
    else if (auto g2 = gridStep(storedGrid)) out.view.grid = *g2;
    if (auto t = text(v, "gizmo"); t && gizmoFromId(*t)) out.view.gizmo = *gizmoFromId(*t);
    // A selection comes back only if that room is still in the level.
    if (auto t = text(v, "selected"); t && hasRoom(level, *t)) out.selected = *t;
    if (auto c = v.find("camera"); c != v.end()) out.camera = view::cameraFromJson(*c);
    return out;
}

}  // namespace cubrik
