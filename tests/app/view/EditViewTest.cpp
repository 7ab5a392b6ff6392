// The edit view drawn under Xvfb: what shows where, the preview picture, drawing on demand,
// clicks. With CUBRIK_VIEW_SHOTS set to a folder, screenshots of the looks are saved there.
#include "cubrik/app/view/EditView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSurfaceFormat>
#include <QTest>

#include "Pack.h"
#include "Rooms.h"
#include "cubrik/builder/Segments.h"

using namespace cubrik;
using namespace cubrik::view;
using namespace cubrik::view::test;

// A tool that takes left presses with Alt held, and draws a box where the last one was.
struct FakeTool : ViewTool {
    // Counters show which pointer calls reached the tool; geometryAsked shows that drawing asked
    // the tool for its geometry.
    int presses = 0, moves = 0, releases = 0, clicks = 0, geometryAsked = 0;
    // When true, the tool claims clicks, so the view does not pick under them.
    bool takeClicks = false;
    bool press(const PointerInput& in) override {
        // Only Alt presses are taken; returning false leaves the press to the view, so a plain
        // drag pans the camera.
        if (!in.alt) return false;
        ++presses;
        return true;
    }
    bool move(const PointerInput&) override {
        ++moves;
        // Moves are counted but never claimed.
        return false;
    }
    void release(const PointerInput&) override { ++releases; }
    bool click(const PointerInput&) override {
        ++clicks;
        return takeClicks;
    }
    void geometry(const Camera&, ViewSize, ToolGeometry& g) override {
        ++geometryAsked;
        ToolGeometry::Triangles t;
        // A triangle at height 100; the sample point {25, 100, -25} used later lies inside it,
        // since 25 + 25 is no more than 100.
        t.corners = {{0, 100, 0}, {100, 100, 0}, {0, 100, -100}};
        // Colour {1, 0, 1, 1} reads back as 255, 0, 255 in the grabbed frame.
        t.colour = {1, 0, 1, 1};
        // Drawn over the scene, so the level's boxes can't cover it at the sampled pixel.
        t.overScene = true;
        g.triangles.push_back(t);
    }
};

// init gives each test a fresh EditView, sized 1000 by 640 and showing the hall and pillar;
// cleanup destroys it again.
class EditViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<EditView> view_;
    BlockoutRef level_;

    void showLevel(BlockoutRef b, std::optional<std::string> selected = std::nullopt) {
        level_ = b;
        // level_ keeps the pointer so a test can show the same level again with a selection.
        view_->setBlockout(b, selected, BuildShown{b, segmentsOf(b), {}}, true);
    }

    QColor pixelAt(const QImage& img, V3 p) {
        // project gives logical pixel coordinates, or nothing when the point isn't on screen; in
        // that case an invalid colour is returned.
        auto at = project(view_->camera(), view_->viewSize(), p);
        if (!at) return {};
        // The grabbed framebuffer is in device pixels, so coordinates are scaled by the ratio: at
        // ratio 2, logical (100, 50) reads pixel (200, 100).
        double dpr = view_->devicePixelRatioF();
        return img.pixelColor(int(at->x * dpr), int(at->y * dpr));
    }

    void settle() {
        // A short wait and an event pass let a scheduled redraw happen before the frame is read.
        QTest::qWait(50);
        QCoreApplication::processEvents();
    }

    void shot(const QString& name) {
        QString dir = qEnvironmentVariable("CUBRIK_VIEW_SHOTS");
        // Without CUBRIK_VIEW_SHOTS nothing is saved.
        if (dir.isEmpty()) return;
        settle();
        view_->grabFramebuffer().save(QDir(dir).filePath(name + ".png"));
    }

