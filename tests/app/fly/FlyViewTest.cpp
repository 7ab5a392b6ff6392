/*
 * Drives a real, on-screen FlyView through Qt Test. Each test builds a small pack and corridor
 * level from the test helpers and hands them to the view with setPack and showLevel. It then reads
 * pixels from grabFramebuffer, or reads door, reactor, pose and frame-count state from the view's
 * accessors. Expected colours come from the exported shadeIndex and shadeColour, so every sampled
 * pixel must equal the CPU shading exactly. Input arrives as synthetic mouse, key and touch
 * events, and several tests check that it counts only while the view is active. A view is built
 * lazily on first use and dropped after each test function, so nothing carries over between tests.
 */
#include "cubrik/app/fly/FlyView.h"

#include "cubrik/fly/Shading.h"
#include "cubrik/app/fly/FlyKeys.h"
#include "cubrik/app/fly/PackTextures.h"
#include "fly/Corridor.h"
#include "fly/TestPack.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace cubrik;
using namespace cubrik::scene;

namespace {

// Window size used for the view and for every pixel computation below; aspect 480/300 = 1.6.
constexpr int W = 480, H = 300;
// From the middle of a 20-unit box, looking at its right side (x = 20).
const CameraPose LOOK_RIGHT{{10, 10, -10}, {0, -std::sqrt(0.5), 0, std::sqrt(0.5)}};

// The pixel that shows texture position (u, v) of the right side, seen from LOOK_RIGHT: the side
// fills the view, 7.5 units from the middle to the top edge at 10 units off.
QPoint pixelFor(double u, double v) {
    // Half the visible height at 10 units from the camera. FIELD_OF_VIEW is halved and turned into
    // radians by the factor pi/360.
    const double half = 10 * std::tan(FIELD_OF_VIEW * M_PI / 360);
    // Widens the vertical half-extent into the horizontal one, since the view keeps a square pixel
    // aspect.
    const double aspect = double(W) / H;
    // Places the texel on the x = 20 side: u runs along z from 0 down to -20, and v runs along y
    // from 20 down to 0. Example: u = v = 0.5 gives zView = -10 and y = 10. That is the camera's
    // own z and y, so the pixel is (240, 150), the centre of the frame.
    const double zView = -20 * u, y = 20 - 20 * v;
    // Screen x grows with the offset from the camera's z = -10, and screen y falls as height rises
    // above y = 10. Both are floored to whole pixels.
    return {int(std::floor(W / 2.0 * (1 + (zView + 10) / (half * aspect)))),
            int(std::floor(H / 2.0 * (1 - (y - 10) / half)))};
}

// Colour a pixel should have for a shaded palette index. No index means nothing is drawn there,
// and that reads as black.
QColor expected(const Pack& pack, std::optional<std::uint8_t> index, double light) {
    if (!index) return Qt::black;
    // Only the first three components are used, as RGB.
    const auto c = shadeColour(pack, *index, light);
    return QColor(c[0], c[1], c[2]);
}

// Each private slot is a test function run by QTEST_MAIN, and cleanup runs after each one.
class FlyViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FlyView> view_;

    // Builds the 480x300 view on first use, shows it and waits until the window system exposes it.
    // A window that never appears only logs a warning, and the test then fails on its own checks.
    FlyView& view() {
        if (!view_) {
            view_ = std::make_unique<FlyView>(nullptr, 0);
            view_->resize(W, H);
            view_->show();
            if (!QTest::qWaitForWindowExposed(view_.get())) qWarning("not exposed");
        }
        return *view_;
    }

    // Turns a plan into pack bytes, parses them and shares the result read-only, in the form
    // setPack takes.
    SharedPack pack(test::PackPlan plan) { return std::make_shared<const Pack>(*parsePack(test::makeTestPack(plan))); }

private slots:
    // Drops the view so the next test function starts from a newly built one.
    void cleanup() { view_.reset(); }

