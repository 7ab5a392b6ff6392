#pragma once
// Textured levels built in memory for the fly-through's tests: a row of 20-unit boxes along x,
// each open onto the next, in the view's axes (level z negated).
#include "cubrik/builder/Corners.h"
#include "cubrik/fly/TexturedLevel.h"

namespace cubrik::test {

inline TexturedLevel corridor(int boxes, float light = 0.8f) {
    TexturedLevel l;
    l.version = 1;
    l.segments = boxes;
    for (int b = 0; b < boxes; ++b) {
        for (int c = 0; c < 8; ++c) {
            l.positions.push_back(static_cast<float>(20 * b + 20 * CORNER[c][0]));
            l.positions.push_back(static_cast<float>(20 * CORNER[c][1]));
            l.positions.push_back(static_cast<float>(-20 * CORNER[c][2]));
            l.verts.push_back(8 * b + c);
        }
        for (int s = 0; s < 6; ++s) {
            int child = -1;
            if (s == 0 && b > 0) child = b - 1;
            if (s == 2 && b + 1 < boxes) child = b + 1;
            l.children.push_back(child);
            l.base.push_back(child >= 0 ? -1 : 1);
            l.overlay.push_back(0);
            l.wallType.push_back(-1);
            const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (const auto& c : uv) {
                l.uvl.push_back(c[0]);
                l.uvl.push_back(c[1]);
                l.uvl.push_back(light);
            }
        }
    }
    l.radius = 10.0 * std::sqrt(static_cast<double>(4 * boxes * boxes + 8));
    return l;
}

// A player start in segment `segment` at (x, y, z) in view axes, looking along `forward`.
inline LevelObject player(int segment, std::array<double, 3> pos, std::array<double, 9> orient = {1, 0, 0, 0, 1, 0, 0, 0, -1}, int id = 0) {
    LevelObject o;
    o.type = OBJ_PLAYER;
    o.id = id;
    o.segment = segment;
    o.pos = pos;
    o.orient = orient;
    o.size = 4;
    return o;
}

}  // namespace cubrik::test
