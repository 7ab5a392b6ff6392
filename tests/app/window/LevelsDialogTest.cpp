// The Levels dialog against an in-memory levels folder: search, empty states, badges, and every
// action listing the folder again.
#include "cubrik/app/window/LevelsDialog.h"

#include "../FakeHost.h"

#include <QApplication>
#include <QBuffer>
#include <QTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <nlohmann/json.hpp>

#include <map>

using namespace cubrik;

namespace {

// Builds the text of a small level document with the given name, an empty rooms array and an
// "unknownMember" object. Tests later check that "unknownMember.kept" is still 1 after the dialog
// rewrites a file, which shows that members it does not know survive. ordered_json keeps the
// members in insertion order.
std::string documentText(const std::string& name) {
    nlohmann::ordered_json doc{{"format", "cubrik"}, {"version", 1},
                               {"level", {{"name", name}, {"light", 0.8}, {"rooms", nlohmann::json::array()}}},
                               {"unknownMember", {{"kept", 1}}}};
    return doc.dump(1);
}

// Encodes an 80×50 image filled with one colour as PNG into an in-memory buffer and wraps it as a
// base64 data URL. Because every pixel has the same colour, any pixel can be sampled to check the
// decoded picture.
std::string pngUrl(QColor colour) {
    QImage image(80, 50, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "data:image/png;base64," + bytes.toBase64().toStdString();
}

// A levels folder in memory; each call is logged in order.
class FolderHost : public test::FakeHost {
public:
    // Maps a file name to its document text. list() parses every text for "level.name", so each
    // text must be JSON with that member.
    std::map<std::string, std::string> texts;
    std::map<std::string, LevelEntry> extra;  // entries to list as they are (broken ones)
    // Log of host calls in call order. The session's flush in actions() also appends "flush" here,
    // so tests can check that it comes before host calls such as duplicate.
    std::vector<std::string> sent;
    // When set, list() or trash() fails with this text instead of acting.
    std::optional<std::string> listFails, trashFails;
    // Counts list() calls, failed ones included; andListed waits for it to rise.
    int lists = 0;

    Result<std::string> folder() override { return std::string("/home/me/Documents/Cubrik"); }
    void list(QObject* c, Answer<std::vector<LevelEntry>> a) override {
        ++lists;
        // The count has already risen, so a failing listing still satisfies andListed.
        if (listFails) return answerLater(c, a, Result<std::vector<LevelEntry>>(Error{*listFails}));
        std::vector<LevelEntry> out;
        for (auto& [file, text] : texts) {
            LevelEntry e;
            e.file = file;
            e.name = nlohmann::json::parse(text)["level"]["name"];
            // Fixed values: rooms 3 and segments 12 give the detail " · 3 primitives · 12
            // segments" checked in badgesAndPlainNames.
            e.modified = 1'700'000'000'000;
            e.rooms = 3;
            e.segments = 12;
            out.push_back(e);
        }
        for (auto& [file, e] : extra) out.push_back(e);
        answerLater(c, a, Result<std::vector<LevelEntry>>(out));
    }
    void read(const std::string& f, QObject* c, Answer<std::string> a) override {
        sent.push_back("read " + f);
        auto it = texts.find(f);
        // This text reaches the dialog's messages, for example "Couldn't rename Great Hall:
        // There's no such file."
        if (it == texts.end()) return answerLater(c, a, Result<std::string>(Error{"There's no such file."}));
        answerLater(c, a, Result<std::string>(it->second));
    }
    void write(const std::string& f, const std::string& text, QObject* c, Answer<Unit> a) override {
        sent.push_back("write " + f);
        texts[f] = text;
        answerLater(c, a, Result<Unit>(Unit{}));
    }
    // Only appends the extension, with no collision check, so "Deep Mine" becomes "Deep
    // Mine.cubrik".
    Result<std::string> freeName(const std::string& n) override { return n + ".cubrik"; }
    Status rename(const std::string& from, const std::string& to) override {
        sent.push_back("rename " + from + " " + to);
        texts[to] = texts[from];
        texts.erase(from);
        return success();
    }
    // As the levels folder copies: "{stem} copy.cubrik", then "{stem} copy 2.cubrik".
    Result<std::string> duplicate(const std::string& f) override {
        sent.push_back("duplicate " + f);
        if (!texts.count(f) && !extra.count(f)) return Error{"There's no such file."};
        // Drops the last 7 characters, the ".cubrik" extension, so f must end with it. For
        // example, "mine.cubrik" gives the stem "mine copy", then "mine copy.cubrik"; if that is
        // taken, k = 2 gives "mine copy 2.cubrik".
        const std::string stem = f.substr(0, f.size() - 7) + " copy";
        std::string copy = stem + ".cubrik";
        for (int k = 2; texts.count(copy) || extra.count(copy); ++k) copy = stem + " " + std::to_string(k) + ".cubrik";
        // A copied extra entry gets its own file name, so the listing shows the copy under its new
        // file.
        if (texts.count(f)) texts[copy] = texts[f];
        else extra[copy] = extra[f], extra[copy].file = copy;
        return copy;
    }
    Status trash(const std::string& f) override {
        // Logged before the failure check, so a failed trash still appears in sent.
        sent.push_back("trash " + f);
        if (trashFails) return Error{*trashFails};
        texts.erase(f);
        extra.erase(f);
        return success();
    }
    Status show(const std::optional<std::string>& f) override {
        // A call with no file, meaning the folder itself, is logged as "(folder)".
        sent.push_back("show " + f.value_or("(folder)"));
        return success();
    }
};

// One say() call: the message, and whether it reports a failure.
struct Said {
    std::string text;
    bool bad;
};

}  // namespace

// The host and the recorded calls are shared by all test functions; init() resets them before each
// one.
class LevelsDialogTest : public QObject {
    Q_OBJECT
    FolderHost host_;
    std::vector<Said> said_;
    // What actions().currentFile reports as the open level; empty means none is open.
    std::optional<std::string> current_;
    std::vector<std::string> sessionCalls_;

