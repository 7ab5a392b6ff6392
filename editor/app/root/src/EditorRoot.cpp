/*
 * Assembles the editor: EditorRoot owns the Editor state and the EditorShell content, and Parts
 * holds the working pieces (build runner, views, tools, edit commands, session, clock, settings,
 * port runner). The constructor wires them in order: the build runner first, since the view, fly,
 * saving and play code all reach it, and the view before saving, whose pictures come from it. The
 * editor's change listener then feeds the runner, the edit view and the snapshot rail. Commands
 * arrive on the private target overrides; export, play and fly use the runner's latest build only
 * when it is the present state's. start() shows the window and opens the level.
 */
#include "cubrik/app/root/EditorRoot.h"

#include "ToolLayer.h"

#include "cubrik/app/window/EditorShell.h"
#include "cubrik/app/window/LevelsDialog.h"
#include "cubrik/app/window/SaveAsDialog.h"
#include "cubrik/app/window/UpdatesMenu.h"
#include "cubrik/doc/GeometryCache.h"
#include "cubrik/doc/NameRules.h"
#include "cubrik/app/saving/CloseGuard.h"
#include "cubrik/app/saving/Export.h"
#include "cubrik/app/saving/LevelSession.h"
#include "cubrik/app/QtClock.h"
#include "cubrik/app/saving/SettingsStore.h"
#include "cubrik/doc/Ids.h"
#include "cubrik/fly/PackLoader.h"
#include "cubrik/builder/ViewAxes.h"
#include "cubrik/tools/EditCommands.h"
#include "cubrik/tools/ThingEdits.h"
#include "cubrik/tools/Insert.h"
#include "cubrik/app/view/EditView.h"
#include "cubrik/app/runner/QtBuildRunner.h"
#include "cubrik/fly/LevelReader.h"
#include "cubrik/app/fly/FlyView.h"
#include "cubrik/game/BuildLevel.h"
#include "cubrik/game/LevelFile.h"
#include "cubrik/game/Mission.h"
#include "cubrik/app/play/GameDialog.h"
#include "cubrik/app/play/PortRunner.h"
#include "cubrik/play/StartHere.h"
#include "cubrik/state/Editor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

namespace cubrik {

namespace {

// The state the Editor is made with, before the session opens a level at start-up.
BlockoutRef emptyLevel() {
    auto b = std::make_shared<Blockout>();
    b->name = "Untitled";
    return b;
}

}  // namespace

// Shared by the wiring methods and their lambdas; created in the constructor's initializer, so
// every wire method finds it in place.
struct EditorRoot::Parts {
    std::unique_ptr<QtBuildRunner> builds;
    QTimer* calculating = nullptr;  // fires when a build has run long enough to say so
    QPointer<scene::FlyView> fly;
    std::optional<CameraPose> flyPose;  // where the fly-through last reported its camera
    std::optional<view::Camera> editCamera;  // the edit view's camera when the flight began
    // Together with vertices, a cache: showBuild parses a build's level file only when the build
    // result changes.
    BuildResultRef counted;             // the result whose vertices were counted
    int vertices = 0;
    QPointer<view::EditView> view;
    std::unique_ptr<ToolLayer> tools;
    // One id source shared by the tool layer, the edit commands and the session.
    IdSource ids = randomIds();
    std::unique_ptr<tools::EditCommands> edits;
    std::unique_ptr<QtClock> clock;
    QSettingsStore settings;
    std::unique_ptr<PreviewSource> pictures;
    std::unique_ptr<LevelSession> session;
    // Together with shownCurrent, what showSnapshots last sent to the rail, so an unchanged list
    // isn't sent again.
    SnapshotsRef shownSnapshots;            // the list the rail shows
    std::optional<std::string> shownCurrent;
    PortRunner* play = nullptr;
    bool leaving = false;                 // the user chose to close without saving
    // Non-null only while the unsaved-changes question is open; its box deletes itself on close,
    // which clears this.
    QPointer<QMessageBox> unsavedQuestion;
};

namespace {

// Pictures of the level from the edit view, as data URLs of JPEGs.
class ViewPictures : public PreviewSource {
public:
    // A guarded pointer, so a destroyed view yields no picture rather than a dangling call.
    explicit ViewPictures(QPointer<view::EditView> view) : view_(std::move(view)) {}
    void picture(int width, int height, std::function<void(std::optional<std::string>)> done) override {
        // A missing or failed view answers at once with no picture; otherwise the view's snapshot
        // answers later.
        if (!view_ || view_->failed()) return done(std::nullopt);
        view_->snapshot(
            [done = std::move(done)](QString url) {
                // The view gives an empty URL when it couldn't take the picture.
                if (url.isEmpty()) done(std::nullopt);
                else done(url.toStdString());
            },
            QSize(width, height));
    }

private:
    QPointer<view::EditView> view_;
};

// For "data:image/jpeg;base64,AAAA" the text after the first comma is base64-decoded and loaded;
// no URL, no comma or undecodable data gives a null image.
QImage pictureOf(const std::optional<std::string>& url) {
    if (!url) return {};
    auto comma = url->find(',');
    if (comma == std::string::npos) return {};
    QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(url->substr(comma + 1)));
    QImage image;
    image.loadFromData(bytes);
    return image;
}

}  // namespace

