#pragma once
// The product menu's update section, the title bar's "Restart to update" and the What's new
// dialog, following the host's update status.
#include "cubrik/app/Host.h"
#include "cubrik/window/Changelog.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace cubrik {

class EditorShell;

// The release notes, newest first, with badges against the running version.
class WhatsNewDialog : public QDialog {
    Q_OBJECT
public:
    // Starts with the built-in notes and asks the host for the downloaded ones.
    WhatsNewDialog(Host& host, QWidget* parent = nullptr);
    void setReleases(const std::vector<Release>& releases);
    const std::vector<Release>& releases() const { return releases_; }
    // Every text shown, in order, for tests.
    QStringList texts() const;

private:
    Host& host_;
    std::string version_;
    std::vector<Release> releases_;
    QWidget* list_ = nullptr;
};

class UpdatesMenu : public QObject {
    Q_OBJECT
public:
    UpdatesMenu(Host& host, EditorShell& shell);
    ~UpdatesMenu() override;

    void setStatus(const UpdateStatus& status);
    const UpdateStatus& status() const { return status_; }
    // Runs the before-close actions, then installs.
    void install();
    void showWhatsNew();
    QString statusText() const;
    QAction* checkAction() const { return check_; }
    QAction* restartAction() const { return restart_; }
    QPushButton* checkButton() const { return checkButton_; }
    void setClock(std::function<std::int64_t()> nowMs) { now_ = std::move(nowMs); }

private:
    Host& host_;
    EditorShell& shell_;
    UpdateStatus status_;
    Unsubscribe stop_;
    QLabel* version_ = nullptr;
    QLabel* text_ = nullptr;
    QAction* check_ = nullptr;
    QPushButton* checkButton_ = nullptr;
    QAction* restart_ = nullptr;
    bool installing_ = false;
    std::function<std::int64_t()> now_;
    QPointer<WhatsNewDialog> whatsNew_;
};

}  // namespace cubrik