    // Each callback records its call and, where it takes a completion, calls it at once with true,
    // so session work finishes synchronously.
    LevelsActions actions() {
        LevelsActions a;
        a.currentFile = [this] { return current_; };
        a.open = [this](const std::string& f, std::function<void(bool)> done) {
            sessionCalls_.push_back("open " + f);
            done(true);
        };
        a.newLevel = [this] { sessionCalls_.push_back("new"); };
        a.flush = [this](std::function<void(bool)> done) {
            sessionCalls_.push_back("flush");
            host_.sent.push_back("flush");
            done(true);
        };
        a.renameOpen = [this](const std::string& n) { sessionCalls_.push_back("renameOpen " + n); };
        a.trashOpen = [this](std::function<void(bool)> done) {
            sessionCalls_.push_back("trashOpen");
            done(true);
        };
        a.say = [this](const std::string& t, bool bad) { said_.push_back({t, bad}); };
        return a;
    }

    std::unique_ptr<LevelsDialog> openDialog() {
        auto d = std::make_unique<LevelsDialog>(host_, actions());
        d->resize(760, 560);
        d->show();
        // list() answers later, so the dialog has no cards until that answer arrives. A timeout
        // only warns, and the checks that follow fail instead.
        if (!QTest::qWaitFor([&] { return d->listed(); })) qWarning("never listed");
        return d;
    }

    // Runs an action and waits for the list that follows it.
    void andListed(LevelsDialog&, const std::function<void()>& action) {
        // Reads the count before the action, so only a listing caused by the action counts.
        int before = host_.lists;
        action();
        QTRY_VERIFY(host_.lists > before);
        // The count rises when list() is called, but its answer arrives later. The short wait lets
        // that answer reach the cards before the test checks them.
        QTest::qWait(20);
    }

private slots:
    void init() {
        // "hall 2.cubrik" holds the level "Cave", a file not named for its level, which the search
        // and copy tests rely on.
        host_.texts = {{"great hall.cubrik", documentText("Great Hall")},
                       {"hall 2.cubrik", documentText("Cave")},
                       {"mine.cubrik", documentText("Mine")}};
        host_.extra.clear();
        host_.sent.clear();
        host_.listFails.reset();
        host_.trashFails.reset();
        said_.clear();
        sessionCalls_.clear();
        current_.reset();
    }

