#pragma once
// The editor put together: its state, the window around it, and the parts that work for it
// (saving, the build, the 3D view, the fly-through, the tools), wired to one another.
#include "cubrik/app/Host.h"
#include "cubrik/state/Commands.h"

#include <QObject>

#include <functional>
#include <memory>

class QEvent;
class QWidget;

namespace cubrik {

class Editor;
class EditorShell;

// It carries out the commands that need the whole editor: the window's CommandRunner gives
// them here (see cubrik/state/Commands.h).
class EditorRoot : public QObject,
                   private ViewTarget,
                   private FileTarget,
                   private PlayTarget,
                   private BuildTarget {
    Q_OBJECT
public:
    explicit EditorRoot(Host& host, QObject* parent = nullptr);
    ~EditorRoot() override;

    // The window's content; the window owns it, and the root lives as long as it.
    EditorShell* shell() const { return shell_; }
    Editor& editor() { return *editor_; }

    // Start-up: after two turns of the event loop the window is shown, then the level opens.
    void start();

private:
    struct Parts;
    // The commands' targets.
    void frame() override;
    void save() override;
    void saveAs() override;
    void open() override;
    void newLevel() override;
    void exportLevel(bool mission) override;
    void exportTo() override;
    void takeSnapshot() override;
    void showInFolder() override;
    void play(bool fromHere) override;
    void stopBuild() override;

    void wireBuilds();
    void showBuild();
    std::int64_t elapsedSince(std::int64_t since) const;
    void wireFly();
    void enterFly();
    void leaveFly();
    void wireView();
    void loadViewPack();
    // The game's numbers for the level file, from the game folder the Game dialog holds.
    void loadGameValues(bool sayFailure);
    void showInView(std::uint32_t changed);
    void sendBlockout();
    void wireCommands();
    void wireSaving();
    // Asks what to do with changes that can't be saved, the window having stayed open.
    void askUnsaved();
    // Save as… elsewhere: a file chosen anywhere; `then` hears whether it was saved.
    void saveElsewhere(std::function<void(bool)> then);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wirePlay();
    // `dataFolder`: opened for the textures, with the game data folder's field focused.
    void showGameDialog(const std::string& note, bool dataFolder = false);
    void showSnapshots(bool always);
    void openLevels();
    void wireUpdates();

    Host& host_;
    std::shared_ptr<Editor> editor_;
    EditorShell* shell_;
    std::unique_ptr<Parts> parts_;
};

// Makes the editor as the content of the host's window.
QWidget* createEditor(Host& host);

}  // namespace cubrik
