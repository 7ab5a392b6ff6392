#pragma once
// The program's one window: frameless, hidden until the editor has drawn, closing only after
// the before-close actions had their chance.
#include "cubrik/host/BeforeClose.h"
#include "cubrik/host/Config.h"
#include "cubrik/host/WindowStateMemory.h"

#include <QWidget>

#include <array>

namespace cubrik {

class ResizeGrip;
class WindowDrag;

// How long the window may stay hidden when the editor never asks to show it.
inline constexpr int SHOW_FALLBACK_MS = 5000;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Creates the window hidden, with the remembered size, position and state when there are.
    explicit MainWindow(const WindowConfig& config, WindowStateMemory memory = WindowStateMemory());
    ~MainWindow() override;

    // Puts the editor's widget in the window, filling it; the window owns it.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    // Un-minimizes, shows and focuses the window.
    void showMain();
    // Shows the window without focusing it, `ms` from now, unless it is visible by then.
    void startShowFallback(int ms = SHOW_FALLBACK_MS);
    // Moves the window with the pointer (see WindowDrag).
    void drag();

    BeforeClose& beforeClose() { return beforeClose_; }
    // How long a close request waits for the before-close actions.
    void setCloseWait(int ms) { closeWaitMs_ = ms; }
    int closeWait() const { return closeWaitMs_; }
    // Whether a close request is waiting for the before-close actions.
    bool closing() const { return closing_; }

signals:
    // The size or the maximized, minimized or full-screen state changed.
    void resized();
    // The window closed; it will not show again.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeGrips();

    WindowStateMemory memory_;
    BeforeClose beforeClose_;
    WindowDrag* drag_;
    QWidget* content_ = nullptr;
    std::array<ResizeGrip*, 8> grips_{};
    int closeWaitMs_ = CLOSE_WAIT_MS;
    bool closing_ = false;  // the before-close actions are running
    bool passing_ = false;  // they succeeded: this close goes through
    bool closed_ = false;
};

}  // namespace cubrik
