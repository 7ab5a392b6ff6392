/*
 * Implements the 3D view widget. The shell's setters store state and ask for a repaint. paintGL
 * gathers that state into a SceneInput for GlScene, then paints the triad's labels over it with
 * QPainter. Pointer events run through a drag state: the press picks the kind (moving the triad,
 * clicking a triad part, the tool, orbiting, or a click that becomes a pan past CLICK_SLOP), moves
 * act on it and the release ends it. Camera changes go through changedCamera, and preview pictures
 * are drawn off-screen here and JPEG-encoded on a pool thread.
 */
#include "cubrik/app/view/EditView.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLabel>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "GlScene.h"
#include "cubrik/view/Picking.h"

namespace cubrik::view {

namespace {

// The preview camera has a 40° field of view and looks at the level's middle along PREVIEW_DIR,
// from the left, above and in front.
constexpr double PREVIEW_FOV = 40;
constexpr V3 PREVIEW_DIR{-0.8, 0.75, 1};
// One wheel notch is 120 angle units, Qt's usual step.
constexpr double WHEEL_NOTCH = 120;
// For example, two notches in keep 0.85² ≈ 0.72 of the distance, and two notches out multiply it
// by about 1.38.
constexpr double WHEEL_STEP = 0.85;  // distance kept a notch nearer

PointerButton buttonOf(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return PointerButton::Left;
        case Qt::MiddleButton: return PointerButton::Middle;
        case Qt::RightButton: return PointerButton::Right;
        default: return PointerButton::None;
    }
}

// OpenGL-style perspective: fovDeg·π/360 is half the field of view in radians, t is its cotangent,
// depths n..f map to -1..1, and w takes -z.
Mat4 perspective(double fovDeg, double aspect, double n, double f) {
    Mat4 p;
    double t = 1 / std::tan(fovDeg * PI / 360);
    p.at(0, 0) = t / aspect;
    p.at(1, 1) = t;
    p.at(2, 2) = -(f + n) / (f - n);
    p.at(2, 3) = -2 * f * n / (f - n);
    p.at(3, 2) = -1;
    p.at(3, 3) = 0;
    return p;
}

// Scales to the preview's size, encodes as JPEG at quality 82 and as data-URL text.
QString encodePreview(const QImage& drawn, QSize size) {
    // A null image (the view couldn't draw) gives empty text, and so does a failed write.
    if (drawn.isNull()) return {};
    // RGB888 drops the alpha channel, which JPEG can't hold.
    QImage small = drawn.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(82);
    if (!writer.write(small)) return {};
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(bytes.toBase64());
}

}  // namespace

EditView::EditView(QWidget* parent) : QOpenGLWidget(parent) {
    // Tracking delivers moves with no button held, which hovering needs.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The right button orbits, so no context menu opens.
    setContextMenuPolicy(Qt::PreventContextMenu);
    camera_ = firstCamera();
    triadPlace_ = defaultTriadPlace(triadSize(width(), height()));
    busyTimer_ = new QTimer(this);
    // A paced timer, not frameSwapped: without vsync that loop would spin.
    busyTimer_->setInterval(16);
    connect(busyTimer_, &QTimer::timeout, this, qOverload<>(&EditView::update));
    clock_.start();
}

EditView::~EditView() { freeGl(); }

// GL objects are freed with the context current, and every connection from the context to this
// view is cut.
void EditView::freeGl() {
    if (!gl_) return;
    makeCurrent();
    gl_.reset();
    if (context()) disconnect(context(), nullptr, this, nullptr);
    doneCurrent();
}

// After this, paintGL and renderPreview do nothing, and updateBusyTimer never restarts the timer.
void EditView::dispose() {
    disposed_ = true;
    busyTimer_->stop();
    viewTool_ = nullptr;
    freeGl();
    level_.reset();
    records_.update(nullptr);
    pack_.reset();
}

// The theme counts as dark when the window colour's lightness is under 128 of 255.
bool EditView::dark() const { return palette().color(QPalette::Window).lightness() < 128; }

