#include "cubrik/host/WindowStateMemory.h"

#include <QSettings>
#include <QWidget>

#include <memory>

namespace cubrik {
namespace {

constexpr auto GEOMETRY_KEY = "window/geometry";

std::unique_ptr<QSettings> open(const QString& file) {
    if (file.isEmpty()) return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

}  // namespace

WindowStateMemory::WindowStateMemory(QString file) : file_(std::move(file)) {}

void WindowStateMemory::restore(QWidget& window) const {
    QByteArray geometry = open(file_)->value(GEOMETRY_KEY).toByteArray();
    // Qt's geometry record holds the normal geometry, the screen, and the maximized and
    // full-screen flags; restoring it sets the state without showing the window.
    if (!geometry.isEmpty()) window.restoreGeometry(geometry);
}

void WindowStateMemory::save(const QWidget& window) const {
    auto settings = open(file_);
    settings->setValue(GEOMETRY_KEY, window.saveGeometry());
    settings->sync();
}

}  // namespace cubrik
