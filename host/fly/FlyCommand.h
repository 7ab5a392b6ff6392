#pragma once
// `cubrik --fly LEVEL.rdl|LEVEL.cubrik [--pack FILE] [--pose X,Y,Z,QX,QY,QZ,QW]
// [--screenshot PNG]`: the fly-through on a level in a window of its own, without the editor.
#include "cubrik/Result.h"
#include "cubrik/fly/FlyCamera.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QApplication;

namespace cubrik::scene {
class FlyView;
}

namespace cubrik::host {

// How long a screenshot waits for the textures before it is taken without them.
inline constexpr int SCREENSHOT_WAIT_MS = 30000;

struct FlyOptions {
    QString level;
    QString pack;        // empty: the texture pack service's "d1"
    QString screenshot;  // a PNG to save once drawn, then quit
    std::optional<CameraPose> pose;  // else the level's start
};

// The options when the arguments ask for the fly-through; an error when they do but are wrong.
std::optional<Result<FlyOptions>> flyOptions(const QStringList& arguments);

// A level file's bytes: read as they are, or built from a level document (.cubrik).
Result<std::vector<std::uint8_t>> flyLevelBytes(const QString& path);

// Saves the view's frame to `path` as soon as its textures (or the reason there are none) have
// come, or after `waitMs` without them, then calls `done` with the exit code: 0 when saved.
// `say` gets each line for the user: the view's message, that the textures didn't come in
// time, or why the file couldn't be written.
void screenshotWhenReady(scene::FlyView& view, const QString& path, int waitMs,
                         std::function<void(const QString&)> say, std::function<void(int)> done);

// Runs the fly-through window until it closes; gives the program's exit code.
int runFly(QApplication& app, const FlyOptions& options);

}  // namespace cubrik::host
