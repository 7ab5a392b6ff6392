// The whole desktop program in one process, as main() puts it together, on a private home:
// start-up, an edit and its undo, export, Fly mode and back, and closing with the level saved.
#include "ProgramHarness.h"
#include "../fly/pig/GameTablesData.h"

#include "cubrik/app/window/EditorShell.h"
#include "cubrik/app/window/Panels.h"
#include "cubrik/fly/GameRecords.h"
#include "cubrik/fly/PackLoader.h"
#include "cubrik/app/fly/FlyView.h"
#include "cubrik/host/textures/DesktopTextures.h"
#include "cubrik/app/play/GameDialog.h"
#include "cubrik/host/Config.h"
#include "cubrik/host/DesktopHost.h"
#include "cubrik/host/MainWindow.h"
#include "cubrik/host/levels/DesktopLevels.h"
#include "cubrik/app/saving/LevelSession.h"
#include "cubrik/state/Editor.h"
#include "cubrik/tools/Gizmo.h"
#include "cubrik/app/view/EditView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSurfaceFormat>
#include <QTest>

#include <cmath>
#include <numbers>
#include <QToolButton>

#include <atomic>
#include <cmath>

using namespace cubrik;

namespace {

// The levels folder on a disk that fills up, or in a folder that can't be written, on demand.
class TroubledLevels : public host::levels::DesktopLevels {
public:
    std::atomic<bool> full{false}, readOnly{false};
    std::atomic<int> writes{0};

    Status writeLevel(const std::string& file, const std::string& text) override {
        ++writes;
        if (auto failed = trouble(file)) return *failed;
        return DesktopLevels::writeLevel(file, text);
    }
    Result<bool> createLevel(const std::string& file, const std::string& text) override {
        ++writes;
        if (auto failed = trouble(file)) return *failed;
        return DesktopLevels::createLevel(file, text);
    }
    bool canWriteLevel(const std::string& file) override { return !readOnly && DesktopLevels::canWriteLevel(file); }

private:
    std::optional<Error> trouble(const std::string& file) const {
        if (readOnly) return Error{"Couldn't save " + file + ": The folder is read-only."};
        if (full) return Error{"Couldn't save " + file + ": The disk is full."};
        return std::nullopt;
    }
};

bool fileHas(const QString& file, const QByteArray& text) {
    QFile f(test::documents() + "/" + file);
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(text);
}

// A registered DESCENT.PIG whose tables offer doors from clip 1 on and name a reactor model.
constexpr int GAME_DATA_DOOR_CLIP = 1;
test::Bytes gameDataPig() {
    test::TestTables t;
    t.wallClips = {{3, 4, 0}, {3, 5, 0}};
    t.powerupVclips = {0, 1, 2};
    t.models = {{0x50000, 100}, {0x9C4D1, 37}};
    t.objectTypes = {{4, 1}};  // the reactor's
    test::TestPig p;
    p.textures.assign(10, 1);
    p.vclips.assign(12, {1});
    p.afterClips = test::makeTables(t).bytes;
    p.padAfterTables = 0;
    p.sounds = 0;
    return test::makePig(p);
}

void freshFolder() {
    for (const QString& f : QDir(test::documents()).entryList({"*.cubrik"})) QFile::remove(test::documents() + "/" + f);
    QVERIFY(QFile::copy(QString(CUBRIK_EXAMPLES) + "/hall.cubrik", test::documents() + "/hall.cubrik"));
    QSettings().setValue("cubrik-last-file", "hall.cubrik");
}

// A change that keeps the level's name, and so its file: a box called `name` is added.
void addBox(test::Program& p, const std::string& name) {
    auto next = std::make_shared<Blockout>(*p.editor().present());
    Room r = *next->rooms.at(0);
    r.id = "added";
    r.name = name;
    r.y += 500;
    next->rooms.push_back(std::make_shared<const Room>(r));
    QVERIFY(p.editor().commit(next).ok());
}

// The question asked when the window closes with changes that can't be saved, once it shows.
QMessageBox* question(test::Program& p) {
    QMessageBox* box = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        box = p.window.findChild<QMessageBox*>("unsavedChanges");
        return box && box->isVisible();
    }, 5000);
    return shown ? box : nullptr;
}

}  // namespace

using test::documents;
using test::Program;
using test::shoot;

