#pragma once
// The editor's 3D view of the block-out: the boxes, the segments built from them, the floor
// grids and the axis triad; the camera moved by the pointer; boxes and faces picked by ray.
// It draws only when something changed (a busy box keeps it drawing while it pulses).
//
// Inputs: the block-out state, the selection, the last build (its segments and which boxes
// have errors), the look and line settings, the texture pictures (none: flat colours).
// Outputs: the signals below. An editing tool takes part through ViewTool (see ViewTool.h):
// pointer events go to it before the camera controls, and it adds geometry to each frame.
#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/state/Settings.h"
#include "cubrik/view/CameraRecord.h"
#include "cubrik/view/Drawn.h"
#include "cubrik/view/LevelGeometry.h"
#include "cubrik/view/RoomRecord.h"
#include "cubrik/view/TexturePictures.h"
#include "cubrik/view/Triad.h"
#include "cubrik/view/ViewTool.h"

class QLabel;
class QTimer;

namespace cubrik::view {

class GlScene;
struct SceneInput;

inline constexpr const char* NO_GL_MESSAGE =
    "The 3D view needs OpenGL 3.3, which this system doesn't have.";
inline constexpr int BUSY_PERIOD_MS = 1600;
inline constexpr const char* TRIAD_KEY = "vantle-editor-triad";
// Child widgets with this property set are floating panels that the triad keeps clear of.
inline constexpr const char* KEEP_CLEAR_PROPERTY = "cubrikKeepClear";

class EditView : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit EditView(QWidget* parent = nullptr);
    ~EditView() override;

    // The state, the selected box, and the last build with whether it belongs to this state.
    void setBlockout(BlockoutRef state, std::optional<std::string> selected,
                     std::optional<BuildShown> build, bool buildIsCurrent);
    void setTool(Tool t);
    void setBusy(std::optional<std::string> room);
    void setFace(std::optional<FaceId> face);
    void highlight(std::optional<std::pair<std::string, FaceId>> face);
    void setGrid(double step);
    void setLook(Look look);
    void setLines(Lines lines);
    void setGridShown(bool shown);
    void setOrtho(bool on);
    // Moves the camera to the named view, framing the whole level; false for no such view.
    bool showView(const std::string& name);
    // Frames the selected box, or the whole level, keeping the direction of view.
    void frame();
    // Frames a box given in view axes (a selected thing's), keeping the direction of view.
    void frame(const Span& around);
    void setPose(V3 pos, const Quat& quat);
    // Back from a flight: the camera as it was before it, level, moved to where it ended.
    void comeBackFromFlight(const Camera& before, std::optional<V3> end);
    CameraRecord getCamera() const;
    void setCamera(const CameraRecord& r);
    void setPack(std::shared_ptr<const TexturePictures> pack);
    // The triad's place as stored under TRIAD_KEY; unreadable text gives the default.
    void setTriadPlaceText(const QString& json);
    TriadPlace triadPlace() const { return triadPlace_; }
    // The triad's inner box in the view: a floating panel other panels keep clear of.
    QRectF triadPanel() const;

    // The tool layer: not owned; null removes it.
    void installTool(ViewTool* tool);

    // The preview picture as "data:image/jpeg;base64,..." text (480 × 300 when not given):
    // drawn here, scaled and encoded on a worker, handed to done on this thread. An empty text
    // when the view can't draw.
    void snapshot(std::function<void(QString)> done, QSize size = {480, 300});
    // The same, waiting for the worker.
    QString snapshotNow(QSize size = {480, 300});
    // The picture drawn for a preview before scaling (twice the size, smoothed).
    QImage renderPreview(QSize size);

    bool failed() const { return failed_; }
    const Camera& camera() const { return camera_; }
    ViewSize viewSize() const;
    // Frames drawn so far (for tests of drawing on demand).
    int framesDrawn() const { return frames_; }
    // Stops drawing and lets go of everything drawn with.
    void dispose();

signals:
    // A click picked a box (its id) or empty space (an empty id).
    void selectRequested(const std::string& id);
    // A click on the selected box picked a face or un-picked it (none).
    void faceRequested(std::optional<cubrik::FaceId> face);
    // The triad asked for a named view.
    void viewRequested(const std::string& view);
    // The box and face under the pointer (an empty id, no face when none).
    void hovered(const std::string& id, std::optional<cubrik::FaceId> face);
    void cameraChanged();
    // The triad was moved: store this text under TRIAD_KEY.
    void triadMoved(const QString& json);
    // The triad's panel moved: other floating panels make way.
    void keepClearMoved();
    // The renderer could not start; the text says why.
    void rendererFailed(const QString& message);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    enum class Drag { None, Click, Pan, Orbit, Triad, TriadClick, Tool };

    PointerInput inputAt(QPointF pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) const;
    std::vector<Span> framedBoxes(bool selectionOnly) const;
    V3 pivotAt(const Ray& ray) const;
    void pickAt(const PointerInput& in);
    void hoverAt(QPointF pos);
    void placeTriad();
    double triadSide() const;
    QPointF triadOrigin() const { return triadAt_; }
    void changedCamera();
    void drawLabels();
    void freeGl();
    void updateBusyTimer();
    SceneInput sceneInput(bool forPreview) const;

    bool dark() const;
    void changedBoxes();

    std::unique_ptr<GlScene> gl_;
    RoomRecords records_;
    LevelGeometryRef level_;
    SegmentsRef levelSegments_;
    unsigned version_ = 0;
    QElapsedTimer clock_;
    QLabel* failure_ = nullptr;
    QTimer* busyTimer_ = nullptr;
    bool failed_ = false;
    bool disposed_ = false;
    int frames_ = 0;

    Camera camera_;
    BlockoutRef state_;
    std::optional<std::string> selected_;
    std::optional<BuildShown> build_;
    bool buildCurrent_ = false;
    Tool tool_ = Tool::Select;
    std::optional<std::string> busy_;
    std::optional<FaceId> face_;
    std::optional<std::pair<std::string, FaceId>> highlight_;
    std::optional<FaceId> hoverFace_;
    double gridStep_ = 20;
    Look look_ = Look::Wire;
    Lines lines_ = Lines::Edges;
    bool gridShown_ = true;
    std::shared_ptr<const TexturePictures> pack_;
    ViewTool* viewTool_ = nullptr;

    TriadPlace triadPlace_;
    bool triadPlaceSet_ = false;
    QPointF triadAt_;
    std::optional<TriadPart> triadHover_;
    QPointF pointer_;

    Drag drag_ = Drag::None;
    QPointF pressAt_, lastAt_;
    V3 pivot_;
    QPointF triadGrab_;
    std::optional<TriadPart> triadPressed_;
    double wheelRest_ = 0;
};

}  // namespace cubrik::view