// version_ goes to the scene with each frame and rises when what is drawn changed; camera moves
// call update alone.
void EditView::changedBoxes() {
    ++version_;
    update();
}

// The size is at least 1×1, so aspect ratios and rays never divide by zero.
ViewSize EditView::viewSize() const { return {double(std::max(1, width())), double(std::max(1, height()))}; }

void EditView::initializeGL() {
    auto* ctx = context();
    // Needs a valid context of OpenGL 3.3 or later.
    const bool usable = ctx && ctx->isValid() && ctx->format().version() >= qMakePair(3, 3);
    if (usable) {
        gl_ = std::make_unique<GlScene>();
        // A driver that takes the version but not our shaders is no better than none.
        if (!gl_->init()) gl_.reset();
    }
    if (!gl_) {
        failed_ = true;
        failure_ = new QLabel(QString::fromUtf8(NO_GL_MESSAGE), this);
        failure_->setObjectName("viewFailure");
        failure_->setAlignment(Qt::AlignCenter);
        failure_->setWordWrap(true);
        failure_->setGeometry(rect());
        failure_->show();
        // Queued, so the signal arrives from the event loop after initializeGL has returned.
        QMetaObject::invokeMethod(
            this, [this] { emit rendererFailed(QString::fromUtf8(NO_GL_MESSAGE)); }, Qt::QueuedConnection);
    }
}

void EditView::resizeGL(int, int) {
    if (failure_) failure_->setGeometry(rect());
    placeTriad();
}

// forPreview leaves out the pulsing busy box, the floor grid, face picks and hovers, so a picture
// shows only the level.
SceneInput EditView::sceneInput(bool forPreview) const {
    SceneInput in;
    in.version = version_;
    in.records = &records_.all();
    // Built geometry goes only with a build, and setBlockout sets or clears level_ and build_
    // together.
    in.level = build_ ? level_ : nullptr;
    in.build = build_ ? &*build_ : nullptr;
    in.buildCurrent = buildCurrent_;
    in.selected = selected_;
    in.busy = forPreview ? std::nullopt : busy_;
    if (busy_) {
        // The phase eases 0→1→0 over BUSY_PERIOD_MS; for example, 400 ms in gives t = 0.25 and a
        // phase of 0.5.
        double t = double(clock_.elapsed() % BUSY_PERIOD_MS) / BUSY_PERIOD_MS;
        in.busyPhase = 0.5 - 0.5 * std::cos(2 * PI * t);
    }
    in.look = look_;
    in.lines = lines_;
    in.grid = gridShown_ && !forPreview;
    in.gridStep = gridStep_;
    in.dark = dark();
    // The light comes from the built state when there is one, otherwise from the present state,
    // otherwise it is 1.
    in.light = build_ && build_->state ? build_->state->light : state_ ? state_->light : 1;
    in.pack = pack_;
    if (!forPreview) {
        in.pickedFace = face_;
        in.hoverFace = hoverFace_;
        in.highlight = highlight_;
    }
    return in;
}

void EditView::paintGL() {
    if (failed_ || disposed_ || !gl_) return;
    ++frames_;
    // Placing the triad every frame follows resizes and panels that have moved.
    placeTriad();
    const double dpr = devicePixelRatioF();
    ViewSize vp = viewSize();
    SceneInput in = sceneInput(false);
    in.viewProj = projectionMatrix(camera_, vp.aspect()) * viewMatrix(camera_);
    in.eye = camera_.pos;
    in.pixelW = width() * dpr;
    in.pixelH = height() * dpr;
    in.dpr = dpr;
    ToolGeometry toolGeometry;
    if (viewTool_) {
        viewTool_->geometry(camera_, vp, toolGeometry);
        in.tool = &toolGeometry;
    }
    double side = triadSide();
    in.triad = true;
    in.triadSide = side * dpr;
    in.triadX = triadAt_.x() * dpr;
    // GL counts y from the bottom and the widget from the top, so the triad's bottom edge is
    // measured up from the view's bottom, in device pixels.
    in.triadY = (height() - triadAt_.y() - side) * dpr;
    Camera tc = triadCamera(camera_);
    in.triadViewProj = projectionMatrix(tc, 1) * viewMatrix(tc);
    in.triadHover = triadHover_;
    gl_->draw(in);
    // The labels are painted with QPainter over the finished GL frame.
    drawLabels();
}

