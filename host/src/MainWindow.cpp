#include "cubrik/host/MainWindow.h"

#include "cubrik/host/ResizeGrip.h"
#include "cubrik/host/WindowDrag.h"
#ifdef Q_OS_WIN
#include "WindowsFrame.h"
#endif

#include <QCloseEvent>
#include <QPalette>
#include <QTimer>

namespace cubrik {
namespace {

void applyConfig(QWidget& window, const WindowConfig& config) {
    window.setObjectName(QString::fromStdString(config.label));
    window.setWindowTitle(QString::fromStdString(config.title));
    Qt::WindowFlags flags = Qt::Window;
    if (!config.decorations) flags |= Qt::FramelessWindowHint;
    // Whether an undecorated window casts a shadow is the window system's choice; on Windows
    // the frame attributes set below ask for rounded corners, which keep it.
    if (!config.shadow) flags |= Qt::NoDropShadowWindowHint;
    window.setWindowFlags(flags);

    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(config.background));
    window.setPalette(palette);
    window.setAutoFillBackground(true);

    window.setMinimumSize(config.minWidth, config.minHeight);
    window.resize(config.width, config.height);
    if (!config.resizable) window.setFixedSize(config.width, config.height);
}

constexpr std::array<Qt::Edges, 8> GRIP_EDGES = {
    Qt::LeftEdge, Qt::RightEdge, Qt::TopEdge, Qt::BottomEdge,
    Qt::TopEdge | Qt::LeftEdge, Qt::TopEdge | Qt::RightEdge,
    Qt::BottomEdge | Qt::LeftEdge, Qt::BottomEdge | Qt::RightEdge,
};

}  // namespace

MainWindow::MainWindow(const WindowConfig& config, WindowStateMemory memory)
    : memory_(std::move(memory)), beforeClose_(this), drag_(new WindowDrag(*this)) {
    applyConfig(*this, config);
    if (config.resizable) {
        for (size_t i = 0; i < GRIP_EDGES.size(); ++i) grips_[i] = new ResizeGrip(GRIP_EDGES[i], *this);
    }
    memory_.restore(*this);
#ifdef Q_OS_WIN
    setFrameAttributes(reinterpret_cast<void*>(winId()));
#endif
    placeGrips();
}

MainWindow::~MainWindow() = default;

void MainWindow::setContent(QWidget* content) {
    delete content_;
    content_ = content;
    if (content_) {
        content_->setParent(this);
        content_->setGeometry(rect());
        content_->show();
    }
    placeGrips();
}

void MainWindow::showMain() {
    // Each step is best effort; none can fail in a way worth reporting.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void MainWindow::startShowFallback(int ms) {
    QTimer::singleShot(ms, this, [this] {
        if (isVisible() || closed_) return;
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, false);
    });
}

void MainWindow::drag() { drag_->start(); }

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closed_) return;
    if (closing_) {
        // The actions are running: they end within the wait, and then decide.
        event->ignore();
        return;
    }
    if (!passing_ && beforeClose_.count() > 0) {
        event->ignore();
        closing_ = true;
        // A save that failed or didn't finish in time keeps the window open; the editor says
        // why (and asks what to do with changes it can't save). The next request runs the
        // actions again: closing never drops unsaved work without a question.
        beforeClose_.runChecked(closeWaitMs_, [this](bool succeeded) {
            closing_ = false;
            if (!succeeded || closed_) return;
            passing_ = true;
            close();
            passing_ = false;
        });
        return;
    }
    // Nothing to wait for, or the actions succeeded.
    memory_.save(*this);
    closed_ = true;
    event->accept();
    emit closed();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (content_) content_->setGeometry(rect());
    placeGrips();
    emit resized();
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        placeGrips();
        emit resized();
    }
}

void MainWindow::placeGrips() {
    // A maximized or full-screen window has no edges to pull.
    bool show = !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    for (ResizeGrip* grip : grips_) {
        if (!grip) continue;
        grip->setGeometry(grip->placeIn(size()));
        grip->setVisible(show);
        grip->raise();
    }
}

}  // namespace cubrik
