// The whole desktop program in one process, as main() puts it together, on a private home:
// start-up, an edit and its undo, export, Fly mode and back, and closing with the level saved.
#include "ProgramHarness.h"

#include "cubrik/app/window/EditorShell.h"
#include "cubrik/app/window/Panels.h"
#include "cubrik/host/Config.h"
#include "cubrik/host/DesktopHost.h"
#include "cubrik/host/MainWindow.h"
#include "cubrik/host/levels/DesktopLevels.h"
#include "cubrik/state/Editor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSurfaceFormat>
#include <QTest>
#include <QToolButton>

using namespace cubrik;

using test::documents;
using test::Program;
using test::shoot;

class EditorProgramTest : public QObject {
    Q_OBJECT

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
        p.shell->hooks().exportLevel(false);
        p.shell->hooks().exportLevel(true);
        p.shell->hooks().exportLevel(false);
        QDir downloads(QDir::home().filePath("Downloads"));
        QVERIFY(downloads.exists("hall.rdl"));
        QVERIFY(downloads.exists("hall (2).rdl"));
        QVERIFY(downloads.exists("hall.zip"));
        QFile rdl(downloads.filePath("hall.rdl"));
        QVERIFY(rdl.open(QIODevice::ReadOnly));
        QCOMPARE(rdl.read(4), QByteArray("LVLP"));

        // Fly mode and back.
        p.editor().setMode(Mode::Fly);
        QTest::qWait(300);
        shoot(p.window, "program-fly");
        QVERIFY(!p.shell->toolsPanel()->isVisible());
        p.editor().setMode(Mode::Edit);
        QVERIFY(p.shell->toolsPanel()->isVisible());
        shoot(p.window, "program-edit");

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