EditorRoot::EditorRoot(Host& host, QObject* parent)
    : QObject(parent), host_(host), editor_(std::make_shared<Editor>(emptyLevel())),
      shell_(new EditorShell(host, editor_)), parts_(std::make_unique<Parts>()) {
    // The root goes with the window's content.
    setParent(shell_);
    // Builds first: showInView, run by wireView, already reads the runner.
    wireBuilds();
    wireFly();
    wireView();
    wireCommands();
    wireSaving();
    wireUpdates();
    wirePlay();
    // On each state change the runner gets the new present state, the view is updated, and the
    // rail is refreshed only when its list or current snapshot differ.
    editor_->listen([this](std::uint32_t changed) {
        if (changed & CHANGED_STATE) parts_->builds->runner().setState(editor_->present());
        showInView(changed);
        if ((changed & CHANGED_STATE) && parts_->session) showSnapshots(false);
    });
}

EditorRoot::~EditorRoot() {
    // The view holds a raw pointer to the ToolLayer, which is destroyed with parts_; the view is
    // told to let it go first.
    if (parts_->view) parts_->view->installTool(nullptr);
    if (parts_->builds) parts_->builds->runner().end();
}

void EditorRoot::wireView() {
    auto* v = new view::EditView;
    parts_->view = v;
    shell_->setView(v);
    // Shared with the tool layer's clock lambda, which keeps it alive: milliseconds since the view
    // was wired.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    parts_->tools = std::make_unique<ToolLayer>(
        *editor_,
        [v](double x, double y) { return v->triadPanel().contains(QPointF(x, y)); },
        parts_->ids,
        [this](int ms, std::function<void()> fire) { QTimer::singleShot(ms, this, std::move(fire)); },
        [clock] { return static_cast<double>(clock->elapsed()); });
    v->installTool(parts_->tools.get());
    connect(v, &view::EditView::selectRequested, this, [this](const std::string& id) {
        // Clicks in the view are ignored while the editor takes no input.
        if (!editor_->takesInput()) return;
        // An empty id clears the selection.
        editor_->select(id.empty() ? std::nullopt : std::optional(id));
    });
    connect(v, &view::EditView::faceRequested, this, [this](std::optional<FaceId> face) {
        if (!editor_->takesInput()) return;
        editor_->setFace(face);
    });
    connect(v, &view::EditView::viewRequested, this,
            [this](const std::string& name) { editor_->goToView(name); });
    shell_->hooks().highlightFace = [this](std::optional<FaceId> face) {
        RoomRef r = editor_->selectedRoom();
        if (!parts_->view) return;
        if (r && face) parts_->view->highlight(std::pair(r->id, *face));
        else parts_->view->highlight(std::nullopt);
    };
    loadViewPack();
    // ~0u sets every change bit, so the view gets the whole state once.
    showInView(~0u);
    // The perspective view is shown on the next turn of the event loop, once the view is in the
    // shell.
    QTimer::singleShot(0, v, [v] { v->showView("persp"); });
}

void EditorRoot::loadViewPack() {
    // The textured look takes its pictures from the game's pack; without one it draws flat.
    loadPack("d1", [view = QPointer<view::EditView>(parts_->view)](Result<SharedPack> pack) {
        if (!view || !pack) return;
        auto pictures = std::make_shared<view::TexturePictures>();
        pictures->textures = (*pack)->textures;
        pictures->layers = (*pack)->layers;
        pictures->lut = (*pack)->lut;
        view->setPack(std::move(pictures));
    });
}