    // One row per shading case. The overlay column holds the rotation in bits 14 and up and the
    // texture number in the low 14 bits. For example, 3 turns gives 3 << 14 | 2 = 49154.
    void drawsEachPointByTheShadingRules_data() {
        QTest::addColumn<int>("overlay");  // the stored overlay value of the right side
        QTest::addColumn<int>("baseIndex");
        QTest::addColumn<int>("overlayIndex");  // -1: a pattern unique to each texel
        QTest::addColumn<double>("light");
        QTest::newRow("base at light 0.8") << 0 << 0 << 0 << 0.8;
        QTest::newRow("base at light 0.5") << 0 << 0 << 0 << 0.5;
        QTest::newRow("full light") << 0 << 0 << 0 << 1.0;
        QTest::newRow("a grate: the base see-through") << 0 << 255 << 0 << 0.8;
        QTest::newRow("an overlay") << 2 << 0 << 7 << 0.8;
        QTest::newRow("an overlay's see-through shows the base") << 2 << 0 << 255 << 0.8;
        QTest::newRow("an overlay's hole cuts through") << 2 << 0 << 254 << 0.8;
        for (int turns = 0; turns < 4; ++turns)
            QTest::addRow("an overlay turned %d times", turns) << (turns << 14 | 2) << 0 << -1 << 0.8;
    }
    // Texture 1 is the side's base and texture 2 its overlay, each filled according to the row.
    // The same level and pack then go both to the renderer and to shadeIndex.
    void drawsEachPointByTheShadingRules() {
        QFETCH(int, overlay);
        QFETCH(int, baseIndex);
        QFETCH(int, overlayIndex);
        QFETCH(double, light);
        test::PackPlan plan;
        plan.textures = 3;
        plan.pixel = [&](int e, int x, int y) -> std::uint8_t {
            // A baseIndex of 0 means "use the plain test colour", so only the grate row changes
            // the base.
            if (e == 1) return baseIndex ? std::uint8_t(baseIndex) : test::textureIndex(1);
            // With -1, each texel gets its own index from 10 to 209, so a wrongly turned overlay
            // lands on different colours.
            if (e == 2) return overlayIndex >= 0 ? std::uint8_t(overlayIndex) : std::uint8_t(10 + (x * 3 + y * 7) % 200);
            return test::textureIndex(e);
        };
        const SharedPack p = pack(plan);
        // A one-segment corridor lit at the row's light, seen from inside looking at side 2.
        TexturedLevel l = test::corridor(1, float(light));
        l.overlay[2] = std::uint16_t(overlay);
        view().setPack(p);
        view().showLevel(std::make_shared<const TexturedLevel>(l), LOOK_RIGHT);
        const QImage frame = view().grabFramebuffer();
        QCOMPARE(frame.size(), QSize(W, H));
        // Without an overlay, shadeIndex is given -1, and the turn count (overlay >> 14) is then
        // 0.
        const int over = overlay ? overlay & 0x3FFF : -1;
        // Texel coordinates in the 64x64 textures, spread over the centre, edges and corners.
        for (auto [tx, ty] : {std::pair{32, 32}, {10, 20}, {50, 8}, {63, 10}, {5, 55}, {40, 45}}) {
            // Samples texel centres, so (32, 32) becomes u = v = 32.5/64, about 0.508, clear of
            // texel borders.
            const double u = (tx + 0.5) / 64, v = (ty + 0.5) / 64;
            const QPoint at = pixelFor(u, v);
            // Texels that fall outside the frame are skipped rather than failed.
            if (!frame.rect().contains(at)) continue;
            const QColor want = expected(*p, shadeIndex(*p, 1, over, overlay >> 14, u, v), light);
            QCOMPARE(frame.pixelColor(at), want);
        }
    }

    // A single 32x64 sprite whose left half is index 40 and whose right half is 255, checked for
    // see-through. It stands 6 units in front of the camera.
    void spritesFaceTheCameraLitByTheirSegment() {
        test::PackPlan plan;
        plan.textures = 2;
        plan.sprites = 1;
        plan.spriteSize = {{32, 64}};
        // Element 2 is the sprite's image: its left half is index 40 and its right half is 255.
        plan.pixel = [](int e, int x, int) -> std::uint8_t { return e == 2 ? (x < 32 ? 40 : 255) : test::textureIndex(e); };
        const SharedPack p = pack(plan);
        TexturedLevel l = test::corridor(1, 0.5f);
        LevelObject o;
        o.type = OBJ_POWERUP;
        o.vclip = 0;
        o.segment = 0;
        o.pos = {16, 10, -10};
        o.size = 2;
        l.objects = {o};
        view().setPack(p);
        view().showLevel(std::make_shared<const TexturedLevel>(l), LOOK_RIGHT);
        const QImage frame = view().grabFramebuffer();
        // The sprite's centre shows index 40 at the segment's 0.5 light, not at any light of its
        // own.
        QCOMPARE(frame.pixelColor(W / 2, H / 2), expected(*p, 40, 0.5));
        // Beside the sprite (its width is 2 units either way, 6 units off): the wall.
        QCOMPARE(frame.pixelColor(W / 2 + 120, H / 2), expected(*p, test::textureIndex(1), 0.5));
    }

