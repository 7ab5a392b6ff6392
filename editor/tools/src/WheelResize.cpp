/*
 * Turns mouse-wheel input into resizes of a room about its middle. wheelPixels gives the event's
 * movement in pixels, WheelCounter gathers small movements until one step's worth builds up,
 * wheelAxes reads the axes a handle name covers, and wheelStep grows or shrinks those axes by grid
 * steps on both sides. WheelResize::wheel chains these and records when a step last took place.
 */
#include "cubrik/tools/WheelResize.h"

#include <algorithm>
#include <cmath>

#include "cubrik/builder/Numbers.h"
#include "cubrik/tools/Edit.h"

namespace cubrik::tools {

double wheelPixels(int angleDelta, int pixelDelta) {
    // A pixel movement, when given, wins over the angle.
    if (pixelDelta != 0) return pixelDelta;
    // The angle counts 120 per notch.
    return angleDelta / 120.0 * WHEEL_NOTCH_LINES * WHEEL_LINE_PIXELS;
}

int WheelCounter::add(double pixels) {
    if (!std::isfinite(pixels) || pixels == 0) return 0;
    // One large movement is one step by itself and clears what had built up.
    if (std::fabs(pixels) >= WHEEL_STEP_PIXELS) {
        count_ = 0;
        return pixels > 0 ? 1 : -1;
    }
    count_ += pixels;
    // Smaller movements build up, in either sign, until they reach a step.
    if (std::fabs(count_) < WHEEL_STEP_PIXELS) return 0;
    int direction = count_ > 0 ? 1 : -1;
    count_ = 0;
    return direction;
}

std::array<bool, 3> wheelAxes(std::string_view handle) {
    std::array<bool, 3> axes{};
    for (char c : handle) {
        // Only capital letters count, in any order: "XZ" covers x and z.
        if (c == 'X') axes[0] = true;
        if (c == 'Y') axes[1] = true;
        if (c == 'Z') axes[2] = true;
    }
    return axes;
}

std::optional<Room> wheelStep(const Room& present, std::array<bool, 3> axes, int grid,
                              int direction) {
    const long g = std::max(grid, 1);
    const std::array<long, 3> place = {present.x, present.y, present.z};
    const std::array<long, 3> size = {present.w, present.h, present.d};
    int count = 0;
    long least = 0;
    for (int a = 0; a < 3; ++a)
        if (axes[a]) least = count++ ? std::min(least, size[a]) : size[a];
    if (count == 0 || direction == 0 || least < 1) return std::nullopt;
    const long sign = direction > 0 ? 1 : -1;
    std::array<long, 3> nextPlace = place, nextSize = size;
    for (int a = 0; a < 3; ++a) {
        if (!axes[a]) continue;
        // Several axes keep their proportions: sizes 10 and 30 with grid 1 give 1 and 3, growing
        // by 2 and 6 while moving by 1 and 3, so the middle stays put.
        long r = count == 1 ? 1
                            : std::max(1L, static_cast<long>(roundHalfUp(
                                               static_cast<double>(size[a]) / least)));
        nextSize[a] = size[a] + sign * 2 * r * g;
        nextPlace[a] = place[a] - sign * r * g;
        // A shrink below the smaller of the grid and the present size gives nothing.
        if (nextSize[a] < std::min(g, size[a])) return std::nullopt;
    }
    Room next = present;
    next.x = static_cast<int>(nextPlace[0]), next.y = static_cast<int>(nextPlace[1]);
    next.z = static_cast<int>(nextPlace[2]);
    next.w = static_cast<int>(nextSize[0]), next.h = static_cast<int>(nextSize[1]);
    next.d = static_cast<int>(nextSize[2]);
    // A room past the bounds gives nothing.
    if (!placeInBounds(next)) return std::nullopt;
    return next;
}

std::optional<Room> WheelResize::wheel(double nowMs, const Room& present,
                                       std::string_view handle, int grid, double pixels) {
    auto axes = wheelAxes(handle);
    if (!axes[0] && !axes[1] && !axes[2]) return std::nullopt;
    int direction = counter_.add(pixels);
    if (direction == 0) return std::nullopt;
    auto next = wheelStep(present, axes, grid, direction);
    // The time is recorded only when a step succeeds.
    if (next) lastStep_ = nowMs;
    return next;
}

}  // namespace cubrik::tools