void EditorRoot::showInView(std::uint32_t changed) {
    view::EditView* v = parts_->view;
    if (!v) return;
    // The blockout is sent again when the state or the selection changed, since it carries both.
    if (changed & (CHANGED_STATE | CHANGED_SELECTION)) sendBlockout();
    if (changed & CHANGED_FACE) v->setFace(editor_->face());
    if (changed & (CHANGED_TOOL | CHANGED_VIEW)) {
        const ViewSettings& s = editor_->view();
        v->setTool(editor_->tool());
        v->setGrid(s.grid);
        v->setLook(s.look);
        v->setLines(s.lines);
        v->setGridShown(s.floor);
        v->setOrtho(s.ortho);
    }
    if (changed & CHANGED_VIEW) {
        // A named view goes on the next turn of the event loop, after the switch of camera.
        if (auto name = editor_->takeViewToGo())
            QTimer::singleShot(0, v, [v, n = *name] { v->showView(n); });
    }
    // The tool layer is refreshed only for changes that can alter what the tools offer.
    if (parts_->tools && (changed & (CHANGED_TOOL | CHANGED_SELECTION | CHANGED_STATE | CHANGED_FORM)))
        parts_->tools->refresh();
}

void EditorRoot::sendBlockout() {
    view::EditView* v = parts_->view;
    if (!v) return;
    const BuildResultRef& built = parts_->builds->runner().built();
    std::optional<view::BuildShown> shown;
    if (built) {
        view::BuildShown b;
        b.state = built->b;
        b.segments = built->segs;
        // Notes are left out: only a room with a real problem is drawn as an error.
        for (const BuildProblem& p : built->issues)
            if (!p.note && p.room) b.errorRooms.insert(*p.room);
        shown = std::move(b);
    }
    RoomRef selected = editor_->selectedRoom();
    // The last argument tells the view whether the build it draws is the present state's own.
    v->setBlockout(editor_->present(), selected ? std::optional(selected->id) : std::nullopt,
                   std::move(shown), built && built->b == editor_->present());
    // While a build runs, the box selected as it began pulses.
    v->setBusy(parts_->builds->runner().busy() && selected ? std::optional(selected->id) : std::nullopt);
}

void EditorRoot::wireCommands() {
    // Whether the selection allows stepping between faces, decided on the present state.
    shell_->hooks().canStepFace = [this] {
        return tools::canStepFace(*editor_->present(), editor_->selection());
    };
    parts_->edits = std::make_unique<tools::EditCommands>(*editor_, parts_->ids);
    // The root serves the view, files, play and build commands itself; edits go to EditCommands.
    shell_->commands().setTargets({.edit = parts_->edits.get(), .view = this, .files = this, .play = this,
                                   .build = this});
}

void EditorRoot::frame() {
    if (!parts_->view) return;
    if (const Thing* t = editor_->selectedThing()) {
        // A little around it, so that what it stands by shows.
        const double r = 3 * tools::markerReach(*t);
        parts_->view->frame(toView(Span{t->at - V3{r, r, r}, t->at + V3{r, r, r}}));
        return;
    }
    parts_->view->frame();
}

void EditorRoot::wireBuilds() {
    parts_->builds = std::make_unique<QtBuildRunner>();
    parts_->calculating = new QTimer(this);
    // Single-shot: it re-runs showBuild once when a build becomes old enough to show as
    // calculating, since no build event may come in between.
    parts_->calculating->setSingleShot(true);
    connect(parts_->calculating, &QTimer::timeout, this, [this] { showBuild(); });
    BuildRunner& runner = parts_->builds->runner();
    // wireSaving later sets a listener that also tells the session of new builds.
    runner.setListener({.segments = {}, .file = {}, .changed = [this] { showBuild(); },
                        .brokeDown = [this](const std::string& said) { editor_->say(said, true); }});
    runner.start();
    runner.setState(editor_->present());
}

void EditorRoot::stopBuild() { parts_->builds->runner().stop(); }

