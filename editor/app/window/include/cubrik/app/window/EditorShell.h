#pragma once
// The editor in the window: title bar, Project rail, the 3D view with its floating panels, the
// Inspector and the footer, around the editor's state. Widgets show what the state holds and
// hand what the user does to the state's commands; the 3D view, the build, saving and the
// fly-through plug in through the hooks below.
#include "cubrik/app/Host.h"
#include "cubrik/app/window/Inspector.h"
#include "cubrik/app/window/ProjectRail.h"
#include "cubrik/window/StatusLine.h"
#include "cubrik/state/Commands.h"
#include "cubrik/state/Editor.h"
#include "cubrik/state/Keyboard.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class QLineEdit;
class QStackedWidget;
class QTimer;
class QToolButton;
class QPushButton;

namespace cubrik {

class Footer;
class StatusLineWidget;
class TitleBar;
class ToolsPanel;
class ViewToolbar;

// A problem of the present state, as the rail and the Inspector show it.
struct ShellProblem {
    std::string text;
    bool note = false;
    std::optional<std::string> room;

    friend bool operator==(const ShellProblem&, const ShellProblem&) = default;
};

// What the last build gave, as far as the window shows it.
struct ShellBuild {
    bool ofPresent = false;  // belongs to the present state
    int segments = 0;
    int vertices = 0;
    bool calculating = false;  // a build has run for 200 ms
    StopShown stopped = StopShown::No;
    std::vector<ShellProblem> problems;
    std::optional<std::string> error;
    bool hasBytes = false;  // the level file's bytes of the present state are there
};

class EditorShell : public QWidget {
    Q_OBJECT
public:
    // What the window tells the parts around it, beside its commands; each hook is optional.
    struct Hooks {
        std::function<void(bool fly)> modeChanged;
        std::function<void(const std::string&)> goBack;
        std::function<void(const std::string&, const std::string&)> renameSnapshot;
        std::function<void(const std::string&)> deleteSnapshot;
        std::function<void(const NewPrimitiveForm&)> formEdited;
        std::function<void(std::optional<FaceId>)> highlightFace;
        std::function<bool()> canStepFace;
        std::function<void(int, int)> toolsPanelMoved;  // where the user left it
        std::function<void()> showLevels;
    };

    EditorShell(Host& host, std::shared_ptr<Editor> editor, QWidget* parent = nullptr);
    ~EditorShell() override;

    Editor& editor() { return *editor_; }
    Hooks& hooks() { return hooks_; }
    // Every key, menu item and button of the window runs its command here; the editor gives it
    // the targets of the commands its state doesn't carry out.
    CommandRunner& commands() { return commands_; }

    // Puts the 3D view (or whatever stands in for it) under the floating panels.
    void setView(QWidget* view);
    QWidget* view() const { return view_; }
    // Puts the fly-through in place of the view while in Fly mode.
    void setFlyView(QWidget* fly);
    void setBuild(ShellBuild build);
    const ShellBuild& build() const { return build_; }
    void setSnapshots(const std::vector<RailSnapshot>& snapshots);
    // The Tools panel's stored place, or none for the default.
    void setToolsPlace(std::optional<QPoint> place);
    // Shows "Restart to update" in the title bar.
    void setUpdateReady(bool ready, std::function<void()> restart);
    // The product menu, for the update section that the updates add.
    class QMenu* productMenu() const { return productMenu_; }

    // Where the keyboard focus is, as the key rules read it.
    Focus focusKind() const;
    // The one key handler: true when the key was taken.
    bool handleKey(const KeyPress& key);

    // Parts of the window, for tests.
    TitleBar* titleBar() const { return titleBar_; }
    QLineEdit* nameField() const { return name_; }
    ProjectRail* rail() const { return rail_; }
    Inspector* inspector() const { return inspector_; }
    Footer* footer() const { return footer_; }
    StatusLineWidget* statusLine() const { return status_; }
    ToolsPanel* toolsPanel() const { return tools_; }
    ViewToolbar* viewToolbar() const { return viewBar_; }
    QToolButton* exportButton() const { return export_; }
    QToolButton* railToggle() const { return railToggle_; }
    QToolButton* inspectorToggle() const { return inspectorToggle_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildTitleBar();
    void addPlayItems(class QMenu* menu);
    void buildViewArea(QWidget* area);
    void connectPanels();
    void refresh(std::uint32_t changed);
    void refreshRooms();
    void refreshInspector();
    void refreshStatus();
    void refreshFooter();
    void refreshLayout();
    void placeOverlays();
    void run(Command c);
    void showMessageTimer();

    Host& host_;
    std::shared_ptr<Editor> editor_;
    int listener_ = -1;
    Hooks hooks_;
    CommandRunner commands_;
    ShellBuild build_;

    TitleBar* titleBar_ = nullptr;
    class QMenu* productMenu_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPushButton* restart_ = nullptr;
    std::function<void()> restartAction_;
    QToolButton* editMode_ = nullptr;
    QToolButton* flyMode_ = nullptr;
    QToolButton* export_ = nullptr;
    ProjectRail* rail_ = nullptr;
    QWidget* viewArea_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QPointer<QWidget> view_;
    QPointer<QWidget> fly_;
    QWidget* noView_ = nullptr;
    Inspector* inspector_ = nullptr;
    Footer* footer_ = nullptr;
    StatusLineWidget* status_ = nullptr;
    ToolsPanel* tools_ = nullptr;
    ViewToolbar* viewBar_ = nullptr;
    QToolButton* railToggle_ = nullptr;
    QToolButton* inspectorToggle_ = nullptr;
    QTimer* messageTimer_ = nullptr;
    std::optional<QPoint> toolsWanted_;
    QObjectList stackedOrder_;  // the view area's children as last raised
    // The rail's row of each box shown, in order, without its marks, kept with the box it
    // shows: a row is made again only for a box that changed.
    std::vector<std::pair<RoomRef, RailRoom>> roomRows_;
    bool keyboardUsed_ = false;
};

}  // namespace cubrik
