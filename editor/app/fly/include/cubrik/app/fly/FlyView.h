#pragma once
// The fly-through as a widget: a level from its file's bytes, textured with a pack, flown with
// the keyboard, the pointer and two-finger pinches. Doors open when flown at; X (or the context
// menu) marks the reactor destroyed, which unlocks the exit. Draws only when something changed,
// or while a key is held, a texture slides or a door moves.
#include "cubrik/Result.h"
#include "cubrik/fly/Collision.h"
#include "cubrik/fly/FlyCamera.h"
#include "cubrik/fly/FlyMesh.h"
#include "cubrik/fly/FlyState.h"
#include "cubrik/fly/PackLoader.h"
#include "cubrik/fly/TexturedLevel.h"
#include "cubrik/app/fly/FlyRenderer.h"

#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class QLabel;
class QPushButton;

namespace cubrik::scene {

inline constexpr const char* NEEDS_OPENGL = "The fly-through needs OpenGL 3.3, which this system doesn't have.";
inline constexpr int FRAME_MS = 16;

class FlyView : public QOpenGLWidget {
    Q_OBJECT
public:
    // `samples`: multisampling for smoothed edges (0 for none).
    explicit FlyView(QWidget* parent = nullptr, int samples = 4);
    ~FlyView() override;

    // Shows the level in a level file's bytes, with the camera at `pose` when it is given and
    // usable, else at the start. A file that can't be read shows its message and fails with it.
    Status loadLevel(std::span<const std::uint8_t> bytes, std::optional<CameraPose> pose = {});
    // Shows a level already read.
    void showLevel(std::shared_ptr<const TexturedLevel> level, std::optional<CameraPose> pose = {});
    // Draws with this pack from now on; nullptr draws flat.
    void setPack(SharedPack pack);
    // Shows why there is no pack; the level is drawn flat meanwhile.
    void setPackFailure(const std::string& message);
    // Asks the program's pack loader for "d1" and takes its answer.
    void loadPackD1();
    // A button under the reason there is no pack, which does `action` (the way to get one).
    void setPackAction(const QString& label, std::function<void()> action);
    QPushButton* packActionButton() const { return packButton_; }
    // Whether a pack or the reason there is none has come (setPack or setPackFailure).
    bool packAnswered() const { return packAnswered_; }

    CameraPose pose() const { return camera_.pose(); }
    // Puts the camera at a pose (ignored unless usable) and finds its segment.
    void setPose(const CameraPose& pose);
    int segment() const { return camera_.segment; }
    bool active() const { return active_; }
    // The text shown over the view: why it can't draw, or why it draws without textures.
    QString message() const;
    // Frames drawn so far, to check that an idle view draws none.
    int framesDrawn() const { return frames_; }
    // Whether the frame timer runs (keys held or textures sliding).
    bool animating() const { return timer_.isActive(); }
    const TexturedLevel* level() const { return level_.get(); }
    // The doors, the reactor and whether the level is finished.
    const FlyState& state() const { return state_; }
    // Marks the reactor destroyed (what X does).
    void destroyReactor();
    // The short message shown over the top of the view; empty for none.
    QString notice() const;

signals:
    // The camera moved or turned; at most once a frame.
    void cameraMoved(const cubrik::CameraPose& pose);
    // A pack, or the reason there is none, has come.
    void packAnswer();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void tick();
    void rebuild();
    void setActive(bool active);
    void updateTimer();
    void refreshMessage();
    void cameraChanged();
    // The doors drawn as far open as each is now.
    std::vector<float> doorsNow() const;
    void stepWorld(double seconds);
    void take(FlyChange change);
    void releaseGl();

    std::shared_ptr<const TexturedLevel> level_;
    SharedPack pack_;
    std::string levelError_, packError_, glError_;
    CollisionTables tables_;
    FlyMesh mesh_;
    FlyCamera camera_;
    FlyState state_;
    Placed placed_;  // where the camera was when the state last saw it
    HeldKeys keys_;
    bool active_ = false;
    bool meshDirty_ = false, packDirty_ = false, doorsDirty_ = false, shapesDirty_ = false;
    bool glReady_ = false;
    bool packAnswered_ = false;
    std::unique_ptr<FlyRenderer> renderer_;
    QTimer timer_;
    QElapsedTimer clock_, frameClock_;
    std::optional<QPoint> dragFrom_;
    std::optional<double> pinch_;
    std::optional<CameraPose> lastSent_;
    QLabel* label_ = nullptr;
    QLabel* notice_ = nullptr;
    QPushButton* packButton_ = nullptr;
    std::function<void()> packAction_;
    int frames_ = 0;
};

}  // namespace cubrik::scene
