/*
 * A QOpenGLWidget that flies a camera through a level. loadLevel() and showLevel() build the
 * collision tables, the door and reactor state, the camera and a CPU-side mesh, and only raise
 * dirty flags; paintGL() then hands the dirty parts to the FlyRenderer while the context is
 * current. A timer calls tick() only while the view is shown, GL is ready, a level is loaded and
 * something moves (held fly keys, animated surfaces or busy state); each tick flies the camera and
 * advances the world. Keys, mouse drags and touches turn or move the camera, and every manual move
 * goes through cameraChanged(). The label shows the first of the GL, level or pack errors, and the
 * notice line shows the state's current notice.
 */
#include "cubrik/app/fly/FlyView.h"

#include "cubrik/builder/Projection.h"
#include "cubrik/fly/LevelReader.h"
#include "cubrik/fly/Shading.h"
#include "cubrik/app/fly/FlyKeys.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QPushButton>
#include <QQuaternion>
#include <QTouchEvent>
#include <QVBoxLayout>

#include <cmath>

namespace cubrik::scene {

// The format has to be set before the widget's context is made. The labels let mouse events
// through, so drags still reach the view. The layout puts the notice at the top and centres the
// message and the pack button between two stretches.
FlyView::FlyView(QWidget* parent, int samples) : QOpenGLWidget(parent) {
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setSamples(samples);
    setFormat(format);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMinimumSize(64, 48);

    label_ = new QLabel(this);
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setStyleSheet("QLabel { color: #e8eef2; background: transparent; font-size: 14px; }");
    label_->hide();
    notice_ = new QLabel(this);
    notice_->setObjectName("flyNotice");
    notice_->setTextFormat(Qt::PlainText);
    notice_->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice_->setStyleSheet("QLabel { color: #f4f7f9; background: rgba(10, 14, 18, 190); font-size: 15px;"
                           " padding: 6px 12px; border-radius: 4px; }");
    notice_->hide();
    packButton_ = new QPushButton(this);
    packButton_->setObjectName("flyPackAction");
    packButton_->setCursor(Qt::PointingHandCursor);
    packButton_->hide();
    connect(packButton_, &QPushButton::clicked, this, [this] {
        if (packAction_) packAction_();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(notice_, 0, Qt::AlignHCenter | Qt::AlignTop);
    layout->addStretch(1);
    layout->addWidget(label_);
    layout->addWidget(packButton_, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    timer_.setInterval(FRAME_MS);
    connect(&timer_, &QTimer::timeout, this, &FlyView::tick);
    clock_.start();
}

// The context is made current so GL objects are freed inside it. The aboutToBeDestroyed connection
// is then cut, so its lambda can't run on a view that is being destroyed.
FlyView::~FlyView() {
    timer_.stop();
    if (context()) {
        makeCurrent();
        releaseGl();
        doneCurrent();
        disconnect(context(), nullptr, this, nullptr);
    }
}

// Clearing glReady_ makes paintGL() draw nothing until initializeGL() runs again.
void FlyView::releaseGl() {
    if (renderer_) renderer_->release();
    renderer_.reset();
    glReady_ = false;
}

// On a read failure the level, mesh, tables and state are all cleared and the error is shown, so
// nothing stale is flown; the pack is kept.
Status FlyView::loadLevel(std::span<const std::uint8_t> bytes, std::optional<CameraPose> pose) {
    Result<TexturedLevel> read = readTextured(bytes);
    if (!read) {
        level_.reset();
        mesh_ = {};
        tables_ = {};
        state_ = {};
        take({.notice = true});
        meshDirty_ = true;
        levelError_ = read.message();
        refreshMessage();
        updateTimer();
        update();
        return read.error();
    }
    showLevel(std::make_shared<const TexturedLevel>(std::move(read).value()), pose);
    return success();
}

// The order matters: the tables come from the level, the state is applied to them, and the camera
// is placed in those tables. A stored pose is used only if usablePose() accepts it, and it is
// placed with -1 rather than camera_.segment, which refers to the previous level. placed_ is set
// so the first world step sees no movement, lastSent_ is reset so the first paint doesn't emit
// cameraMoved, and the clock restarts the sliding textures.
void FlyView::showLevel(std::shared_ptr<const TexturedLevel> level, std::optional<CameraPose> pose) {
    level_ = std::move(level);
    levelError_.clear();
    tables_ = makeCollisionTables(*level_);
    state_ = FlyState(*level_);
    state_.applyTo(tables_);
    rebuild();
    camera_ = pose && usablePose(*pose) ? cameraAt(*pose, tables_, -1) : startCamera(*level_, tables_);
    placed_ = {camera_.pos, camera_.segment};
    take({.notice = true});
    lastSent_.reset();
    clock_.restart();
    refreshMessage();
    updateTimer();
    update();
}

// Builds the whole mesh again, with the doors and shapes taken from the current state; meshDirty_
// makes the next paintGL() upload all of it.
void FlyView::rebuild() {
    if (!level_) return;
    mesh_ = buildFlyMesh(*level_, pack_.get());
    mesh_.doors = doorsNow();
    mesh_.shapes = standInVertices(*level_, state_.reactorDestroyed());
    meshDirty_ = true;
}

std::vector<float> FlyView::doorsNow() const {
    return doorVertices(*level_, pack_.get(), [this](int side) { return state_.openness(side); });
}

// Advances the state from the last position to the current one, so doors and exits passed between
// them count. A seconds value of 0 handles hand moves without running time forward.
void FlyView::stepWorld(double seconds) {
    if (!level_) return;
    const Placed now{camera_.pos, camera_.segment};
    take(state_.advance(tables_, placed_, now, seconds));
    placed_ = now;
}

// Each flag refreshes only its own part, and the doors and shapes flags let paintGL() re-upload
// just those buffers instead of the whole mesh.
void FlyView::take(FlyChange change) {
    if (change.doors && level_) {
        mesh_.doors = doorsNow();
        doorsDirty_ = true;
        update();
    }
    if (change.things && level_) {
        mesh_.shapes = standInVertices(*level_, state_.reactorDestroyed());
        shapesDirty_ = true;
        update();
    }
    if (change.notice) {
        notice_->setText(notice());
        notice_->setVisible(!notice().isEmpty());
    }
}

void FlyView::destroyReactor() {
    if (!level_) return;
    take(state_.destroyReactor());
    updateTimer();
}

QString FlyView::notice() const { return QString::fromStdString(state_.notice()); }

// The mesh is rebuilt because buildFlyMesh and doorVertices take the pack. packDirty_ defers the
// texture upload to paintGL(), where the context is current.
void FlyView::setPack(SharedPack pack) {
    pack_ = std::move(pack);
    packError_.clear();
    packDirty_ = true;
    rebuild();
    refreshMessage();
    updateTimer();
    update();
    packAnswered_ = true;
    emit packAnswer();
}

void FlyView::setPackFailure(const std::string& message) {
    packError_ = message;
    refreshMessage();
    packAnswered_ = true;
    emit packAnswer();
}

void FlyView::loadPackD1() {
    // The QPointer drops the result if the view is destroyed before the pack arrives.
    loadPack(PACK_D1, [self = QPointer<FlyView>(this)](Result<SharedPack> pack) {
        if (!self) return;
        if (pack) {
            self->setPack(*pack);
        } else {
            self->setPackFailure(pack.message());
        }
    });
}

void FlyView::setPose(const CameraPose& pose) {
    if (!usablePose(pose)) return;
    camera_ = cameraAt(pose, tables_, camera_.segment);
    placed_ = {camera_.pos, camera_.segment};  // put there, not flown: no door or exit passed
    cameraChanged();
}

// GL errors come before level errors, and level errors before pack errors.
QString FlyView::message() const {
    for (const std::string* m : {&glError_, &levelError_, &packError_})
        if (!m->empty()) return QString::fromStdString(*m);
    return {};
}

void FlyView::refreshMessage() {
    const QString text = message();
    label_->setText(text);
    label_->setVisible(!text.isEmpty());
    // The way to the textures, under the reason there are none.
    packButton_->setVisible(packAction_ && !packError_.empty() && text == QString::fromStdString(packError_));
}

void FlyView::setPackAction(const QString& label, std::function<void()> action) {
    packButton_->setText(label);
    packAction_ = std::move(action);
    refreshMessage();
}

// When the context goes away, for instance when the widget is reparented, the GL objects go with
// it, and the next initializeGL() builds a fresh renderer. Both dirty flags are raised so that
// fresh renderer gets the textures and the whole mesh.
void FlyView::initializeGL() {
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        releaseGl();
        doneCurrent();
    });
    // Mesa can hand out an older context than asked for without failing.
    if (context()->format().version() < qMakePair(3, 3)) {
        glError_ = NEEDS_OPENGL;
        refreshMessage();
        return;
    }
    renderer_ = std::make_unique<FlyRenderer>();
    if (Status s = renderer_->init(); !s) {
        renderer_.reset();
        glError_ = NEEDS_OPENGL;
        refreshMessage();
        return;
    }
    glReady_ = true;
    meshDirty_ = packDirty_ = true;
    updateTimer();
}

void FlyView::resizeGL(int, int) {}

// The clear comes first, so the view stays black with no level or GL. The pack is handled before
// the mesh, and a full mesh upload clears the door and shape flags because setMesh() uploads those
// buffers too.
void FlyView::paintGL() {
    ++frames_;
    QOpenGLFunctions* f = context()->functions();
    f->glClearColor(0, 0, 0, 1);
    f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!glReady_ || !level_) return;
    if (packDirty_) {
        packDirty_ = false;
        if (Status s = renderer_->setPack(pack_.get()); !s) {
            packError_ = s.message();
            refreshMessage();
        }
    }
    if (meshDirty_) {
        meshDirty_ = doorsDirty_ = shapesDirty_ = false;
        renderer_->setMesh(mesh_);
    }
    if (doorsDirty_) {
        doorsDirty_ = false;
        renderer_->setDoors(mesh_.doors);
    }
    if (shapesDirty_) {
        shapesDirty_ = false;
        renderer_->setShapes(mesh_.shapes);
    }
    const auto m = perspective(FIELD_OF_VIEW, double(width()) / std::max(1, height()), NEAR_PLANE,
                               farPlane(*level_));
    QMatrix4x4 projection;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) projection(row, col) = static_cast<float>(m[col * 4 + row]);
    const Quat q = camera_.turn;
    QMatrix4x4 view;
    // The conjugated turn undoes the camera's rotation, and the translation then moves the
    // camera's position to the origin, giving the world-to-camera matrix.
    view.rotate(QQuaternion(float(q.w), float(q.x), float(q.y), float(q.z)).conjugated());
    view.translate(-float(camera_.pos.x), -float(camera_.pos.y), -float(camera_.pos.z));
    // Wrapping at SLIDE_PERIOD keeps uTime small enough that float precision holds in long
    // sessions.
    const double seconds = std::fmod(clock_.elapsed() / 1000.0, SLIDE_PERIOD);
    renderer_->draw(projection, view, static_cast<float>(seconds), Look::Textured);

