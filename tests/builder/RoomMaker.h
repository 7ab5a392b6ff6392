/*
 * Builds rooms and block-outs for the tests field by field. roomAt gives a room one string as both
 * its id and its name, plus its place and size. shapedAt and solidAt start from roomAt; solidAt
 * always puts the solid at the origin, marks it solid and sets its turn. blockoutOf moves the
 * rooms into shared pointers in the given order, which becomes their drawing order.
 */
#pragma once
// Rooms for tests, made field by field (designated initializers would leave members unnamed).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "cubrik/builder/Blockout.h"

namespace cubrik::test {

inline Room roomAt(const std::string& name, int x, int y, int z, int w, int h, int d) {
    Room r;
    r.id = name;
    r.name = name;
    r.x = x, r.y = y, r.z = z;
    r.w = w, r.h = h, r.d = d;
    return r;
}

inline Room shapedAt(Shape shape, int sides, int x, int y, int z, int w, int h, int d) {
    Room r = roomAt("shape", x, y, z, w, h, d);
    r.shape = shape;
    r.sideCount = sides;
    return r;
}

inline Room solidAt(Shape shape, int w, int h, int d, std::array<double, 3> rot = {0, 0, 0}) {
    Room r = roomAt("solid", 0, 0, 0, w, h, d);
    r.solid = true;
    r.shape = shape;
    r.rot = rot;
    return r;
}

inline BlockoutRef blockoutOf(std::vector<Room> rooms, int maxSegment = 0) {
    auto b = std::make_shared<Blockout>();
    b->name = "Test";
    // The default maxSegment of 0 leaves the longest side of a segment at the builder's own
    // LONGEST.
    b->maxSegment = maxSegment;
    for (Room& r : rooms) b->rooms.push_back(std::make_shared<Room>(std::move(r)));
    return b;
}

}  // namespace cubrik::test
