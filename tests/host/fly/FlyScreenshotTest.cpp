// `cubrik --fly … --screenshot`: the frame is saved once the textures have come, not after a
// fixed time, and whatever keeps it from being saved as asked is said.
#include "FlyCommand.h"

#include "../../fly/TestPack.h"
#include "cubrik/fly/PackLoader.h"
#include "cubrik/app/fly/FlyView.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace cubrik;
using namespace cubrik::host;

namespace {

struct Shot {
    int code = -1;
    QStringList said;
    qint64 ms = 0;
    bool textured = false;  // the view had its pack when the frame was taken
};

// Flies examples/hall.cubrik with packs from `source` and takes a screenshot to `path`.
Shot screenshot(PackSource source, const QString& path, int waitMs) {
    setPackSource(std::move(source));
    auto bytes = flyLevelBytes(CUBRIK_EXAMPLES "/hall.cubrik");
    Shot shot;
    if (!bytes) return shot;
    scene::FlyView view(nullptr, 0);
    view.resize(320, 200);
    (void)view.loadLevel(*bytes);
    QElapsedTimer clock;
    clock.start();
    view.loadPackD1();
    view.show();
    bool finished = false;
    screenshotWhenReady(view, path, waitMs, [&](const QString& line) { shot.said << line; },
                        [&](int code) {
                            shot.code = code;
                            shot.ms = clock.elapsed();
                            shot.textured = view.packAnswered() && view.message().isEmpty();
                            finished = true;
                        });
    if (!QTest::qWaitFor([&finished] { return finished; }, 20000)) shot.said << "(no answer)";
    setPackSource({});
    return shot;
}

// Answers after `ms` with `answer`, as a slow download would.
PackSource answersAfter(int ms, Result<PackBytes> answer) {
    return [ms, answer](int, const std::string&, std::function<void(Result<PackBytes>)> done) {
        // Precise: a coarse timer (Qt's default from 2 s) may fire up to 5 % early.
        QTimer::singleShot(ms, Qt::PreciseTimer, [done, answer] { done(answer); });
    };
}

}  // namespace

// In this order: the program's loader keeps a pack once loaded, so the one test that loads one
// comes last.
class FlyScreenshotTest : public QObject {
    Q_OBJECT
private slots:
    void aPackThatFailsIsSaid() {
        QTemporaryDir dir;
        const Shot shot = screenshot(answersAfter(100, Result<PackBytes>(Error{"No pack here."})),
                                     dir.filePath("flat.png"), 20000);
        QCOMPARE(shot.code, 0);
        QCOMPARE(shot.said, QStringList{"No pack here."});
        QVERIFY(shot.ms < 10000);
    }

    void texturesThatDontComeInTimeAreSaid() {
        QTemporaryDir dir;
        const QString path = dir.filePath("late.png");
        // The load is answered only once the screenshot is taken; the program's loader shares a
        // load under way with later ones.
        auto pending = std::make_shared<std::function<void(Result<PackBytes>)>>();
        const Shot shot = screenshot(
            [pending](int, const std::string&, std::function<void(Result<PackBytes>)> done) { *pending = done; }, path,
            700);
        QVERIFY(*pending);
        (*pending)(Error{"Too late."});
        QCOMPARE(shot.code, 0);
        QCOMPARE(shot.said, QStringList{"The textures didn't come within 0.7 seconds: the screenshot shows the "
                                        "level without them."});
        QVERIFY(QFileInfo(path).size() > 0);
    }

    void aPathThatCantBeWrittenIsSaid() {
        QTemporaryDir dir;
        const QString path = dir.filePath("missing/shot.png");
        const Shot shot = screenshot(answersAfter(0, Result<PackBytes>(Error{"No pack here."})), path, 20000);
        QCOMPARE(shot.code, 1);
        QCOMPARE(shot.said.size(), 2);
        QVERIFY2(shot.said[1].startsWith("Couldn't save the screenshot to " + path + ": "), qPrintable(shot.said[1]));
        QVERIFY(shot.said[1].size() > ("Couldn't save the screenshot to " + path + ": .").size());
    }

    void waitsForTheTexturesPastTheOldFixedTime() {
        QTemporaryDir dir;
        test::PackPlan plan;
        plan.textures = 600;
        const QString path = dir.filePath("slow.png");
        const Shot shot = screenshot(answersAfter(2500, PackBytes(test::makeTestPack(plan))), path, 20000);
        QCOMPARE(shot.code, 0);
        QVERIFY2(shot.said.isEmpty(), qPrintable(shot.said.join('\n')));
        QVERIFY(shot.textured);
        QVERIFY(shot.ms >= 2500);
        QVERIFY(QFileInfo(path).size() > 0);
    }
};

QTEST_MAIN(FlyScreenshotTest)
#include "FlyScreenshotTest.moc"