    const CameraPose now = camera_.pose();
    // Emitted only when the pose differs from the one last painted.
    if (lastSent_ && *lastSent_ != now) emit cameraMoved(now);
    lastSent_ = now;
}

void FlyView::cameraChanged() {
    stepWorld(0);
    update();
    updateTimer();
}

// frameClock_ gives the time since the last tick. The world step is capped at MAX_FRAME_STEP, so a
// long stall doesn't jump doors or notices forward, while the camera flies the full time. The
// timer may stop itself at the end of the tick.
void FlyView::tick() {
    const double seconds = frameClock_.restart() / 1000.0;
    if (active_ && keys_.any() && flyFrame(camera_, tables_, keys_, seconds)) update();
    // Doors move and notices run out with the clock, whether the camera moves or not.
    stepWorld(std::min(seconds, MAX_FRAME_STEP));
    if (mesh_.animated) update();
    updateTimer();
}

// The frame clock restarts when the timer starts, so the first tick doesn't count the time the
// timer was stopped.
void FlyView::updateTimer() {
    const bool visible = isVisible() && window() && !window()->isMinimized();
    const bool run = visible && glReady_ && level_ && ((active_ && keys_.any()) || mesh_.animated || state_.busy());
    if (run && !timer_.isActive()) {
        frameClock_.restart();
        timer_.start();
    } else if (!run && timer_.isActive()) {
        timer_.stop();
    }
}