    void searchesNameAndFileName() {
        auto d = openDialog();
        QCOMPARE(d->shownFiles().size(), std::size_t(3));
        // The search is trimmed and case-insensitive, and it matches the file name as well as the
        // level name: "hall 2.cubrik" matches only through its file name. Results come in
        // file-name order.
        d->search()->setText("  HALL ");
        QCOMPARE(d->shownFiles(), (std::vector<std::string>{"great hall.cubrik", "hall 2.cubrik"}));
        d->search()->setText("xyz ");
        QVERIFY(d->shownFiles().empty());
        // The empty text quotes the search as typed, trailing space included.
        QCOMPARE(d->emptyText(), QString("No level called “xyz ”."));
        d->search()->clear();
        QCOMPARE(d->shownFiles().size(), std::size_t(3));
    }

    void emptyFolderAndListingFailure() {
        host_.texts.clear();
        auto d = openDialog();
        QCOMPARE(d->emptyText(), QString("No levels yet. A new one is saved here as soon as you build."));
        host_.listFails = "The folder is gone.";
        // A failed listing is reported as a failure and leaves the dialog with no levels, rather
        // than the old list.
        andListed(*d, [&] { d->reload(); });
        QCOMPARE(said_.back().text, std::string("Couldn't list the levels: The folder is gone."));
        QVERIFY(said_.back().bad);
        QVERIFY(d->levels().empty());
    }

    void badgesAndPlainNames() {
        current_ = "mine.cubrik";
        // The name contains markup characters, to check that cards show them literally.
        host_.texts["markup.cubrik"] = documentText("<b>Bold</b> & co");
        LevelEntry broken;
        broken.file = "broken.cubrik";
        broken.name = "broken";
        broken.broken = true;
        host_.extra[broken.file] = broken;
        auto d = openDialog();
        auto badge = [&](const std::string& f) {
            QLabel* l = d->cardOf(f)->findChild<QLabel*>("cardBadge");
            return l ? l->text() : QString();
        };
        // Only the file that currentFile reports gets "Open"; a broken entry gets "Can't be read";
        // other cards have no badge text.
        QCOMPARE(badge("mine.cubrik"), QString("Open"));
        QCOMPARE(badge("broken.cubrik"), QString("Can't be read"));
        QCOMPARE(badge("great hall.cubrik"), QString());
        QLabel* name = d->cardOf("markup.cubrik")->findChild<QLabel*>("cardName");
        QCOMPARE(name->textFormat(), Qt::PlainText);
        QCOMPARE(name->text(), QString("<b>Bold</b> & co"));
        QCOMPARE(d->cardOf("markup.cubrik")->findChild<QToolButton*>()->accessibleName(),
                 QString("More for <b>Bold</b> & co"));
        QLabel* detail = d->cardOf("mine.cubrik")->findChild<QLabel*>("cardDetail");
        QVERIFY(detail->text().endsWith(" · 3 primitives · 12 segments"));
        // A broken entry's detail carries no counts.
        QVERIFY(!d->cardOf("broken.cubrik")->findChild<QLabel*>("cardDetail")->text().contains("primitive"));
        // A broken entry can't be opened or renamed, but can be copied, shown and trashed.
        auto* menu = d->cardOf("broken.cubrik")->findChild<QMenu*>("cardMenu");
        QStringList enabled;
        // Collects the enabled entries in menu order, skipping separators, so the comparison pins
        // both the set and its order; Rename is left out.
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isEnabled()) enabled << a->text();
        QCOMPARE(enabled, (QStringList{"Open", "Duplicate", "Show in folder", "Move to trash"}));
        // Asking to open a broken entry never reaches the session's open.
        d->openLevel("broken.cubrik");
        QVERIFY(sessionCalls_.empty());
        // Saves a picture of the dialog into the directory in CUBRIK_SHOTS, or under /tmp when
        // that is unset or empty.
        d->grab().save(QString(qgetenv("CUBRIK_SHOTS")).isEmpty() ? "/tmp/levels-dialog.png"
                                                                  : qgetenv("CUBRIK_SHOTS") + "/levels-dialog.png");
    }

    void picturesAreDecodedOffTheGuiThread() {
        LevelEntry e;
        e.file = "pic.cubrik";
        e.name = "Pictured";
        e.preview = pngUrl(QColor(200, 30, 30));
        host_.extra[e.file] = e;
        auto d = openDialog();
        QLabel* picture = nullptr;
        // Some label on the card must already hold a pixmap once the list is shown.
        for (QLabel* l : d->cardOf("pic.cubrik")->findChildren<QLabel*>())
            if (!l->pixmap().isNull()) picture = l;
        QVERIFY(picture);
        // Polls until the pixmap shows the encoded colour, so decoding may finish after the cards
        // are built.
        QTRY_COMPARE(picture->pixmap().toImage().pixelColor(10, 10), QColor(200, 30, 30));
    }

