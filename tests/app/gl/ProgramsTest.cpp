// Shader programs on a real context: a broken shader gives no program instead of one that
// draws nothing.
#include "cubrik/app/gl/Programs.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QRegularExpression>
#include <QSurfaceFormat>
#include <QTest>

namespace {

const char* const VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPos;
void main() { gl_Position = vec4(aPos, 1.0); }
)";

const char* const FRAGMENT = R"(#version 330 core
out vec4 colour;
void main() { colour = vec4(1.0); }
)";

// Compiles, but has no main: only the link can tell.
const char* const NO_MAIN_FRAGMENT = R"(#version 330 core
out vec4 colour;
void paint() { colour = vec4(1.0); }
)";

}  // namespace

// One offscreen surface and 3.3 core context, made current in initTestCase, serve every row of
// linksOrSaysNo.
class ProgramsTest : public QObject {
    Q_OBJECT
    QOffscreenSurface surface_;
    QOpenGLContext context_;

private slots:
    void initTestCase() {
        QSurfaceFormat format;
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
        surface_.setFormat(format);
        surface_.create();
        context_.setFormat(format);
        // Without a real 3.3 context the whole test case is skipped, since linkProgram could not
        // be judged.
        if (!context_.create() || !context_.makeCurrent(&surface_) ||
            context_.format().version() < qMakePair(3, 3))
            QSKIP("No OpenGL 3.3 context here.");
    }

    // Three rows fail to build: two at compile time, and one that only fails when linked.
    void linksOrSaysNo_data() {
        QTest::addColumn<QByteArray>("vertex");
        QTest::addColumn<QByteArray>("fragment");
        QTest::addColumn<bool>("links");
        QTest::newRow("both sound") << QByteArray(VERTEX) << QByteArray(FRAGMENT) << true;
        QTest::newRow("vertex doesn't compile") << QByteArray("#version 330 core\nvoid main() { oops }\n")
                                                << QByteArray(FRAGMENT) << false;
        QTest::newRow("fragment doesn't compile") << QByteArray(VERTEX)
                                                  << QByteArray("#version 330 core\nvoid main() {") << false;
        QTest::newRow("doesn't link") << QByteArray(VERTEX) << QByteArray(NO_MAIN_FRAGMENT) << false;
    }
    void linksOrSaysNo() {
        QFETCH(QByteArray, vertex);
        QFETCH(QByteArray, fragment);
        QFETCH(bool, links);
        // Failing rows expect a "didn't build" warning. QTest fails the row if no such warning
        // comes, and keeps it out of the output if it does.
        if (!links) QTest::ignoreMessage(QtWarningMsg, QRegularExpression("didn't build"));
        auto program = cubrik::linkProgram(vertex, fragment);
        // Success is a linked program and failure is a null pointer, never a program that is
        // present but unlinked.
        QCOMPARE(program != nullptr, links);
        if (program) QVERIFY(program->isLinked());
    }
};

int main(int argc, char** argv) {
    // QGuiApplication suffices, since only an offscreen surface is used and no widget.
    QGuiApplication app(argc, argv);
    ProgramsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ProgramsTest.moc"
