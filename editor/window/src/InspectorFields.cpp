/*
 * Turns Inspector text into clamped whole numbers, swaps turn angles between the stored rot order
 * and the order the user reads, and builds the face grid's cells. faceCell reads a room's `open`
 * list and sides, and withFaceSwitched edits that same list, so a cell's on flag and its switch
 * always agree.
 */
#include "cubrik/window/InspectorFields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace cubrik {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// −0.0 compares equal to 0, so both zeros come back as +0.0 and a negated zero never shows as
// "-0".
double noMinusZero(double v) { return v == 0 ? 0.0 : v; }

// What the box's sides are where its faces lie inside other boxes.
std::string sideName(const Room& room) {
    switch (room.sides) {
    case SideKind::Grate: return "Grate";
    case SideKind::Illusion: return "Illusion";
    case SideKind::Exit: return "Exit";
    case SideKind::Door:
        switch (room.key) {
        case DoorKey::Blue: return "Blue door";
        case DoorKey::Red: return "Red door";
        case DoorKey::Gold: return "Gold door";
        case DoorKey::None: break;
        }
        return "Door";
    case SideKind::Open: break;
    }
    return "Open";
}

std::string lowered(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::optional<int> fieldValue(std::string_view text, FieldBounds bounds) {
    std::string s(trimmed(text));
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The whole trimmed text must be the number: " 7 " passes, "12px" fails, and "inf" or "nan"
    // parse but fail the finite test.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    // "2.5" gives 3 and "-2.5" gives −2; clamping before the cast keeps a huge value like "1e12"
    // within the int range.
    double r = std::floor(v + 0.5);
    r = std::clamp(r, static_cast<double>(bounds.least), static_cast<double>(bounds.most));
    return static_cast<int>(r);
}

std::array<double, 3> turnShown(const std::optional<std::array<double, 3>>& rot) {
    if (!rot) return {0, 0, 0};
    const auto& [a, b, c] = *rot;
    // rot (10, 20, 30) shows as (10, −30, 20), and turnWritten turns that back into (10, 20, 30).
    return {noMinusZero(a), noMinusZero(-c), noMinusZero(b)};
}

std::array<double, 3> turnWritten(const std::array<double, 3>& shown) {
    return {noMinusZero(shown[0]), noMinusZero(shown[2]), noMinusZero(-shown[1])};
}

FaceCell faceCell(const Room& room, FaceId face, std::optional<FaceState> state) {
    FaceCell cell;
    std::string name(BOX_FACES[static_cast<int>(face)].name);
    switch (state.value_or(FaceState::Wall)) {
    case FaceState::Joined:
        cell.shown = "Joined";
        cell.hint = "Meets another box end to end: always open";
        break;
    case FaceState::Wall:
        cell.shown = "Wall";
        cell.hint = "Touches nothing: a wall";
        break;
    case FaceState::Inside: {
        // Only faces inside another box are switches; on means the face is not in `open`, so the
        // box's sides fill it.
        bool open = std::find(room.open.begin(), room.open.end(), face) != room.open.end();
        cell.toggle = true;
        cell.on = !open;
        cell.shown = open ? "Open" : sideName(room);
        break;
    }
    }
    // Built from the cell's text in lower case, e.g. "Top: wall".
    cell.accessibleName = name + ": " + lowered(cell.shown);
    return cell;
}

Room withFaceSwitched(const Room& room, FaceId face, bool on) {
    Room next = room;
    auto it = std::find(next.open.begin(), next.open.end(), face);
    // Repeating a switch changes nothing: a face is never added twice, and only its first entry is
    // removed.
    if (on && it != next.open.end()) next.open.erase(it);
    if (!on && it == next.open.end()) next.open.push_back(face);
    return next;
}

}  // namespace cubrik