void EditView::drawLabels() {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    double side = triadSide();
    Camera tc = triadCamera(camera_);
    ViewSize sq{side, side};
    QFont small = font();
    // The label size follows the triad at 7.5% of its side, but is never under 9 pixels.
    small.setPixelSize(std::max(9, int(side * 0.075)));
    small.setBold(true);
    p.setFont(small);
    // Face names, on the faces turned towards the camera.
    struct Face {
        TriadPart part;
        V3 n;
    };
    const Face faces[] = {{TriadPart::Right, {1, 0, 0}}, {TriadPart::Left, {-1, 0, 0}}, {TriadPart::Top, {0, 1, 0}},
                          {TriadPart::Bottom, {0, -1, 0}}, {TriadPart::Front, {0, 0, 1}}, {TriadPart::Back, {0, 0, -1}}};
    V3 toCamera = normalized(tc.pos);
    for (const Face& f : faces) {
        // A face is named only when it turns towards the camera with a cosine of at least 0.35,
        // about 70°.
        if (dot(f.n, toCamera) < 0.35) continue;
        QString text = QString::fromLatin1(labelOf(f.part).data(), int(labelOf(f.part).size()));
        // Clear of the arrows' labels, which are drawn over it.
        const QRect ink = p.fontMetrics().tightBoundingRect(text);
        auto at = faceLabelAt(camera_, side, f.part, ink.width() / 2.0 + 1, ink.height() / 2.0 + 1);
        if (!at) continue;
        // The name fades in as the face turns, reaching full strength at a cosine of 1/1.4 ≈ 0.71
        // or more.
        p.setPen(QColor(245, 247, 250, int(255 * std::min(1.0, dot(f.n, toCamera) * 1.4))));
        QRectF box(triadAt_.x() + at->x - side * 0.25, triadAt_.y() + at->y - 10, side * 0.5, 20);
        p.drawText(box, Qt::AlignCenter, text);
    }
    // The arrows' round labels.
    double radius = TRIAD_LABEL / (2 * halfHeightAt(tc, length(tc.pos))) * side;
    for (TriadPart a : {TriadPart::X, TriadPart::Y, TriadPart::Z}) {
        auto at = project(tc, sq, arrowEnd(a));
        if (!at) continue;
        QColor c = a == TriadPart::X ? QColor(242, 77, 66) : a == TriadPart::Y ? QColor(66, 153, 255) : QColor(92, 204, 97);
        if (triadHover_ == a) c = c.lighter(140);
        QPointF centre(triadAt_.x() + at->x, triadAt_.y() + at->y);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(centre, radius, radius);
        p.setPen(Qt::white);
        // Only the first character of the axis label is drawn.
        QString text = QString::fromLatin1(labelOf(a).data(), 1);
        p.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter, text);
    }
    // The hovered part's view, beside the pointer.
    if (triadHover_ && drag_ == Drag::None) {
        auto v = viewOf(*triadHover_);
        QString text = QString::fromLatin1(v.data(), int(v.size()));
        text[0] = text[0].toUpper();
        QFont f = font();
        p.setFont(f);
        QRectF r = p.fontMetrics().boundingRect(text).adjusted(-6, -3, 6, 3);
        r.moveTopLeft(pointer_ + QPointF(14, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 22, 26, 220));
        p.drawRoundedRect(r, 4, 4);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, text);
    }
}

// ---- What the shell sets ----

