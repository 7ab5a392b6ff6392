#pragma once
// Keeps the main window's size, position, maximized and full-screen state across runs; never
// its visibility or its frame.
#include <QString>

class QWidget;

namespace cubrik {

class WindowStateMemory {
public:
    // Keeps the state in the given settings file, or, without one, in the user's settings.
    explicit WindowStateMemory(QString file = {});

    // Puts the remembered size, position and state on `window`; nothing when none is kept.
    void restore(QWidget& window) const;
    void save(const QWidget& window) const;

private:
    QString file_;
};

}  // namespace cubrik
