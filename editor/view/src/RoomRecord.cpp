/*
 * Builds and keeps the placed form of each room: its shared unit mesh moved into the level, with
 * triangle corners, normals, drawable edges and bounds in view axes. recordOf does the placing.
 * clipOf and splitLine find where a turned solid crosses open rooms and split its edges into parts
 * inside and outside them. RoomRecords::update rebuilds the set from a blockout and reuses records
 * whose room object is unchanged. It copies any record before altering it, so a record it already
 * holds is never modified.
 */
#include "cubrik/view/RoomRecord.h"

#include <algorithm>
#include <cmath>

#include "cubrik/builder/Cage.h"
#include "cubrik/builder/Frame.h"
#include "cubrik/builder/Turn.h"

namespace cubrik::view {

namespace {

Mat4 placing(const Room& r, bool isTurned) {
    // Level: p = middle + turn * (half ⊙ u), then put into view axes.
    V3 half{r.w / 2.0, r.h / 2.0, r.d / 2.0};
    V3 mid{r.x + half.x, r.y + half.y, r.z + half.z};
    Turn t = isTurned ? turnOf(r) : Turn{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    Mat4 m;
    for (int j = 0; j < 3; ++j) {
        // Column j is the turn's column j scaled by half size j, then put into view axes.
        const V3 column = toView(V3{t[0][j], t[1][j], t[2][j]} * half[j]);
        for (int i = 0; i < 3; ++i) m.at(i, j) = column[i];
    }
    const V3 at = toView(mid);
    for (int i = 0; i < 3; ++i) m.at(i, 3) = at[i];
    return m;
}

}  // namespace

RoomRecordRef recordOf(const RoomRef& room) {
    auto rec = std::make_shared<RoomRecord>();
    rec->room = room;
    rec->mesh = meshOf(*room);
    rec->turnedSolid = turned(*room);
    rec->model = placing(*room, rec->turnedSolid);
    rec->box = toView(span(*room));
    const Mesh& m = *rec->mesh;
    rec->corners.reserve(m.corners.size());
    // The placing keeps or turns round the handedness: keep the winding counter-clockwise.
    const Mat4& p = rec->model;
    // The determinant of the upper 3×3; a negative value means the placing mirrors, which would
    // reverse every triangle's winding.
    double det = p.at(0, 0) * (p.at(1, 1) * p.at(2, 2) - p.at(1, 2) * p.at(2, 1)) -
                 p.at(0, 1) * (p.at(1, 0) * p.at(2, 2) - p.at(1, 2) * p.at(2, 0)) +
                 p.at(0, 2) * (p.at(1, 0) * p.at(2, 1) - p.at(1, 1) * p.at(2, 0));
    bool mirrored = det < 0;
    for (std::size_t t = 0; t < m.triangles(); ++t) {
        V3 a = p.point(m.corners[t * 3]), b = p.point(m.corners[t * 3 + 1]),
           c = p.point(m.corners[t * 3 + 2]);
        if (mirrored) std::swap(b, c);
        rec->corners.insert(rec->corners.end(), {a, b, c});
        // Normals come from the corrected winding, so they face the same way as in the mesh.
        rec->normals.push_back(normalized(cross(b - a, c - a)));
    }
    const double bend = std::cos(EDGE_ANGLE * PI / 180);
    for (std::size_t e = 0; e < m.edges.size(); ++e) {
        auto [t0, t1] = m.edgeTris[e];
        // An edge is drawn when it has a single triangle or its two triangles meet at more than
        // EDGE_ANGLE degrees.
        if (t1 >= 0 && dot(rec->normals[t0], rec->normals[t1]) >= bend) continue;
        rec->edges.push_back({p.point(m.edges[e][0]), p.point(m.edges[e][1])});
    }
    if (!rec->corners.empty()) {
        Span b{rec->corners.front(), rec->corners.front()};
        for (V3 c : rec->corners) b = unite(b, {c, c});
        rec->bounds = b;
    } else {
        // An empty mesh falls back to the room's box.
        rec->bounds = rec->box;
    }
    return rec;
}

std::vector<Span> clipOf(const Room& solid, const std::vector<RoomRef>& rooms) {
    // Only real turned solids are clipped; all others get no clip boxes.
    if (!turned(solid) || !real(solid)) return {};
    Frame f = boxFrameOf(solid);
    std::vector<Span> crossed;
    for (const RoomRef& r : rooms)
        if (r && !r->solid && real(*r) && meetsTurned(f, span(*r))) crossed.push_back(span(*r));
    if (crossed.empty()) return {};
    bool wholly = true;
    // Each corner of the turned frame is checked against every real open room; when all corners
    // lie within some room, no clip is kept.
    for (V3 c : f.corners()) {
        bool in = std::any_of(rooms.begin(), rooms.end(), [&](const RoomRef& r) {
            if (!r || r->solid || !real(*r)) return false;
            Span s = span(*r);
            for (int k = 0; k < 3; ++k)
                if (c[k] < s.lo[k] || c[k] > s.hi[k]) return false;
            return true;
        });
        if (!in) {
            wholly = false;
            break;
        }
    }
    if (wholly) return {};
    // Beyond MOST_CLIPS, only the first crossing rooms in blockout order are kept.
    if (crossed.size() > MOST_CLIPS) crossed.resize(MOST_CLIPS);
    for (Span& s : crossed) s = grow(toView(s), CLIP_GROW);
    return crossed;
}

void splitLine(const Line& l, const std::vector<Span>& boxes, std::vector<Line>& in,
               std::vector<Line>& out) {
    V3 d = l[1] - l[0];
    double len = length(d);
    // A zero or NaN length adds nothing to either list.
    if (!(len > 0)) return;
    Ray r{l[0], d / len};
    std::vector<std::array<double, 2>> spans;
    for (const Span& b : boxes)
        if (auto h = crossBox(r, b); h && h->in < len && h->out > 0)
            spans.push_back({std::max(0.0, h->in), std::min(len, h->out)});
    std::sort(spans.begin(), spans.end());
    double at = 0;
    bool inRun = false;
    // Sorted intervals are merged into inside runs and the gaps go to out. For length 10 with [2,
    // 4] and [3, 6] this gives out 0–2, in 2–6 and out 6–10. Lines are appended to in and out,
    // never replacing what is there.
    for (auto [a, b] : spans) {
        if (b <= at) continue;
        if (a > at) {
            out.push_back({r.at(at), r.at(a)});
            inRun = false;
        }
        if (inRun) in.back()[1] = r.at(b);
        else in.push_back({r.at(std::max(a, at)), r.at(b)});
        inRun = true;
        at = b;
    }
    if (at < len) out.push_back({r.at(at), l[1]});
}

int RoomRecords::update(const BlockoutRef& b) {
    int made = 0;
    std::unordered_map<std::string, RoomRecordRef> next;
    std::vector<RoomRecordRef> order;
    if (b) {
        next.reserve(b->rooms.size());
        order.reserve(b->rooms.size());
        for (const RoomRef& r : b->rooms) {
            if (!r) continue;
            auto it = byId_.find(r->id);
            RoomRecordRef rec;
            // A record is reused only when the room is the same object, not merely the same id.
            if (it != byId_.end() && it->second->room == r && it->second->clip.empty()) {
                rec = it->second;
            } else if (it != byId_.end() && it->second->room == r) {
                // Clipped solids are looked at again below; start from their unclipped self.
                auto copy = std::make_shared<RoomRecord>(*it->second);
                copy->clip.clear(), copy->inside.clear(), copy->outside.clear();
                rec = copy;
            } else {
                rec = recordOf(r);
                // made counts records built afresh, and update returns it.
                ++made;
            }
            next[r->id] = rec;
            order.push_back(rec);
        }
        // Turned solids depend on the rooms around them: their clipping is worked out again.
        for (auto& rec : order) {
            if (!rec->turnedSolid) continue;
            auto clip = clipOf(*rec->room, b->rooms);
            if (clip.empty()) continue;
            auto copy = std::make_shared<RoomRecord>(*rec);
            copy->clip = std::move(clip);
            for (const Line& l : copy->edges) splitLine(l, copy->clip, copy->inside, copy->outside);
            rec = copy;
            next[rec->room->id] = rec;
        }
    }
    // A null blockout leaves both empty. A later room with a repeated id takes the map slot, but
    // both stay in order.
    byId_ = std::move(next);
    order_ = std::move(order);
    return made;
}

RoomRecordRef RoomRecords::find(const std::string& id) const {
    auto it = byId_.find(id);
    // An unknown id gives null.
    return it == byId_.end() ? nullptr : it->second;
}

}  // namespace cubrik::view
