/*
 * Builds the update parts of the shell's product menu and the What's new dialog. UpdatesMenu adds
 * a version and status block, a restart action, a check button and a What's new entry to the menu.
 * It subscribes to the host's update status, and every status goes through setStatus, which
 * updates the text and which items are visible. install() uses the installing_ flag so that only
 * one install runs at a time. WhatsNewDialog first shows the built-in changelog, then replaces it
 * with the built-in list merged with a downloaded one if a usable one arrives.
 */
#include "cubrik/app/window/UpdatesMenu.h"

#include "cubrik/app/window/EditorShell.h"
#include "cubrik/window/VersionOrder.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace cubrik {

namespace {

// Plain text format keeps downloaded notes from being read as markup. The optional object name is
// what the style sheet's # selectors match.
QLabel* plain(const QString& text, QWidget* parent, const char* name = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);  // downloaded text is never markup
    l->setWordWrap(true);
    if (name) l->setObjectName(name);
    return l;
}

// fromStdString reads the bytes as UTF-8.
QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// version_ is read once. When it is empty, the subtitle is generic and no release gets a badge.
WhatsNewDialog::WhatsNewDialog(Host& host, QWidget* parent)
    : QDialog(parent), host_(host), version_(host.updates().version()) {
    setWindowTitle("What's new in Cubrik");
    setObjectName("whatsNewDialog");
    resize(560, 600);
    auto* v = new QVBoxLayout(this);
    v->addWidget(plain("What's new in Cubrik", this, "dialogTitle"));
    v->addWidget(plain(version_.empty() ? QString("Every release, newest first.")
                                        : "This is version " + q(version_) + ".",
                       this));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    list_ = new QWidget(scroll);
    new QVBoxLayout(list_);
    scroll->setWidget(list_);
    v->addWidget(scroll, 1);
    // The built-in list is shown at once, so the dialog has content before or without any
    // download.
    setReleases(builtInChangelog());
    // The answer is dropped with the dialog when it closes first.
    host_.updates().changelog(this, [this](Result<std::string> text) {
        if (!text) return;  // silent
        auto downloaded = readChangelog(*text);
        // A changelog that fails to parse, or parses to nothing, leaves the current list in place.
        if (!downloaded || downloaded->empty()) return;
        setReleases(mergeChangelog(builtInChangelog(), *downloaded));
    });
}

// Rebuilds the whole list. The takeAt(0) loop deletes every earlier item, including the previous
// trailing stretch; deleting its null widget does nothing.
void WhatsNewDialog::setReleases(const std::vector<Release>& releases) {
    releases_ = releases;
    QLayout* layout = list_->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The constructor installs a QVBoxLayout on list_, so this cast holds.
    auto* v = static_cast<QVBoxLayout*>(layout);
    if (releases.empty()) {
        v->addWidget(plain("The first release's notes appear here once it's out. Until then, this is a build of "
                           "what's being worked on.",
                           list_, "noReleases"));
    }
    for (const Release& r : releases) {
        auto* head = new QWidget(list_);
        auto* h = new QHBoxLayout(head);
        h->setContentsMargins(0, 12, 0, 2);
        h->addWidget(plain(q(r.version), head, "releaseVersion"));
        h->addWidget(plain(q(longDate(r.date)), head, "releaseDate"));
        // The version equal to the running one is marked "This version", and versions that compare
        // higher are marked "Newer". With 1.2.0 running, 1.3.0 is marked Newer and 1.1.0 gets no
        // badge.
        if (!version_.empty() && r.version == version_) h->addWidget(plain("This version", head, "badge"));
        else if (!version_.empty() && compareVersions(r.version, version_) > 0)
            h->addWidget(plain("Newer", head, "badge"));
        h->addStretch(1);
        v->addWidget(head);
        // Notes are grouped in this fixed order whatever their order in the release. A kind with
        // no notes gets no heading.
        const std::pair<NoteKind, const char*> kinds[] = {
            {NoteKind::New, "New"}, {NoteKind::Improvement, "Improved"}, {NoteKind::Fix, "Fixed"}};
        for (auto [kind, heading] : kinds) {
            bool any = false;
            for (const ReleaseNote& n : r.notes) any = any || n.kind == kind;
            if (!any) continue;
            v->addWidget(plain(heading, list_, "noteHeading"));
            for (const ReleaseNote& n : r.notes) {
                if (n.kind != kind) continue;
                auto* row = new QWidget(list_);
                auto* rh = new QHBoxLayout(row);
                rh->setContentsMargins(8, 0, 0, 0);
                if (kind == NoteKind::New) {
                    auto* bullet = plain("●", row, "newBullet");
                    bullet->setStyleSheet("color: #2fd3c0;");
                    bullet->setAlignment(Qt::AlignTop);
                    rh->addWidget(bullet);
                }
                auto* texts = new QVBoxLayout;
                texts->addWidget(plain(q(n.title), row, "noteTitle"));
                if (n.body) texts->addWidget(plain(q(*n.body), row, "noteBody"));
                rh->addLayout(texts, 1);
                v->addWidget(row);
            }
        }
    }
    v->addStretch(1);
}

