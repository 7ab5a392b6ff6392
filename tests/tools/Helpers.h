#pragma once
// Rooms, states, cameras and rays for the tools' tests.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/doc/Ids.h"
#include "cubrik/tools/Placement.h"
#include "cubrik/tools/Ray.h"

namespace cubrik::tools::test {

inline Room box(const std::string& id, int x, int y, int z, int w, int h, int d) {
    Room r;
    r.id = id;
    r.name = id;
    r.x = x, r.y = y, r.z = z;
    r.w = w, r.h = h, r.d = d;
    return r;
}

inline Room solid(const std::string& id, int x, int y, int z, int w, int h, int d) {
    Room r = box(id, x, y, z, w, h, d);
    r.solid = true;
    return r;
}

inline BlockoutRef stateOf(std::vector<Room> rooms) {
    auto b = std::make_shared<Blockout>();
    b->name = "Test";
    for (Room& r : rooms) b->rooms.push_back(std::make_shared<const Room>(std::move(r)));
    return b;
}

// Ids "n1", "n2", ... in turn.
inline IdSource countingIds() {
    auto n = std::make_shared<int>(0);
    return [n] { return "n" + std::to_string(++*n); };
}

// A perspective camera at from looking at to.
inline ViewCamera lookingAt(V3 from, V3 to, V3 up = {0, 1, 0}) {
    ViewCamera cam;
    cam.pos = from;
    cam.forward = unit(to - from);
    cam.up = up;
    return cam;
}

// The pointer on the ray from the camera through a point.
inline PointerView pointerAt(const ViewCamera& cam, V3 at) {
    return {Ray{cam.pos, unit(at - cam.pos)}, cam, 600};
}

inline std::array<int, 6> boxOf(const Room& r) { return {r.x, r.y, r.z, r.w, r.h, r.d}; }
inline std::array<int, 6> boxOf(const Placement& p) { return {p.x, p.y, p.z, p.w, p.h, p.d}; }

}  // namespace cubrik::tools::test