void EditView::setBlockout(BlockoutRef state, std::optional<std::string> selected,
                           std::optional<BuildShown> build, bool buildIsCurrent) {
    // A new selection forgets the face hovered on the old one.
    if (selected != selected_) hoverFace_.reset();
    state_ = std::move(state);
    selected_ = std::move(selected);
    build_ = std::move(build);
    buildCurrent_ = buildIsCurrent;
    records_.update(state_);
    // A build counts only with both segments and a state; otherwise all build data is dropped.
    if (build_ && build_->segments && build_->state) {
        // Geometry is rebuilt only when the segments object changes, compared by pointer, not for
        // every new state.
        if (build_->segments != levelSegments_) {
            level_ = levelGeometry(build_->state, *build_->segments);
            levelSegments_ = build_->segments;
        }
    } else {
        build_.reset();
        level_.reset();
        levelSegments_.reset();
    }
    changedBoxes();
}

void EditView::setTool(Tool t) {
    tool_ = t;
    if (t != Tool::Select) setCursor(Qt::CrossCursor);
    else unsetCursor();
    update();
}

void EditView::setBusy(std::optional<std::string> room) {
    if (room == busy_) return;
    busy_ = std::move(room);
    updateBusyTimer();
    changedBoxes();
}

void EditView::updateBusyTimer() {
    // Repaints every 16 ms (about 60 times a second) only while a box is busy.
    if (busy_ && !disposed_) busyTimer_->start();
    else busyTimer_->stop();
}

void EditView::setFace(std::optional<FaceId> face) {
    face_ = face;
    update();
}

void EditView::highlight(std::optional<std::pair<std::string, FaceId>> face) {
    highlight_ = std::move(face);
    update();
}

void EditView::setGrid(double step) {
    // Rounded to a whole step of at least 1, and a non-finite step gives 20; for example, 0.3
    // gives 1 and 12.6 gives 13.
    double s = std::isfinite(step) ? std::max(1.0, std::round(step)) : 20;
    if (s == gridStep_) return;
    gridStep_ = s;
    changedBoxes();
}

void EditView::setLook(Look look) {
    look_ = look;
    changedBoxes();
}

void EditView::setLines(Lines lines) {
    lines_ = lines;
    changedBoxes();
}

void EditView::setGridShown(bool shown) {
    gridShown_ = shown;
    changedBoxes();
}

void EditView::setOrtho(bool on) {
    view::setOrtho(camera_, on);
    changedCamera();
}

std::vector<Span> EditView::framedBoxes(bool selectionOnly) const {
    std::vector<Span> boxes;
    // With a selection, only its bounds are framed; a selected id that is no longer in the records
    // falls through to the whole level.
    if (selectionOnly && selected_)
        if (auto rec = records_.find(*selected_)) return {rec->bounds};
    for (const auto& rec : records_.all())
        if (!rec->room->solid && real(*rec->room)) boxes.push_back(rec->box);
    return boxes;
}

bool EditView::showView(const std::string& name) {
    if (!view::showView(camera_, viewSize(), name, framedBoxes(false))) return false;
    changedCamera();
    return true;
}

void EditView::frame() {
    frameKeepingDirection(camera_, viewSize(), framedBoxes(true));
    changedCamera();
}

void EditView::frame(const Span& around) {
    frameKeepingDirection(camera_, viewSize(), {around});
    changedCamera();
}

void EditView::setPose(V3 pos, const Quat& quat) {
    if (!finite(pos)) return;
    view::setPose(camera_, pos, quat);
    changedCamera();
}

void EditView::comeBackFromFlight(const Camera& before, std::optional<V3> end) {
    view::comeBackFromFlight(camera_, before, end);
    changedCamera();
}

CameraRecord EditView::getCamera() const { return recordOf(camera_); }

void EditView::setCamera(const CameraRecord& r) {
    restore(camera_, r);
    changedCamera();
}

void EditView::setPack(std::shared_ptr<const TexturePictures> pack) {
    pack_ = std::move(pack);
    update();
}

void EditView::installTool(ViewTool* tool) {
    // The old tool's redraw hook is cleared so that it stops repainting this view.
    if (viewTool_) viewTool_->redraw = nullptr;
    viewTool_ = tool;
    if (viewTool_) viewTool_->redraw = [this] { update(); };
    update();
}

