#pragma once
// The editing tools in the edit view: the handles of the Select tool and the Add primitive
// tool's preview, driven by the view's pointer events and giving their edits to the editor.
#include "cubrik/state/Editor.h"
#include "cubrik/tools/AddPrimitiveTool.h"
#include "cubrik/tools/HandleTool.h"
#include "cubrik/tools/ThingEdits.h"
#include "cubrik/tools/WheelResize.h"
#include "cubrik/view/ViewTool.h"

#include <functional>

namespace cubrik {

class ToolLayer : public view::ViewTool {
public:
    // `overTriad` tells whether a view point lies over the axis triad; `ids` makes new box ids.
    // `after` calls a function ms from now; `now` is a clock in milliseconds.
    ToolLayer(Editor& editor, std::function<bool(double, double)> overTriad, IdSource ids,
              std::function<void(int, std::function<void()>)> after, std::function<double()> now);

    bool press(const view::PointerInput& in) override;
    bool move(const view::PointerInput& in) override;
    void release(const view::PointerInput& in) override;
    bool click(const view::PointerInput& in) override;
    bool wheel(const view::PointerInput& in, int angleDelta, int pixelDelta) override;
    void leave() override;
    void geometry(const view::Camera& camera, view::ViewSize size, view::ToolGeometry& out) override;

    // The tool, the selection or the state changed: the preview and hover start afresh.
    void refresh();
    bool dragging() const { return handles_.dragging() || thingDrag_.has_value(); }

private:
    tools::HandleKind kind() const;
    bool placeThing(const view::PointerInput& in);
    // The Add thing tool's thing, at a place.
    Thing newThingAt(V3 at) const;
    bool pressThing(const view::PointerInput& in);
    RoomRef handled() const;  // the selected room when its handles show

    Editor& editor_;
    std::function<bool(double, double)> overTriad_;
    IdSource ids_;
    tools::HandleTool handles_;
    tools::AddPrimitiveTool add_;
    std::optional<V3> thingAt_;  // where the Add thing tool would put its thing
    std::optional<tools::ThingDrag> thingDrag_;  // the selected thing, dragged by its marker
    std::string thingDragged_;
    std::optional<double> thingTurnFrom_;  // where a drag that turns the thing began, in pixels
    tools::HandleHover hover_;
    tools::WheelResize wheel_;
    std::function<void(int, std::function<void()>)> after_;
    std::function<double()> now_;
};

// The tools' view of the pointer, in level axes.
tools::ViewCamera toolCamera(const view::Camera& c);
tools::Ray toolRay(const view::Ray& r);

}  // namespace cubrik
