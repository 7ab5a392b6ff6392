// Play in the whole desktop program, on a private home, with a fake port: the Game dialog offered
// while the settings are missing, F9 starting the port on the level's mission, and Shift F9 moving
// the player start to the edit view's camera, or refusing a camera outside the level.
#include "ProgramHarness.h"
#include "cubrik/app/root/EditorRoot.h"
#include "cubrik/app/window/EditorShell.h"
#include "cubrik/runner/BuildWorker.h"
#include "cubrik/fly/LevelReader.h"
#include "cubrik/game/BuildLevel.h"
#include "cubrik/host/Config.h"
#include "cubrik/host/DesktopHost.h"
#include "cubrik/host/MainWindow.h"
#include "cubrik/host/levels/DesktopLevels.h"
#include "cubrik/app/play/GameDialog.h"
#include "cubrik/app/play/PortRunner.h"
#include "cubrik/play/StartHere.h"
#include "cubrik/app/saving/SettingsStore.h"
#include "cubrik/state/Editor.h"
#include "cubrik/app/view/EditView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QSurfaceFormat>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <sstream>

#include "FakePort.h"
#include "PortOptions.h"
#include "TempFolder.h"

using namespace cubrik;
namespace fs = std::filesystem;

namespace {

using test::documents;
using test::shoot;

// The program with the game's runner at hand.
struct Program : test::Program {
    // The shell owns the runner as a child object, so it is looked up rather than created.
    PortRunner* runner() { return shell->findChild<PortRunner*>(); }
};

}  // namespace

// Runs the whole program against the fake port. The temp folder, the record folder and the
// environment are set once and shared by both tests.
class PlayProgramTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempFolder> t_;
    // Folder where the fake port writes its args, home and "seen" copy; it is removed after each
    // run.
    fs::path record_;

    // The script copies into seen.part and renames it to seen, so seeing "seen" means the copy is
    // complete. Waits up to 5 s.
    bool portSeen() { return QTest::qWaitFor([this] { return fs::exists(record_ / "seen"); }, 5000); }
    void stopPort(Program& p) {
        // Creating "stop" ends the script's wait loop. The runner is then polled until no port is
        // running, before the record is removed so the next test starts clean.
        std::ofstream(record_ / "stop");
        QTRY_VERIFY_WITH_TIMEOUT(p.runner()->runningFolders().empty(), 5000);
        fs::remove_all(record_);
    }