// Keys are cleared on deactivation, so a key still held keeps the camera from drifting.
void FlyView::setActive(bool active) {
    active_ = active;
    if (!active) keys_.clear();
    updateTimer();
}

// Escape only deactivates. X destroys the reactor once per press, not on repeats. Shift is tracked
// even when the press isn't a fly key, and a key the view doesn't take goes to the base class.
void FlyView::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && active_) {
        setActive(false);
        return e->accept();
    }
    if (active_ && destroysReactor(e->key()) && flyTakesKeys(e->modifiers())) {
        if (!e->isAutoRepeat()) destroyReactor();
        return e->accept();
    }
    const std::optional<FlyKey> key = flyKeyFor(e->key());
    if (e->key() == Qt::Key_Shift) keys_.shift = true;
    if (!active_ || !key || !flyTakesKeys(e->modifiers())) return QOpenGLWidget::keyPressEvent(e);
    e->accept();
    keys_.shift = e->modifiers() & Qt::ShiftModifier;
    if (e->isAutoRepeat()) return;  // X11 repeats a held key as release and press pairs
    keys_.set(*key, true);
    updateTimer();
}

// Releases are taken whether or not the view is active or modifiers are held, so a key pressed and
// let go with Control held still stops flying.
void FlyView::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Shift) keys_.shift = false;
    const std::optional<FlyKey> key = flyKeyFor(e->key());
    if (!key) return QOpenGLWidget::keyReleaseEvent(e);
    e->accept();
    if (e->isAutoRepeat()) return;
    keys_.set(*key, false);
    updateTimer();
}

