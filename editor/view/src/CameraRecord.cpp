/*
 * Converts a camera to a plain record and back, and a record to JSON and back. recordOf and
 * restore copy fields between Camera and CameraRecord. restore repairs what it can (a unit
 * quaternion and up, a positive zoom) and recomputes the orthographic half-size from the target
 * distance and the field of view. toJson and cameraFromJson carry the same fields by name. Reading
 * rejects the whole record on any malformed field, while an absent optional field keeps the
 * record's default.
 */
#include "cubrik/view/CameraRecord.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace cubrik::view {

namespace {

using nlohmann::json;

// Accepts only finite numbers of magnitude at most 1e9; non-numbers, infinities, NaN and larger
// values are all rejected.
std::optional<double> number(const json& j) {
    if (!j.is_number()) return std::nullopt;
    double v = j.get<double>();
    if (!std::isfinite(v) || std::abs(v) > 1e9) return std::nullopt;
    return v;
}

template <std::size_t N>
std::optional<std::array<double, N>> numbers(const json& j) {
    // The array must hold exactly N entries and every one must pass number, or the whole value is
    // rejected.
    if (!j.is_array() || j.size() != N) return std::nullopt;
    std::array<double, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        auto v = number(j[i]);
        if (!v) return std::nullopt;
        out[i] = *v;
    }
    return out;
}

std::optional<V3> vec(const json& j) {
    auto a = numbers<3>(j);
    if (!a) return std::nullopt;
    return V3{(*a)[0], (*a)[1], (*a)[2]};
}

json vecJson(V3 v) { return json::array({v.x, v.y, v.z}); }

}  // namespace

CameraRecord recordOf(const Camera& c) {
    // The last field is the perspective position: the saved one while orthographic, the live
    // position otherwise.
    return {c.view, c.pos, c.quat, c.up, c.target, c.zoom, c.ortho ? c.perspPos : c.pos};
}

void restore(Camera& c, const CameraRecord& r) {
    // A view name that namedView rejects leaves the camera's view unchanged.
    if (namedView(r.view)) c.view = r.view;
    c.pos = r.pos;
    c.quat = r.quat.normalized();
    c.up = normalized(r.up);
    c.target = r.target;
    c.zoom = r.zoom > 0 ? r.zoom : 1;
    c.perspPos = c.ortho ? r.perspPos : r.pos;
    // The distance to the target times tan(FOV / 2), with FOV in degrees; for distance 10 and FOV
    // 90 this gives 10. The 1e-3 floor keeps a size for a camera sitting on its target.
    c.orthoHalf = std::max(1e-3, length(c.pos - c.target) * std::tan(FOV * PI / 360.0));
}

json toJson(const CameraRecord& r) {
    return json{{"view", r.view},
                {"pos", vecJson(r.pos)},
                {"quat", json::array({r.quat.x, r.quat.y, r.quat.z, r.quat.w})},
                {"up", vecJson(r.up)},
                {"target", vecJson(r.target)},
                {"zoom", r.zoom},
                {"perspPos", vecJson(r.perspPos)}};
}

std::optional<CameraRecord> cameraFromJson(const json& j) {
    if (!j.is_object()) return std::nullopt;
    CameraRecord r;
    auto pos = j.find("pos"), quat = j.find("quat"), target = j.find("target");
    // pos, quat and target are required; without any one of them there is no record.
    if (pos == j.end() || quat == j.end() || target == j.end()) return std::nullopt;
    auto p = vec(*pos), t = vec(*target);
    auto q = numbers<4>(*quat);
    if (!p || !t || !q) return std::nullopt;
    r.pos = *p, r.target = *t;
    r.quat = {(*q)[0], (*q)[1], (*q)[2], (*q)[3]};
    double ql = std::sqrt(r.quat.x * r.quat.x + r.quat.y * r.quat.y + r.quat.z * r.quat.z +
                          r.quat.w * r.quat.w);
    // A near-zero quaternion has no rotation to normalize to; the negated test also rejects NaN.
    if (!(ql > 1e-9)) return std::nullopt;
    if (auto it = j.find("up"); it != j.end()) {
        auto u = vec(*it);
        // A present up must be a finite vector of non-zero length, or the record is rejected.
        if (!u || !(length(*u) > 1e-9)) return std::nullopt;
        r.up = *u;
    }
    if (auto it = j.find("perspPos"); it != j.end()) {
        auto pp = vec(*it);
        if (!pp) return std::nullopt;
        r.perspPos = *pp;
    } else {
        r.perspPos = r.pos;
    }
    if (auto it = j.find("zoom"); it != j.end()) {
        if (!it->is_number()) return std::nullopt;
        double z = it->get<double>();
        if (std::isnan(z)) return std::nullopt;
        // Zoom bypasses number's range check: NaN fails, a non-positive or infinite value falls
        // back to 1, and large values are capped at 1e6.
        r.zoom = std::isfinite(z) && z > 0 ? std::min(z, 1e6) : 1;
    }
    if (auto it = j.find("view"); it != j.end()) {
        // The name is kept as given; restore decides whether it is a known view.
        if (!it->is_string()) return std::nullopt;
        r.view = it->get<std::string>();
    }
    return r;
}

}  // namespace cubrik::view