    // Sides 2 and 6 are made into one automatic door each. The door's overlay is 255 on the left
    // half and 77 on the right.
    void aClosedDoorIsDrawnWithItsTextureAndOpensWhenFlownAt() {
        test::PackPlan plan;
        plan.textures = 3;
        // The door's look: its overlay, see-through in its left half to its base.
        plan.pixel = [](int e, int x, int) -> std::uint8_t {
            if (e == 2) return x < 32 ? 255 : 77;
            return test::textureIndex(e);
        };
        const SharedPack p = pack(plan);
        TexturedLevel l = test::corridor(2);
        // Both sides are set, so the door is closed from either segment.
        for (int side : {2, 6}) {
            l.wallType[side] = WALL_DOOR;
            l.base[side] = 1;
            l.overlay[side] = 2;
            l.doorWalls.push_back({side, WALL_FLAG_AUTO, 1});
        }
        view().setPack(p);
        view().showLevel(std::make_shared<const TexturedLevel>(l), LOOK_RIGHT);
        QImage frame = view().grabFramebuffer();
        for (double u : {0.2, 0.4, 0.6, 0.8}) {
            const QPoint at = pixelFor(u, 0.5);
            // Left samples see through to the base, and right samples show 77, both at the
            // corridor's default 0.8 light.
            QCOMPARE(frame.pixelColor(at), expected(*p, shadeIndex(*p, 1, 2, 0, u, 0.5), 0.8));
        }
        // With nothing moving, the view draws no further frames.
        QVERIFY(!view().animating());  // 10 units off: it stays shut

        // Put 4 units from it, it opens over a second and shows the box beyond.
        view().setPose({{16, 10, -10}, LOOK_RIGHT.quat});
        QCOMPARE(view().state().doors().at(0).phase, DoorPhase::Opening);
        QVERIFY(view().animating());
        // Opening takes about a second; the 10-second limit only guards slow machines.
        QTRY_COMPARE_WITH_TIMEOUT(view().state().doors().at(0).phase, DoorPhase::Open, 10000);
        frame = view().grabFramebuffer();
        const QColor door = expected(*p, 77, 0.8);
        // Once open, the door's right half no longer shows, and the next segment shows through.
        QVERIFY(frame.pixelColor(W / 2 + 60, H / 2) != door);
    }

    void xDestroysTheReactorItsStandInGoesAndANoticeShows() {
        const SharedPack p = pack({});
        TexturedLevel l = test::corridor(1);
        LevelObject reactor;
        reactor.type = OBJ_REACTOR;
        reactor.pos = {16, 10, -10};
        reactor.size = 2;
        l.objects = {reactor};
        view().setPack(p);
        view().showLevel(std::make_shared<const TexturedLevel>(l), LOOK_RIGHT);
        QColor c = view().grabFramebuffer().pixelColor(W / 2, H / 2);
        // Orange is checked by channel order only, so the test does not depend on an exact shade.
        QVERIFY2(c.red() > c.green() && c.green() > c.blue(), qPrintable(c.name()));  // orange
        QCOMPARE(view().notice(), QString());

        QTest::mouseClick(&view(), Qt::LeftButton);
        QTest::keyClick(&view(), Qt::Key_X);
        QVERIFY(view().state().reactorDestroyed());
        QCOMPARE(view().notice(), QString(NOTICE_REACTOR_DESTROYED));
        QVERIFY(view().findChild<QLabel*>("flyNotice")->isVisible());
        c = view().grabFramebuffer().pixelColor(W / 2, H / 2);
        QCOMPARE(c, expected(*p, shadeIndex(*p, 1, -1, 0, 0.5, 0.5), 0.8));
        // The notice runs out by itself.
        QTRY_COMPARE_WITH_TIMEOUT(view().notice(), QString(), int(NOTICE_SECONDS * 1000) + 10000);
        QVERIFY(!view().findChild<QLabel*>("flyNotice")->isVisible());
    }

