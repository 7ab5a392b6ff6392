// A system that hands out an OpenGL older than 3.3 without failing: the view says so.
#include "cubrik/app/fly/FlyView.h"

#include "fly/Corridor.h"

#include <QApplication>
#include <QTest>

// Runs on its own process so the GL version override applies before any context exists.
class OldOpenGlTest : public QObject {
    Q_OBJECT
private slots:
    void saysItNeedsOpenGl33() {
        cubrik::scene::FlyView view(nullptr, 0);
        view.resize(200, 150);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.showLevel(std::make_shared<const cubrik::TexturedLevel>(cubrik::test::corridor(1)));
        // Drawing once makes the view create its GL context and notice the old version.
        view.grabFramebuffer();
        QCOMPARE(view.message(), QString(cubrik::scene::NEEDS_OPENGL));
    }
};

int main(int argc, char** argv) {
    // Must be set before QApplication creates any GL objects, so that Mesa reports 3.1.
    qputenv("MESA_GL_VERSION_OVERRIDE", "3.1");
    QApplication app(argc, argv);
    OldOpenGlTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "OldOpenGlTest.moc"
