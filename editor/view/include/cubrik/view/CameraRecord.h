#pragma once
// The camera as the level's view settings keep it: `view`, `pos`, `quat`, `up`, `target`,
// `zoom`, `perspPos`, in view axes. It stays this value up to where the settings are written
// and read as JSON.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "cubrik/view/Camera.h"

namespace cubrik::view {

struct CameraRecord {
    std::string view = "persp";
    V3 pos = FIRST_POS;
    Quat quat;
    V3 up = WORLD_UP;
    V3 target = FIRST_TARGET;
    double zoom = 1;
    V3 perspPos = FIRST_POS;

    friend bool operator==(const CameraRecord&, const CameraRecord&) = default;
};

CameraRecord recordOf(const Camera& c);
// The camera restored from a record: a view that is no named view keeps the camera's, a zoom
// not above 0 is 1, and the orthographic extent comes from the distance to the target.
void restore(Camera& c, const CameraRecord& r);

nlohmann::json toJson(const CameraRecord& r);
// The record, or nothing when some field is of the wrong kind: not a number or a list of
// numbers of the right length, a number that is not finite, a zero quaternion or up vector.
// `pos`, `quat` and `target` are needed; the others fall back to the first camera's.
std::optional<CameraRecord> cameraFromJson(const nlohmann::json& j);

}  // namespace cubrik::view