void EditorRoot::showBuild() {
    sendBlockout();
    BuildRunner& runner = parts_->builds->runner();
    const BuildResultRef& built = runner.built();
    ShellBuild shown;
    shown.ofPresent = built && built->b == editor_->present();
    if (built) shown.segments = static_cast<int>(built->segs->size());
    if (built && built->bytes && built != parts_->counted) {
        // The footer's vertex count is the level file's own.
        Result<TexturedLevel> level = readTextured(*built->bytes);
        // Three coordinates per vertex: 300 positions count as 100 vertices; a file that can't be
        // read counts 0.
        parts_->vertices = level ? static_cast<int>(level->positions.size() / 3) : 0;
        parts_->counted = built;
    }
    // Only a build with a level file shows a vertex count.
    shown.vertices = built && built->bytes ? parts_->vertices : 0;
    shown.hasBytes = built && built->bytes;
    if (auto stopped = runner.stopped())
        shown.stopped = stopped->why == StopWhy::Time ? StopShown::Watchdog : StopShown::Stop;
    for (const BuildProblem& p : runner.shownProblems()) shown.problems.push_back({p.text, p.note, p.room});
    // A failure before the segments is in the problem list already, as one sentence.
    if (shown.ofPresent && built->error && !built->segs->empty()) shown.error = built->error;
    // "Calculating" shows once a build has run for a while; a quick one shows nothing.
    if (runner.busy() && runner.busySince()) {
        std::int64_t ran = elapsedSince(*runner.busySince());
        // Once a build has run BUSY_SHOWN_MS it shows as calculating; a build that has run 200 ms
        // sets the timer for BUSY_SHOWN_MS − 199 ms, one past the threshold, so the retry finds it
        // due.
        if (ran >= BUSY_SHOWN_MS) shown.calculating = true;
        else if (!parts_->calculating->isActive())
            parts_->calculating->start(static_cast<int>(BUSY_SHOWN_MS - ran) + 1);
    } else {
        // An idle runner cancels a pending retry, so a quick build never shows as calculating.
        parts_->calculating->stop();
    }
    // A build's problem sentences stand for the present state only when it is the present one's.
    if (!shown.ofPresent && shown.stopped == StopShown::No) shown.problems.clear();
    shell_->setBuild(std::move(shown));
}

std::int64_t EditorRoot::elapsedSince(std::int64_t since) const {
    // Milliseconds from `since` to now on the build runner's steady clock; showBuild passes
    // busySince here.
    return parts_->builds->timers().steady() - since;
}

void EditorRoot::exportLevel(bool mission) {
    const BuildResultRef& built = parts_->builds->runner().built();
    // Exports only the present state's finished level file; otherwise the command does nothing.
    if (!built || built->b != editor_->present() || !built->bytes) return;
    const std::string name = built->b->name;
    const std::string base = exportBaseName(name);
    // The callback makes the bytes when the export asks for them: the mission archive, or the
    // level file itself.
    ExportSaid said = exportToDownloads(host_, base, mission, [&](bool asMission) {
        return asMission ? missionArchive(base, name, *built->bytes) : *built->bytes;
    });
    editor_->say(said.text, said.bad);
}

void EditorRoot::exportTo() {
    // A copy, not a reference: this result stays held for the whole export even if the runner's
    // latest build changes meanwhile.
    const BuildResultRef built = parts_->builds->runner().built();
    if (!built || built->b != editor_->present() || !built->bytes) return;
    const std::string name = built->b->name;
    const std::string base = exportBaseName(name);
    auto said = exportToChosen(host_, parts_->settings, base, [&](bool asMission) {
        return asMission ? missionArchive(base, name, *built->bytes) : *built->bytes;
    });
    // An empty answer shows nothing.
    if (said) editor_->say(said->text, said->bad);
}

void EditorRoot::wireFly() {
    shell_->hooks().modeChanged = [this](bool fly) {
        if (fly) enterFly();
        else leaveFly();
    };
}

void EditorRoot::enterFly() {
    // The fly view is made on the first flight only and kept for later ones.
    if (!parts_->fly) {
        auto* view = new scene::FlyView(nullptr, 0);
        parts_->fly = view;
        shell_->setFlyView(view);
        connect(view, &scene::FlyView::cameraMoved, this,
                [this](const CameraPose& pose) { parts_->flyPose = pose; });
        // Without textures the view says why; the game's folder is chosen under Game….
        view->setPackAction("Choose the game's folder…", [this] {
            showGameDialog("The textures are made from the game data folder's files.", true);
        });
        view->loadPackD1();
    }
    // A pose from an earlier flight would otherwise move the edit camera when this one ends.
    parts_->flyPose.reset();
    // The fly-through starts where the edit view's camera is.
    std::optional<CameraPose> from;
    if (parts_->view) {
        const view::Camera& c = parts_->view->camera();
        // Saved so leaveFly can bring the edit camera back as it was.
        parts_->editCamera = c;
        from = CameraPose{{c.pos.x, c.pos.y, c.pos.z}, {c.quat.x, c.quat.y, c.quat.z, c.quat.w}};
    }
    const BuildResultRef& built = parts_->builds->runner().built();
    // Only the present state's level file is flown; a failed build shows its error, and a build
    // still running shows nothing.
    if (built && built->b == editor_->present() && built->bytes) {
        (void)parts_->fly->loadLevel(*built->bytes, from);  // the view shows its own message
    } else if (built && built->error) {
        editor_->say(*built->error, true);
    }
    parts_->fly->setFocus();
}

