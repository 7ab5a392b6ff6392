#pragma once
// `cubrik --fly LEVEL.rdl|LEVEL.cubrik [--pack FILE] [--pose X,Y,Z,QX,QY,QZ,QW]
// [--screenshot PNG]`: the fly-through on a level in a window of its own, without the editor.
#include "cubrik/Result.h"
#include "cubrik/fly/FlyCamera.h"

#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class QApplication;

namespace cubrik::host {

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

// Runs the fly-through window until it closes; gives the program's exit code.
int runFly(QApplication& app, const FlyOptions& options);

}  // namespace cubrik::host
