/*
 * Runs the fly-through from the command line. `flyOptions` parses the arguments after `--fly`, and
 * `flyLevelBytes` reads a level file as it is or builds one from a `.cubrik` document. `runFly`
 * then installs a process-wide pack source, either the desktop texture service on a background
 * task or one fixed file, and opens a `FlyView`. With `--screenshot`, `screenshotWhenReady` saves
 * one frame and ends the event loop with its exit code. The pack source must be set before the
 * view asks for its pack, and it is cleared once the loop returns.
 */
#include "FlyCommand.h"

#include "cubrik/cli/LevelFile.h"
#include "cubrik/fly/PackLoader.h"
#include "cubrik/app/fly/FlyView.h"
#include "cubrik/game/BuildLevel.h"
#include "cubrik/game/LevelFile.h"
#include "cubrik/host/BackgroundTasks.h"
#include "cubrik/host/Config.h"
#include "cubrik/host/textures/DesktopTextures.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageWriter>
#include <QTimer>

#include <cstdio>

namespace cubrik::host {
namespace {

constexpr auto USAGE =
    "Usage: cubrik --fly LEVEL.rdl|LEVEL.cubrik [--pack FILE] [--pose X,Y,Z,QX,QY,QZ,QW] [--screenshot PNG]";

// Takes seven comma-separated numbers, the position and then the rotation, such as
// "0,0,0,0,0,0,1". A wrong count, a part that isn't a number, or a pose `usablePose` rejects all
// give no pose.
std::optional<CameraPose> parsePose(const QString& text) {
    const QStringList parts = text.split(',');
    if (parts.size() != 7) return std::nullopt;
    double v[7];
    for (int i = 0; i < 7; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok) return std::nullopt;
    }
    CameraPose pose{{v[0], v[1], v[2]}, {v[3], v[4], v[5], v[6]}};
    if (!usablePose(pose)) return std::nullopt;
    return pose;
}

// The file text is read with a 64 MiB limit, and its bytes are copied into the vector.
Result<std::vector<std::uint8_t>> readBytes(const QString& path) {
    // Packs are the largest files it opens (a few MB, 32 MiB at most once inflated).
    constexpr std::size_t MOST = 64u << 20;
    Result<std::string> text = cli::readFile(path.toStdString(), MOST, "a level or a texture pack");
    if (!text) return text.error();
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

}  // namespace

// Only arguments after `--fly` are read, and anything before it is ignored. A flag without a
// following value falls through to the usage error; a trailing "--pack" is one case. So do any
// unknown flag, a second level path, a pose that doesn't parse, and a missing level.
std::optional<Result<FlyOptions>> flyOptions(const QStringList& arguments) {
    const qsizetype at = arguments.indexOf("--fly");
    if (at < 0) return std::nullopt;
    FlyOptions options;
    for (qsizetype i = at + 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (a == "--pack" && hasValue) {
            options.pack = arguments[++i];
        } else if (a == "--pose" && hasValue) {
            options.pose = parsePose(arguments[++i]);
            if (!options.pose) return Result<FlyOptions>(Error{USAGE});
        } else if (a == "--screenshot" && hasValue) {
            options.screenshot = arguments[++i];
        } else if (!a.startsWith("--") && options.level.isEmpty()) {
            options.level = a;
        } else {
            return Result<FlyOptions>(Error{USAGE});
        }
    }
    if (options.level.isEmpty()) return Result<FlyOptions>(Error{USAGE});
    return Result<FlyOptions>(options);
}

// The suffix test ignores case. Any other file is read raw, while a document is opened, built and
// written to a level file; the first failing step's error is passed on.
Result<std::vector<std::uint8_t>> flyLevelBytes(const QString& path) {
    if (!path.endsWith(".cubrik", Qt::CaseInsensitive)) return readBytes(path);
    auto doc = cli::openLevel(path.toStdString());
    if (!doc) return doc.error();
    auto level = buildLevel(doc->level);
    if (!level) return level.error();
    auto bytes = writeLevelFile(*level);
    if (!bytes) return bytes.error();
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

void screenshotWhenReady(scene::FlyView& view, const QString& path, int waitMs,
                         std::function<void(const QString&)> say, std::function<void(int)> done) {
    // Both the pack answer and the timeout call `take`. The shared flag makes only the first of
    // them save and report, and the other returns at once.
    auto taken = std::make_shared<bool>(false);
    auto take = [&view, path, waitMs, say, done, taken](bool late) {
        if (*taken) return;
        *taken = true;
        if (!view.message().isEmpty()) say(view.message());
        if (late)
            say(QString("The textures didn't come within %1 seconds: the screenshot shows the level without them.")
                    .arg(waitMs / 1000.0));
        // Grabbing draws a frame with what the view has now.
        QImageWriter writer(path);
        if (!writer.write(view.grab().toImage())) {
            say("Couldn't save the screenshot to " + path + ": " + writer.errorString() + ".");
            done(1);
            return;
        }
        done(0);
    };
    // Once the view is on screen, so that the frame is its own size.
    const auto whenAnswered = [&view, take] {
        // The zero-delay timer puts the grab in a later turn of the event loop. Giving `view` as
        // the timer's context keeps the call from running after the view is gone.
        QTimer::singleShot(0, &view, [take] { take(false); });
    };
    if (view.packAnswered()) whenAnswered();
    else QObject::connect(&view, &scene::FlyView::packAnswer, &view, whenAnswered, Qt::SingleShotConnection);
    // This timer is always started. If the pack has answered first, it does nothing.
    QTimer::singleShot(waitMs, &view, [take] { take(true); });
}

int runFly(QApplication& app, const FlyOptions& options) {
    // A level that can't be read or built ends the run with code 1 before any window opens.
    Result<std::vector<std::uint8_t>> bytes = flyLevelBytes(options.level);
    if (!bytes) {
        std::fprintf(stderr, "%s\n", bytes.message().c_str());
        return 1;
    }

    BackgroundTasks tasks;
    auto textures = std::make_shared<textures::DesktopTextures>(textures::desktopTexturesOptions(
        QString::fromStdString(appConfig().identifier), QString::fromStdString(appConfig().version)));
    if (options.pack.isEmpty()) {
        // Without `--pack`, each request runs on a worker thread, and its answer comes back with
        // `app` as the context.
        setPackSource([&tasks, &app, textures](int version, const std::string& name,
                                               std::function<void(Result<PackBytes>)> done) {
            tasks.run<PackBytes>([textures, version, name] { return textures->texturePack(version, name); },
                                 &app, std::move(done));
        });
    } else {
        const QString file = options.pack;
        // With `--pack`, the file is read again for each request, whatever version and name are
        // asked for.
        setPackSource([file](int, const std::string&, std::function<void(Result<PackBytes>)> done) {
            done(readBytes(file));
        });
    }

    scene::FlyView view(nullptr, options.screenshot.isEmpty() ? 4 : 0);
    view.setWindowTitle("Cubrik: " + QFileInfo(options.level).fileName());
    view.resize(960, 600);
    // A level that fails to load is only reported, and the window still opens.
    if (Status s = view.loadLevel(*bytes, options.pose); !s) std::fprintf(stderr, "%s\n", s.message().c_str());
    view.loadPackD1();
    view.show();
    view.setFocus();

    if (!options.screenshot.isEmpty())
        screenshotWhenReady(view, options.screenshot, SCREENSHOT_WAIT_MS,
                            [](const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); },
                            [&app](int code) { app.exit(code); });
    const int code = app.exec();
    // The source captures the local `tasks` and `app` by reference. Clearing it here keeps later
    // pack requests from reaching them after this function returns.
    setPackSource({});
    return code;
}

}  // namespace cubrik::host