void EditorRoot::leaveFly() {
    // The edit view comes back as it was, level, moved to where the flight ended.
    if (parts_->editCamera && parts_->view) {
        // Stays empty when the fly-through never reported a move, so the edit camera returns
        // unmoved.
        std::optional<view::V3> end;
        if (parts_->flyPose) end = view::V3{parts_->flyPose->pos[0], parts_->flyPose->pos[1], parts_->flyPose->pos[2]};
        parts_->view->comeBackFromFlight(*parts_->editCamera, end);
    }
    // Both are cleared so the next flight starts fresh.
    parts_->editCamera.reset();
    parts_->flyPose.reset();
    if (parts_->view) parts_->view->setFocus();
}

void EditorRoot::wireSaving() {
    parts_->clock = std::make_unique<QtClock>();
    // Made after wireView, which set the view this reads.
    parts_->pictures = std::make_unique<ViewPictures>(parts_->view);
    BuildRunner& runner = parts_->builds->runner();
    ViewHooks viewHooks;
    viewHooks.camera = [this]() -> std::optional<view::CameraRecord> {
        if (!parts_->view || parts_->view->failed()) return std::nullopt;
        return parts_->view->getCamera();
    };
    // The view never makes the session wait for its camera.
    viewHooks.cameraWaiting = [] { return false; };
    viewHooks.show = [this](const std::optional<view::CameraRecord>& camera) {
        if (!parts_->view) return;
        // Without a stored camera the view frames the level.
        if (camera) parts_->view->setCamera(*camera);
        else parts_->view->frame();
    };
    SessionParts sessionParts{
        host_,
        *parts_->clock,
        parts_->settings,
        *parts_->pictures,
        [&runner]() {
            // The runner's latest build as the session saves it; the geometry cache is computed
            // only when the callback is called.
            BuildForSave f;
            const BuildResultRef& built = runner.built();
            if (!built) return f;
            f.b = built->b;
            f.failed = built->error.has_value();
            f.segments = built->segs->size();
            f.geometry = [b = built->b, segs = built->segs]() -> JsonRef {
                return std::make_shared<const Json>(geometryJson(makeGeometryCache(*b, segs)));
            };
            return f;
        },
        [&runner](const BlockoutRef& level, const JsonRef& stored) {
            // A stored geometry cache that matches the level gives its segments to the runner with
            // keep; no cache or a mismatch answers false.
            if (!stored) return false;
            SegmentsRef segs = checkGeometryCache(*level, *stored);
            if (!segs) return false;
            runner.keep(level, segs);
            return true;
        },
        viewHooks,
        parts_->ids,
        this};
    parts_->session = std::make_unique<LevelSession>(*editor_, sessionParts);
    LevelSession& session = *parts_->session;

    // Each snapshot action redraws the rail in full, whatever its outcome.
    shell_->hooks().goBack = [this](const std::string& id) {
        parts_->session->goBack(id, [this](Status) { showSnapshots(true); });
    };
    shell_->hooks().renameSnapshot = [this](const std::string& id, const std::string& name) {
        Status s = parts_->session->renameSnapshot(id, name);
        if (!s) editor_->say(s.message(), true);
        showSnapshots(true);
    };
    shell_->hooks().deleteSnapshot = [this](const std::string& id) {
        Status s = parts_->session->deleteSnapshot(id);
        if (!s) editor_->say(s.message(), true);
        showSnapshots(true);
    };
    // The build's segments are saved with the level.
    BuildListener listener{.segments = {}, .file = {}, .changed = [this] {
                               showBuild();
                               if (parts_->session) parts_->session->buildChanged();
                           },
                           .brokeDown = [this](const std::string& said) { editor_->say(said, true); }};
    runner.setListener(listener);

    // Closing waits for the level to be saved. A save that fails keeps the window open, and
    // when it leaves changes unsaved the user is asked what to do with them.
    host_.window().beforeCloseChecked([this](HostWindow::Report report) {
        // With no session, or once the user chose to close without saving, the close goes on at
        // once.
        if (!parts_->session || parts_->leaving) return report(success());
        // The camera is stored first, so the save that flush waits for carries it.
        parts_->session->storeView();
        // Shared by the two lambdas: once flush has answered, the late timer stays silent.
        auto over = std::make_shared<bool>(false);
        QTimer::singleShot(CLOSE_WAIT_MS, this, [this, over] {
            if (!*over) editor_->say(std::string(STILL_SAVING), true);
        });
        parts_->session->flush([this, report, over](Status saved) {
            *over = true;
            // A failed save that left nothing unsaved still lets the window close.
            if (saved || !parts_->session->unsaved()) return report(success());
            // The failure keeps the window open; the question comes on a later turn, after this
            // close request has ended.
            report(saved);
            QTimer::singleShot(0, this, [this] { askUnsaved(); });
        });
    });
    // A save waiting to be tried again is tried when the user does something.
    qApp->installEventFilter(this);
    (void)session;
}