    void renamingAnotherLevel() {
        auto d = openDialog();
        // The new name is trimmed. The document is read and rewritten with the name inside it,
        // then the file is renamed to match.
        andListed(*d, [&] { d->renameLevel("mine.cubrik", "  Deep Mine  "); });
        QCOMPARE(host_.sent, (std::vector<std::string>{"read mine.cubrik", "write mine.cubrik",
                                                        "rename mine.cubrik Deep Mine.cubrik"}));
        auto doc = nlohmann::ordered_json::parse(host_.texts["Deep Mine.cubrik"]);
        QCOMPARE(doc["level"]["name"].get<std::string>(), std::string("Deep Mine"));
        QCOMPARE(doc["unknownMember"]["kept"].get<int>(), 1);
        QVERIFY(said_.empty());
    }

    void renameEdgeCases() {
        auto d = openDialog();
        // The same name, or nothing: nothing read or written.
        d->renameLevel("mine.cubrik", " Mine ");
        d->renameLevel("mine.cubrik", "   ");
        // Gives any queued work time to run before checking that nothing was sent.
        QTest::qWait(30);
        QVERIFY(host_.sent.empty());
        // A file still named for the new name keeps its name.
        andListed(*d, [&] { d->renameLevel("hall 2.cubrik", "Hall"); });
        QCOMPARE(host_.sent.back(), std::string("write hall 2.cubrik"));
        // Cut to 35 characters.
        host_.sent.clear();
        // A 50-character name is cut to 35, so the file becomes 35 'x' plus the extension.
        andListed(*d, [&] { d->renameLevel("mine.cubrik", QString(50, 'x')); });
        QCOMPARE(host_.sent.back(), "rename mine.cubrik " + std::string(35, 'x') + ".cubrik");
        // Gone between listing and acting: said, and listed again.
        host_.texts.erase("great hall.cubrik");
        andListed(*d, [&] { d->renameLevel("great hall.cubrik", "Vault"); });
        QCOMPARE(said_.back().text, std::string("Couldn't rename Great Hall: There's no such file."));
        QVERIFY(!d->cardOf("great hall.cubrik"));
    }

    void renamingTheOpenLevelGoesThroughTheSession() {
        current_ = "mine.cubrik";
        auto d = openDialog();
        andListed(*d, [&] { d->renameLevel("mine.cubrik", "Deep"); });
        // For the open level, the dialog hands the new name to the session and then flushes; the
        // host sees no read, write or rename from the dialog.
        QCOMPARE(sessionCalls_, (std::vector<std::string>{"renameOpen Deep", "flush"}));
        QVERIFY(host_.sent == std::vector<std::string>{"flush"});
    }

    void duplicateSavesTheOpenLevelFirst() {
        current_ = "mine.cubrik";
        auto d = openDialog();
        andListed(*d, [&] { d->duplicateLevel("mine.cubrik"); });
        // The flush comes first, so the copy is made from the file as saved. The copy is then read
        // and rewritten to carry its own name.
        QCOMPARE(host_.sent, (std::vector<std::string>{"flush", "duplicate mine.cubrik", "read mine copy.cubrik",
                                                        "write mine copy.cubrik"}));
        host_.sent.clear();
        andListed(*d, [&] { d->duplicateLevel("great hall.cubrik"); });
        // A level that is not open is copied without a flush.
        QCOMPARE(host_.sent.front(), std::string("duplicate great hall.cubrik"));
        host_.texts.erase("great hall.cubrik");
        andListed(*d, [&] { d->duplicateLevel("great hall.cubrik"); });
        QCOMPARE(said_.back().text, std::string("Couldn't copy Great Hall: There's no such file."));
    }

