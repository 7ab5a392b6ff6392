// The desktop program: one frameless window with the editor in it.
#include "cubrik/app/root/EditorRoot.h"
#include "cubrik/runner/BuildWorker.h"
#include "cubrik/host/Config.h"
#include "cubrik/host/DesktopHost.h"
#include "cubrik/host/MainWindow.h"
#include "cubrik/host/levels/DesktopLevels.h"
#include "cubrik/host/textures/DesktopTextures.h"
#include "cubrik/host/updates/HttpUpdater.h"
#include "cubrik/host/updates/UpdateService.h"
#include "cubrik/fly/PackLoader.h"
#include "FlyCommand.h"

#include <QApplication>
#include <QSurfaceFormat>

#include <cstdio>
#include <exception>
#include <string_view>

namespace {

// The 3D views need OpenGL 3.3 core; the default format must be set before the application.
void setOpenGlFormat() {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    QSurfaceFormat::setDefaultFormat(format);
    // GL views may move between windows (the fly-through); shared contexts keep their resources.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

int run(int argc, char** argv) {
    using namespace cubrik;
    const AppConfig& config = appConfig();
    setOpenGlFormat();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromStdString(config.productName));
    QApplication::setOrganizationName(QString::fromStdString(config.productName));
    QApplication::setApplicationVersion(QString::fromStdString(config.version));
    QGuiApplication::setDesktopFileName(QString::fromStdString(config.identifier));

    if (auto fly = host::flyOptions(QApplication::arguments())) {
        if (!*fly) {
            std::fprintf(stderr, "%s\n", fly->message().c_str());
            return 2;
        }
        return host::runFly(app, **fly);
    }

    MainWindow window(config.window);
    DesktopHost host(window, config);
    host.setLevels(std::make_shared<cubrik::host::levels::DesktopLevels>());
    host.setTextures(std::make_shared<host::textures::DesktopTextures>(host::textures::desktopTexturesOptions(
        QString::fromStdString(config.identifier), QString::fromStdString(config.version))));
    if (config.updater) {
        namespace up = host::updates;
        auto updater = std::make_shared<up::HttpUpdater>(
            up::desktopUpdaterOptions(QString::fromStdString(config.updater->endpoint),
                                      QString::fromStdString(config.updater->publicKey),
                                      QString::fromStdString(config.version)),
            std::make_shared<up::SystemLauncher>());
        host.setUpdates(std::make_shared<up::UpdateService>(std::move(updater)));
    }
    // The editor's views load their packs through the host, off the GUI thread.
    setPackSource([&host](int version, const std::string& name, std::function<void(Result<PackBytes>)> done) {
        host.texturePack(version, name, &host, std::move(done));
    });
    window.setContent(createEditor(host));
    host.setUp(SHOW_FALLBACK_MS);

    int code = app.exec();
    window.setContent(nullptr);  // the content talks to the host, which goes first
    setPackSource({});
    host.programEnded();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // The editor starts this program again as its build worker: no window, no Qt, just the
    // build messages on standard input and output.
    if (argc == 2 && std::string_view(argv[1]) == cubrik::BUILD_WORKER_FLAG) {
        cubrik::prepareWorkerProcess();
        return cubrik::runBuildWorker(0, 1);
    }
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error while running Cubrik: %s\n", e.what());
    } catch (...) {
        std::fputs("error while running Cubrik\n", stderr);
    }
    return 1;
}