bool EditorRoot::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::ApplicationActivate:
        // A press, a key or the application's activation counts as the user acting.
        if (parts_->session) parts_->session->userActed();
        break;
    default:
        break;
    }
    // The events are only watched, never consumed.
    return QObject::eventFilter(watched, event);
}

void EditorRoot::save() { parts_->session->save(); }

void EditorRoot::newLevel() {
    parts_->session->newLevel([this](Status) { showSnapshots(true); });
}

void EditorRoot::saveAs() {
    LevelSession& session = *parts_->session;
    // Where the level can't be saved, Save as… goes to a folder the user chooses.
    if (session.readOnly() || session.saveFailure()) {
        saveElsewhere([](bool) {});
        return;
    }
    SaveAsDialog dialog(QString::fromStdString(editor_->present()->name), shell_);
    // A modal dialog: nothing is saved when it is cancelled.
    if (dialog.exec() == QDialog::Accepted)
        session.saveAs(dialog.name().toStdString(), [this](Status) { showSnapshots(true); });
}

void EditorRoot::open() { openLevels(); }

void EditorRoot::showInFolder() {
    Status shown = host_.show(parts_->session->currentFile());
    if (!shown) editor_->say(shown.message(), true);
}

void EditorRoot::takeSnapshot() {
    parts_->session->takeSnapshot(std::nullopt, [this](Result<std::string> id) {
        // On success, the rail starts renaming the new snapshot.
        showSnapshots(true);
        if (id) shell_->rail()->renameSnapshot(QString::fromStdString(*id));
    });
}

void EditorRoot::askUnsaved() {
    LevelSession* session = parts_->session.get();
    // Asks only when something is unsaved and no question is already open.
    if (!session || !session->unsaved() || parts_->unsavedQuestion) return;
    const QString name = QString::fromStdString(editor_->committed()->name);
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Unsaved changes"),
                                QStringLiteral("The changes to %1 can't be saved.").arg(name),
                                QMessageBox::NoButton, shell_);
    box->setObjectName(QStringLiteral("unsavedChanges"));
    // The session's failure sentence, then what each button does.
    box->setInformativeText(
        QString::fromStdString(session->saveFailure().value_or("")) +
        QStringLiteral(" Save them in another folder, close without them, or stay: the level is "
                       "saved as soon as it can be."));
    QPushButton* saveAs = box->addButton(QStringLiteral("Save as…"), QMessageBox::AcceptRole);
    QPushButton* discard = box->addButton(QStringLiteral("Close without saving"), QMessageBox::DestructiveRole);
    QPushButton* stay = box->addButton(QStringLiteral("Stay"), QMessageBox::RejectRole);
    saveAs->setObjectName(QStringLiteral("saveElsewhere"));
    discard->setObjectName(QStringLiteral("closeWithoutSaving"));
    stay->setObjectName(QStringLiteral("stay"));
    // Stay is both the default and what Escape chooses, so no key press closes the window.
    box->setDefaultButton(stay);
    box->setEscapeButton(stay);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::buttonClicked, this, [this, saveAs, discard](QAbstractButton* clicked) {
        if (clicked == discard) {
            // Set before close(), so the before-close action lets the window close without saving.
            parts_->leaving = true;
            host_.window().close();
        } else if (clicked == saveAs) {
            saveElsewhere([this](bool saved) {
                // The window closes only after the save elsewhere succeeded.
                if (saved) host_.window().close();
            });
        }
    });
    parts_->unsavedQuestion = box;
    // Window-modal, returning at once; the answer arrives through buttonClicked.
    box->open();
}

