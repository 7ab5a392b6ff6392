#include "cubrik/host/PlainShell.h"

#include "cubrik/app/window/TitleBar.h"

#include <QTimer>
#include <QVBoxLayout>

namespace cubrik {

PlainShell::PlainShell(HostWindow& window, QWidget* parent)
    : QWidget(parent), titleBar_(new TitleBar(window, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleBar_);
    column->addStretch(1);

    // Hidden widgets are not painted, so the two frames the editor waits for become two turns
    // of the event loop: by then the widgets are polished and laid out, and the first paint
    // after showing is complete.
    QTimer::singleShot(0, this, [this, &window] {
        QTimer::singleShot(0, this, [&window] { window.showMain(); });
    });
}

}  // namespace cubrik
