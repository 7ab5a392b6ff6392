/*
 * Places a new primitive in two stages: each pointer move recomputes a preview placement, with
 * none while the pointer is over the triad, and a click turns the stored preview into an add edit.
 * A click with no preview does nothing.
 */
#include "cubrik/tools/AddPrimitiveTool.h"

#include <cmath>

namespace cubrik::tools {

// The pointer counts as clicking when it moved at most CLICK_PIXELS in a straight line: a move of
// 3 by 4 pixels is 5 pixels.
bool isClick(double x0, double y0, double x1, double y1) {
    return std::hypot(x1 - x0, y1 - y0) <= CLICK_PIXELS;
}

const std::optional<Placement>& AddPrimitiveTool::move(const Blockout& b,
                                                       const NewPrimitiveForm& form, int grid,
                                                       const PointerView& pointer,
                                                       const std::optional<BoxHit>& hit,
                                                       bool overTriad) {
    preview_ = overTriad ? std::nullopt : placeNewBox(b, form, grid, pointer, hit);
    return preview_;
}

std::optional<Result<ToolEdit>> AddPrimitiveTool::click(const BlockoutRef& b,
                                                        const NewPrimitiveForm& form,
                                                        const IdSource& ids) {
    if (!preview_) return std::nullopt;
    auto edit = addPrimitive(b, form, *preview_, ids);
    // The state changes: the preview waits for the next move.
    preview_.reset();
    return edit;
}

}  // namespace cubrik::tools