private slots:
    void initTestCase() {
        t_ = std::make_unique<test::TempFolder>();
        record_ = *t_ / "record";
        qputenv("FAKE_PORT_RECORD", QByteArray::fromStdString(record_.string()));
        // "run" keeps the script alive until stopPort, rather than quitting at once.
        qputenv("FAKE_PORT_MODE", "run");
        QDir().mkpath(documents());
        QFile::remove(documents() + "/hall.cubrik");
        QVERIFY(QFile::copy(QString(CUBRIK_EXAMPLES) + "/hall.cubrik", documents() + "/hall.cubrik"));
        // Makes the program open the copied hall.cubrik when it starts.
        QSettings().setValue("cubrik-last-file", "hall.cubrik");
    }

    void playOffersTheGameDialogThenStartsThePort() {
        Program p;
        // The export button becomes enabled once the level is loaded and built, which can take up
        // to 20 s.
        QTRY_VERIFY_WITH_TIMEOUT(p.shell->exportButton()->isEnabled(), 20000);
        for (QMenu* menu : {p.shell->exportButton()->menu(), p.shell->productMenu()}) {
            menu->popup(p.shell->mapToGlobal(QPoint(900, 50)));
            QTest::qWait(100);
            shoot(*menu, menu == p.shell->productMenu() ? "play-product-menu" : "play-export-menu");
            menu->hide();
        }
        p.shell->setFocus();
        // With no game settings yet, F9 opens the Game dialog instead of starting a port.
        QTest::keyClick(p.shell, Qt::Key_F9);
        auto* dialog = p.shell->findChild<GameDialog*>("gameDialog");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        // What is missing is said once: in the dialog, not again beneath it or in the editor.
        const QString missing("Choose the game's program first: a Descent 1 build of a source port.");
        int said = 0;
        // Counts visible labels with the exact text. Exactly one is expected.
        for (const QLabel* l : dialog->findChildren<QLabel*>()) said += l->isVisible() && l->text() == missing;
        QCOMPARE(said, 1);
        QVERIFY(p.message() != missing.toStdString());
        // Writes the fake port as an executable and points the program field at it.
        dialog->programField()->setText(QString::fromStdString(t_->write("bin/d1x-rebirth", test::FAKE_PORT, true).string()));
        shoot(*dialog, "play-game-dialog-half");
        t_->write("data/descent.hog", "h");
        t_->write("data/descent.pig", "p");
        dialog->dataField()->setText(QString::fromStdString((*t_ / "data").string()));
        // The check only reads "Ready to play." once both the program and a data folder holding
        // descent.hog and descent.pig are set.
        QCOMPARE(dialog->checkLabel()->text(), QString("Ready to play."));
        shoot(*dialog, "play-game-dialog");
        dialog->accept();
        // Accepting stores the data folder under this settings key.
        QCOMPARE(QSettings().value("vantle-editor-game-data").toString().toStdString(), (*t_ / "data").string());

        // With settings saved, the second F9 starts the port.
        QTest::keyClick(p.shell, Qt::Key_F9);
        QCOMPARE(p.message(), std::string("Starting the game: choose New game, then the mission Hall."));
        QVERIFY(portSeen());
        shoot(p.window, "play-started");
        std::vector<std::string> args;
        std::istringstream in(test::readFile(record_ / "args"));
        for (std::string line; std::getline(in, line);) args.push_back(line);
        // Every argument the program passed must be an option the port knows.
        QVERIFY(test::unknownOptions(args).empty());
        QCOMPARE(test::readFile(record_ / "seen" / "missions" / "hall.msn"),
                 std::string("name = Hall\ntype = normal\nnum_levels = 1\nhall.rdl\n"));
        stopPort(p);
    }

    void playFromHereStartsWhereTheCameraIs() {
        Program p;
        QTRY_VERIFY_WITH_TIMEOUT(p.shell->exportButton()->isEnabled(), 20000);
        auto* view = qobject_cast<view::EditView*>(p.shell->view());
        QVERIFY(view);
        // Outside every room: refused, and no port starts.
        view->setPose({-5000, 3000, 5000}, view::Quat{});
        p.shell->setFocus();
        QTest::keyClick(p.shell, Qt::Key_F9, Qt::ShiftModifier);
        QCOMPARE(p.message(), std::string("The camera is outside the level: move it into a room to play from there."));
        QVERIFY(p.runner()->runningFolders().empty());

        // Inside: the middle of the first room whose middle a segment holds.
        auto level = buildLevel(p.editor().present());
        QVERIFY(level);
        std::optional<V3> inside;
        for (const RoomRef& r : p.editor().present()->rooms) {
            const V3 middle{r->x + r->w / 2.0, r->y + r->h / 2.0, r->z + r->d / 2.0};
            // Solid rooms are skipped, as is any room whose middle no segment holds.
            if (!r->solid && segmentHolding(*level, middle) >= 0) {
                inside = middle;
                break;
            }
        }
        QVERIFY(inside);
        view->setPose(toView(*inside), view::Quat{});
        QTest::keyClick(p.shell, Qt::Key_F9, Qt::ShiftModifier);
        QVERIFY(portSeen());
        const std::string hog = test::readFile(record_ / "seen" / "missions" / "hall.hog");
        QVERIFY(hog.size() > 20);
        // The level data is read from byte 20 of the written hog onward.
        auto read = readTextured(std::span(reinterpret_cast<const std::uint8_t*>(hog.data()) + 20, hog.size() - 20));
        QVERIFY(read);
        const LevelObject& start = read->objects.at(0);
        QCOMPARE(start.type, OBJ_PLAYER);
        QVERIFY(std::abs(start.pos[0] - inside->x) < 1e-3);
        QVERIFY(std::abs(start.pos[1] - inside->y) < 1e-3);
        // The level's z is the negative of the editor's z, so the sum must be near zero.
        QVERIFY(std::abs(start.pos[2] + inside->z) < 1e-3);
        stopPort(p);
    }
};

// The harness sets up the application and runs this test object.
int main(int argc, char** argv) { return test::programTestMain<PlayProgramTest>(argc, argv); }

#include "PlayProgramTest.moc"
