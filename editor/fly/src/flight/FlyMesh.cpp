#include "cubrik/fly/FlyMesh.h"

#include <algorithm>
#include <cmath>

#include "cubrik/fly/LevelShape.h"

namespace cubrik {
namespace {

constexpr double TINY_NORMAL = 1e-9;

// Not made unit length: its length is twice the triangle's area, which the callers use as a
// degeneracy test and as a scale for tolerances.
V3 normalOf(V3 a, V3 b, V3 c) { return cross(b - a, c - a); }

// A cut into triangles t1 and t2 is good when both face the same way along d and the corner of t2
// that t1 lacks doesn't lie in front of t1's plane.
bool goodCut(const std::array<V3, 4>& p, std::array<int, 3> t1, std::array<int, 3> t2, int other, V3 d) {
    const V3 n1 = normalOf(p[t1[0]], p[t1[1]], p[t1[2]]);
    const V3 n2 = normalOf(p[t2[0]], p[t2[1]], p[t2[2]]);
    if (dot(n1, d) * dot(n2, d) < 0) return false;
    const double side = dot(n1, d) < 0 ? -1.0 : 1.0;
    // side * n1 points along d, and the tolerance is scaled by |n1| because n1 is not unit length,
    // so the fourth corner may lie at most 1e-6 units on the d side of t1's plane.
    return side * dot(p[other] - p[t1[0]], n1) <= 1e-6 * length(n1);
}

void put(std::vector<float>& out, std::initializer_list<double> values) {
    for (double v : values) out.push_back(static_cast<float>(v));
}

}  // namespace

// A side is drawn when it has a base texture number of zero or more, isn't an open wall, and its
// corners can be found.
bool sideDrawn(const TexturedLevel& l, int segment, int side) {
    const int at = sideIndex(segment, side);
    return l.base[at] >= 0 && l.wallType[at] != WALL_OPEN && sideCorners(l, segment, side).has_value();
}

std::vector<std::array<int, 3>> cutSide(const std::array<V3, 4>& p, V3 inward) {
    std::array<std::array<int, 3>, 2> cut = {{{0, 1, 2}, {0, 2, 3}}};
    // Keeps the 0–2 diagonal unless it fails and the 1–3 diagonal passes; when both fail the 0–2
    // cut stays.
    if (!goodCut(p, {0, 1, 2}, {0, 2, 3}, 3, inward) && goodCut(p, {1, 2, 3}, {1, 3, 0}, 0, inward))
        cut = {{{1, 2, 3}, {1, 3, 0}}};
    std::vector<std::array<int, 3>> out;
    for (std::array<int, 3> t : cut) {
        const V3 n = normalOf(p[t[0]], p[t[1]], p[t[2]]);
        // Triangles with almost no area are dropped, so a side whose corners fold into a line may
        // give one triangle or none.
        if (length(n) < TINY_NORMAL) continue;
        // Swapping two corners reverses the winding so the triangle's normal points inward,
        // towards the segment's middle.
        if (dot(n, inward) < 0) std::swap(t[1], t[2]);
        out.push_back(t);
    }
    return out;
}

// Averages the light of every corner of the segment's drawn sides; e.g. two drawn sides with all
// corner lights 0.5 give 8 values and 0.5.
double spriteLight(const TexturedLevel& l, int segment) {
    if (segment < 0 || segment >= l.segments) return SPRITE_LIGHT_DEFAULT;
    double sum = 0;
    int n = 0;
    for (int side = 0; side < 6; ++side) {
        if (!sideDrawn(l, segment, side)) continue;
        // uvl holds 12 floats per side, four corners of (u, v, light), so index 3k + 2 is corner
        // k's light.
        for (int k = 0; k < 4; ++k) sum += l.uvl[12 * static_cast<std::size_t>(sideIndex(segment, side)) + 3 * k + 2];
        n += 4;
    }
    if (n == 0) return SPRITE_LIGHT_DEFAULT;
    // Out-of-range segments and segments with no drawn side use SPRITE_LIGHT_DEFAULT; otherwise
    // the average is held between SPRITE_LIGHT_LEAST and 1.
    return std::clamp(sum / n, SPRITE_LIGHT_LEAST, 1.0);
}

namespace {

// What a side is drawn with.
struct SideLook {
    int base = 0, overlay = -1, turns = 0;
    double su = 0, sv = 0;  // the base's slide
    bool gaps = false;      // some point may be left out
};

SideLook lookOf(const TexturedLevel& l, const Pack* pack, int at) {
    const int textures = pack ? pack->textures : 0;
    SideLook look;
    // A base number the pack doesn't have, or any base when there is no pack, falls back to
    // texture 0.
    look.base = l.base[at] < textures ? l.base[at] : 0;
    // The low 14 bits are the overlay number, with 0 meaning none, and bits 14–15 the quarter
    // turns; e.g. 0x8005 gives overlay 5 turned twice.
    const int overlayNumber = l.overlay[at] & 0x3FFF;
    look.overlay = overlayNumber != 0 && overlayNumber < textures ? overlayNumber : -1;
    look.turns = (l.overlay[at] >> 14) & 3;
    if (pack && look.base < textures) {
        look.su = pack->slide[2 * static_cast<std::size_t>(look.base)];
        look.sv = pack->slide[2 * static_cast<std::size_t>(look.base) + 1];
    }
    // A pack made without its marks may leave out any point.
    auto mark = [&](int entry) -> int {
        // Only called once `pack` is known to be set, through the short-circuit below; a negative
        // entry becomes a huge size_t and so also counts as unmarked.
        return static_cast<std::size_t>(entry) < pack->marks.size() ? pack->marks[entry] : SEE_THROUGH_MARK | HOLE_MARK;
    };
    // Without a pack a side never counts as gappy; an overlay only matters when it has holes,
    // while the base matters when it is see-through or has holes.
    look.gaps = pack && look.base < textures &&
                ((mark(look.base) & (SEE_THROUGH_MARK | HOLE_MARK)) || (look.overlay >= 0 && (mark(look.overlay) & HOLE_MARK)));
    return look;
}

// A side's triangles with the corners and their uv and light given.
void putSide(std::vector<float>& out, const std::array<V3, 4>& p, const float* uvl, V3 inward, const SideLook& look) {
    for (const auto& t : cutSide(p, inward))
        for (int k : t) {
            const V3 q = p[k];
            // Eleven floats per vertex: position, u, v, light, base, overlay, turns and the base's
            // two slide rates.
            put(out, {q.x, q.y, q.z, uvl[3 * k], uvl[3 * k + 1], uvl[3 * k + 2], double(look.base),
                      double(look.overlay), double(look.turns), look.su, look.sv});
        }
}

void addLevel(const TexturedLevel& l, const Pack* pack, FlyMesh& mesh) {
    std::vector<float> overlaid;  // solid sides with an overlay, after those without
    std::vector<float> gappy;     // sides that may leave points undrawn, after the solid ones
    for (int seg = 0; seg < l.segments; ++seg) {
        const V3 middle = segmentMiddle(l, seg);
        for (int side = 0; side < 6; ++side) {
            // Door sides are left to `doorVertices`, so they can be redrawn as they open without
            // rebuilding the walls.
            if (!sideDrawn(l, seg, side) || doorSide(l, seg, side)) continue;
            const std::array<V3, 4> p = *sideCorners(l, seg, side);
            const int at = sideIndex(seg, side);
            const SideLook look = lookOf(l, pack, at);
            if (look.su != 0 || look.sv != 0) mesh.animated = true;
            std::vector<float>& out = look.gaps ? gappy : look.overlay >= 0 ? overlaid : mesh.level;
            // Inward is from the side's centre to the segment's middle, which decides each
            // triangle's winding.
            putSide(out, p, &l.uvl[12 * static_cast<std::size_t>(at)], middle - (p[0] + p[1] + p[2] + p[3]) / 4, look);
        }
    }
    // Records the vertex count of the plain sides alone, before the overlaid and gappy groups are
    // appended after them.
    mesh.plainVertices = mesh.levelVertices();
    mesh.level.insert(mesh.level.end(), overlaid.begin(), overlaid.end());
    mesh.solidVertices = mesh.levelVertices();
    mesh.level.insert(mesh.level.end(), gappy.begin(), gappy.end());
}

// The edge a door slides into: the highest, by its middle (then the furthest along x and z,
// so that both faces of a door, whose corners come in other orders, pick the same).
int topEdge(const std::array<V3, 4>& p) {
    // Edge e runs from corner e to corner (e + 1) % 4.
    int best = 0;
    V3 bestMid = (p[0] + p[1]) / 2;
    for (int e = 1; e < 4; ++e) {
        const V3 m = (p[e] + p[(e + 1) % 4]) / 2;
        constexpr double EPS = 1e-6;
        const bool higher = m.y > bestMid.y + EPS ||
                            (std::abs(m.y - bestMid.y) <= EPS &&
                             (m.x > bestMid.x + EPS || (std::abs(m.x - bestMid.x) <= EPS && m.z > bestMid.z + EPS)));
        if (higher) {
            best = e;
            bestMid = m;
        }
    }
    return best;
}

void addSprites(const TexturedLevel& l, const Pack& pack, FlyMesh& mesh) {
    // Two triangles over the square from (-1, -1) to (1, 1), six corners per sprite.
    static constexpr double CORNERS[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const LevelObject& o : l.objects) {
        if (o.type != OBJ_POWERUP && o.type != OBJ_HOSTAGE) continue;
        // Skips sprites whose vclip isn't in the pack, and those with a zero width or height,
        // which would also divide by zero in the aspect below.
        if (o.vclip < 0 || o.vclip >= pack.sprites) continue;
        const double w = pack.spriteSize[2 * static_cast<std::size_t>(o.vclip)];
        const double h = pack.spriteSize[2 * static_cast<std::size_t>(o.vclip) + 1];
        if (w == 0 || h == 0) continue;
        const double light = spriteLight(l, o.segment);
        for (const auto& c : CORNERS)
            put(mesh.sprites, {o.pos[0], o.pos[1], o.pos[2], c[0], c[1], o.size, o.size * h / w,
                               w / PICTURE_SIDE, h / PICTURE_SIDE, double(pack.textures + o.vclip), light});
    }
}

// A stand-in's faces, each a triangle of unit-size corners facing out.
struct Solid {
    std::vector<V3> corners;
    std::vector<std::array<int, 3>> faces;
};

const Solid& box() {
    static const Solid s = [] {
        Solid b;
        // Bits 0, 1 and 2 of i pick the sign of x, y and z, giving the eight corners of the cube
        // from -1 to 1.
        for (int i = 0; i < 8; ++i) b.corners.push_back({i & 1 ? 1.0 : -1.0, i & 2 ? 1.0 : -1.0, i & 4 ? 1.0 : -1.0});
        const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& q : quads) {
            b.faces.push_back({q[0], q[1], q[2]});
            // Each of the six square faces is split into two triangles, twelve in all; `addSolid`
            // fixes their winding.
            b.faces.push_back({q[0], q[2], q[3]});
        }
        return b;
    }();
    return s;
}

const Solid& diamond() {
    static const Solid s = [] {
        Solid d;
        d.corners = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (int x : {0, 1})
            for (int y : {2, 3})
                for (int z : {4, 5}) d.faces.push_back({x, y, z});
        return d;
    }();
    return s;
}

void addSolid(std::vector<float>& out, const Solid& solid, const LevelObject& o, double size, V3 colour, double light) {
    const V3 at{o.pos[0], o.pos[1], o.pos[2]};
    const V3 toLight = V3{0.3, 0.9, 0.3} / length(V3{0.3, 0.9, 0.3});
    for (std::array<int, 3> f : solid.faces) {
        const V3 a = solid.corners[f[0]], b = solid.corners[f[1]], c = solid.corners[f[2]];
        V3 n = cross(b - a, c - a);
        // The solids are centred on the origin, so an outward face's normal points the same way as
        // the sum of its corners.
        if (dot(n, a + b + c) < 0) {  // wound to face out
            std::swap(f[1], f[2]);
            n = n * -1;
        }
        n = n / length(n);
        // Faces turned towards the fixed light get the full `light` and faces at right angles to
        // it 55% of it; the absolute value treats faces turned away the same as faces turned
        // towards it.
        const double shade = light * (0.55 + 0.45 * std::abs(dot(n, toLight)));
        for (int k : f) {
            const V3 q = at + solid.corners[k] * size;
            // Six floats per vertex: position, then colour already multiplied by its shade.
            put(out, {q.x, q.y, q.z, colour.x * shade, colour.y * shade, colour.z * shade});
        }
    }
}

}  // namespace

