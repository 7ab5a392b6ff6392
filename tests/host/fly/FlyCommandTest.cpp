/*
 * Checks flyOptions and flyLevelBytes. flyOptions gives no value at all when the arguments don't
 * ask for --fly, and otherwise a result that either holds the level, the pack and a possible pose
 * or fails with a usage message. flyLevelBytes builds a .cubrik level or reads an .rdl file, and
 * readTextured reads the bytes back to count their segments.
 */
#include "FlyCommand.h"

#include "cubrik/fly/LevelReader.h"

#include <QTest>

using namespace cubrik;
using namespace cubrik::host;

class FlyCommandTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the arguments and what should come out; a level of "-" marks arguments that
    // must be refused.
    void arguments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("level");  // "-" when the arguments are refused
        QTest::addColumn<QString>("pack");
        QTest::addColumn<bool>("posed");
        QTest::newRow("a level") << QStringList{"cubrik", "--fly", "a.rdl"} << "a.rdl" << "" << false;
        QTest::newRow("with a pack") << QStringList{"cubrik", "--fly", "a.cubrik", "--pack", "d1.bin"} << "a.cubrik" << "d1.bin" << false;
        QTest::newRow("the pack first") << QStringList{"cubrik", "--fly", "--pack", "d1.bin", "a.rdl"} << "a.rdl" << "d1.bin" << false;
        // A pose is seven comma-separated numbers.
        QTest::newRow("a pose") << QStringList{"cubrik", "--fly", "a.rdl", "--pose", "1,2,3,0,0,0,1"} << "a.rdl" << "" << true;
        QTest::newRow("no level") << QStringList{"cubrik", "--fly"} << "-" << "" << false;
        QTest::newRow("two levels") << QStringList{"cubrik", "--fly", "a.rdl", "b.rdl"} << "-" << "" << false;
        QTest::newRow("a pack without its file") << QStringList{"cubrik", "--fly", "a.rdl", "--pack"} << "-" << "" << false;
        QTest::newRow("an unknown option") << QStringList{"cubrik", "--fly", "a.rdl", "--fast"} << "-" << "" << false;
        // Refused too: a pose of six numbers, one whose last four numbers are all zero, and one of
        // words.
        QTest::newRow("a pose of six numbers") << QStringList{"cubrik", "--fly", "a.rdl", "--pose", "1,2,3,0,0,1"} << "-" << "" << false;
        QTest::newRow("a pose without a turn") << QStringList{"cubrik", "--fly", "a.rdl", "--pose", "1,2,3,0,0,0,0"} << "-" << "" << false;
        QTest::newRow("a pose of words") << QStringList{"cubrik", "--fly", "a.rdl", "--pose", "a,b,c,d,e,f,g"} << "-" << "" << false;
    }
    void arguments() {
        QFETCH(QStringList, args);
        QFETCH(QString, level);
        QFETCH(QString, pack);
        QFETCH(bool, posed);
        auto options = flyOptions(args);
        QVERIFY(options.has_value());
        if (level == "-") {
            QVERIFY(!options->ok());
            QVERIFY(QString::fromStdString(options->message()).startsWith("Usage: cubrik --fly"));
            return;
        }
        QVERIFY(options->ok());
        // The first * reaches the result inside the optional, the -> the options inside the
        // result.
        QCOMPARE((*options)->level, level);
        QCOMPARE((*options)->pack, pack);
        QCOMPARE((*options)->pose.has_value(), posed);
        // Without --fly the arguments are none of this command's business.
        QVERIFY(!flyOptions({"cubrik"}).has_value());
    }

    void levelsAreReadOrBuilt() {
        auto built = flyLevelBytes(CUBRIK_EXAMPLES "/hall.cubrik");
        // The message is read only when the result failed.
        QVERIFY2(built.ok(), built.ok() ? "" : built.message().c_str());
        Result<TexturedLevel> hall = readTextured(*built);
        QVERIFY(hall.ok());
        QVERIFY(hall->segments > 10);
        auto file = flyLevelBytes(CUBRIK_FIXTURES "/cli/one-box.rdl");
        QVERIFY(file.ok());
        QCOMPARE(readTextured(*file)->segments, 1);
        auto missing = flyLevelBytes("/nowhere/at-all.rdl");
        QVERIFY(!missing.ok());
        // The message names the path, then the reason after ": ".
        QVERIFY(QString::fromStdString(missing.message()).startsWith("Couldn't read /nowhere/at-all.rdl: "));
    }
};

QTEST_GUILESS_MAIN(FlyCommandTest)
#include "FlyCommandTest.moc"