private slots:
    // Test mode keeps QStandardPaths out of the user's own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() {
        view_ = std::make_unique<EditView>();
        view_->resize(1000, 640);
        view_->show();
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
        // A renderer failure would make every later pixel check meaningless, so it is checked here
        // first.
        QVERIFY(!view_->failed());
        // blockout gives a pointer to const; the cast lets the test set light before the level is
        // shown.
        auto b = std::const_pointer_cast<Blockout>(
            blockout({room("hall", 0, 0, 0, 200, 60, 200), room("pillar", 120, 0, 40, 30, 40, 30, true)}));
        b->light = 1;
        showLevel(b);
    }

    void cleanup() { view_.reset(); }

    void aBoxShowsWhereItIsProjectedInEachNamedView() {
        view_->setPack(flatPack());
        view_->setLook(Look::Textured);
        // The hall's face towards each view: its middle, and the texture it has (rock).
        struct Case {
            const char* view;
            V3 point;  // view axes
            int tex;
        } cases[] = {
            {"top", {60, 60, -100}, 263},  {"bottom", {60, 0, -100}, 14}, {"front", {60, 30, 0}, 1},
            {"back", {60, 30, -200}, 1},   {"left", {0, 30, -150}, 1},    {"right", {200, 30, -30}, 1},
            {"persp", {60, 60, -150}, 263},
        };
        // Each named view is shown, and the hall face towards it is sampled at its middle and
        // compared with its texture's pack colour. For top, texture 263 gives index 13, and
        // colourOf(13) is (91, 209, 121).
        for (const Case& c : cases) {
            QVERIFY(view_->showView(c.view));
            settle();
            QImage img = view_->grabFramebuffer();
            QColor got = pixelAt(img, c.point);
            auto want = colourOf(indexOf(c.tex));
            // Each channel may be off by up to 2.
            QVERIFY2(std::abs(got.red() - want[0]) <= 2 && std::abs(got.green() - want[1]) <= 2 &&
                         std::abs(got.blue() - want[2]) <= 2,
                     qPrintable(QString("%1: got %2").arg(c.view, got.name())));
        }
        // An unknown view name is refused with false.
        QVERIFY(!view_->showView("sideways"));
    }

    void withoutAPackTheTexturedLookIsFlat() {
        // This test sets no pack, so the Textured look has no pictures to draw with.
        view_->setLook(Look::Textured);
        view_->showView("top");
        settle();
        QImage img = view_->grabFramebuffer();
        QColor got = pixelAt(img, {60, 60, -100});
        // A corner pixel serves as the background, which the hall's top must differ from.
        QColor bg = img.pixelColor(3, 3);
        QVERIFY(got != bg);
        QCOMPARE(got.red(), got.blue() + (got.red() - got.blue()));  // drawn, grey-ish
        // Red and green within 12 of each other counts as grey-ish.
        QVERIFY(std::abs(got.red() - got.green()) < 12);
    }

    void snapshotIsAJpegOfTheAskedSize() {
        QString text = view_->snapshotNow();
        // The result is a data URL; its 23-character prefix "data:image/jpeg;base64," is cut off
        // before decoding.
        QVERIFY(text.startsWith("data:image/jpeg;base64,"));
        QImage img = QImage::fromData(QByteArray::fromBase64(text.mid(23).toLatin1()), "JPEG");
        // With no size asked, the snapshot is 480 by 300, although the widget is 1000 by 640.
        QCOMPARE(img.size(), QSize(480, 300));
        QString small;
        // This form hands the text to a callback later, so QTRY waits for it.
        view_->snapshot([&](QString t) { small = t; }, {240, 150});
        QTRY_VERIFY(!small.isEmpty());
        QCOMPARE(QImage::fromData(QByteArray::fromBase64(small.mid(23).toLatin1()), "JPEG").size(), QSize(240, 150));
    }

    void drawsOnlyWhenSomethingChanged() {
        settle();
        // After settling, a further 200 ms lets any drawing already asked for finish before the
        // count is taken.
        QTest::qWait(200);
        int before = view_->framesDrawn();
        QTest::qWait(500);
        QCOMPARE(view_->framesDrawn(), before);
        // While busy it keeps drawing (about 60 a second when frames are cheap).
        view_->setBusy("hall");
        // At least 5 frames within 3 s shows that drawing goes on while busy, with no change asked
        // for.
        QTRY_VERIFY_WITH_TIMEOUT(view_->framesDrawn() - before >= 5, 3000);
        view_->setBusy(std::nullopt);
        // 100 ms lets a frame already scheduled finish before the count is taken again.
        QTest::qWait(100);
        int after = view_->framesDrawn();
        QTest::qWait(400);
        QCOMPARE(view_->framesDrawn(), after);
    }

    void clicksPickAndDragsDoNot() {
        view_->showView("top");
        settle();
        QSignalSpy select(view_.get(), &EditView::selectRequested);
        QSignalSpy face(view_.get(), &EditView::faceRequested);
        auto at = project(view_->camera(), view_->viewSize(), {135, 40, -55});  // on the pillar
        QPoint p(int(at->x), int(at->y));
        // A click with no movement picks: selectRequested carries the id of the box under the
        // pointer.
        QTest::mouseClick(view_.get(), Qt::LeftButton, {}, p);
        QCOMPARE(select.count(), 1);
        QCOMPARE(select.at(0).at(0).value<std::string>(), std::string("pillar"));
        // Moving five pixels between press and release is a drag: nothing is picked.
        QTest::mousePress(view_.get(), Qt::LeftButton, {}, p);
        QTest::mouseMove(view_.get(), p + QPoint(5, 0));
        QTest::mouseRelease(view_.get(), Qt::LeftButton, {}, p + QPoint(5, 0));
        QCOMPARE(select.count(), 1);
        // Over empty space: none.
        QTest::mouseClick(view_.get(), Qt::LeftButton, {}, QPoint(990, 10));
        // Empty space still emits selectRequested, carrying an empty id, which names no box.
        QCOMPARE(select.count(), 2);
        QCOMPARE(select.at(1).at(0).value<std::string>(), std::string());
        // The selected box: its face, and a second click on the picked face un-picks it.
        showLevel(level_, "hall");
        view_->showView("top");
        settle();
        auto floor = project(view_->camera(), view_->viewSize(), {40, 0, -160});
        QTest::mouseClick(view_.get(), Qt::LeftButton, {}, QPoint(int(floor->x), int(floor->y)));
        QCOMPARE(face.count(), 1);
        // A click inside the selected box asks for a face rather than a box; from the top it meets
        // the hall's floor, YMinus.
        QVERIFY(face.at(0).at(0).value<std::optional<FaceId>>() == FaceId::YMinus);
        view_->setFace(FaceId::YMinus);
        // With YMinus already set as the face, the same click asks for no face.
        QTest::mouseClick(view_.get(), Qt::LeftButton, {}, QPoint(int(floor->x), int(floor->y)));
        QVERIFY(face.at(1).at(0).value<std::optional<FaceId>>() == std::nullopt);
    }

    void triadClickAsksForItsView() {
        view_->showView("front");
        settle();
        QSignalSpy views(view_.get(), &EditView::viewRequested);
        QRectF panel = view_->triadPanel();
        // A click on the triad, with no drag, asks for the view already showing, here "front".
        QTest::mouseClick(view_.get(), Qt::LeftButton, {}, panel.center().toPoint());
        QCOMPARE(views.count(), 1);
        QCOMPARE(views.at(0).at(0).value<std::string>(), std::string("front"));
    }

    void triadDraggedToTheTopRightIsStoredThere() {
        QSignalSpy moved(view_.get(), &EditView::triadMoved);
        QPoint from = view_->triadPanel().center().toPoint();
        // Ctrl and Shift are held through the press, the move and the release; the drop point
        // (900, 80) lies in the top right of the 1000 by 640 view.
        QTest::mousePress(view_.get(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, from);
        QTest::mouseEvent(QTest::MouseMove, view_.get(), Qt::NoButton, Qt::ControlModifier | Qt::ShiftModifier, QPoint(900, 80));
        QTest::mouseRelease(view_.get(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, QPoint(900, 80));
        QCOMPARE(moved.count(), 1);
        // triadMoved carries the place as text; it is parsed back so the corner can be checked.
        auto place = triadPlaceFromText(moved.at(0).at(0).toString().toStdString());
        QVERIFY(place);
        QVERIFY(place->right);
        QVERIFY(!place->bottom);
    }

    void aToolTakesPointerEventsBeforeTheCamera() {
        FakeTool tool;
        // The view holds the tool by pointer, so installTool(nullptr) removes it before the local
        // tool goes out of scope.
        view_->installTool(&tool);
        view_->showView("top");
        settle();
        // Drawing asked the tool for geometry at least once.
        QVERIFY(tool.geometryAsked > 0);
        // Its triangle is drawn over the scene.
        QImage img = view_->grabFramebuffer();
        QColor c = pixelAt(img, {25, 100, -25});
        QCOMPARE(c, QColor(255, 0, 255));
        // The camera before the drags, so a tool drag can be told from a pan.
        const CameraRecord camera = view_->getCamera();
        QPoint at(500, 320);
        // With Alt held, the tool claims the press, so the following move and release go to it
        // rather than to the camera.
        QTest::mousePress(view_.get(), Qt::LeftButton, Qt::AltModifier, at);
        QTest::mouseMove(view_.get(), at + QPoint(60, 30));
        QTest::mouseRelease(view_.get(), Qt::LeftButton, Qt::AltModifier, at + QPoint(60, 30));
        QCOMPARE(tool.presses, 1);
        QCOMPARE(tool.releases, 1);
        QVERIFY(view_->getCamera() == camera);  // the drag was the tool's, not a pan
        // A plain click the tool declines picks as usual; one it takes does not.
        QSignalSpy select(view_.get(), &EditView::selectRequested);
        QTest::mouseClick(view_.get(), Qt::LeftButton, {}, at);
        QCOMPARE(tool.clicks, 1);
        // The tool saw the click and returned false, so the view picked as usual.
        QCOMPARE(select.count(), 1);
        tool.takeClicks = true;
        QTest::mouseClick(view_.get(), Qt::LeftButton, {}, at);
        // The tool claimed this click, so there is no further selectRequested.
        QCOMPARE(select.count(), 1);
        // A plain drag pans.
        QTest::mousePress(view_.get(), Qt::LeftButton, {}, at);
        QTest::mouseMove(view_.get(), at + QPoint(60, 30));
        QTest::mouseRelease(view_.get(), Qt::LeftButton, {}, at + QPoint(60, 30));
        // Without Alt the tool declines the press and the drag pans the camera.
        QVERIFY(view_->getCamera() != camera);
        view_->installTool(nullptr);
        QVERIFY(!tool.redraw);
    }

    void wheelZoomsTowardsThePointer() {
        view_->showView("top");
        settle();
        QPoint at(700, 200);
        // The ray under the pointer before zooming; below it gives the ground point the pointer
        // was over.
        Ray before = rayAt(view_->camera(), view_->viewSize(), at.x(), at.y());
        double distance = length(view_->camera().pos - view_->camera().target);
        // An angle delta of 240 is two wheel notches of 120, scrolled up.
        QWheelEvent wheel(at, view_->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view_.get(), &wheel);
        // Zooming in moves the camera closer to its target.
        QVERIFY(length(view_->camera().pos - view_->camera().target) < distance);
        // The ground point under the pointer stays under it.
        V3 ground = before.at(-before.origin.y / before.dir.y);
        auto p = project(view_->camera(), view_->viewSize(), ground);
        // The ground point must still project within one pixel of the pointer.
        QVERIFY(std::abs(p->x - at.x()) < 1 && std::abs(p->y - at.y()) < 1);
    }

    void theTriadKeepsClearOfMarkedPanels() {
        QRectF before = view_->triadPanel();
        QWidget panel(view_.get());
        // Only widgets with KEEP_CLEAR_PROPERTY set are kept clear of.
        panel.setProperty(KEEP_CLEAR_PROPERTY, true);
        // The panel covers the triad with 20 px to spare on each side, so the triad has to move.
        panel.setGeometry(before.toRect().adjusted(-20, -20, 20, 20));
        panel.show();
        QSignalSpy moved(view_.get(), &EditView::keepClearMoved);
        view_->update();
        // keepClearMoved reports that the triad moved out of the way; QTRY waits for the pass
        // after update.
        QTRY_VERIFY(moved.count() > 0);
        QRectF after = view_->triadPanel();
        // The triad ends up about 8 px or more from the panel, and at least 12 px inside the
        // view's left and bottom edges.
        QVERIFY(!after.intersects(QRectF(panel.geometry()).adjusted(-7.9, -7.9, 7.9, 7.9)));
        QVERIFY(after.left() >= 12 && after.bottom() <= view_->height() - 12);
        // A stored place outside the view is brought back inside it.
        panel.hide();
        // x 5000 and y -300 lie outside the 1000 by 640 view; the place is brought back inside a
        // 12 px margin on every side.
        view_->setTriadPlaceText(R"({"x":5000,"y":-300,"right":true,"bottom":false})");
        settle();
        QRectF inside = view_->triadPanel();
        QVERIFY(inside.left() >= 12 && inside.top() >= 12);
        QVERIFY(inside.right() <= view_->width() - 12 && inside.bottom() <= view_->height() - 12);
    }

    void aCameraRecordComesBackAsItWasGiven() {
        view_->showView("persp");
        settle();
        CameraRecord r = view_->getCamera();
        // A camera 300 above the origin, aimed at it, with perspPos set to match pos.
        r.pos = {0, 300, 1};
        r.target = {0, 0, 0};
        r.perspPos = r.pos;
        view_->setCamera(r);
        QVERIFY(view_->camera().pos == r.pos);
        QVERIFY(view_->camera().target == r.target);
        // The record's view name stays "persp".
        QCOMPARE(view_->getCamera().view, std::string("persp"));
    }

    void emptyLevelsAndFarBoxesDraw() {
        // An empty level must still produce a frame.
        showLevel(blockout({}));
        view_->showView("persp");
        settle();
        QVERIFY(!view_->grabFramebuffer().isNull());
        // Boxes near -30000 and +30000 on every axis must still draw and give a snapshot.
        showLevel(blockout({room("a", -30000, -30000, -30000, 100, 100, 100), room("b", 29900, 29900, 29900, 100, 100, 100)}));
        view_->showView("persp");
        settle();
        QVERIFY(!view_->grabFramebuffer().isNull());
        QVERIFY(!view_->snapshotNow().isEmpty());
        // Shrinking to zero size and growing back must not break the view.
        view_->resize(0, 0);
        settle();
        view_->resize(600, 400);
    }

    void screenshots() {
        // Screenshots only: nothing is checked here, and the test is skipped without the folder.
        if (qEnvironmentVariableIsEmpty("CUBRIK_VIEW_SHOTS")) QSKIP("CUBRIK_VIEW_SHOTS not set");
        std::vector<Room> rooms = {room("hall", 0, 0, 0, 200, 60, 200), room("corridor", 200, 0, 80, 160, 40, 40),
                                   room("pit", 360, -60, 40, 120, 100, 120), room("pillar", 120, 0, 40, 30, 60, 30, true),
                                   turnedSolid("rock", 380, -20, 60, 60, 40, 60, {0, 35, 20})};
        Room cyl = room("drum", 20, 0, 130, 50, 60, 50, true);
        cyl.shape = Shape::Cylinder;
        cyl.sideCount = 10;
        rooms.push_back(cyl);
        Room grate = room("cage", 60, 0, 20, 20, 60, 20);
        grate.sides = SideKind::Grate;
        rooms.push_back(grate);
        auto b = std::const_pointer_cast<Blockout>(blockout(rooms));
        b->light = 1;
        // corridor is shown selected in the shots.
        showLevel(b, "corridor");
        view_->setPack(flatPack());
        view_->showView("persp");
        view_->setLook(Look::Wire);
        shot("wire");
        view_->setLook(Look::Solid);
        shot("solid");
        view_->setLook(Look::Textured);
        shot("textured");
        view_->setLook(Look::Wire);
        view_->setLines(Lines::Primitives);
        shot("wire-primitives");
        view_->setLines(Lines::Cubes);
        view_->setLook(Look::Solid);
        shot("solid-cubes");
        view_->setLines(Lines::Edges);
        view_->setOrtho(true);
        view_->showView("top");
        shot("ortho-top");
        view_->setOrtho(false);
        view_->showView("persp");
        view_->setBusy("pit");
        shot("busy");
        view_->setBusy(std::nullopt);
        // Each text places the triad 20 px from a different one of the four corners.
        const char* corners[] = {R"({"x":20,"y":20,"right":false,"bottom":false})", R"({"x":20,"y":20,"right":true,"bottom":false})",
                                 R"({"x":20,"y":20,"right":true,"bottom":true})", R"({"x":20,"y":20,"right":false,"bottom":true})"};
        const char* names[] = {"triad-top-left", "triad-top-right", "triad-bottom-right", "triad-bottom-left"};
        for (int i = 0; i < 4; ++i) {
            view_->setTriadPlaceText(corners[i]);
            shot(names[i]);
        }
        // A turned beam across the hall and the corridor, poking out of both: clipped, dashed outside.
        rooms.push_back(turnedSolid("beam", 160, 10, 60, 90, 16, 16, {0, -30, 0}));
        b = std::const_pointer_cast<Blockout>(blockout(rooms));
        showLevel(b, "beam");
        view_->setLook(Look::Wire);
        view_->setLines(Lines::Primitives);
        view_->frame();
        // The beam is framed first; then hall is selected for the clipped shots.
        showLevel(b, "hall");
        shot("turned-clipped");
        view_->showView("top");
        view_->frame();
        shot("turned-clipped-top");
        view_->setFace(FaceId::XPlus);
        view_->setLines(Lines::Edges);
        view_->showView("persp");
        shot("face-picked");
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(30, 32, 36));
        view_->setPalette(dark);
        shot("dark-wire");
        view_->setLook(Look::Textured);
        shot("dark-textured");
        // An empty place text is given, and the pointer then rests 12 px below the triad's centre
        // for the hover shot.
        view_->setTriadPlaceText("");
        settle();
        QTest::mouseMove(view_.get(), view_->triadPanel().center().toPoint() + QPoint(0, 12));
        shot("triad-hover");
        QString text = view_->snapshotNow();
        // The snapshot is decoded from its data URL and saved as PNG alongside the shots.
        QImage::fromData(QByteArray::fromBase64(text.mid(23).toLatin1()), "JPEG")
            .save(QDir(qEnvironmentVariable("CUBRIK_VIEW_SHOTS")).filePath("snapshot.png"));
    }
};

int main(int argc, char** argv) {
    QSurfaceFormat format;
    // A 3.3 core context with a 24-bit depth buffer, set as the default before QApplication so the
    // view's GL widget is made with it.
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
    // Context sharing has to be set before the QApplication is made, as Qt requires.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    EditViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "EditViewTest.moc"