bool doorSide(const TexturedLevel& l, int segment, int side) {
    // A door wall with no neighbour beyond it is treated as an ordinary wall and drawn with the
    // level.
    return l.wallType[sideIndex(segment, side)] == WALL_DOOR && neighbour(l, segment, side) >= 0;
}

std::vector<float> doorVertices(const TexturedLevel& l, const Pack* pack, const DoorOpenness& open) {
    std::vector<float> out;
    for (int seg = 0; seg < l.segments; ++seg) {
        for (int side = 0; side < 6; ++side) {
            if (!doorSide(l, seg, side) || !sideDrawn(l, seg, side)) continue;
            const int at = sideIndex(seg, side);
            // With no openness callback every door is drawn closed; values outside 0–1 are
            // clamped.
            const double f = std::clamp(open ? open(at) : 0.0, 0.0, 1.0);
            // A fully open door isn't drawn at all.
            if (f >= 1) continue;
            std::array<V3, 4> p = *sideCorners(l, seg, side);
            const V3 inward = segmentMiddle(l, seg) - (p[0] + p[1] + p[2] + p[3]) / 4;
            std::array<float, 12> uvl;
            std::copy_n(&l.uvl[12 * static_cast<std::size_t>(at)], 12, uvl.begin());
            if (f > 0) {
                // The top edge (a, b) stays; the door's far edge (c, d) rises towards it, and the
                // texture with it: the top edge shows what lay f of the way down.
                const int a = topEdge(p), b = (a + 1) % 4, c = (a + 2) % 4, d = (a + 3) % 4;
                // The copy is kept because `mix` reads original values while it writes into `uvl`.
                const std::array<float, 12> was = uvl;
                auto mix = [&](int into, int from, int to) {
                    for (int k = 0; k < 3; ++k)
                        uvl[3 * into + k] = static_cast<float>(was[3 * from + k] + (was[3 * to + k] - was[3 * from + k]) * f);
                };
                // E.g. at f = 0.5 corner a's uv becomes halfway between a's and d's, so the top
                // edge shows the texture's middle.
                mix(a, a, d);
                mix(b, b, c);
                // The far edge keeps its texture and takes the light where it now is.
                uvl[3 * c + 2] = static_cast<float>(was[3 * c + 2] + (was[3 * b + 2] - was[3 * c + 2]) * f);
                uvl[3 * d + 2] = static_cast<float>(was[3 * d + 2] + (was[3 * a + 2] - was[3 * d + 2]) * f);
                // `mix` also blended the top edge's light; this puts back its original light.
                uvl[3 * a + 2] = was[3 * a + 2];
                uvl[3 * b + 2] = was[3 * b + 2];
                // Positions move after the uv work, which only needs the original corners through
                // `topEdge`.
                p[c] = p[c] + (p[b] - p[c]) * f;
                p[d] = p[d] + (p[a] - p[d]) * f;
            }
            putSide(out, p, uvl.data(), inward, lookOf(l, pack, at));
        }
    }
    return out;
}

