// The view on a system whose OpenGL is older than 3.3: it says so, and nothing crashes.
#include "cubrik/app/view/EditView.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTest>

using namespace cubrik::view;

class OldGlTest : public QObject {
    Q_OBJECT
private slots:
    void saysItNeedsOpenGl33() {
        EditView view;
        QSignalSpy failed(&view, &EditView::rendererFailed);
        view.resize(600, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), QString("The 3D view needs OpenGL 3.3, which this system doesn't have."));
        QVERIFY(view.failed());
        auto* label = view.findChild<QLabel*>("viewFailure");
        QVERIFY(label && label->isVisible());
        QVERIFY(view.snapshotNow().isEmpty());
        view.showView("top");
        view.setLook(cubrik::Look::Textured);
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(300, 200));
    }
};

int main(int argc, char** argv) {
    // Mesa hands out an older context without failing when asked for this one.
    qputenv("MESA_GL_VERSION_OVERRIDE", "3.1");
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    QSurfaceFormat::setDefaultFormat(format);
    QApplication app(argc, argv);
    OldGlTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "OldGlTest.moc"