void EditView::changedCamera() {
    // Levels larger than the far plane are drawn whole.
    double reach = 0;
    // Reach is the distance from the camera to the farthest record's upper corner; far becomes 1.5
    // times that, or FAR when FAR is larger.
    for (const auto& rec : records_.all()) reach = std::max(reach, length(rec->bounds.hi - camera_.pos));
    camera_.far = std::max(FAR, reach * 1.5);
    emit cameraChanged();
    update();
}

// ---- The triad ----

double EditView::triadSide() const { return triadSize(width(), height()); }

QRectF EditView::triadPanel() const {
    // The inner box, TRIAD_INNER of the side, is centred in the triad's square.
    double side = triadSide(), inner = side * TRIAD_INNER;
    return {triadAt_.x() + (side - inner) / 2, triadAt_.y() + (side - inner) / 2, inner, inner};
}

void EditView::setTriadPlaceText(const QString& json) {
    auto p = triadPlaceFromText(json.toStdString());
    // For unreadable text triadPlaceSet_ stays false, so from then on the default place follows
    // the view's size.
    triadPlace_ = p ? *p : defaultTriadPlace(triadSide());
    triadPlaceSet_ = p.has_value();
    placeTriad();
    update();
}

void EditView::placeTriad() {
    // The position is left alone while the user drags the triad.
    if (drag_ == Drag::Triad) return;
    double w = width(), h = height(), side = triadSide(), inner = side * TRIAD_INNER;
    if (!triadPlaceSet_) triadPlace_ = defaultTriadPlace(side);
    Point corner = triadCorner(triadPlace_, w, h, side);
    std::vector<Rect> others;
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible() && child->property(KEEP_CLEAR_PROPERTY).toBool()) {
            QRect g = child->geometry();
            others.push_back({double(g.x()), double(g.y()), double(g.width()), double(g.height())});
        }
    double in = (side - inner) / 2;
    // keepClear moves the inner box off the visible child panels marked with KEEP_CLEAR_PROPERTY,
    // and the outer square is then put back round it.
    Point kept = keepClear(w, h, inner, inner, {corner.x + in, corner.y + in}, others);
    QPointF at(kept.x - in, kept.y - in);
    // Signals only when the place really moved, so other panels don't make way on every frame.
    if (at != triadAt_) {
        triadAt_ = at;
        emit keepClearMoved();
    }
}

// ---- The pointer ----

PointerInput EditView::inputAt(QPointF pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) const {
    PointerInput in;
    in.x = pos.x(), in.y = pos.y();
    in.left = buttons & Qt::LeftButton;
    in.middle = buttons & Qt::MiddleButton;
    in.right = buttons & Qt::RightButton;
    in.ctrl = mods & Qt::ControlModifier;
    in.shift = mods & Qt::ShiftModifier;
    in.alt = mods & Qt::AltModifier;
    in.meta = mods & Qt::MetaModifier;
    in.size = viewSize();
    in.camera = camera_;
    in.ray = rayAt(camera_, in.size, in.x, in.y);
    return in;
}

V3 EditView::pivotAt(const Ray& ray) const {
    // The hit from the first lookup (flag true), or the nearer built solid when the look isn't
    // Wire, is used. The second lookup (flag false) is tried only when neither hits.
    std::optional<double> solid = nearestBoxHit(records_.all(), ray, true);
    if (look_ != Look::Wire && level_)
        if (auto h = nearestHit(level_->solidCorners, ray); h && (!solid || *h < *solid)) solid = h;
    std::optional<double> room = solid ? std::nullopt : nearestBoxHit(records_.all(), ray, false);
    return orbitPivot(camera_, ray, solid, room);
}