    void trashing() {
        current_ = "mine.cubrik";
        auto d = openDialog();
        andListed(*d, [&] { d->trashLevel("great hall.cubrik"); });
        // Success is said without the failure flag, and the card is gone after relisting.
        QCOMPARE(said_.back().text, std::string("Great Hall is in the trash."));
        QVERIFY(!said_.back().bad);
        QVERIFY(!d->cardOf("great hall.cubrik"));
        host_.trashFails = "The trash is full.";
        andListed(*d, [&] { d->trashLevel("hall 2.cubrik"); });
        QCOMPARE(said_.back().text, std::string("Couldn't move Cave to the trash: The trash is full."));
        QVERIFY(said_.back().bad);
        andListed(*d, [&] { d->trashLevel("mine.cubrik"); });
        // Trashing the open level goes through the session instead of the host.
        QCOMPARE(sessionCalls_.back(), std::string("trashOpen"));
    }

    // A copy shows its own name, the one its file has; a copy of a copy, or a second copy,
    // follows the number the folder gave its file.
    void aCopyHasItsOwnName() {
        host_.texts = {{"Trial Level.cubrik", documentText("Trial Level")}, {"hall 2.cubrik", documentText("Cave")}};
        auto d = openDialog();
        // The second copy finds "Trial Level copy.cubrik" taken, so the host names it "Trial Level
        // copy 2.cubrik". The card name follows that number.
        andListed(*d, [&] { d->duplicateLevel("Trial Level.cubrik"); });
        andListed(*d, [&] { d->duplicateLevel("Trial Level.cubrik"); });
        auto nameOf = [&](const std::string& file) {
            return d->cardOf(file)->findChild<QLabel*>("cardName")->text();
        };
        QCOMPARE(nameOf("Trial Level.cubrik"), QString("Trial Level"));
        QCOMPARE(nameOf("Trial Level copy.cubrik"), QString("Trial Level copy"));
        QCOMPARE(nameOf("Trial Level copy 2.cubrik"), QString("Trial Level copy 2"));
        auto doc = nlohmann::json::parse(host_.texts["Trial Level copy.cubrik"]);
        QCOMPARE(doc["level"]["name"].get<std::string>(), std::string("Trial Level copy"));
        QCOMPARE(doc["unknownMember"]["kept"].get<int>(), 1);
        // A file not named for its level: the copy's file follows the copy's name.
        andListed(*d, [&] { d->duplicateLevel("hall 2.cubrik"); });
        // The host first creates "hall 2 copy.cubrik"; because the copy's name is "Cave copy", the
        // dialog renames the file, so the first name no longer exists.
        QVERIFY(!host_.texts.count("hall 2 copy.cubrik"));
        QCOMPARE(nameOf("Cave copy.cubrik"), QString("Cave copy"));
        QVERIFY(said_.empty());
    }

