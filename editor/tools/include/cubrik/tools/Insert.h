#pragma once
// Insert: the next box of the same size on a picked face, and stepping through the faces.
#include <optional>
#include <string>
#include <string_view>

#include "cubrik/builder/Blockout.h"
#include "cubrik/doc/Ids.h"
#include "cubrik/tools/Edit.h"

namespace cubrik::tools {

// The order the face keys step through: Top, Back, Front, Bottom, Left, Right.
inline constexpr std::array<FaceId, 6> FACE_STEPS = {FaceId::YPlus,  FaceId::ZPlus,
                                                     FaceId::ZMinus, FaceId::YMinus,
                                                     FaceId::XMinus, FaceId::XPlus};

// True when the selection is a box of b that is not a turned solid: its faces can be stepped.
bool canStepFace(const Blockout& b, const std::optional<std::string>& selection);

// The next face (forward: the Right arrow) or the one before (the Left arrow), wrapping; from no
// face, forward gives the top and backward the right face.
FaceId stepFace(std::optional<FaceId> face, bool forward);

// True when Insert can add a box: a selected box that is not a turned solid, and a face.
bool canInsert(const Blockout& b, const std::optional<std::string>& selection,
               std::optional<FaceId> face);

// The name of the next box after one called name: name without a final number, cut to 55
// characters ("Box" when empty), a space and the smallest number from 2 that no room of b has.
std::string nextName(const Blockout& b, std::string_view name);

// A copy of the selected room moved by its own size through the face, right after it in the
// list, selected with the same face. Refused without a box that can be inserted on, past 2000
// boxes, or past the level's bounds.
Result<ToolEdit> insertNext(const BlockoutRef& b, std::string_view selected, FaceId face,
                            const IdSource& ids);

}  // namespace cubrik::tools