void EditView::mousePressEvent(QMouseEvent* e) {
    if (failed_ || drag_ != Drag::None) return;
    QPointF pos = e->position();
    pressAt_ = lastAt_ = pointer_ = pos;
    QRectF square(triadAt_, QSizeF(triadSide(), triadSide()));
    bool left = e->button() == Qt::LeftButton;
    auto mods = e->modifiers();
    // Ctrl+Shift with a left press on the triad drags the triad itself, ahead of every other use
    // of the press.
    if (left && (mods & Qt::ControlModifier) && (mods & Qt::ShiftModifier) && square.contains(pos)) {
        drag_ = Drag::Triad;
        triadGrab_ = pos - triadAt_;
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // A plain left press on a triad part asks for that part's view only if it is released on the
    // same part.
    if (left && square.contains(pos)) {
        if (auto part = triadPartAt(camera_, triadSide(), pos.x() - triadAt_.x(), pos.y() - triadAt_.y())) {
            drag_ = Drag::TriadClick;
            triadPressed_ = part;
            return;
        }
    }
    PointerInput in = inputAt(pos, e->buttons(), mods);
    in.button = buttonOf(e->button());
    // The tool gets the press before the camera controls, and when it takes the press the whole
    // drag is the tool's.
    if (viewTool_ && viewTool_->press(in)) {
        drag_ = Drag::Tool;
        return;
    }
    if (e->button() == Qt::MiddleButton || e->button() == Qt::RightButton) {
        drag_ = Drag::Orbit;
        // The orbit pivot is fixed at the press, under the pointer.
        pivot_ = pivotAt(in.ray);
        return;
    }
    // A left press stays a click until it moves more than CLICK_SLOP.
    if (left) drag_ = Drag::Click;
}

void EditView::mouseMoveEvent(QMouseEvent* e) {
    QPointF pos = e->position();
    QPointF delta = pos - lastAt_;
    lastAt_ = pointer_ = pos;
    ViewSize vp = viewSize();
    switch (drag_) {
        case Drag::Triad: {
            double side = triadSide();
            QPointF at = pos - triadGrab_;
            triadAt_ = QPointF(std::clamp(at.x(), 0.0, std::max(0.0, width() - side)),
                               std::clamp(at.y(), 0.0, std::max(0.0, height() - side)));
            update();
            return;
        }
        case Drag::Orbit:
            orbit(camera_, vp, pivot_, delta.x(), delta.y());
            changedCamera();
            return;
        case Drag::Pan:
            // Ctrl, Shift or Meta turns a left drag into orbiting round the camera's target
            // instead of panning.
            if (e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier))
                orbit(camera_, vp, camera_.target, delta.x(), delta.y());
            else
                pan(camera_, vp, delta.x(), delta.y());
            changedCamera();
            return;
        case Drag::Click:
            if (QLineF(pressAt_, pos).length() > CLICK_SLOP) {
                drag_ = Drag::Pan;
                // The first move applies the whole distance from the press, so the slop isn't
                // lost.
                QPointF whole = pos - pressAt_;
                if (e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier))
                    orbit(camera_, vp, camera_.target, whole.x(), whole.y());
                else
                    pan(camera_, vp, whole.x(), whole.y());
                changedCamera();
            }
            return;
        case Drag::Tool:
            if (viewTool_) viewTool_->move(inputAt(pos, e->buttons(), e->modifiers()));
            return;
        case Drag::TriadClick:
            return;
        case Drag::None:
            break;
    }
    // With no drag under way, a tool that takes the move hides the hover marks; otherwise hovering
    // picks boxes, faces and triad parts.
    if (viewTool_ && viewTool_->move(inputAt(pos, e->buttons(), e->modifiers()))) {
        if (hoverFace_ || triadHover_) hoverFace_.reset(), triadHover_.reset(), update();
        return;
    }
    hoverAt(pos);
}