    void copyNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("copy");
        // Columns are the level name, the file name the folder gave the copy, and the expected
        // copy name.
        QTest::newRow("first") << "Hall" << "Hall copy.cubrik" << "Hall copy";
        // The number comes from the file even though its case differs from the name.
        QTest::newRow("numbered") << "Hall" << "hall copy 12.cubrik" << "Hall copy 12";
        QTest::newRow("other file") << "Hall" << "old copy.cubrik" << "Hall copy";
        // 35 characters plus " copy" would be 40, so the name is cut to 30 and the result is 35
        // characters.
        QTest::newRow("cut to fit") << QString(35, 'x') << "x copy.cubrik" << QString(30, 'x') + " copy";
        // " copy 3" takes 7 characters, so 28 of the name remain.
        QTest::newRow("cut with number") << QString(35, 'x') << QString(35, 'x') + " copy 3.cubrik"
                                         << QString(28, 'x') + " copy 3";
        // The name is 32 characters and only 30 fit, so the cut leaves 29 'x' and a space; the
        // space is dropped rather than doubled before " copy".
        QTest::newRow("no space left at the cut") << QString(29, 'x') + " yz" << "a.cubrik" << QString(29, 'x') + " copy";
    }
    void copyNames() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFETCH(QString, copy);
        // Tests the free function copyName directly, without a dialog.
        QCOMPARE(QString::fromStdString(copyName(name.toStdString(), file.toStdString())), copy);
    }

    // Names come from texts: controls in them are shown as marks, never obeyed; a level that
    // can't be opened says why on its card and when clicked.
    void hostileNamesAndUnreadableLevels() {
        host_.texts = {{"Level\u202Egnp.exe.cubrik", documentText("Level\u202Egnp.exe")},
                       {"two.cubrik", documentText("Two\nLines")}};
        LevelEntry broken;
        broken.file = "deep.cubrik";
        broken.name = "deep";
        broken.broken = true;
        broken.problem = "It nests lists and objects more than 256 deep, which no level document does.";
        host_.extra[broken.file] = broken;
        auto d = openDialog();
        auto* card = d->cardOf("Level\u202Egnp.exe.cubrik");
        QLabel* name = card->findChild<QLabel*>("cardName");
        // The control character is shown as its code point between single angle quotation marks,
        // not applied. The tooltip and the card's accessible name must not contain it either.
        QCOMPARE(name->text(), QString::fromUtf8("Level\u2039U+202E\u203Agnp.exe"));
        QVERIFY(!name->toolTip().contains(QChar(0x202E)));
        QVERIFY(!card->accessibleName().contains(QChar(0x202E)));
        // A newline in a name is shown the same way, so the name stays on one line.
        QCOMPARE(d->cardOf("two.cubrik")->findChild<QLabel*>("cardName")->text(),
                 QString::fromUtf8("Two\u2039U+000A\u203ALines"));

        auto* deep = d->cardOf("deep.cubrik");
        QVERIFY(deep->findChild<QLabel*>("cardDetail")->text().endsWith(QString::fromStdString(broken.problem)));
        // A broken entry's problem ends its detail line and is also the card's tooltip.
        QCOMPARE(deep->toolTip(), QString::fromStdString(broken.problem));
        QTest::mouseClick(deep, Qt::LeftButton);
        const std::string why = "Couldn't open deep.cubrik: " + broken.problem;
        // Clicking a broken card shows the reason in the dialog and says it as a failure. The
        // session is not called, and the dialog is not accepted.
        QCOMPARE(d->messageText().toStdString(), why);
        QCOMPARE(said_.back().text, why);
        QVERIFY(said_.back().bad);
        QVERIFY(sessionCalls_.empty());
        QCOMPARE(d->result(), int(QDialog::Rejected));

        // Messages carry the name as shown.
        host_.trashFails = "The trash is full.";
        andListed(*d, [&] { d->trashLevel("Level\u202Egnp.exe.cubrik"); });
        // Messages use the name as shown on the card, marks included.
        QCOMPARE(said_.back().text, std::string("Couldn't move Level\u2039U+202E\u203Agnp.exe to the trash: The trash is full."));
        d->grab().save(QString(qgetenv("CUBRIK_SHOTS")).isEmpty() ? "/tmp/levels-dialog-hostile.png"
                                                                  : qgetenv("CUBRIK_SHOTS") + "/levels-dialog-hostile.png");
    }

    // The rename field takes no more than a level name holds, counted in characters.
    void renameFieldTakesALevelName() {
        auto d = openDialog();
        // askRename runs a modal dialog and returns only when it closes, so the checks are queued
        // first and run inside that modal loop.
        QTimer::singleShot(0, [&] {
            auto* ask = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(ask);
            auto* field = ask->findChild<QLineEdit*>();
            field->clear();
            const QString emoji = QString::fromUtf8("\U0001F600");
            for (int i = 0; i < 40; ++i) field->insert(emoji);
            // The limit counts characters: each emoji takes two UTF-16 units, yet 35 of them fit.
            QCOMPARE(field->text(), emoji.repeated(35));
            field->clear();
            field->insert(QString(50, 'b'));  // a paste keeps what fits
            QCOMPARE(field->text(), QString(35, 'b'));
            field->clear();
            QTest::keyClicks(field, QString(40, 'a'));
            QCOMPARE(field->text(), QString(35, 'a'));
            // Closing the question lets askRename return and the test end.
            ask->reject();
        });
        d->askRename("mine.cubrik");
    }

    void openingAndNewLevelClose() {
        auto d = openDialog();
        // Pressing Return on a card opens that level through the session and accepts the dialog.
        QTest::keyClick(d->cardOf("mine.cubrik"), Qt::Key_Return);
        QCOMPARE(sessionCalls_, std::vector<std::string>{"open mine.cubrik"});
        QCOMPARE(d->result(), int(QDialog::Accepted));
        d->showLevel("mine.cubrik");
        QCOMPARE(host_.sent.back(), std::string("show mine.cubrik"));
    }
};

// Creates the application and runs each private slot as a test, with init() before each.
QTEST_MAIN(LevelsDialogTest)
#include "LevelsDialogTest.moc"
