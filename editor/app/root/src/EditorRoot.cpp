#include "cubrik/app/root/EditorRoot.h"

#include "cubrik/app/window/EditorShell.h"
#include "cubrik/build/QtBuildRunner.h"
#include "cubrik/fly/LevelReader.h"
#include "cubrik/fly/scene/FlyView.h"
#include "cubrik/game/Mission.h"
#include "cubrik/state/Editor.h"

#include <QElapsedTimer>
#include <QTimer>

namespace cubrik {

namespace {

BlockoutRef emptyLevel() {
    auto b = std::make_shared<Blockout>();
    b->name = "Untitled";
    return b;
}

}  // namespace

struct EditorRoot::Parts {
    std::unique_ptr<QtBuildRunner> builds;
    QTimer* calculating = nullptr;  // fires when a build has run long enough to say so
    QPointer<scene::FlyView> fly;
    std::optional<CameraPose> flyPose;  // where the fly-through last reported its camera
    BuildResultRef counted;             // the result whose vertices were counted
    int vertices = 0;
};

EditorRoot::EditorRoot(Host& host, QObject* parent)
    : QObject(parent), host_(host), editor_(std::make_shared<Editor>(emptyLevel())),
      shell_(new EditorShell(host, editor_)), parts_(std::make_unique<Parts>()) {
    // The root goes with the window's content.
    setParent(shell_);
    wireBuilds();
    wireExport();
    wireFly();
    editor_->listen([this](std::uint32_t changed) {
        if (changed & CHANGED_STATE) parts_->builds->runner().setState(editor_->present());
    });
}

EditorRoot::~EditorRoot() {
    if (parts_->builds) parts_->builds->runner().end();
}

void EditorRoot::wireBuilds() {
    parts_->builds = std::make_unique<QtBuildRunner>();
    parts_->calculating = new QTimer(this);
    parts_->calculating->setSingleShot(true);
    connect(parts_->calculating, &QTimer::timeout, this, [this] { showBuild(); });
    BuildRunner& runner = parts_->builds->runner();
    runner.setListener({.segments = {}, .file = {}, .changed = [this] { showBuild(); }});
    runner.start();
    runner.setState(editor_->present());
    shell_->hooks().stopBuild = [this] { parts_->builds->runner().stop(); };
}

void EditorRoot::showBuild() {
    BuildRunner& runner = parts_->builds->runner();
    const BuildResultRef& built = runner.built();
    ShellBuild shown;
    shown.ofPresent = built && built->b == editor_->present();
    if (built) shown.segments = static_cast<int>(built->segs->size());
    if (built && built->bytes && built != parts_->counted) {
        // The footer's vertex count is the level file's own.
        Result<TexturedLevel> level = readTextured(*built->bytes);
        parts_->vertices = level ? static_cast<int>(level->positions.size() / 3) : 0;
        parts_->counted = built;
    }
    shown.vertices = built && built->bytes ? parts_->vertices : 0;
    shown.hasBytes = built && built->bytes;
    if (auto stopped = runner.stopped())
        shown.stopped = stopped->why == StopWhy::Time ? StopShown::Watchdog : StopShown::Stop;
    for (const BuildProblem& p : runner.shownProblems()) shown.problems.push_back({p.text, p.note, p.room});
    if (shown.ofPresent && built->error) shown.error = built->error;
    // "Calculating" shows once a build has run for a while; a quick one shows nothing.
    if (runner.busy() && runner.busySince()) {
        std::int64_t ran = elapsedSince(*runner.busySince());
        if (ran >= BUSY_SHOWN_MS) shown.calculating = true;
        else if (!parts_->calculating->isActive())
            parts_->calculating->start(static_cast<int>(BUSY_SHOWN_MS - ran) + 1);
    } else {
        parts_->calculating->stop();
    }
    // A build's problem sentences stand for the present state only when it is the present one's.
    if (!shown.ofPresent && shown.stopped == StopShown::No) shown.problems.clear();
    shell_->setBuild(shown);
}

std::int64_t EditorRoot::elapsedSince(std::int64_t since) const {
    return parts_->builds->timers().now() - since;
}

void EditorRoot::wireExport() {
    shell_->hooks().exportLevel = [this](bool mission) {
        const BuildResultRef& built = parts_->builds->runner().built();
        if (!built || built->b != editor_->present() || !built->bytes) return;
        const std::string& name = built->b->name;
        std::string base = exportBaseName(name);
        Bytes bytes = mission ? missionArchive(base, name, *built->bytes) : *built->bytes;
        Result<std::string> written = host_.exportFile(base, mission ? ".zip" : ".rdl", bytes);
        if (written) editor_->say("Exported " + *written + ".");
        else editor_->say("Couldn't export: " + written.message(), true);
    };
}

void EditorRoot::wireFly() {
    shell_->hooks().modeChanged = [this](bool fly) {
        if (fly) enterFly();
        else leaveFly();
    };
}

void EditorRoot::enterFly() {
    if (!parts_->fly) {
        auto* view = new scene::FlyView(nullptr, 0);
        parts_->fly = view;
        shell_->setFlyView(view);
        connect(view, &scene::FlyView::cameraMoved, this,
                [this](const CameraPose& pose) { parts_->flyPose = pose; });
        view->loadPackD1();
    }
    parts_->flyPose.reset();
    const BuildResultRef& built = parts_->builds->runner().built();
    if (built && built->b == editor_->present() && built->bytes) {
        parts_->fly->loadLevel(*built->bytes);
    } else if (built && built->error) {
        editor_->say(*built->error, true);
    }
    parts_->fly->setFocus();
}

void EditorRoot::leaveFly() {
    // The edit view takes the fly-through's place and turn when it has one.
    parts_->flyPose.reset();
}

void EditorRoot::start() {
    // Hidden widgets aren't painted: two turns of the event loop stand for the two frames the
    // window waits before it shows.
    QTimer::singleShot(0, shell_, [this] {
        QTimer::singleShot(0, shell_, [this] {
            host_.window().showMain();
            editor_->setReady();
        });
    });
}

QWidget* createEditor(Host& host) {
    auto* root = new EditorRoot(host);
    root->start();
    return root->shell();
}

}  // namespace cubrik