void EditView::hoverAt(QPointF pos) {
    auto wasTriad = triadHover_;
    auto wasFace = hoverFace_;
    QRectF square(triadAt_, QSizeF(triadSide(), triadSide()));
    triadHover_.reset();
    hoverFace_.reset();
    std::string id;
    if (square.contains(pos)) {
        triadHover_ = triadPartAt(camera_, triadSide(), pos.x() - triadAt_.x(), pos.y() - triadAt_.y());
    } else {
        Ray ray = rayAt(camera_, viewSize(), pos.x(), pos.y());
        if (auto hit = pickBox(records_.all(), ray)) {
            id = hit->record->room->id;
            if (tool_ == Tool::Select && selected_ && hit->record->room->id == *selected_)
                hoverFace_ = pickFace(*hit->record, ray);
        }
    }
    // Over the triad it repaints on every move, because the tip follows the pointer.
    if (triadHover_ != wasTriad || hoverFace_ != wasFace || triadHover_) update();
    emit hovered(id, hoverFace_);
}

void EditView::mouseReleaseEvent(QMouseEvent* e) {
    QPointF pos = e->position();
    Drag was = drag_;
    drag_ = Drag::None;
    switch (was) {
        case Drag::Triad: {
            double side = triadSide();
            // The dropped corner becomes a stored place, is kept clear of panels, and is sent out
            // as JSON for storing.
            triadPlace_ = placeFromCorner({triadAt_.x(), triadAt_.y()}, width(), height(), side);
            triadPlaceSet_ = true;
            placeTriad();
            emit triadMoved(QString::fromStdString(toJson(triadPlace_).dump()));
            update();
            return;
        }
        case Drag::TriadClick: {
            auto part = triadPartAt(camera_, triadSide(), pos.x() - triadAt_.x(), pos.y() - triadAt_.y());
            // The view is asked for only when the release lands on the part that was pressed.
            if (part && part == triadPressed_) {
                auto v = viewOf(*part);
                emit viewRequested(std::string(v));
            }
            triadPressed_.reset();
            return;
        }
        case Drag::Tool:
            if (viewTool_) {
                PointerInput in = inputAt(pos, e->buttons(), e->modifiers());
                in.button = buttonOf(e->button());
                // A tool release counts as a click when it ends within CLICK_SLOP of the press.
                in.click = QLineF(pressAt_, pos).length() <= CLICK_SLOP;
                viewTool_->release(in);
            }
            return;
        case Drag::Click: {
            PointerInput in = inputAt(pos, e->buttons(), e->modifiers());
            in.button = PointerButton::Left;
            in.click = true;
            if (viewTool_ && viewTool_->click(in)) return;
            if (tool_ == Tool::Select) pickAt(in);
            return;
        }
        default:
            return;
    }
}

void EditView::pickAt(const PointerInput& in) {
    auto hit = pickBox(records_.all(), in.ray);
    if (hit && selected_ && hit->record->room->id == *selected_) {
        auto face = pickFace(*hit->record, in.ray);
        // Clicking the face that is already picked un-picks it, and a click that picks no face
        // also gives none.
        emit faceRequested(face && face == face_ ? std::nullopt : face);
        return;
    }
    // A miss selects nothing, sent as an empty id.
    emit selectRequested(hit ? hit->record->room->id : std::string());
}

void EditView::wheelEvent(QWheelEvent* e) {
    // Ctrl with the wheel belongs to the handles (resizing) when a tool takes it.
    if (viewTool_ && (e->modifiers() & Qt::ControlModifier) &&
        viewTool_->wheel(inputAt(e->position(), e->buttons(), e->modifiers()), e->angleDelta().y(),
                         e->pixelDelta().y())) {
        e->accept();
        return;
    }
    double notches = e->angleDelta().y() / WHEEL_NOTCH;
    // For devices that report only pixels, 99 pixels count as one notch.
    if (notches == 0 && !e->pixelDelta().isNull()) notches = e->pixelDelta().y() / 99.0;
    // At most ten notches either way.
    notches = std::clamp(notches, -10.0, 10.0);
    if (notches == 0) return;
    QPointF pos = e->position();
    ViewSize vp = viewSize();
    Ray ray = rayAt(camera_, vp, pos.x(), pos.y());
    V3 point = pivotAt(ray);
    // When the pivot is just the target, zoom heads for the point on the ray at the target's
    // depth, and in ortho ORTHO_DEPTH further along.
    if (point == camera_.target) {
        V3 f = forwardOf(camera_.quat);
        double depth = std::max(1.0, dot(camera_.target - camera_.pos, f));
        double along = dot(ray.dir, f);
        point = camera_.ortho ? ray.at(ORTHO_DEPTH + depth) : ray.at(depth / std::max(1e-6, along));
    }
    zoomTowards(camera_, vp, point, pos.x(), pos.y(), std::pow(WHEEL_STEP, notches));
    changedCamera();
    e->accept();
}

