#pragma once
// Small block-outs for the editor's state tests.
#include <memory>
#include <string>

#include "cubrik/builder/Blockout.h"

namespace cubrik::test {

inline RoomRef room(const std::string& id, int x = 0, int w = 40) {
    Room r;
    r.id = id;
    r.name = id;
    r.x = x;
    r.w = w;
    r.h = 40;
    r.d = 40;
    return std::make_shared<const Room>(r);
}

// n rooms named r0, r1...; the level named "Test".
inline BlockoutRef level(int n) {
    auto b = std::make_shared<Blockout>();
    b->name = "Test";
    b->id = "lvl";
    for (int i = 0; i < n; ++i) b->rooms.push_back(room("r" + std::to_string(i), i * 40));
    return b;
}

// b with room i moved by dx.
inline BlockoutRef moved(const BlockoutRef& b, std::size_t i, int dx) {
    auto n = std::make_shared<Blockout>(*b);
    Room r = *n->rooms[i];
    r.x += dx;
    n->rooms[i] = std::make_shared<const Room>(r);
    return n;
}

inline BlockoutRef added(const BlockoutRef& b, RoomRef r) {
    auto n = std::make_shared<Blockout>(*b);
    n->rooms.push_back(std::move(r));
    return n;
}

}  // namespace cubrik::test