void FlyView::focusInEvent(QFocusEvent* e) {
    QOpenGLWidget::focusInEvent(e);
    setActive(true);
}

void FlyView::focusOutEvent(QFocusEvent* e) {
    QOpenGLWidget::focusOutEvent(e);
    keys_.clear();
    // In full screen the view stays the one being flown.
    setActive(window() && window()->isFullScreen() ? active_ : false);
}

// Any press activates the view, but only the left button starts a drag.
void FlyView::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    setActive(true);
    if (e->button() == Qt::LeftButton) dragFrom_ = e->position().toPoint();
    e->accept();
}

// Each move turns by the offset from the previous move event, not from the press.
void FlyView::mouseMoveEvent(QMouseEvent* e) {
    if (!dragFrom_ || !(e->buttons() & Qt::LeftButton)) return;
    const QPoint at = e->position().toPoint();
    const QPoint d = at - *dragFrom_;
    dragFrom_ = at;
    if (d.isNull()) return;
    dragTurn(camera_, d.x(), d.y());
    cameraChanged();
}

void FlyView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) dragFrom_.reset();
}

// The shortcut is only shown in the menu; X itself is handled in keyPressEvent(). The action is
// disabled once the reactor is destroyed.
void FlyView::contextMenuEvent(QContextMenuEvent* e) {
    if (!level_) return QOpenGLWidget::contextMenuEvent(e);
    QMenu menu(this);
    QAction* destroy = menu.addAction("Destroy the reactor", this, &FlyView::destroyReactor);
    destroy->setShortcut(QKeySequence(Qt::Key_X));
    destroy->setEnabled(!state_.reactorDestroyed());
    menu.exec(e->globalPos());
    e->accept();
}

bool FlyView::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        // Inactive, the view leaves touches to the panels around it (their vertical panning).
        if (!active_) {
            e->ignore();
            return false;
        }
        auto* touch = static_cast<QTouchEvent*>(e);
        const auto& points = touch->points();
        // Any count other than two points, or the end of a touch, resets the pinch, so a new pinch
        // starts from its own distance. A distance going from 200 to 230 passes +30 to
        // pinchMove().
        if (e->type() == QEvent::TouchEnd || e->type() == QEvent::TouchCancel || points.size() != 2) {
            pinch_.reset();
        } else {
            const QPointF d = points[0].position() - points[1].position();
            const double distance = std::hypot(d.x(), d.y());
            if (pinch_) {
                pinchMove(camera_, tables_, distance - *pinch_);
                cameraChanged();
            }
            pinch_ = distance;
        }
        if (points.size() == 1 && e->type() == QEvent::TouchUpdate) {
            const QPointF d = points[0].position() - points[0].lastPosition();
            if (!d.isNull()) {
                dragTurn(camera_, d.x(), d.y());
                cameraChanged();
            }
        }
        e->accept();
        return true;
    }
    default: return QOpenGLWidget::event(e);
    }
}

// Showing and hiding can start or stop the frame timer.
void FlyView::showEvent(QShowEvent* e) {
    QOpenGLWidget::showEvent(e);
    updateTimer();
}

void FlyView::hideEvent(QHideEvent* e) {
    QOpenGLWidget::hideEvent(e);
    updateTimer();
}

}  // namespace cubrik::scene