void EditorRoot::saveElsewhere(std::function<void(bool)> then) {
    QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Home when the system has no documents folder.
    if (start.isEmpty()) start = QDir::homePath();
    const QString name = QString::fromStdString(editor_->committed()->name);
    const QString path = QFileDialog::getSaveFileName(shell_, QStringLiteral("Save as"),
                                                      QDir(start).filePath(name + QStringLiteral(".cubrik")),
                                                      QStringLiteral("Cubrik levels (*.cubrik)"));
    // A cancelled dialog answers false.
    if (path.isEmpty() || !parts_->session) return then(false);
    parts_->session->saveElsewhere(path.toStdString(), [then](Status saved) { then(saved.ok()); });
}

void EditorRoot::wirePlay() {
    // A child of the root: it lets its ports go when the root is destroyed.
    parts_->play = new PortRunner(this);
    connect(parts_->play, &PortRunner::quitAtOnce, this,
            [this](const QString& message) { editor_->say(message.toStdString(), true); });
    // The Game… item is added only when the shell has a product menu.
    if (QMenu* menu = shell_->productMenu())
        connect(menu->addAction("Game…"), &QAction::triggered, this, [this] { showGameDialog({}); });
    // At start-up a failure to read the game's values is not said.
    loadGameValues(false);
}

void EditorRoot::loadGameValues(bool sayFailure) {
    const std::string folder = storedGameSettings(parts_->settings).data;
    BuildRunner& runner = parts_->builds->runner();
    if (folder.empty()) return runner.setGameValues(STAND_IN_GAME_VALUES);
    // The root is the answer's context, so an answer after the root is gone is dropped.
    host_.gameValues(folder, this, [this, sayFailure](Result<GameValues> values) {
        // Without them the level still builds, with the stand-ins; the Problems list says what
        // they miss.
        parts_->builds->runner().setGameValues(values ? *values : STAND_IN_GAME_VALUES);
        if (!values && sayFailure)
            editor_->say("Doors and powerups keep their stand-in look: " + values.message(), true);
    });
}

void EditorRoot::showGameDialog(const std::string& note, bool dataFolder) {
    auto* dialog = new GameDialog(storedGameSettings(parts_->settings), QString::fromStdString(note), shell_);
    // The dialog deletes itself once closed, after the accepted handler has read it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        GameSettings chosen = dialog->settings();
        storeGameSettings(parts_->settings, chosen);
        // The same copy of the game gives the textures; views that drew without them ask again.
        if (!chosen.data.empty()) {
            host_.setGameFolder(chosen.data);
            loadGameValues(true);
            loadViewPack();
            if (parts_->fly) parts_->fly->loadPackD1();
        }
    });
    dialog->open();
    // For the textures, the data folder's field takes focus.
    if (dataFolder) dialog->dataField()->setFocus();
}

void EditorRoot::play(bool fromHere) {
    // Play is ignored while the editor isn't ready or is switching levels.
    if (!editor_->ready() || editor_->switching()) return;
    const BuildResultRef& built = parts_->builds->runner().built();
    const bool ofPresent = built && built->b == editor_->present();
    // Only the present state's finished level file is played; a failed build says its error, else
    // the player is asked to wait.
    if (!ofPresent || !built->bytes) {
        if (ofPresent && built->error) editor_->say(*built->error, true);
        else editor_->say("The level is still being built: play it in a moment.");
        return;
    }
    const GameSettings settings = storedGameSettings(parts_->settings);
    // Missing settings open the Game dialog with the missing sentence as its note.
    if (auto missing = missingForPlay(settings)) {
        // The dialog says what is missing, once.
        showGameDialog(*missing);
        return;
    }
    Bytes bytes = *built->bytes;
    if (fromHere) {
        // The fly-through's camera while flying, else the edit view's.
        ViewCamera camera;
        // The fly-through's pose is used only while flying and once it has reported; without a
        // view the camera stays default.
        if (editor_->mode() == Mode::Fly && parts_->flyPose) {
            camera = {parts_->flyPose->pos, parts_->flyPose->quat};
        } else if (parts_->view) {
            const view::Camera& c = parts_->view->camera();
            camera = {{c.pos.x, c.pos.y, c.pos.z}, {c.quat.x, c.quat.y, c.quat.z, c.quat.w}};
        }
        // Rebuilt from the build's blockout and segments with the runner's game values, then moved
        // to start at the camera and written anew; any failure is said and nothing starts.
        Result<Level> level = buildLevel(built->b, *built->segs, parts_->builds->runner().gameValues());
        if (level) level = startFromHere(std::move(*level), levelPose(camera));
        Result<Bytes> moved = level ? writeLevelFile(*level) : Result<Bytes>(level.error());
        if (!moved) {
            editor_->say(moved.message(), true);
            return;
        }
        bytes = std::move(*moved);
    }
    Status started = parts_->play->play(settings, built->b->name, bytes);
    if (!started) editor_->say(started.message(), true);
    else editor_->say("Starting the game: choose New game, then the mission " + missionTitle(built->b->name) + ".");
}

