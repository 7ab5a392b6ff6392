// The product menu's update section, "Restart to update" and What's new, against a fake host.
#include "cubrik/app/window/EditorShell.h"
#include "cubrik/app/window/UpdatesMenu.h"

#include "../FakeHost.h"

#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace cubrik;

namespace {

// Fake update service whose status the test sets with send(). It keeps one listener, counts the
// check, install and changelog calls, and answers each through answerLater with the result preset
// in its public fields.
class StatusUpdates : public test::FakeUpdates {
public:
    UpdateStatus now;
    // Only one subscriber is kept: a second onStatus replaces the first, and the returned
    // Unsubscribe empties it.
    std::function<void(const UpdateStatus&)> listener;
    std::optional<Result<std::string>> changelogAnswer;
    // A default UpdateStatus as the check answer; installAnswer below starts as an error, so a
    // restart fails unless a test changes it.
    Result<UpdateStatus> checkAnswer = UpdateStatus{};
    Result<Unit> installAnswer = Error{"Couldn't install 0.2.0: disk full."};
    int checks = 0, installs = 0, changelogs = 0;

    UpdateStatus status() override { return now; }
    Unsubscribe onStatus(std::function<void(const UpdateStatus&)> l) override {
        listener = std::move(l);
        // The closure captures this, so it must not run after this fake is gone; clearing listener
        // stops later send() calls from reaching a subscriber that has unsubscribed.
        return [this] { listener = nullptr; };
    }
    void send(const UpdateStatus& s) {
        // now is stored before the listener runs, so a listener that reads status() sees the new
        // value.
        now = s;
        if (listener) listener(s);
    }
    void check(QObject* c, Answer<UpdateStatus> a) override {
        ++checks;
        answerLater(c, a, checkAnswer);
    }
    void install(QObject* c, Answer<Unit> a) override {
        ++installs;
        answerLater(c, a, installAnswer);
    }
    void changelog(QObject* c, Answer<std::string> a) override {
        ++changelogs;
        // With no preset changelogAnswer the request is counted but never answered, and the asking
        // dialog keeps what it had.
        if (changelogAnswer) answerLater(c, a, *changelogAnswer);
    }
};

// Host whose updates() hands out the StatusUpdates above; every other host call is FakeHost's.
class UpdatesHost : public test::FakeHost {
public:
    HostUpdates& updates() override { return updates_; }
    StatusUpdates updates_;
};

// A blockout named "Untitled" with no rooms, given to each fresh Editor.
BlockoutRef starter() {
    auto b = std::make_shared<Blockout>();
    b->name = "Untitled";
    return b;
}

}  // namespace

// Qt Test runs init before and cleanup after each private slot, so every test gets a fresh editor,
// shell and menu over the same host_.
class UpdatesMenuTest : public QObject {
    Q_OBJECT
    UpdatesHost host_;
    std::shared_ptr<Editor> editor_;
    std::unique_ptr<EditorShell> shell_;
    UpdatesMenu* menu_ = nullptr;

    QPushButton* restartButton() { return shell_->findChild<QPushButton*>("restartButton"); }

private slots:
    void init() {
        // host_ outlives each test, so the counts, answers, status and listener left by the
        // previous test are reset here.
        host_.updates_ = {};
        editor_ = std::make_shared<Editor>(starter());
        shell_ = std::make_unique<EditorShell>(host_, editor_);
        menu_ = new UpdatesMenu(host_, *shell_);
        shell_->resize(1200, 800);
        shell_->show();
    }
    // The shell is dropped before the next init builds a new one.
    void cleanup() { shell_.reset(); }

    void followsTheStatus() {
        // A default status reads as never checked, and the version label shows FakeUpdates'
        // "0.1.0".
        QCOMPARE(menu_->statusText(), QString("Up to date. Checked: never."));
        QCOMPARE(shell_->productMenu()->findChild<QLabel*>("versionText")->text(), QString("Version 0.1.0"));
        // The fields go in order: state, version, percent, message, then a time in milliseconds
        // since the epoch, as the Current case below shows.
        host_.updates_.send({UpdateState::Downloading, "0.2.0", 40, {}, 1});
        QCOMPARE(menu_->statusText(), QString("Downloading 0.2.0: 40%"));
        // While downloading, the check action stays shown but its button is disabled, and nothing
        // offers a restart yet.
        QVERIFY(!menu_->checkButton()->isEnabled());
        QVERIFY(menu_->checkAction()->isVisible());
        QVERIFY(!menu_->restartAction()->isVisible());
        QVERIFY(restartButton()->isHidden());
        // Ready swaps the check action for the restart action and shows the shell's restart
        // button, whose tooltip names the version.
        host_.updates_.send({UpdateState::Ready, "0.2.0", {}, {}, 1});
        QCOMPARE(menu_->statusText(), QString("0.2.0 is ready: it installs when Cubrik closes."));
        QVERIFY(menu_->restartAction()->isVisible());
        QVERIFY(!menu_->checkAction()->isVisible());
        QVERIFY(restartButton()->isVisible());
        QVERIFY(restartButton()->toolTip().startsWith("Cubrik 0.2.0 is downloaded."));
        // A check time of now makes the status read "Today, …".
        host_.updates_.send({UpdateState::Current, {}, {}, {}, QDateTime::currentMSecsSinceEpoch()});
        // The menu is popped up and given 100 ms to lay out before its picture is saved to /tmp.
        shell_->productMenu()->popup(QPoint(20, 40));
        QTest::qWait(100);
        shell_->productMenu()->grab().save("/tmp/levels-menu.png");
        shell_->productMenu()->hide();
        QVERIFY(menu_->statusText().startsWith("Up to date. Checked: Today, "));
        // Off must hide both actions and the restart button even straight after Ready has shown
        // them.
        host_.updates_.send({UpdateState::Ready, "0.2.0", {}, {}, 1});
        host_.updates_.send(UpdateStatus::off());
        QVERIFY(!menu_->checkAction()->isVisible());
        QVERIFY(!menu_->restartAction()->isVisible());
        QVERIFY(restartButton()->isHidden());
    }

