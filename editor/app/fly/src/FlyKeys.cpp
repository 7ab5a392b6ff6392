/*
 * Maps Qt key codes to fly-through moves: W/S/A/D or the arrows move, R/F or Page Up/Down rise and
 * sink, Q/E roll, and X destroys the reactor.
 */
#include "cubrik/app/fly/FlyKeys.h"

namespace cubrik::scene {

std::optional<FlyKey> flyKeyFor(int key) {
    switch (key) {
    case Qt::Key_W:
    case Qt::Key_Up: return FlyKey::Forward;
    case Qt::Key_S:
    case Qt::Key_Down: return FlyKey::Back;
    case Qt::Key_A:
    case Qt::Key_Left: return FlyKey::Left;
    case Qt::Key_D:
    case Qt::Key_Right: return FlyKey::Right;
    case Qt::Key_R:
    case Qt::Key_PageUp: return FlyKey::Up;
    case Qt::Key_F:
    case Qt::Key_PageDown: return FlyKey::Down;
    case Qt::Key_Q: return FlyKey::RollPlus;
    case Qt::Key_E: return FlyKey::RollMinus;
    default: return std::nullopt;
    }
}

bool destroysReactor(int key) { return key == Qt::Key_X; }

bool flyTakesKeys(Qt::KeyboardModifiers modifiers) {
    // Shift is left out of the mask, so a shifted key still flies; Alt, Control or Meta hands the
    // key back to the rest of the window.
    return !(modifiers & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier));
}

}  // namespace cubrik::scene