void EditView::leaveEvent(QEvent* e) {
    bool had = triadHover_ || hoverFace_;
    triadHover_.reset();
    hoverFace_.reset();
    if (viewTool_) viewTool_->leave();
    if (had) update();
    emit hovered(std::string(), std::nullopt);
    QOpenGLWidget::leaveEvent(e);
}

bool EditView::event(QEvent* e) {
    // A theme change can change dark(), which affects drawing, so it counts as a change to what is
    // drawn.
    if (e->type() == QEvent::PaletteChange) changedBoxes();
    return QOpenGLWidget::event(e);
}

// ---- The preview picture ----

QImage EditView::renderPreview(QSize size) {
    if (failed_ || disposed_ || size.isEmpty()) return {};
    makeCurrent();
    if (!gl_) {
        doneCurrent();
        return {};
    }
    // Drawn at twice the size with 4 samples, then resolved into a plain framebuffer that can be
    // read back.
    QSize drawn = size * 2;
    QOpenGLFramebufferObjectFormat fmt;
    fmt.setSamples(4);
    fmt.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    QOpenGLFramebufferObject ms(drawn, fmt);
    QOpenGLFramebufferObject resolved(drawn);
    ms.bind();
    auto* f = context()->functions();
    f->glViewport(0, 0, drawn.width(), drawn.height());

    std::vector<Span> boxes = framedBoxes(false);
    // An empty level frames emptyLevelBox instead.
    if (boxes.empty()) boxes.push_back(emptyLevelBox());
    Span all = boxes.front();
    for (const Span& b : boxes) all = unite(all, b);
    V3 mid = (all.lo + all.hi) / 2;
    // The distance at which a sphere of half the diagonal (at least LEAST_HALF) fits the field of
    // view, brought 5% nearer.
    double dist = std::max(LEAST_HALF, length(all.hi - all.lo) / 2) / std::sin(PREVIEW_FOV * PI / 360) * 0.95;
    Camera c;
    c.pos = mid + normalized(PREVIEW_DIR) * dist;
    lookAt(c, mid);
    double aspect = double(size.width()) / size.height();
    SceneInput in = sceneInput(true);
    // The near plane is 1 and the far plane 200000.
    in.viewProj = perspective(PREVIEW_FOV, aspect, 1, 200000) * viewMatrix(c);
    in.eye = c.pos;
    in.pixelW = drawn.width();
    in.pixelH = drawn.height();
    in.dpr = 2;
    gl_->draw(in);
    QOpenGLFramebufferObject::blitFramebuffer(&resolved, &ms);
    QImage image = resolved.toImage();
    ms.release();
    doneCurrent();
    return image;
}

void EditView::snapshot(std::function<void(QString)> done, QSize size) {
    // Drawing happens on this thread, where the GL context is; only the encoding moves to the
    // pool.
    QImage drawn = renderPreview(size);
    QPointer<EditView> self(this);
    QThreadPool::globalInstance()->start([self, drawn, size, done = std::move(done)] {
        QString text = encodePreview(drawn, size);
        // The view is checked again on its own thread before done runs, so done is called only
        // while the view still exists.
        if (!self) return;
        QMetaObject::invokeMethod(
            self, [self, text, done] {
                if (self) done(text);
            },
            Qt::QueuedConnection);
    });
}

// Draws and encodes on the calling thread, blocking until the text is ready.
QString EditView::snapshotNow(QSize size) { return encodePreview(renderPreview(size), size); }

}  // namespace cubrik::view
