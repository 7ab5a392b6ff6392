#include "cubrik/app/root/EditorRoot.h"

#include "cubrik/app/window/EditorShell.h"
#include "cubrik/state/Editor.h"

#include <QTimer>

namespace cubrik {

namespace {

BlockoutRef emptyLevel() {
    auto b = std::make_shared<Blockout>();
    b->name = "Untitled";
    return b;
}

}  // namespace

EditorRoot::EditorRoot(Host& host, QObject* parent)
    : QObject(parent), host_(host), editor_(std::make_shared<Editor>(emptyLevel())),
      shell_(new EditorShell(host, editor_)) {
    // The root goes with the window's content.
    setParent(shell_);
}

EditorRoot::~EditorRoot() = default;

void EditorRoot::start() {
    // Hidden widgets aren't painted: two turns of the event loop stand for the two frames the
    // window waits before it shows.
    QTimer::singleShot(0, shell_, [this] {
        QTimer::singleShot(0, shell_, [this] {
            host_.window().showMain();
            editor_->setReady();
        });
    });
}

QWidget* createEditor(Host& host) {
    auto* root = new EditorRoot(host);
    root->start();
    return root->shell();
}

}  // namespace cubrik
