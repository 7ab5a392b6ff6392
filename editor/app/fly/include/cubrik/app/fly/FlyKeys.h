#pragma once
// Which keys fly the camera.
#include "cubrik/fly/FlyCamera.h"

#include <Qt>

#include <optional>

namespace cubrik::scene {

// The move or roll a key gives: W A S D and the arrows, R F and Page Up/Down, Q and E.
std::optional<FlyKey> flyKeyFor(int key);
// The key that marks the reactor destroyed: X.
bool destroysReactor(int key);
// Keys pressed with Alt, Ctrl or the system key belong to someone else.
bool flyTakesKeys(Qt::KeyboardModifiers modifiers);

}  // namespace cubrik::scene