std::vector<float> standInVertices(const TexturedLevel& l, bool reactorGone) {
    std::vector<float> out;
    for (const LevelObject& o : l.objects) {
        const bool reactor = o.type == OBJ_REACTOR;
        if ((!reactor && o.type != OBJ_ROBOT) || (reactor && reactorGone)) continue;
        // A size of zero or less falls back to REACTOR_STAND_IN_SIZE or ROBOT_STAND_IN_SIZE, and
        // any size is capped at 100.
        double size = o.size > 0 ? o.size : reactor ? REACTOR_STAND_IN_SIZE : ROBOT_STAND_IN_SIZE;
        // Adding the three coordinates gives NaN or infinity when any one of them is, so one test
        // covers the whole position.
        if (!std::isfinite(size) || !std::isfinite(o.pos[0] + o.pos[1] + o.pos[2])) continue;
        size = std::min(size, 100.0);
        const double light = spriteLight(l, o.segment);
        if (reactor) addSolid(out, box(), o, size * 0.7, {1.0, 0.45, 0.1}, light);
        else addSolid(out, diamond(), o, size, {0.35, 0.85, 0.4}, light);
    }
    return out;
}

FlyMesh buildFlyMesh(const TexturedLevel& l, const Pack* pack) {
    FlyMesh mesh;
    mesh.level.reserve(static_cast<std::size_t>(l.segments) * 4 * 6 * LEVEL_VERTEX_FLOATS);
    addLevel(l, pack, mesh);
    // Doors in the first build are all drawn closed, since no openness callback is given.
    mesh.doors = doorVertices(l, pack, {});
    // `addLevel` leaves door sides out, so their slide is checked here for the animated flag; the
    // search stops once the flag is set.
    for (int seg = 0; seg < l.segments && !mesh.animated; ++seg)
        for (int side = 0; side < 6; ++side)
            if (doorSide(l, seg, side) && sideDrawn(l, seg, side)) {
                const SideLook look = lookOf(l, pack, sideIndex(seg, side));
                mesh.animated = mesh.animated || look.su != 0 || look.sv != 0;
            }
    if (pack) addSprites(l, *pack, mesh);
    // Reactors are drawn here as present; `standInVertices(l, true)` rebuilds the shapes without
    // them.
    mesh.shapes = standInVertices(l, false);
    return mesh;
}

}  // namespace cubrik