class EditorProgramTest : public QObject {
    Q_OBJECT

    // The levels folder holds the example hall alone, and it opens first.
    static void onlyTheHall() {
        for (const QString& f : QDir(documents()).entryList({"*.cubrik"})) QFile::remove(documents() + "/" + f);
        QVERIFY(QFile::copy(QString(CUBRIK_EXAMPLES) + "/hall.cubrik", documents() + "/hall.cubrik"));
        QSettings().setValue("cubrik-last-file", "hall.cubrik");
    }

private slots:
    void initTestCase() {
        QDir().mkpath(documents());
        QFile::remove(documents() + "/hall.cubrik");
        QVERIFY(QFile::copy(QString(CUBRIK_EXAMPLES) + "/hall.cubrik", documents() + "/hall.cubrik"));
        QFile(documents() + "/broken.cubrik").open(QIODevice::WriteOnly);
        QSettings().setValue("cubrik-last-file", "hall.cubrik");
    }

    void opensTheLastLevelEditsExportsAndFlies() {
        Program p;
        QTRY_VERIFY_WITH_TIMEOUT(p.window.isVisible(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(p.editor().ready(), 5000);
        QCOMPARE(p.editor().present()->name, std::string("Hall"));
        std::size_t rooms = p.editor().present()->rooms.size();

        // The build comes back from the worker and the export is offered.
        QTRY_VERIFY_WITH_TIMEOUT(p.shell->exportButton()->isEnabled(), 20000);
        QVERIFY(p.shell->build().segments > 0);
        shoot(p.window, "program-opened");

        // Duplicate the selected box, then undo it: one step each.
        p.editor().select(std::string("hall"));
        p.shell->setFocus();
        QTest::keyClick(p.shell, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(p.editor().present()->rooms.size(), rooms + 1);
        QTest::keyClick(p.shell, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(p.editor().present()->rooms.size(), rooms);

        // Export the level file to the downloads folder, twice: the second takes a free name.
        QTRY_VERIFY_WITH_TIMEOUT(p.shell->exportButton()->isEnabled(), 20000);
        p.shell->commands().run(Command::ExportLevel);
        p.shell->commands().run(Command::ExportMission);
        p.shell->commands().run(Command::ExportLevel);
        QDir downloads(QDir::home().filePath("Downloads"));
        QVERIFY(downloads.exists("hall.rdl"));
        QVERIFY(downloads.exists("hall (2).rdl"));
        QVERIFY(downloads.exists("hall.zip"));
        QFile rdl(downloads.filePath("hall.rdl"));
        QVERIFY(rdl.open(QIODevice::ReadOnly));
        QCOMPARE(rdl.read(4), QByteArray("LVLP"));

        // Fly mode and back. The flight ends turned to look down and rolled; the edit camera
        // comes back as it left, level, moved to where the flight ended.
        auto* editView = qobject_cast<view::EditView*>(p.shell->view());
        QVERIFY(editView);
        const view::Camera before = editView->camera();
        // As the desktop program's textures answer with neither a server nor a game folder.
        setPackSource([](int, const std::string&, std::function<void(Result<PackBytes>)> done) {
            done(Error{host::textures::NO_GAME_FOLDER});
        });
        p.editor().setMode(Mode::Fly);
        auto* fly = p.window.findChild<scene::FlyView*>();
        QVERIFY(fly);
        QTest::qWait(300);
        shoot(p.window, "program-fly");
        QVERIFY(!p.shell->toolsPanel()->isVisible());
        // Without the game's textures the view says why, with the way to them beside it.
        QTRY_COMPARE_WITH_TIMEOUT(fly->message(), QString(host::textures::NO_GAME_FOLDER), 10000);
        QVERIFY(fly->packActionButton()->isVisible());
        shoot(p.window, "program-fly-no-textures");
        fly->packActionButton()->click();
        auto* game = p.shell->findChild<GameDialog*>("gameDialog");
        QVERIFY(game);
        QTRY_VERIFY(game->isVisible());
        QTRY_VERIFY(game->dataField()->hasFocus());
        game->reject();
        setPackSource({});
        const double turn[4] = {0.5, 0.3, 0.6, 0.55};  // looking down, rolled
        const double norm = std::sqrt(turn[0] * turn[0] + turn[1] * turn[1] + turn[2] * turn[2] + turn[3] * turn[3]);
        const CameraPose end{{before.pos.x + 30, before.pos.y - 40, before.pos.z + 10},
                             {turn[0] / norm, turn[1] / norm, turn[2] / norm, turn[3] / norm}};
        fly->setPose(end);
        QTest::qWait(300);  // the view reports its camera once it has drawn it
        const CameraPose ended = fly->pose();
        p.editor().setMode(Mode::Edit);
        QVERIFY(p.shell->toolsPanel()->isVisible());
        const view::Camera& after = editView->camera();
        QCOMPARE(after.pos.x, ended.pos[0]);
        QCOMPARE(after.pos.y, ended.pos[1]);
        QCOMPARE(after.pos.z, ended.pos[2]);
        QVERIFY(std::abs(after.quat.x - before.quat.x) < 1e-9 && std::abs(after.quat.y - before.quat.y) < 1e-9 &&
                std::abs(after.quat.z - before.quat.z) < 1e-9 && std::abs(after.quat.w - before.quat.w) < 1e-9);
        QVERIFY(std::abs(view::rightOf(after.quat).y) < 1e-9);
        shoot(p.window, "program-edit");
        // A flight that doesn't move reports nothing: the edit camera comes back where it was,
        // not where the flight before ended.
        const V3 elsewhere = before.pos + V3{-25, 15, 35};
        editView->setPose(elsewhere, before.quat);
        p.editor().setMode(Mode::Fly);
        QTest::qWait(300);
        p.editor().setMode(Mode::Edit);
        QVERIFY(length(editView->camera().pos - elsewhere) < 1e-9);

        // A change is saved before the window closes.
        auto next = std::make_shared<Blockout>(*p.editor().present());
        next->name = "Hall of echoes";
        QVERIFY(p.editor().commit(next).ok());
        p.window.close();
        QTRY_VERIFY_WITH_TIMEOUT(!p.window.isVisible(), 5000);
        bool found = false;
        for (const QString& f : QDir(documents()).entryList({"*.cubrik"})) {
            QFile file(documents() + "/" + f);
            file.open(QIODevice::ReadOnly);
            if (file.readAll().contains("Hall of echoes")) found = true;
        }
        QVERIFY(found);
    }

    // The handles in the real view: a drag along the move handle's x arrow, its undo, a drag
    // released where it began, a click that moves less than 4 px, and Ctrl+wheel.
    void handlesInTheView() {
        onlyTheHall();
        Program p;
        QTRY_VERIFY_WITH_TIMEOUT(p.editor().ready(), 5000);
        auto* v = qobject_cast<view::EditView*>(p.shell->view());
        QVERIFY(v);
        p.editor().select(std::string("pillar"));
        // The pillar stands at x 30: on the 10-unit grid, so that a drag back to where it began
        // puts it where it was.
        ViewSettings grid = p.editor().view();
        grid.grid = 10;
        p.editor().setView(grid);
        p.editor().goToView("front");
        QTest::qWait(200);
        auto pillar = [&p] {
            for (const RoomRef& r : p.editor().present()->rooms)
                if (r->id == "pillar") return *r;
            return Room{};
        };
        const Room start = pillar();
        // Where a level point shows in the view.
        auto at = [v](double x, double y, double z) {
            auto pr = view::project(v->camera(), v->viewSize(), toView(V3{x, y, z}));
            return QPoint(int(std::lround(pr->x)), int(std::lround(pr->y)));
        };
        const double mx = start.x + start.w / 2.0, my = start.y + start.h / 2.0, mz = start.z + start.d / 2.0;
        const QPoint grip = at(mx + 0.7 * tools::GIZMO_SIZE, my, mz);
        const std::size_t steps = p.editor().history().pastSize();

        // Ten grid steps along x, then one undo brings the box back.
        QTest::mouseMove(v, grip);
        QTest::mousePress(v, Qt::LeftButton, {}, grip);
        for (int i = 1; i <= 10; ++i) QTest::mouseMove(v, at(mx + 0.7 * tools::GIZMO_SIZE + 20 * i, my, mz));
        QTest::mouseRelease(v, Qt::LeftButton, {}, at(mx + 0.7 * tools::GIZMO_SIZE + 200, my, mz));
        QCOMPARE(pillar().x, start.x + 200);
        QCOMPARE(p.editor().history().pastSize(), steps + 1);
        p.shell->setFocus();
        QTest::keyClick(p.shell, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(pillar().x, start.x);

        // A drag released where it began adds no step.
        const std::size_t before = p.editor().history().pastSize();
        QTest::mouseMove(v, grip);
        QTest::mousePress(v, Qt::LeftButton, {}, grip);
        QTest::mouseMove(v, at(mx + 0.7 * tools::GIZMO_SIZE + 40, my, mz));
        QTest::mouseMove(v, grip);
        QTest::mouseRelease(v, Qt::LeftButton, {}, grip);
        QCOMPARE(p.editor().history().pastSize(), before);
        QCOMPARE(pillar().x, start.x);

        // A click that moves less than 4 px on another box selects it without moving anything.
        p.editor().select(std::nullopt);
        const QPoint hall = at(10, 2, 10);
        QTest::mousePress(v, Qt::LeftButton, {}, hall);
        QTest::mouseMove(v, hall + QPoint(2, 1));
        QTest::mouseRelease(v, Qt::LeftButton, {}, hall + QPoint(2, 1));
        QVERIFY(p.editor().selection().has_value());
        QCOMPARE(p.editor().history().pastSize(), before);

        // Ctrl and a wheel notch over the move handle's centre grow the box as one step.
        p.editor().select(std::string("pillar"));
        QTest::qWait(50);
        const QPoint centre = at(mx, my, mz);
        QTest::mouseMove(v, centre);
        QWheelEvent notch(centre, v->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(v, &notch);
        QVERIFY(pillar().w > start.w);
        QTRY_COMPARE_WITH_TIMEOUT(p.editor().history().pastSize(), before + 1, 2000);
        p.window.close();
        QTRY_VERIFY_WITH_TIMEOUT(!p.window.isVisible(), 5000);
    }

    // A level a player can finish: a reactor put down with the mouse, a box made the exit in the
    // Inspector; the Problems list says the exit is missing once the level has a thing, and
    // nothing of it after.
    void placesAReactorAndMakesAnExit() {
        onlyTheHall();
        Program p;
        QTRY_VERIFY_WITH_TIMEOUT(p.editor().ready(), 5000);
        auto* v = qobject_cast<view::EditView*>(p.shell->view());
        QVERIFY(v);
        auto listed = [&p](const std::string& start) {
            for (const ShellProblem& problem : p.shell->build().problems)
                if (problem.text.rfind(start, 0) == 0) return true;
            return false;
        };
        const std::string noReactor = "Players can't finish this level: it has no reactor.";
        const std::string noExit = "Players can't finish this level: it has no exit.";
        // A block-out with neither things nor doors isn't asked to be finishable.
        QTRY_VERIFY_WITH_TIMEOUT(p.shell->build().ofPresent && p.shell->exportButton()->isEnabled(), 20000);
        QVERIFY(!listed(noReactor) && !listed(noExit));

        // Add thing ▸ Reactor, then a click on the hall's front, seen from the front: above the
        // gallery, so that the hall is the first room the pointer meets.
        p.editor().goToView("front");
        QTest::qWait(200);
        emit p.shell->toolsPanel()->thingChosen(static_cast<int>(ThingKind::Reactor), 0);
        QCOMPARE(p.editor().tool(), Tool::Thing);
        auto at = [v](double x, double y, double z) {
            auto pr = view::project(v->camera(), v->viewSize(), V3{x, y, -z});
            return QPoint(int(std::lround(pr->x)), int(std::lround(pr->y)));
        };
        const std::size_t steps = p.editor().history().pastSize();
        const QPoint floor = at(60, 30, -100);
        QTest::mouseMove(v, floor);
        QTest::mouseClick(v, Qt::LeftButton, {}, floor);
        QCOMPARE(p.editor().present()->things.size(), std::size_t(1));
        const Thing reactor = p.editor().present()->things[0];
        QCOMPARE(reactor.kind, ThingKind::Reactor);
        QVERIFY(reactor.at.x > 0 && reactor.at.x < 80 && reactor.at.y > 0 && reactor.at.y < 40);
        QVERIFY(reactor.at.z > 0 && reactor.at.z < 80);
        QCOMPARE(p.editor().selection(), std::optional<std::string>(reactor.id));
        QCOMPARE(p.editor().history().pastSize(), steps + 1);
        QTRY_VERIFY_WITH_TIMEOUT(p.shell->build().ofPresent && listed(noExit) && !listed(noReactor), 20000);
        shoot(p.window, "program-reactor");

        // Undone and redone as one step, like a box.
        p.shell->setFocus();
        QTest::keyClick(p.shell, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(p.editor().present()->things.empty());
        QTest::keyClick(p.shell, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(p.editor().present()->things.size(), std::size_t(1));
        QTest::keyClick(p.shell, Qt::Key_Escape);
        QCOMPARE(p.editor().tool(), Tool::Select);

        // A click on the reactor's marker selects it.
        p.editor().select(std::nullopt);
        const QPoint marker = at(reactor.at.x, reactor.at.y, reactor.at.z);
        QTest::mouseClick(v, Qt::LeftButton, {}, marker);
        QCOMPARE(p.editor().selection(), std::optional<std::string>(reactor.id));

        // Dragged by its marker along x, as one step; the drag snaps to the grid.
        const std::size_t beforeDrag = p.editor().history().pastSize();
        QTest::mousePress(v, Qt::LeftButton, {}, marker);
        for (int i = 1; i <= 5; ++i) QTest::mouseMove(v, at(reactor.at.x - 4 * i, reactor.at.y, reactor.at.z));
        QTest::mouseRelease(v, Qt::LeftButton, {}, at(reactor.at.x - 20, reactor.at.y, reactor.at.z));
        QCOMPARE(p.editor().present()->things[0].at.x, reactor.at.x - 20);
        QCOMPARE(p.editor().present()->things[0].at.z, reactor.at.z);
        QCOMPARE(p.editor().history().pastSize(), beforeDrag + 1);

        // With the turn handles (A), a drag across the marker turns it, in 15° steps.
        p.shell->setFocus();
        QTest::keyClick(p.shell, Qt::Key_A);
        QCOMPARE(p.editor().view().gizmo, Gizmo::Rotate);
        const QPoint moved = at(reactor.at.x - 20, reactor.at.y, reactor.at.z);
        QTest::mousePress(v, Qt::LeftButton, {}, moved);
        for (int dx = 10; dx <= 30; dx += 10) QTest::mouseMove(v, moved + QPoint(dx, 0));
        QTest::mouseRelease(v, Qt::LeftButton, {}, moved + QPoint(30, 0));
        QCOMPARE(p.editor().present()->things[0].facing, 30.0);
        QCOMPARE(p.editor().present()->things[0].at.x, reactor.at.x - 20);
        QCOMPARE(p.editor().history().pastSize(), beforeDrag + 2);

        // F frames the selected thing: the view closes in on it (the front view is orthographic).
        QVERIFY(v->camera().ortho);
        const double wide = v->camera().orthoHalf;
        QTest::keyClick(p.shell, Qt::Key_F);
        QTRY_VERIFY(v->camera().orthoHalf < wide);

        // The window (a grate into the gallery) becomes the exit.
        p.editor().select(std::string("window"));
        QToolButton* exit = nullptr;
        for (QToolButton* b : p.shell->inspector()->findChildren<QToolButton*>())
            if (b->text() == "Exit" && b->isVisible()) exit = b;
        QTRY_VERIFY(exit);
        QTest::mouseClick(exit, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(p.shell->build().ofPresent && !listed(noReactor) && !listed(noExit), 20000);

        // And it exports.
        QTRY_VERIFY_WITH_TIMEOUT(p.shell->exportButton()->isEnabled(), 20000);
        p.shell->commands().run(Command::ExportLevel);
        QVERIFY(QDir(QDir::home().filePath("Downloads")).exists("hall.rdl"));
        shoot(p.window, "program-exit");

        // The exit door takes its look from the game's data: the list says so until the game's
        // folder is chosen, and then the level file's doors carry the game's own clip.
        const std::string doorsNote = "Doors take their look from the game's data";
        QVERIFY(listed(doorsNote));
        shoot(p.window, "program-game-note");
        const QString gameFolder = QDir::home().filePath("Descent");
        QVERIFY(QDir().mkpath(gameFolder));
        {
            const test::Bytes pig = gameDataPig();
            QFile file(QDir(gameFolder).filePath("DESCENT.PIG"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(reinterpret_cast<const char*>(pig.data()), static_cast<qint64>(pig.size()));
        }
        QAction* gameAction = nullptr;
        for (QAction* a : p.shell->productMenu()->actions())
            if (a->text() == "Game…") gameAction = a;
        QVERIFY(gameAction);
        gameAction->trigger();
        auto* game = p.shell->findChild<GameDialog*>("gameDialog");
        QVERIFY(game);
        game->dataField()->setText(gameFolder);
        game->accept();
        QTRY_VERIFY_WITH_TIMEOUT(p.shell->build().ofPresent && !listed(doorsNote) && p.shell->exportButton()->isEnabled(),
                                 20000);
        shoot(p.window, "program-game-data");
        QDir downloads(QDir::home().filePath("Downloads"));
        const QStringList before = downloads.entryList({"*.rdl"});
        p.shell->commands().run(Command::ExportLevel);
        QStringList after = downloads.entryList({"*.rdl"});
        for (const QString& old : before) after.removeAll(old);
        QCOMPARE(after.size(), 1);
        QFile exported(downloads.filePath(after[0]));
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QByteArray bytes = exported.readAll();
        auto records = readGameRecords({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                        static_cast<std::size_t>(bytes.size())});
        QVERIFY(records.ok());
        QVERIFY(!records->walls.empty());
        for (const WallRecord& w : records->walls) QCOMPARE(w.clip, GAME_DATA_DOOR_CLIP);
        p.window.close();
        QTRY_VERIFY_WITH_TIMEOUT(!p.window.isVisible(), 5000);
    }

    // A full disk: the save says why; closing twice asks both times and never drops the change;
    // once there is room the save is tried again by itself and the window closes.
    // A crate on the floor of a big room, turned with the turn handles as a user would: it is
    // built around where it stands, with nothing in the problems about it.
    void turnsACrateOnTheFloorAndItIsBuilt() {
        for (const QString& f : QDir(documents()).entryList({"*.cubrik"})) QFile::remove(documents() + "/" + f);
        QFile doc(documents() + "/crate.cubrik");
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.write(R"({"format":"cubrik","version":1,"level":{"name":"Crate","light":0.6,"rooms":[)"
                  R"({"id":"hall","name":"Hall","x":0,"y":0,"z":0,"w":200,"h":100,"d":200,"theme":"tech"},)"
                  R"({"id":"crate","name":"Crate","x":85,"y":0,"z":85,"w":30,"h":30,"d":30,"theme":"metal","solid":true}]}})");
        doc.close();
        QSettings().setValue("cubrik-last-file", "crate.cubrik");
        Program p;
        QTRY_VERIFY_WITH_TIMEOUT(p.editor().ready(), 5000);
        auto* v = qobject_cast<view::EditView*>(p.shell->view());
        QVERIFY(v);
        QTRY_VERIFY_WITH_TIMEOUT(p.shell->build().ofPresent, 20000);

        // The top view (7), the crate selected, the turn handles (A), and a drag along the ring
        // about the upright axis, from 45° round to 80°.
        p.shell->setFocus();
        QTest::keyClick(p.shell, Qt::Key_7);
        QTest::qWait(200);
        p.editor().select(std::string("crate"));
        QTest::keyClick(p.shell, Qt::Key_A);
        QCOMPARE(p.editor().view().gizmo, Gizmo::Rotate);
        const double r = 0.9 * tools::GIZMO_SIZE;
        auto ring = [&](double degrees) {
            const double t = degrees * std::numbers::pi / 180;
            auto pr = view::project(v->camera(), v->viewSize(),
                                    V3{100 + r * std::cos(t), 15, -(100 + r * std::sin(t))});
            return QPoint(int(std::lround(pr->x)), int(std::lround(pr->y)));
        };
        QTest::mouseMove(v, ring(45));
        QTest::mousePress(v, Qt::LeftButton, {}, ring(45));
        for (int d = 50; d <= 80; d += 5) QTest::mouseMove(v, ring(d));
        QTest::mouseRelease(v, Qt::LeftButton, {}, ring(80));
        const RoomRef crate = p.editor().present()->rooms.at(1);
        QVERIFY(crate->rot && std::abs((*crate->rot)[1]) > 10);

        QTRY_VERIFY_WITH_TIMEOUT(p.shell->build().ofPresent, 30000);
        for (const ShellProblem& problem : p.shell->build().problems)
            QVERIFY2(problem.room != std::optional<std::string>("crate"), problem.text.c_str());
        QVERIFY(p.shell->build().segments > 27);
        shoot(p.window, "program-turned-crate");
    }

    void closingWithChangesThatCantBeSavedAsksWhatToDo() {
        freshFolder();
        auto levels = std::make_shared<TroubledLevels>();
        Program p(levels);
        QTRY_VERIFY_WITH_TIMEOUT(p.editor().ready(), 5000);
        levels->full = true;
        addBox(p, "Echo chamber");
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(p.message()), QString("Couldn't save hall.cubrik: The disk is full."), 5000);
        for (int attempt = 0; attempt < 2; ++attempt) {
            p.window.close();
            QMessageBox* box = question(p);
            QVERIFY2(box, "no question on close");
            QVERIFY(p.window.isVisible());
            shoot(p.window, "program-unsaved-question");
            box->findChild<QPushButton*>("stay")->click();
            QTRY_VERIFY_WITH_TIMEOUT(!p.window.findChild<QMessageBox*>("unsavedChanges"), 2000);
            QVERIFY(p.window.isVisible());
        }
        QVERIFY(!fileHas("hall.cubrik", "Echo chamber"));
        QVERIFY(QDir(documents()).entryList(QDir::Hidden | QDir::Files, QDir::Name).filter(".saving").isEmpty());
        // Room is made: saved without an edit.
        levels->full = false;
        QTRY_VERIFY_WITH_TIMEOUT(fileHas("hall.cubrik", "Echo chamber"), SAVE_RETRY_MS + 3000);
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(p.message()), QString("Saved to hall.cubrik."), 2000);
        p.window.close();
        QTRY_VERIFY_WITH_TIMEOUT(!p.window.isVisible(), 5000);
    }

    void closeWithoutSavingLeavesTheFileAsItWas() {
        freshFolder();
        auto levels = std::make_shared<TroubledLevels>();
        Program p(levels);
        QTRY_VERIFY_WITH_TIMEOUT(p.editor().ready(), 5000);
        levels->full = true;
        addBox(p, "Echo chamber");
        p.window.close();
        QMessageBox* box = question(p);
        QVERIFY(box);
        box->findChild<QPushButton*>("closeWithoutSaving")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!p.window.isVisible(), 5000);
        QVERIFY(!fileHas("hall.cubrik", "Echo chamber"));
        QVERIFY(fileHas("hall.cubrik", "\"Hall\""));  // the file as it was
    }

    // Opening a level in a folder that can't be written says so once, and the picture and
    // segments the editor adds are no save error; closing without a change closes at once.
    void aReadOnlyFolderSaysOnceThatChangesCantBeSaved() {
        freshFolder();
        auto levels = std::make_shared<TroubledLevels>();
        levels->readOnly = true;
        Program p(levels);
        QTRY_VERIFY_WITH_TIMEOUT(p.editor().ready(), 5000);
        QCOMPARE(p.message(), std::string("hall.cubrik is in a read-only folder, so changes to it can't be saved "
                                          "there. Use Save as\u2026 to keep them elsewhere."));
        QTRY_VERIFY_WITH_TIMEOUT(p.shell->exportButton()->isEnabled(), 20000);
        QTest::qWait(SAVE_DELAY_MS + 500);
        QCOMPARE(levels->writes.load(), 0);
        p.window.close();
        QTRY_VERIFY_WITH_TIMEOUT(!p.window.isVisible(), 5000);
    }

    void startsANewLevelWithoutLevels() {
        for (const QString& f : QDir(documents()).entryList({"*.cubrik"})) QFile::remove(documents() + "/" + f);
        QSettings().remove("cubrik-last-file");
        Program p;
        QTRY_VERIFY_WITH_TIMEOUT(p.editor().ready(), 5000);
        QCOMPARE(p.editor().present()->name, std::string("Untitled"));
        QCOMPARE(p.editor().present()->rooms.size(), std::size_t(3));
        p.window.close();
        QTRY_VERIFY_WITH_TIMEOUT(!p.window.isVisible(), 5000);
    }
};

int main(int argc, char** argv) { return test::programTestMain<EditorProgramTest>(argc, argv); }

#include "EditorProgramTest.moc"