    // The status after a check comes from the host's answer, message included.
    void checkingAsksTheHost() {
        host_.updates_.checkAnswer =
            UpdateStatus{UpdateState::Failed, {}, {}, "Couldn't download 0.2.0: its signature doesn't match.", 5};
        menu_->checkButton()->click();
        // QTRY_ waits because the answer does not arrive inside the click.
        QTRY_COMPARE(menu_->status().state, UpdateState::Failed);
        QCOMPARE(host_.updates_.checks, 1);
        QCOMPARE(menu_->statusText(), QString("Couldn't download 0.2.0: its signature doesn't match."));
    }

    // An install that fails must re-enable the restart button and show the host's error as the
    // editor's message.
    void restartDisablesUntilTheInstallFails() {
        host_.updates_.send({UpdateState::Ready, "0.2.0", {}, {}, 1});
        restartButton()->click();
        // Checked right after the click, before the install answer arrives.
        QVERIFY(!restartButton()->isEnabled());
        QCOMPARE(host_.updates_.installs, 1);
        QTRY_VERIFY(restartButton()->isEnabled());
        QVERIFY(editor_->message());
        QCOMPARE(editor_->message()->text, std::string("Couldn't install 0.2.0: disk full."));
        shell_->grab().save("/tmp/levels-restart.png");
    }

    // Notes come out grouped under type headings, New before Fixed although the JSON lists the fix
    // first. The running 0.1.0 is marked "This version" and the later 0.2.0 "Newer"; dates are
    // written out in full.
    void whatsNewMergesTheDownloadedNotes() {
        host_.updates_.changelogAnswer = Result<std::string>(std::string(R"({"versions":[
            {"version":"0.2.0","date":"2026-12-20","notes":[
                {"type":"fix","title":"<img src=x>Crash on open","body":"<b>no longer</b>"},
                {"type":"new","title":"Lights"}]},
            {"version":"0.1.0","date":"2026-12-05","notes":[{"type":"improvement","title":"Replaced"}]}]})"));
        WhatsNewDialog dialog(host_);
        // The dialog's releases are replaced only once the asynchronous changelog answer arrives.
        QTRY_COMPARE(dialog.releases().size(), std::size_t(2));
        QCOMPARE(dialog.releases()[0].version, std::string("0.2.0"));
        QStringList texts = dialog.texts();
        QStringList expected{"0.2.0", "20 December 2026", "Newer", "New", "●", "Lights", "Fixed",
                             "<img src=x>Crash on open", "<b>no longer</b>",
                             "0.1.0", "5 December 2026", "This version", "Improved", "Replaced"};
        QCOMPARE(texts, expected);
        // Every label is plain text, so the markup in the titles and body is shown as typed.
        for (QLabel* l : dialog.findChildren<QLabel*>()) QCOMPARE(l->textFormat(), Qt::PlainText);
        dialog.resize(560, 500);
        dialog.show();
        QTest::qWait(50);
        dialog.grab().save("/tmp/levels-whatsnew.png");
    }

    // An error answer and an answer with an empty versions list both leave the built-in changelog.
    void whatsNewKeepsBuiltInOnFailure() {
        host_.updates_.changelogAnswer = Result<std::string>(Error{"no answer"});
        WhatsNewDialog failed(host_);
        QTest::qWait(30);
        QCOMPARE(failed.releases(), builtInChangelog());
        host_.updates_.changelogAnswer = Result<std::string>(std::string(R"({"versions":[]})"));
        WhatsNewDialog empty(host_);
        QTest::qWait(30);
        QCOMPARE(empty.releases(), builtInChangelog());
        // An answer after the dialog closed is dropped.
        host_.updates_.changelogAnswer = Result<std::string>(std::string(R"({"versions":[{"version":"9.0","date":"","notes":[]}]})"));
        { WhatsNewDialog gone(host_); }
        QTest::qWait(30);
        // Three dialogs asked, including the one destroyed at once; the last dialog is made after
        // this count.
        QCOMPARE(host_.updates_.changelogs, 3);
        WhatsNewDialog none(host_);
        // With no releases at all, the first text is a placeholder.
        none.setReleases({});
        QVERIFY(none.texts().first().startsWith("The first release's notes appear here once it's out."));
    }
};

// QTEST_MAIN makes the application object the widgets need and runs every private slot.
QTEST_MAIN(UpdatesMenuTest)
#include "UpdatesMenuTest.moc"
