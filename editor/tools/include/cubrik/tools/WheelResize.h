#pragma once
// Ctrl with the wheel on the move handle: the box grows or shrinks about its middle.
#include <array>
#include <optional>
#include <string_view>

#include "cubrik/builder/Blockout.h"

namespace cubrik::tools {

inline constexpr double WHEEL_LINE_PIXELS = 33;   // a line of the wheel, in pixels
inline constexpr double WHEEL_NOTCH_LINES = 3;    // a mouse notch scrolls three lines
inline constexpr double WHEEL_STEP_PIXELS = 50;   // the movement that makes one step
inline constexpr int WHEEL_END_MS = 400;          // the live change ends this long after a step

// The wheel's movement in pixels, positive away from the user: the touchpad's pixel delta when
// it gives one, else the angle delta (120 a notch) as three lines a notch.
double wheelPixels(int angleDelta, int pixelDelta);

// Adds up the wheel's movement into steps.
class WheelCounter {
public:
    // +1 (grow) or -1 (shrink) when a step is due, else 0. A movement of WHEEL_STEP_PIXELS or
    // more is a step on its own; smaller ones add up to it. The count restarts after a step.
    int add(double pixels);
    void reset() { count_ = 0; }
    double count() const { return count_; }

private:
    double count_ = 0;
};

// The axes (x, y, z) that a hovered handle's name gives: each of the letters X, Y and Z in it.
std::array<bool, 3> wheelAxes(std::string_view handle);

// One step on those axes: each grows (direction +1) or shrinks (-1) by 2 r grid steps, r being 1
// for a single axis, else its size over the least of the sizes changed, rounded, at least 1;
// the position moves by r steps the other way, so the middle stays. Nothing when no axis is
// given, a size would fall below the lesser of the grid step and itself, or the box would pass
// the level's bounds.
std::optional<Room> wheelStep(const Room& present, std::array<bool, 3> axes, int grid,
                              int direction);

// A Ctrl+wheel resize as a live change: steps as the wheel gives them, ended WHEEL_END_MS
// after the last one. Times are in milliseconds from any fixed start.
class WheelResize {
public:
    // A wheel movement (pixels, as wheelPixels gives them) over the move handle's part named
    // handle: the box after a step when one is due and allowed, else nothing.
    std::optional<Room> wheel(double nowMs, const Room& present, std::string_view handle, int grid,
                              double pixels);
    // True while a live change is open (a step was made and not yet ended).
    bool active() const { return lastStep_.has_value(); }
    // True once the live change should end.
    bool endDue(double nowMs) const { return lastStep_ && nowMs - *lastStep_ >= WHEEL_END_MS; }
    // The live change ended (or was ended by another edit): the count starts afresh.
    void end() { lastStep_.reset(), counter_.reset(); }

private:
    WheelCounter counter_;
    std::optional<double> lastStep_;
};

}  // namespace cubrik::tools
