#pragma once
// The whole desktop program in one test process, put together as main() does, on the private
// home the GUI test runner gives: the window, the host with its levels folder, and the editor.
#include "cubrik/app/root/EditorRoot.h"
#include "cubrik/app/window/EditorShell.h"
#include "cubrik/runner/BuildWorker.h"
#include "cubrik/host/Config.h"
#include "cubrik/host/DesktopHost.h"
#include "cubrik/host/MainWindow.h"
#include "cubrik/host/levels/DesktopLevels.h"
#include "cubrik/state/Editor.h"

#include <QApplication>
#include <QDir>
#include <QSurfaceFormat>
#include <QTest>

#include <memory>
#include <string>
#include <string_view>

namespace cubrik::test {

// The levels folder of the private home.
inline QString documents() { return QDir::home().filePath("Documents/Cubrik"); }

// A picture of the widget into the folder CUBRIK_SHOTS names, when it names one.
inline void shoot(QWidget& w, const QString& name) {
    QString dir = qEnvironmentVariable("CUBRIK_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w.grab().save(dir + "/" + name + ".png");
}

struct Program {
    MainWindow window{appConfig().window};
    DesktopHost host{window, appConfig()};
    EditorShell* shell = nullptr;

    explicit Program(std::shared_ptr<LevelsService> levels = std::make_shared<host::levels::DesktopLevels>()) {
        host.setLevels(std::move(levels));
        window.setContent(createEditor(host));
        shell = qobject_cast<EditorShell*>(window.content());
        host.setUp(SHOW_FALLBACK_MS);
    }
    Editor& editor() { return shell->editor(); }
    std::string message() { return editor().message() ? editor().message()->text : std::string(); }
};

// main() of a program test: the editor starts this program again as its build worker, as the
// desktop program does; otherwise the application is made as main() makes it and `Test` runs.
template <class Test>
int programTestMain(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == BUILD_WORKER_FLAG) {
        prepareWorkerProcess();
        return runBuildWorker(0, 1);
    }
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Cubrik");
    QApplication::setOrganizationName("Cubrik");
    Test test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace cubrik::test
