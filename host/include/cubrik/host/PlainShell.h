#pragma once
// The window's content until the editor's shell takes its place: a title bar over the ground.
// Like the editor, it asks the host to show the window once it is ready to be drawn.
#include "cubrik/app/Host.h"

#include <QWidget>

namespace cubrik {

class TitleBar;

class PlainShell : public QWidget {
    Q_OBJECT
public:
    explicit PlainShell(HostWindow& window, QWidget* parent = nullptr);

    TitleBar* titleBar() const { return titleBar_; }

private:
    TitleBar* titleBar_;
};

}  // namespace cubrik
