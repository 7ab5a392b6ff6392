#pragma once
// The Add primitive tool as the view drives it: the preview follows the pointer, and a click
// adds the box it shows.
#include <optional>

#include "cubrik/tools/Placement.h"

namespace cubrik::tools {

// The most a press may move, in pixels, and still be a click.
inline constexpr double CLICK_PIXELS = 4;

// True when a press at (x0, y0) released at (x1, y1) is a click.
bool isClick(double x0, double y0, double x1, double y1);

class AddPrimitiveTool {
public:
    // The pointer moved: the preview for it, none over the axis triad.
    const std::optional<Placement>& move(const Blockout& b, const NewPrimitiveForm& form, int grid,
                                         const PointerView& pointer,
                                         const std::optional<BoxHit>& hit, bool overTriad);
    // The pointer left the view, or the tool, the form or the state changed.
    void hide() { preview_.reset(); }
    const std::optional<Placement>& preview() const { return preview_; }
    // A click adds the box the preview shows; nothing without a preview.
    std::optional<Result<ToolEdit>> click(const BlockoutRef& b, const NewPrimitiveForm& form,
                                          const IdSource& ids);

private:
    std::optional<Placement> preview_;
};

}  // namespace cubrik::tools
