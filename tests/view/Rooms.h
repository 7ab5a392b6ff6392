/*
 * Builds test block-outs: room fills a Room using its id as its name, turnedSolid makes a solid
 * room with a rotation, and blockout wraps the rooms in shared pointers under one block-out named
 * Test.
 */
#pragma once
// Block-outs for the view's tests.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "cubrik/builder/Blockout.h"

namespace cubrik::view::test {

inline Room room(const std::string& id, int x, int y, int z, int w, int h, int d, bool solid = false) {
    Room r;
    r.id = id;
    r.name = id;
    r.x = x, r.y = y, r.z = z;
    r.w = w, r.h = h, r.d = d;
    r.solid = solid;
    return r;
}

inline Room turnedSolid(const std::string& id, int x, int y, int z, int w, int h, int d,
                        std::array<double, 3> rot) {
    Room r = room(id, x, y, z, w, h, d, true);
    r.rot = rot;
    return r;
}

inline BlockoutRef blockout(std::vector<Room> rooms) {
    auto b = std::make_shared<Blockout>();
    b->name = "Test";
    // Each room is moved into its own shared pointer, leaving the passed vector's rooms
    // moved-from.
    for (Room& r : rooms) b->rooms.push_back(std::make_shared<Room>(std::move(r)));
    return b;
}

}  // namespace cubrik::view::test
