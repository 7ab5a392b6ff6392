#include "cubrik/fly/FlyMesh.h"

#include <algorithm>

#include "cubrik/fly/LevelShape.h"

namespace cubrik {
namespace {

constexpr double TINY_NORMAL = 1e-9;

V3 normalOf(V3 a, V3 b, V3 c) { return cross(b - a, c - a); }

// A cut into triangles t1 and t2 is good when both face the same way along d and the corner of t2
// that t1 lacks doesn't lie in front of t1's plane.
bool goodCut(const std::array<V3, 4>& p, std::array<int, 3> t1, std::array<int, 3> t2, int other, V3 d) {
    const V3 n1 = normalOf(p[t1[0]], p[t1[1]], p[t1[2]]);
    const V3 n2 = normalOf(p[t2[0]], p[t2[1]], p[t2[2]]);
    if (dot(n1, d) * dot(n2, d) < 0) return false;
    const double side = dot(n1, d) < 0 ? -1.0 : 1.0;
    return side * dot(p[other] - p[t1[0]], n1) <= 1e-6 * length(n1);
}

void put(std::vector<float>& out, std::initializer_list<double> values) {
    for (double v : values) out.push_back(static_cast<float>(v));
}

}  // namespace

bool sideDrawn(const TexturedLevel& l, int segment, int side) {
    const int at = sideIndex(segment, side);
    return l.base[at] >= 0 && l.wallType[at] != WALL_OPEN && sideCorners(l, segment, side).has_value();
}

std::vector<std::array<int, 3>> cutSide(const std::array<V3, 4>& p, V3 inward) {
    std::array<std::array<int, 3>, 2> cut = {{{0, 1, 2}, {0, 2, 3}}};
    if (!goodCut(p, {0, 1, 2}, {0, 2, 3}, 3, inward) && goodCut(p, {1, 2, 3}, {1, 3, 0}, 0, inward))
        cut = {{{1, 2, 3}, {1, 3, 0}}};
    std::vector<std::array<int, 3>> out;
    for (std::array<int, 3> t : cut) {
        const V3 n = normalOf(p[t[0]], p[t[1]], p[t[2]]);
        if (length(n) < TINY_NORMAL) continue;
        if (dot(n, inward) < 0) std::swap(t[1], t[2]);
        out.push_back(t);
    }
    return out;
}

double spriteLight(const TexturedLevel& l, int segment) {
    if (segment < 0 || segment >= l.segments) return SPRITE_LIGHT_DEFAULT;
    double sum = 0;
    int n = 0;
    for (int side = 0; side < 6; ++side) {
        if (!sideDrawn(l, segment, side)) continue;
        for (int k = 0; k < 4; ++k) sum += l.uvl[12 * static_cast<std::size_t>(sideIndex(segment, side)) + 3 * k + 2];
        n += 4;
    }
    if (n == 0) return SPRITE_LIGHT_DEFAULT;
    return std::clamp(sum / n, SPRITE_LIGHT_LEAST, 1.0);
}

namespace {

void addLevel(const TexturedLevel& l, const Pack* pack, FlyMesh& mesh) {
    const int textures = pack ? pack->textures : 0;
    std::vector<float> overlaid;  // solid sides with an overlay, after those without
    std::vector<float> gappy;     // sides that may leave points undrawn, after the solid ones
    for (int seg = 0; seg < l.segments; ++seg) {
        const V3 middle = segmentMiddle(l, seg);
        for (int side = 0; side < 6; ++side) {
            if (!sideDrawn(l, seg, side)) continue;
            const std::array<V3, 4> p = *sideCorners(l, seg, side);
            const V3 inward = middle - (p[0] + p[1] + p[2] + p[3]) / 4;
            const int at = sideIndex(seg, side);
            const int base = l.base[at] < textures ? l.base[at] : 0;
            const int overlayNumber = l.overlay[at] & 0x3FFF;
            const int overlay = overlayNumber != 0 && overlayNumber < textures ? overlayNumber : -1;
            const int turns = (l.overlay[at] >> 14) & 3;
            double su = 0, sv = 0;
            if (pack && base < textures) {
                su = pack->slide[2 * static_cast<std::size_t>(base)];
                sv = pack->slide[2 * static_cast<std::size_t>(base) + 1];
            }
            if (su != 0 || sv != 0) mesh.animated = true;
            // A pack made without its marks may leave out any point.
            auto mark = [&](int entry) -> int {
                return static_cast<std::size_t>(entry) < pack->marks.size() ? pack->marks[entry] : SEE_THROUGH_MARK | HOLE_MARK;
            };
            const bool gaps = pack && base < textures &&
                              ((mark(base) & (SEE_THROUGH_MARK | HOLE_MARK)) || (overlay >= 0 && (mark(overlay) & HOLE_MARK)));
            std::vector<float>& out = gaps ? gappy : overlay >= 0 ? overlaid : mesh.level;
            const float* uvl = &l.uvl[12 * static_cast<std::size_t>(at)];
            for (const auto& t : cutSide(p, inward))
                for (int k : t) {
                    const V3 q = p[k];
                    put(out, {q.x, q.y, q.z, uvl[3 * k], uvl[3 * k + 1], uvl[3 * k + 2],
                              double(base), double(overlay), double(turns), su, sv});
                }
        }
    }
    mesh.plainVertices = mesh.levelVertices();
    mesh.level.insert(mesh.level.end(), overlaid.begin(), overlaid.end());
    mesh.solidVertices = mesh.levelVertices();
    mesh.level.insert(mesh.level.end(), gappy.begin(), gappy.end());
}

void addSprites(const TexturedLevel& l, const Pack& pack, FlyMesh& mesh) {
    static constexpr double CORNERS[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const LevelObject& o : l.objects) {
        if (o.type != OBJ_POWERUP && o.type != OBJ_HOSTAGE) continue;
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

}  // namespace

FlyMesh buildFlyMesh(const TexturedLevel& l, const Pack* pack) {
    FlyMesh mesh;
    mesh.level.reserve(static_cast<std::size_t>(l.segments) * 4 * 6 * LEVEL_VERTEX_FLOATS);
    addLevel(l, pack, mesh);
    if (pack) addSprites(l, *pack, mesh);
    return mesh;
}

}  // namespace cubrik