    // After the level settles, no more frames are drawn until something changes. A held W then
    // keeps drawing until it is released.
    void anIdleViewDrawsNothingAndAHeldKeyKeepsDrawing() {
        view().setPack(pack({}));
        view().showLevel(std::make_shared<const TexturedLevel>(test::corridor(4)), LOOK_RIGHT);
        // The 100 ms wait lets the first frames land before the count is taken as a baseline.
        QTest::qWait(100);
        const int settled = view().framesDrawn();
        QVERIFY(settled >= 1);
        QTest::qWait(500);
        QCOMPARE(view().framesDrawn(), settled);
        QVERIFY(!view().animating());

        QTest::mouseClick(&view(), Qt::LeftButton);
        QVERIFY(view().active());
        QSignalSpy moved(&view(), &FlyView::cameraMoved);
        QTest::keyPress(&view(), Qt::Key_W);
        QVERIFY(view().animating());
        QTest::qWait(500);
        const int busy = view().framesDrawn() - settled;
        // In 500 ms, 10 to 40 frames means 20 to 80 frames a second while moving.
        QVERIFY2(busy >= 10 && busy <= 40, qPrintable(QString::number(busy)));
        // cameraMoved fires at least 5 times, but never more than once per frame drawn.
        QVERIFY(moved.count() >= 5 && moved.count() <= busy);
        QTest::keyRelease(&view(), Qt::Key_W);
        QVERIFY(!view().animating());
        // Starting at x = 10, more than 20 units of flight take the camera past x = 30. That lies
        // in segment 1 or beyond, since segments are 20 units long (see thePoseGoesBothWays).
        QVERIFY(view().pose().pos[0] > 30);
        QVERIFY(view().segment() >= 1);
    }

    // A texture with a slide rate keeps the view animating even with no input. Hiding the view
    // stops it.
    void slidingTexturesKeepDrawing() {
        test::PackPlan plan;
        plan.slide = {{0, 0}, {256, 0}};
        view().setPack(pack(plan));
        view().showLevel(std::make_shared<const TexturedLevel>(test::corridor(1)), LOOK_RIGHT);
        QVERIFY(view().animating());
        const int before = view().framesDrawn();
        QTest::qWait(300);
        QVERIFY(view().framesDrawn() - before >= 5);
        view().hide();
        QVERIFY(!view().animating());
    }

