#pragma once
// The view settings kept for each level (under "vantle-editor-view:" and the level's id): how
// the level was shown, what was selected and where the camera was.
#include <optional>
#include <string>

#include "cubrik/builder/Blockout.h"
#include <nlohmann/json.hpp>

#include "cubrik/doc/JsonWriter.h"
#include "cubrik/state/Settings.h"
#include "cubrik/view/CameraRecord.h"

namespace cubrik {

struct ViewState {
    ViewSettings view;
    bool snap = true;                     // the new primitive's snap
    std::optional<std::string> selected;  // a room id
    std::optional<cubrik::view::CameraRecord> camera;
};

// The JSON text stored for a view state.
std::string viewStateText(const ViewState& s);

// The view state to apply when `level` opens: the stored text's valid fields over `current`
// (a missing or invalid field keeps the current setting). The grid step falls back to
// `storedGrid` (the number under "vantle-editor-grid"); lines to the older flag `segments`,
// look to the older flag `textures`. The selection is kept only when the level has the room,
// else nothing is selected; the camera only when it is a camera record of the right kind, else
// there is none. Unreadable text changes nothing but the selection and the camera.
ViewState applyViewState(const std::optional<std::string>& stored,
                         const std::optional<std::string>& storedGrid, const ViewState& current,
                         const Blockout& level);

}  // namespace cubrik