void EditorRoot::openLevels() {
    // The pending save first, so that the list shows the open level as it is.
    parts_->session->flush([this](Status saved) {
        // A failed flush leaves the levels dialog unopened.
        if (!saved) return;
        LevelsActions actions;
        actions.currentFile = [this] { return parts_->session->currentFile(); };
        // After an open, the rail is redrawn and the dialog hears whether it worked.
        actions.open = [this](const std::string& file, std::function<void(bool)> done) {
            parts_->session->open(file, [this, done](Status opened) {
                showSnapshots(true);
                done(opened.ok());
            });
        };
        actions.newLevel = [this] { parts_->session->newLevel([this](Status) { showSnapshots(true); }); };
        actions.flush = [this](std::function<void(bool)> done) {
            parts_->session->flush([done](Status s) { done(s.ok()); });
        };
        actions.renameOpen = [this](const std::string& name) {
            Status renamed = parts_->session->renameLevel(name);
            if (!renamed) editor_->say(renamed.message(), true);
        };
        actions.trashOpen = [this](std::function<void(bool)> done) {
            parts_->session->trashLevel([this, done](Status s) {
                showSnapshots(true);
                done(s.ok());
            });
        };
        actions.say = [this](const std::string& text, bool bad) { editor_->say(text, bad); };
        auto* dialog = new LevelsDialog(host_, std::move(actions), shell_);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
}

void EditorRoot::wireUpdates() {
    // The menu's update section follows the host's status for the life of the window.
    new UpdatesMenu(host_, *shell_);
}

void EditorRoot::showSnapshots(bool always) {
    // Assumes the session exists; every caller runs after wireSaving made it.
    LevelSession& session = *parts_->session;
    std::optional<std::string> current = session.currentSnapshot();
    // Unless `always`, nothing is sent when the list and the current snapshot are the same as last
    // sent.
    if (!always && session.snapshots() == parts_->shownSnapshots && current == parts_->shownCurrent) return;
    parts_->shownSnapshots = session.snapshots();
    parts_->shownCurrent = current;
    std::vector<RailSnapshot> rows;
    if (session.snapshots()) {
        for (const Snapshot& s : *session.snapshots()) {
            RailSnapshot row;
            row.id = QString::fromStdString(s.id);
            row.name = QString::fromStdString(shownName(s.name));
            row.time = static_cast<qint64>(s.at / 1000);
            row.picture = pictureOf(s.preview);
            // A snapshot without a level shows 0 boxes.
            row.boxes = s.level ? static_cast<int>(s.level->rooms.size()) : 0;
            row.current = current && *current == s.id;
            rows.push_back(std::move(row));
        }
    }
    shell_->setSnapshots(rows);
}

void EditorRoot::start() {
    // Hidden widgets aren't painted: two turns of the event loop stand for the two frames the
    // window waits before it shows.
    QTimer::singleShot(0, shell_, [this] {
        QTimer::singleShot(0, shell_, [this] {
            host_.window().showMain();
            // The level opens only after the window is shown, and the rail is filled once it has.
            parts_->session->startUp([this] { showSnapshots(true); });
        });
    });
}

QWidget* createEditor(Host& host) {
    // The root is owned by the shell it returns, so the caller owning the shell owns both.
    auto* root = new EditorRoot(host);
    root->start();
    return root->shell();
}

}  // namespace cubrik
