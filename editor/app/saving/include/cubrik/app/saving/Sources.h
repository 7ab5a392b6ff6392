#pragma once
// What saving takes from the 3D view and the build, through small interfaces that the window
// wires to the real ones and tests fake.
#include <functional>
#include <optional>
#include <string>

#include "cubrik/builder/Blockout.h"
#include <nlohmann/json.hpp>

#include "cubrik/doc/Document.h"
#include "cubrik/view/CameraRecord.h"

namespace cubrik {

// Pictures of the level drawn by the 3D view.
class PreviewSource {
public:
    virtual ~PreviewSource() = default;
    // Draws the level `width` by `height` and calls `done` with a JPEG data URL, or with none
    // when it can't be drawn.
    virtual void picture(int width, int height,
                         std::function<void(std::optional<std::string>)> done) = 0;
};

// What saving needs of the last build result.
struct BuildForSave {
    BlockoutRef b;               // the state the result belongs to; null when there is none
    bool failed = false;         // a step of the build failed
    std::size_t segments = 0;
    std::function<JsonRef()> geometry;  // the geometry cache of b's segments, made when asked
};
using BuildSource = std::function<BuildForSave()>;

// Checks a stored geometry cache against a level that was opened; true when it fits, and its
// segments are then kept so that the level needs no segment build.
using GeometryCheck = std::function<bool(const BlockoutRef& level, const JsonRef& stored)>;

// The 3D view's camera as the view state keeps it.
struct ViewHooks {
    // The camera as it is; none while the view isn't there yet.
    std::function<std::optional<view::CameraRecord>()> camera;
    // True while a stored camera waits for the view to be ready.
    std::function<bool()> cameraWaiting;
    // Puts the camera where a view state says, once the view is ready; without a camera the view
    // frames the selected box, or the whole level when none is selected.
    std::function<void(const std::optional<view::CameraRecord>& camera)> show;
};

}  // namespace cubrik