    // Keys are ignored while the view has no focus, and also when Ctrl or Alt is held. Losing
    // focus releases held keys, and Escape leaves flying.
    void keysAreTakenOnlyWhileActiveAndWithoutModifiers() {
        view().setPack(pack({}));
        view().showLevel(std::make_shared<const TexturedLevel>(test::corridor(4)), LOOK_RIGHT);
        const double x0 = view().pose().pos[0];
        view().clearFocus();
        QTest::qWait(50);
        // Clearing the focus alone makes the view inactive.
        QVERIFY(!view().active());
        QTest::keyPress(&view(), Qt::Key_W);
        QVERIFY(!view().animating());
        QTest::keyRelease(&view(), Qt::Key_W);

        view().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view()));
        view().setFocus();
        QTRY_VERIFY(view().active());
        QTest::keyPress(&view(), Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!view().animating());
        QTest::keyRelease(&view(), Qt::Key_W, Qt::ControlModifier);
        QTest::keyPress(&view(), Qt::Key_W, Qt::AltModifier);
        QVERIFY(!view().animating());
        QTest::keyRelease(&view(), Qt::Key_W, Qt::AltModifier);
        // Neither the unfocused press nor the modified presses moved the camera.
        QCOMPARE(view().pose().pos[0], x0);

        // A held key is forgotten when the focus goes, and Escape ends flying.
        QTest::keyPress(&view(), Qt::Key_Up);
        QVERIFY(view().animating());
        view().clearFocus();
        // The held Up is dropped when focus goes, so animation stops without a release.
        QTRY_VERIFY(!view().animating());
        QVERIFY(!view().active());
        view().setFocus();
        QTRY_VERIFY(view().active());
        QTest::keyPress(&view(), Qt::Key_Escape);
        QVERIFY(!view().active());

        // These check the key table directly: X has no flying key, and Shift and Keypad still
        // count as unmodified, while Meta does not.
        QCOMPARE(flyKeyFor(Qt::Key_PageDown), FlyKey::Down);
        QCOMPARE(flyKeyFor(Qt::Key_E), FlyKey::RollMinus);
        QCOMPARE(flyKeyFor(Qt::Key_X), std::nullopt);
        QVERIFY(flyTakesKeys(Qt::ShiftModifier | Qt::KeypadModifier));
        QVERIFY(!flyTakesKeys(Qt::MetaModifier));
    }

    // A 100-pixel drag to the right, read back through a FlyCamera built from the resulting
    // quaternion.
    void draggingTurnsTheCamera() {
        view().setPack(pack({}));
        view().showLevel(std::make_shared<const TexturedLevel>(test::corridor(1)), LOOK_RIGHT);
        QTest::mousePress(&view(), Qt::LeftButton, {}, {100, 100});
        QTest::mouseMove(&view(), {200, 100});
        QTest::mouseRelease(&view(), Qt::LeftButton, {}, {200, 100});
        FlyCamera c;
        // Copies the view's quaternion into the camera's turn, so forward() gives the direction
        // the view now faces.
        c.turn = {view().pose().quat[0], view().pose().quat[1], view().pose().quat[2], view().pose().quat[3]};
        // 100 px right turns 0.45 radians to the right: from +x towards +z (view).
        QVERIFY(std::abs(c.forward().z - std::sin(0.45)) < 1e-6);
    }

    // A two-finger spread around the centre (240, 150) only moves the camera while the view is
    // active.
    void pinchingMovesAlongTheViewOnlyWhileActive() {
        // The touch device is made once for the whole process and reused by every run of this
        // test.
        static QPointingDevice* screen = QTest::createTouchDevice();
        view().setPack(pack({}));
        view().showLevel(std::make_shared<const TexturedLevel>(test::corridor(4)), LOOK_RIGHT);
        auto pinch = [&](int from, int to) {
            QTest::touchEvent(&view(), screen).press(0, {240 - from, 150}).press(1, {240 + from, 150});
            QTest::touchEvent(&view(), screen).move(0, {240 - to, 150}).move(1, {240 + to, 150});
            QTest::touchEvent(&view(), screen).release(0, {240 - to, 150}).release(1, {240 + to, 150});
        };
        view().clearFocus();
        QTest::qWait(20);
        // Fingers 40 pixels apart spread to 60.
        pinch(20, 30);
        // Not active: the touches are left to the panels around (here they come back as a click).
        QCOMPARE(view().pose().pos[0], 10.0);
        QTest::mouseClick(&view(), Qt::LeftButton);
        QVERIFY(view().active());
        view().setPose(LOOK_RIGHT);
        // The spread grows from 40 to 60 pixels, and at 0.6 units per pixel that moves x from 10
        // to 22.
        pinch(20, 30);  // 20 pixels further apart: 12 units forward
        QVERIFY2(std::abs(view().pose().pos[0] - 22) < 1e-4, qPrintable(QString::number(view().pose().pos[0])));
    }

    // PackTextures is used directly, outside drawing, so the view's GL context is made current
    // around it.
    void packTexturesRefuseMoreLayersThanTheRendererHolds() {
        view().makeCurrent();
        test::PackPlan plan;
        // 6 textures and 2 sprites need 8 layers, which matches the layers() check below.
        plan.textures = 6;
        plan.sprites = 2;
        const SharedPack p = pack(plan);
        PackTextures textures;
        QVERIFY(textures.upload(*p).ok());
        QCOMPARE(textures.layers(), 8);
        QVERIFY(textures.ready());
        // A limit of 7 layers is below the 8 needed: the upload is refused and the textures stop
        // being ready.
        const Status refused = textures.upload(*p, 7);
        QVERIFY(!refused.ok());
        QCOMPARE(QString::fromStdString(refused.message()), QString(TOO_MANY_LAYERS));
        QVERIFY(!textures.ready());
        QVERIFY(textures.upload(*p, 8).ok());
        // Releases the GL textures while the context is still current.
        textures.release();
        view().doneCurrent();
    }

    // setPose and pose() round-trip exactly, and the segment follows the position. A NaN position
    // is ignored.
    void thePoseGoesBothWays() {
        // No pose is given, so the view picks its own start.
        view().showLevel(std::make_shared<const TexturedLevel>(test::corridor(3)));
        view().setPose({{50, 5, -15}, {0, 0, 0, 1}});
        QCOMPARE(view().pose(), (CameraPose{{50, 5, -15}, {0, 0, 0, 1}}));
        // With 20-unit segments, x = 50 falls in segment 2.
        QCOMPARE(view().segment(), 2);
        view().setPose({{std::nan(""), 0, 0}, {0, 0, 0, 1}});
        // The NaN pose was not taken, so the earlier x = 50 stays.
        QCOMPARE(view().pose().pos[0], 50.0);
        // A new level keeps a pose given with it, and starts afresh without.
        view().showLevel(std::make_shared<const TexturedLevel>(test::corridor(3)), CameraPose{{30, 10, -10}, {0, 0, 0, 1}});
        // The pose handed in with the level is kept: x = 30 is in segment 1.
        QCOMPARE(view().segment(), 1);
        view().showLevel(std::make_shared<const TexturedLevel>(test::corridor(3)), CameraPose{{0, 0, 0}, {0, 0, 0, 0}});
        // An all-zero quaternion is not taken as a pose, so the view starts at x = 10 as for a
        // fresh level.
        QCOMPARE(view().pose().pos[0], 10.0);
    }

    // Load and pack failures show as the view's message, and each is cleared by the next good
    // level or pack.
    void badInputShowsItsMessage() {
        const std::vector<std::uint8_t> junk{'n', 'o', 't', ' ', 'a', ' ', 'l', 'e', 'v', 'e', 'l', '!', 0, 0, 0, 0};
        QVERIFY(!view().loadLevel(junk).ok());
        QCOMPARE(view().message(), QString("Only Descent and Descent II levels can be shown textured."));
        // Draws once with the failed load in place; the test only requires that this returns.
        view().grabFramebuffer();
        view().showLevel(std::make_shared<const TexturedLevel>(test::corridor(1)));
        QCOMPARE(view().message(), QString());
        view().setPackFailure("The game's textures aren't there.");
        QCOMPARE(view().message(), QString("The game's textures aren't there."));
        // Drawn flat meanwhile, not left black.
        view().setPose(LOOK_RIGHT);
        const QColor c = view().grabFramebuffer().pixelColor(W / 2, H / 2);
        // While the pack is missing, the wall is drawn in a flat bluish colour rather than black.
        QVERIFY(c.red() > 40 && c.blue() > c.red());
        view().setPack(pack({}));
        QCOMPARE(view().message(), QString());
    }

    // A level pointing at a missing neighbour and at vertices outside its range. It must still
    // show and fly without crashing.
    void levelsWithIndicesOutsideThemselvesAreShownWithoutCrashing() {
        TexturedLevel l = test::corridor(3);
        l.children[2] = 4000;   // a neighbour past the segment count
        l.verts[8 + 3] = 65535; // a corner that isn't there
        l.verts[16 + 5] = -7;
        l.objects = {test::player(99, {10, 10, -10}, {0, 0, 0, 0, 0, 0, 0, 0, 0})};
        view().setPack(pack({}));
        view().showLevel(std::make_shared<const TexturedLevel>(l));
        // The player start the level provides is not used, and the view falls back to segment 0.
        QCOMPARE(view().segment(), 0);
        view().grabFramebuffer();
        QTest::mouseClick(&view(), Qt::LeftButton);
        QTest::keyPress(&view(), Qt::Key_W);
        QTest::qWait(300);
        QTest::keyRelease(&view(), Qt::Key_W);
        // The bad neighbour on side 2 counts as a wall, so the camera stops short of x = 20.
        QVERIFY(view().pose().pos[0] <= 17);  // side 2 of segment 0 is closed
    }
};

}  // namespace

// QTEST_MAIN supplies main with a QApplication, which the view's widgets need.
QTEST_MAIN(FlyViewTest)
#include "FlyViewTest.moc"