// Collects the text of every label under the list, searched recursively, in the order findChildren
// returns them. This includes versions, dates, badges and headings.
QStringList WhatsNewDialog::texts() const {
    QStringList out;
    for (QLabel* l : list_->findChildren<QLabel*>()) out << l->text();
    return out;
}

// Parenting to the shell ties this object's lifetime to the shell. now_ supplies the time that
// status texts are measured against.
UpdatesMenu::UpdatesMenu(Host& host, EditorShell& shell)
    : QObject(&shell), host_(host), shell_(shell), now_([] { return QDateTime::currentMSecsSinceEpoch(); }) {
    QMenu* menu = shell.productMenu();
    menu->addSeparator();
    // The version block can't be chosen.
    auto* block = new QWidget(menu);
    auto* v = new QVBoxLayout(block);
    v->setContentsMargins(12, 4, 12, 4);
    const std::string running = host.updates().version();
    version_ = plain("Version " + (running.empty() ? QString("…") : q(running)), block, "versionText");
    text_ = plain({}, block, "updateStatusText");
    v->addWidget(version_);
    v->addWidget(text_);
    // A disabled widget action cannot be chosen, so clicking the version block neither triggers
    // anything nor closes the menu.
    auto* blockAction = new QWidgetAction(menu);
    blockAction->setDefaultWidget(block);
    blockAction->setEnabled(false);
    menu->addAction(blockAction);
    restart_ = menu->addAction("Restart to update");
    connect(restart_, &QAction::triggered, this, &UpdatesMenu::install);
    // A button inside the menu, so that choosing it leaves the menu open.
    checkButton_ = new QPushButton("Check for updates", menu);
    checkButton_->setFlat(true);
    auto* checkAction = new QWidgetAction(menu);
    checkAction->setDefaultWidget(checkButton_);
    check_ = checkAction;
    menu->addAction(check_);
    connect(checkButton_, &QPushButton::clicked, this, [this] {
        // Only a successful answer updates the status. A failed check changes nothing here.
        host_.updates().check(this, [this](Result<UpdateStatus> status) {
            if (status) setStatus(*status);
        });
    });
    connect(menu->addAction("What's new…"), &QAction::triggered, this, &UpdatesMenu::showWhatsNew);

    // onStatus returns a function that ends the subscription, and the destructor calls it so no
    // status reaches a destroyed menu.
    stop_ = host.updates().onStatus([this](const UpdateStatus& s) { setStatus(s); });
    // The current status is applied once now, so the menu is correct before any change arrives.
    setStatus(host.updates().status());
}

UpdatesMenu::~UpdatesMenu() {
    if (stop_) stop_();
}

QString UpdatesMenu::statusText() const { return q(updateStatusText(status_, now_())); }

void UpdatesMenu::setStatus(const UpdateStatus& status) {
    status_ = status;
    text_->setText(statusText());
    // Ready shows Restart and hides Check, and Off hides both. The check button is disabled while
    // a check or download is under way, so no second one can start.
    const bool ready = status.state == UpdateState::Ready;
    restart_->setVisible(ready);
    check_->setVisible(!ready && status.state != UpdateState::Off);
    checkButton_->setEnabled(status.state != UpdateState::Checking && status.state != UpdateState::Downloading);
    shell_.setUpdateReady(ready, [this] { install(); });
    // The version comes from the update service, so the tooltip text is HTML-escaped before it
    // could be shown as rich text.
    if (auto* button = shell_.findChild<QPushButton*>("restartButton")) {
        button->setToolTip(("Cubrik " + q(status.version) +
                            " is downloaded. The level is saved first; it also installs when Cubrik closes.")
                               .toHtmlEscaped());
        button->setEnabled(!installing_);
    }
}

void UpdatesMenu::install() {
    // A second request while one is running is ignored, so the save and install never run twice at
    // once.
    if (installing_) return;
    installing_ = true;
    auto* button = shell_.findChild<QPushButton*>("restartButton");
    if (button) button->setEnabled(false);
    restart_->setEnabled(false);
    // The host runs the before-close actions (the save) first; on success the program ends.
    host_.updates().install(this, [this](Result<Unit> installed) {
        // Reached only when the install fails. The controls are enabled again and the error is
        // shown to the user.
        installing_ = false;
        restart_->setEnabled(true);
        if (auto* b = shell_.findChild<QPushButton*>("restartButton")) b->setEnabled(true);
        if (!installed) shell_.editor().say(installed.message(), true);
    });
}

void UpdatesMenu::showWhatsNew() {
    // Only one dialog is open at a time; asking again brings the existing one to the front.
    if (whatsNew_) {
        whatsNew_->raise();
        return;
    }
    whatsNew_ = new WhatsNewDialog(host_, &shell_);
    whatsNew_->setAttribute(Qt::WA_DeleteOnClose);
    // open() shows the dialog window-modally and returns at once, and WA_DeleteOnClose frees it
    // when it closes.
    whatsNew_->open();
}

}  // namespace cubrik
