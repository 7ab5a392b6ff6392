/*
 * Shows the levels the host lists as a grid of cards, filtered by a search field, and routes each
 * card's click and menu to open, rename, duplicate, show-in-folder and trash. reload asks the host
 * for a listing tagged with a generation number. showList rebuilds the cards and their picture
 * slots from that listing, layOutCards picks the body page and places the matching cards in rows
 * sized to the body width, and decodePictures decodes previews on the thread pool. Asynchronous
 * callbacks hold a QPointer, and sometimes the generation, so that results arriving after the
 * dialog is gone or after a newer listing are dropped. Actions on the level that is currently open
 * go through the actions_ callbacks (flush, renameOpen, trashOpen) instead of the host, and most
 * file actions end in afterAction or reload so the list shows the outcome.
 */
#include "cubrik/app/window/LevelsDialog.h"

#include "cubrik/app/window/CharLimit.h"
#include "cubrik/window/Texts.h"
#include "cubrik/doc/Ids.h"
#include "cubrik/doc/Limits.h"
#include "cubrik/doc/NameMatch.h"
#include "cubrik/doc/NameRules.h"
#include "cubrik/doc/Rename.h"
#include "cubrik/doc/Text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace cubrik {

namespace {

// Fixed card width; columnsFor adds 12 of grid spacing per card and 28 for the scroll bar, so a
// body 724 wide gives (724 - 28) / 236 = 2 columns, and anything narrower than one card still
// gives 1.
constexpr int CARD_WIDTH = 224;  // 14 rem
// Size of every card picture: the cube mark is drawn on this canvas and decoded previews are
// scaled and cropped to exactly it.
constexpr QSize PICTURE{208, 130};  // 8 by 5
// Character cap for a level name, used both by the rename field's limit and again in renameLevel
// on the typed text.
constexpr std::size_t NAME_CHARS = LEVEL_NAME_CHARS;

// Names and file names come from files: shown with their controls made visible.
QString visible(const std::string& name) { return QString::fromStdString(shownName(name)); }

// Lowercases byte by byte; the cast to unsigned char keeps std::tolower defined for the bytes of
// multibyte UTF-8 characters.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Strips spaces, tabs, CR and LF from both ends, so "  Hall \n" gives "Hall"; an empty or
// all-blank string gives an empty string because find_first_not_of returns npos.
std::string trimmed(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

QLabel* plainLabel(const QString& text, QWidget* parent, const char* name = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);  // level and file names are never markup
    if (name) l->setObjectName(name);
    return l;
}

// The picture of a level without one: a cube outline on the card's ground.
QImage cubeMark() {
    // With the picture centre at (104, 65) and r = 26, the top face's top corner lands at (104,
    // 39) and the front corner at the centre itself.
    QImage image(PICTURE, QImage::Format_RGB32);
    image.fill(QColor(0x10, 0x23, 0x2c));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x4a, 0x6b, 0x78), 2));
    const QPointF c(PICTURE.width() / 2.0, PICTURE.height() / 2.0);
    const double r = 26;
    // Corners of the top face in order: back, right, front, left.
    QPointF top[4] = {c + QPointF(0, -r), c + QPointF(r, -r / 2), c + QPointF(0, 0), c + QPointF(-r, -r / 2)};
    p.drawPolygon(top, 4);
    // These three lines are the vertical edges hanging r below the left, right and front corners;
    // the two after them close the bottom edges to the lowered front corner.
    p.drawLine(top[3], top[3] + QPointF(0, r));
    p.drawLine(top[1], top[1] + QPointF(0, r));
    p.drawLine(top[2], top[2] + QPointF(0, r));
    p.drawLine(top[3] + QPointF(0, r), top[2] + QPointF(0, r));
    p.drawLine(top[1] + QPointF(0, r), top[2] + QPointF(0, r));
    return image;
}

// Decodes a data: URL's picture; a null image when it isn't one.
QImage decodePreview(const std::string& url) {
    // Only the text after the first comma is treated as base64, and only for URLs that start with
    // "data:image/"; any other URL, or bytes Qt can't load, give a null image so the card keeps
    // its cube mark.
    auto comma = url.find(',');
    // rfind with position 0 can only match at the start, so this is a starts-with test.
    if (url.rfind("data:image/", 0) != 0 || comma == std::string::npos) return {};
    QImage image;
    image.loadFromData(QByteArray::fromBase64(QByteArray::fromStdString(url.substr(comma + 1))));
    if (image.isNull()) return {};
    // Scaling by expanding covers the whole picture, then the copy crops from the top-left corner:
    // a 400 by 200 image scales by max(0.52, 0.65) to 260 by 130 and its leftmost 208 columns are
    // kept.
    return image.scaled(PICTURE, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
        .copy(QRect(QPoint(0, 0), PICTURE));
}

// Cards per row in a body this wide, leaving room for the scroll bar.
int columnsFor(int width) { return std::max(1, (width - 28) / (CARD_WIDTH + 12)); }

// A card opens its level when clicked anywhere but its menu button.
class Card : public QFrame {
public:
    // Empty until makeCard sets it; while empty, clicks and key presses pass to QFrame untouched.
    std::function<void()> clicked;
    using QFrame::QFrame;

protected:
    // A release counts only if it is still inside the card, so pressing and dragging off the card
    // cancels the open.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && clicked)
            clicked();
        QFrame::mouseReleaseEvent(e);
    }
    // Return, Enter and Space act as a click for keyboard users; when handled, the base handler is
    // skipped so the key doesn't travel further.
    void keyPressEvent(QKeyEvent* e) override {
        const bool press = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
        if (press && clicked) return clicked();
        QFrame::keyPressEvent(e);
    }
};

}  // namespace

// A case-insensitive substring test on the level name or its file name; a search that is empty or
// only blanks matches every level.
bool levelMatches(const LevelEntry& entry, const std::string& search) {
    std::string needle = lower(trimmed(search));
    if (needle.empty()) return true;
    return lower(entry.name).find(needle) != std::string::npos || lower(entry.file).find(needle) != std::string::npos;
}

// Builds the name for a duplicate as the original name (cut to fit), " copy", then any number
// found after that text in the copy's file name. When cleanName leaves "Hall copy" as it is, name
// "Hall" with file "Hall copy 2.cubrik" gives stem "Hall copy 2", a clean length of 9, number " 2"
// and the name "Hall copy 2".
std::string copyName(const std::string& name, const std::string& copyFile) {
    const std::u32string COPY = U" copy";
    const std::string base = name + encode(COPY);
    // The number the folder added to the copy's file ("Hall copy 2.cubrik") goes on its name too.
    std::u32string number;
    if (namedFor(copyFile, base)) {
        std::u32string stem = decode(copyFile);
        // The suffix test ignores case and needs more than the 7 characters of ".cubrik", so a
        // file named only ".cubrik" keeps its whole stem.
        if (stem.size() > 7 && lowerCase(stem.substr(stem.size() - 7)) == U".cubrik") stem.resize(stem.size() - 7);
        const std::size_t clean = decode(cleanName(base)).size();
        if (stem.size() > clean) number = stem.substr(clean);
    }
    // Room for the original name is what is left after " copy" and up to 10 characters of the
    // number; trailing spaces of the cut name are then dropped so the name doesn't end up with two
    // spaces before "copy".
    const std::size_t room = LEVEL_NAME_CHARS - COPY.size() - std::min(number.size(), std::size_t(10));
    std::u32string own = decode(firstChars(name, room));
    while (!own.empty() && isSpace(own.back())) own.pop_back();
    return encode(own + COPY + number);
}

// modified is in milliseconds and is turned into seconds for relativeTime. A broken level shows
// only the time and, when there is one, its problem; any other level shows the time, its rooms
// counted as primitives and, when known, its segments, each part joined by " · ".
std::string levelCardDetail(const LevelEntry& e, std::int64_t nowSeconds) {
    std::string line = relativeTime(e.modified / 1000, nowSeconds);
    if (e.broken) return e.problem.empty() ? line : line + " · " + shownName(e.problem);
    line += " · " + countText(static_cast<long long>(e.rooms), "primitive");
    if (e.segments) line += " · " + countText(static_cast<long long>(*e.segments), "segment");
    return line;
}

// now_ is the clock for relative card times and defaults to the current epoch seconds. The layout,
// top to bottom, is the title, the folder line, the search row, the stacked body and a hidden
// message line.
LevelsDialog::LevelsDialog(Host& host, LevelsActions actions, QWidget* parent)
    : QDialog(parent), host_(host), actions_(std::move(actions)),
      now_([] { return QDateTime::currentSecsSinceEpoch(); }) {
    setWindowTitle("Levels");
    setObjectName("levelsDialog");
    resize(760, 560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 14);
    auto* title = plainLabel("Levels", this, "dialogTitle");
    column->addWidget(title);
    auto* where = new QHBoxLayout;
    where->addWidget(plainLabel("Saved as you work, in", this));
    // Placeholder text, replaced by the host's folder when it reports one.
    folderButton_ = new QPushButton("your Documents", this);
    folderButton_->setObjectName("folderButton");
    folderButton_->setFlat(true);
    folderButton_->setCursor(Qt::PointingHandCursor);
    where->addWidget(folderButton_);
    where->addStretch(1);
    column->addLayout(where);

    auto* tools = new QHBoxLayout;
    search_ = new QLineEdit(this);
    search_->setPlaceholderText("Find a level");
    search_->setAccessibleName("Find a level");
    search_->setClearButtonEnabled(true);
    tools->addWidget(search_, 1);
    auto* fresh = new QPushButton("New level", this);
    tools->addWidget(fresh);
    column->addLayout(tools);

    // The body has four pages: nothing_ before the first listing, noLevels_ for an empty folder,
    // notFound_ when the search matches nothing, and scroll_ with the card grid; layOutCards picks
    // among them.
    body_ = new QStackedWidget(this);
    nothing_ = new QWidget(body_);
    body_->addWidget(nothing_);
    noLevels_ = new QWidget(body_);
    {
        auto* v = new QVBoxLayout(noLevels_);
        v->addStretch(1);
        auto* mark = plainLabel("▣", noLevels_, "cubeMark");
        mark->setAlignment(Qt::AlignCenter);
        QFont f = mark->font();
        f.setPointSize(f.pointSize() * 3);
        mark->setFont(f);
        v->addWidget(mark);
        auto* text = plainLabel("No levels yet. A new one is saved here as soon as you build.", noLevels_, "noLevels");
        text->setAlignment(Qt::AlignCenter);
        v->addWidget(text);
        auto* start = new QPushButton("New level", noLevels_);
        v->addWidget(start, 0, Qt::AlignCenter);
        v->addStretch(1);
        // The empty page's button just clicks the toolbar's button, so both share one new-level
        // handler.
        connect(start, &QPushButton::clicked, fresh, &QPushButton::click);
    }
    body_->addWidget(noLevels_);
    notFound_ = plainLabel({}, body_, "notFound");
    notFound_->setAlignment(Qt::AlignCenter);
    notFound_->setWordWrap(true);
    body_->addWidget(notFound_);
    scroll_ = new QScrollArea(body_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    grid_ = new QWidget(scroll_);
    gridLayout_ = new QGridLayout(grid_);
    gridLayout_->setSpacing(12);
    gridLayout_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll_->setWidget(grid_);
    // The number of columns follows the visible width.
    body_->installEventFilter(this);
    body_->addWidget(scroll_);
    column->addWidget(body_, 1);
    message_ = plainLabel({}, this, "levelsMessage");
    message_->setWordWrap(true);
    message_->hide();
    column->addWidget(message_);

    // Typing only shows, hides and re-places the existing cards; no cards are rebuilt and the host
    // is not asked again.
    connect(search_, &QLineEdit::textChanged, this, &LevelsDialog::layOutCards);
    connect(folderButton_, &QPushButton::clicked, this, [this] {
        Status shown = host_.show(std::nullopt);
        if (!shown) tell(shown.message(), true);
    });
    // The dialog closes even when no newLevel action was given.
    connect(fresh, &QPushButton::clicked, this, [this] {
        if (actions_.newLevel) actions_.newLevel();
        accept();
    });

    if (auto folder = host_.folder()) folderButton_->setText(QString::fromStdString(*folder));
    reload();
}

void LevelsDialog::reload() {
    // Each call bumps generation_; decodePictures captures the same number so pictures from an
    // older listing are dropped too.
    const int generation = ++generation_;
    host_.list(this, [this, generation](Result<std::vector<LevelEntry>> levels) {
        if (generation != generation_) return;  // a later listing is on its way
        // One time per listing, so every card's "ago" text is measured from the same moment.
        listedAt_ = now_();
        listed_ = true;
        if (levels) {
            levels_ = std::move(*levels);
        } else {
            levels_.clear();
            tell("Couldn't list the levels: " + levels.message(), true);
        }
        showList();
        emit listedAgain();
    });
}

// Linear search by file. The pointer is valid only until the next listing replaces levels_, which
// is why callers copy the fields they need before starting anything asynchronous.
const LevelEntry* LevelsDialog::entry(const std::string& file) const {
    for (const LevelEntry& e : levels_)
        if (e.file == file) return &e;
    return nullptr;
}

void LevelsDialog::showList() {
    // The card widgets are deleted, and pictures_ points at labels inside them, so it must be
    // emptied in the same step.
    for (auto& [file, card] : cards_) delete card;
    cards_.clear();
    pictures_.clear();
    // cards_ is filled in the order of levels_, and layOutCards and shownFiles pair the two lists
    // by index.
    for (const LevelEntry& e : levels_) cards_.emplace_back(e.file, makeCard(e));
    columns_ = 0;
    layOutCards();
    decodePictures();
}

// Builds one card: picture, name with a badge for the open or unreadable level, a menu button, and
// a detail line. The card and every menu action capture the file name, not the entry, and look the
// entry up again when used.
QWidget* LevelsDialog::makeCard(const LevelEntry& e) {
    const QString name = visible(e.name);
    const bool open = actions_.currentFile && actions_.currentFile() == e.file;
    auto* card = new Card(grid_);
    card->setObjectName(open ? "levelCardOpen" : "levelCard");
    card->setAccessibleName(name);
    card->setFixedWidth(CARD_WIDTH);
    card->setFrameShape(QFrame::StyledPanel);
    card->setCursor(Qt::PointingHandCursor);
    // The open level's card has a ring in the signal colour.
    card->setStyleSheet(open ? "#levelCardOpen { border: 2px solid #2fd3c0; border-radius: 6px; }"
                             : "#levelCard { border: 1px solid #29414b; border-radius: 6px; }");
    // A card that can't be opened still answers a click: with why.
    card->setFocusPolicy(Qt::StrongFocus);
    // A copy of the file name, because e lives in levels_ and is gone after the next listing.
    const std::string file = e.file;
    card->clicked = [this, file] { openLevel(file); };
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(8, 8, 8, 8);
    auto* picture = new QLabel(card);
    picture->setFixedSize(PICTURE);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(QPixmap::fromImage(cubeMark()));
    v->addWidget(picture);
    // Only these cards get a decoded picture; broken levels and those without a preview keep the
    // cube mark.
    if (e.preview && !e.broken) pictures_[e.file] = picture;

    auto* head = new QHBoxLayout;
    auto* title = plainLabel(name, card, "cardName");
    // Tooltips may be shown as rich text, so names are escaped to appear as typed.
    title->setToolTip(visible(e.file).toHtmlEscaped());
    head->addWidget(title, 1);
    if (open || e.broken) head->addWidget(plainLabel(open ? "Open" : "Can't be read", card, "cardBadge"));
    auto* more = new QToolButton(card);
    more->setText("⋯");
    QString menuName = "More for " + name;
    more->setAccessibleName(menuName);
    more->setToolTip(menuName.toHtmlEscaped());
    more->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(more);
    menu->setObjectName("cardMenu");
    QAction* openAction = menu->addAction("Open");
    QAction* rename = menu->addAction("Rename…");
    // A level that can't be read can't be renamed, but it can still be opened (to learn why),
    // duplicated, shown or trashed.
    rename->setEnabled(!e.broken);
    QAction* duplicate = menu->addAction("Duplicate");
    QAction* show = menu->addAction("Show in folder");
    menu->addSeparator();
    QAction* trash = menu->addAction("Move to trash");
    connect(openAction, &QAction::triggered, this, [this, file] { openLevel(file); });
    connect(rename, &QAction::triggered, this, [this, file] { askRename(file); });
    connect(duplicate, &QAction::triggered, this, [this, file] { duplicateLevel(file); });
    connect(show, &QAction::triggered, this, [this, file] { showLevel(file); });
    connect(trash, &QAction::triggered, this, [this, file] { trashLevel(file); });
    more->setMenu(menu);
    head->addWidget(more);
    v->addLayout(head);
    auto* detail = plainLabel(QString::fromStdString(levelCardDetail(e, listedAt_)), card, "cardDetail");
    detail->setWordWrap(true);
    // The detail's tooltip gives the full date; for a broken level with a known problem, the
    // problem comes first on its own line.
    QString when = QString::fromStdString(fullDateTime(e.modified / 1000));
    if (e.broken && !e.problem.empty()) {
        const QString why = visible(e.problem);
        card->setToolTip(why.toHtmlEscaped());
        when = why + "\n" + when;
    }
    detail->setToolTip(when.toHtmlEscaped());
    v->addWidget(detail);
    return card;
}

// Starts one pool task per card that has a picture slot. A task whose decode fails ends silently.
// Otherwise it queues the image to the application object's thread, where it is set only if the
// dialog still exists, its generation is unchanged and the file still has a slot.
void LevelsDialog::decodePictures() {
    // Pictures are decoded on a worker; each lands on its card if the card is still there.
    QPointer<LevelsDialog> self(this);
    const int generation = generation_;
    for (const LevelEntry& e : levels_) {
        if (!e.preview || e.broken || !pictures_.count(e.file)) continue;
        // The task gets its own copies of the file name and URL, so the worker never reads
        // levels_.
        QThreadPool::globalInstance()->start([self, generation, file = e.file, url = *e.preview] {
            QImage image = decodePreview(url);
            if (image.isNull()) return;
            QMetaObject::invokeMethod(QCoreApplication::instance(), [self, generation, file, image] {
                if (!self || self->generation_ != generation) return;
                auto at = self->pictures_.find(file);
                if (at != self->pictures_.end()) at->second->setPixmap(QPixmap::fromImage(image));
            }, Qt::QueuedConnection);
        });
    }
}

// Checks run in order: no listing yet, then no levels, then the search. Cards that don't match are
// hidden; matches fill the grid row by row, so with 2 columns the fifth match goes to row 2,
// column 0.
void LevelsDialog::layOutCards() {
    if (!listed_) {
        body_->setCurrentWidget(nothing_);
        return;
    }
    if (levels_.empty()) {
        body_->setCurrentWidget(noLevels_);
        return;
    }
    const std::string search = search_->text().toStdString();
    // The column count comes from the body's current width and is stored in columns_ for the
    // resize filter.
    const int columns = columnsFor(body_->width());
    while (gridLayout_->count() > 0) gridLayout_->takeAt(0);
    int shown = 0;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        bool match = levelMatches(levels_[i], search);
        cards_[i].second->setVisible(match);
        if (!match) continue;
        gridLayout_->addWidget(cards_[i].second, shown / columns, shown % columns);
        ++shown;
    }
    columns_ = columns;
    if (shown == 0) {
        // The typed text is shown as typed; the label is plain text, so it is never read as
        // markup.
        notFound_->setText("No level called “" + search_->text() + "”.");
        body_->setCurrentWidget(notFound_);
    } else {
        body_->setCurrentWidget(scroll_);
    }
}

// On a body resize, cards are re-placed only when the column count would change, and the call is
// queued so it runs after the resize has been handled. The event is always passed on.
bool LevelsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == body_ && event->type() == QEvent::Resize) {
        if (columnsFor(body_->width()) != columns_) QMetaObject::invokeMethod(this, &LevelsDialog::layOutCards, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

// Empty unless the grid page is showing; otherwise the files of the cards that match the search,
// in listing order.
std::vector<std::string> LevelsDialog::shownFiles() const {
    std::vector<std::string> files;
    if (body_->currentWidget() != scroll_) return files;
    for (std::size_t i = 0; i < cards_.size(); ++i)
        if (levelMatches(levels_[i], search_->text().toStdString())) files.push_back(cards_[i].first);
    return files;
}

// The text returned here repeats the empty page's label and must be kept the same as it.
QString LevelsDialog::emptyText() const {
    if (body_->currentWidget() == noLevels_)
        return "No levels yet. A new one is saved here as soon as you build.";
    if (body_->currentWidget() == notFound_) return notFound_->text();
    return {};
}

// A hidden message reads as empty, even if old text is still set.
QString LevelsDialog::messageText() const { return message_->isHidden() ? QString() : message_->text(); }

QWidget* LevelsDialog::cardOf(const std::string& file) const {
    for (auto& [f, card] : cards_)
        if (f == file) return card;
    return nullptr;
}

// A failure is reported only when words are given; the list is reloaded in every case.
void LevelsDialog::afterAction(const std::optional<std::string>& words, const Status& result) {
    if (!result && words) tell(*words + ": " + result.message(), true);
    reload();
}

// shownName makes control characters in the text visible before it is shown or passed to say; the
// "bad" property is there for the style sheet.
void LevelsDialog::tell(const std::string& text, bool bad) {
    const std::string line = shownName(text);
    message_->setText(QString::fromStdString(line));
    message_->setProperty("bad", bad);
    message_->setVisible(true);
    if (actions_.say) actions_.say(line, bad);
}

// An unreadable level only reports why; any other level is handed to the open action, and the
// dialog closes only if the open succeeded and the dialog still exists.
void LevelsDialog::openLevel(const std::string& file) {
    const LevelEntry* e = entry(file);
    if (!e) return;
    if (e->broken) {
        tell("Couldn't open " + e->file + ": " + (e->problem.empty() ? "It can't be read." : e->problem), true);
        return;
    }
    if (!actions_.open) return;
    QPointer<LevelsDialog> self(this);
    actions_.open(file, [self](bool opened) {
        if (self && opened) self->accept();
    });
}

// Runs a modal dialog with the current name selected and the field capped at NAME_CHARS
// characters.
void LevelsDialog::askRename(const std::string& file) {
    const LevelEntry* e = entry(file);
    if (!e || e->broken) return;
    QDialog ask(this);
    ask.setWindowTitle("Rename level");
    auto* v = new QVBoxLayout(&ask);
    v->addWidget(plainLabel("Rename level", &ask, "dialogTitle"));
    v->addWidget(plainLabel("Its file is renamed to match.", &ask));
    v->addWidget(plainLabel("Name", &ask));
    auto* field = new QLineEdit(&ask);
    field->setAccessibleName("Name");
    limitChars(field, int(NAME_CHARS));
    field->setText(QString::fromStdString(e->name));
    v->addWidget(field);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton("Cancel", &ask);
    auto* ok = new QPushButton("Rename", &ask);
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    v->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, &ask, &QDialog::reject);
    connect(ok, &QPushButton::clicked, &ask, &QDialog::accept);
    field->setFocus();
    field->selectAll();
    // renameLevel looks the file up again, since a listing may have arrived while the dialog was
    // open.
    if (ask.exec() == QDialog::Accepted) renameLevel(file, field->text());
}

void LevelsDialog::renameLevel(const std::string& file, const QString& typed) {
    const LevelEntry* e = entry(file);
    if (!e || e->broken) return;
    // Trims, cuts to the character cap, then trims again because the cut can leave a trailing
    // space: "  Hall  " becomes "Hall". An empty result or the unchanged name does nothing.
    std::string name = firstChars(typed.trimmed().toStdString(), NAME_CHARS);
    name = QString::fromStdString(name).trimmed().toStdString();
    if (name.empty() || name == e->name) return;
    const std::string words = "Couldn't rename " + e->name;
    // The open level is renamed in the editor and then saved; without a flush action the list is
    // reloaded at once.
    if (actions_.currentFile && actions_.currentFile() == file) {
        if (actions_.renameOpen) actions_.renameOpen(name);
        // The save renames the file; the list follows once it has.
        QPointer<LevelsDialog> self(this);
        if (actions_.flush) actions_.flush([self](bool) {
            if (self) self->reload();
        });
        else reload();
        return;
    }
    renameFile(file, name, words);
}

// Reads the file, changes the name inside it, and writes it back. Only if the file isn't already
// named for the new name does it ask the host for a free file name and rename the file to it.
// Every step that fails ends in afterAction with words.
void LevelsDialog::renameFile(const std::string& file, const std::string& name, const std::string& words) {
    // Another level: read, checked as the reader does, name changed, written back in the
    // document layout; then its file follows the name.
    QPointer<LevelsDialog> self(this);
    host_.read(file, this, [self, file, name, words](Result<std::string> text) {
        if (!self) return;
        if (!text) return self->afterAction(words, text.error());
        auto renamed = renameInDocument(*text, name, randomIds());
        if (!renamed) return self->afterAction(words, renamed.error());
        // The inner optional is empty when the document needs no change; the list is reloaded with
        // no message.
        if (!*renamed) return self->reload();
        self->host_.write(file, **renamed, self, [self, file, name, words](Status written) {
            if (!self) return;
            if (!written || namedFor(file, name)) return self->afterAction(words, written);
            auto free = self->host_.freeName(name);
            if (!free) return self->afterAction(words, free.error());
            self->afterAction(words, self->host_.rename(file, *free));
        });
    });
}

// Asks the host for a copy, then gives that copy a matching copy name. A broken copy can't be
// read, so it is left with the host's file name; any failure is reported.
void LevelsDialog::duplicateLevel(const std::string& file) {
    const LevelEntry* e = entry(file);
    if (!e) return;
    const std::string words = "Couldn't copy " + e->name;
    QPointer<LevelsDialog> self(this);
    auto copy = [self, file, words, name = e->name, broken = e->broken] {
        if (!self) return;
        Result<std::string> copied = self->host_.duplicate(file);
        // On success of a broken copy, success() is passed, so afterAction shows no message and
        // only reloads.
        if (!copied || broken) return self->afterAction(words, copied ? success() : Status(copied.error()));
        // The copy says it is one, in its name as in its file's.
        self->renameFile(*copied, copyName(name, *copied), words);
    };
    // The open level is saved first, so that the copy holds it as it is.
    if (actions_.currentFile && actions_.currentFile() == file && actions_.flush)
        actions_.flush([copy, self, words](bool saved) {
            // A failed save skips the copy and reloads the list, with no message from this dialog.
            if (!self) return;
            if (saved) copy();
            else self->reload();
        });
    else copy();
}

// Only a failure is reported; the list is not reloaded.
void LevelsDialog::showLevel(const std::string& file) {
    Status shown = host_.show(file);
    if (!shown) tell(shown.message(), true);
}

// The open level is trashed through trashOpen, followed by a reload. Any other level goes to the
// host: success shows a note and reloads, and failure reports why.
void LevelsDialog::trashLevel(const std::string& file) {
    const LevelEntry* e = entry(file);
    if (!e) return;
    const std::string name = e->name;
    if (actions_.currentFile && actions_.currentFile() == file && actions_.trashOpen) {
        QPointer<LevelsDialog> self(this);
        actions_.trashOpen([self](bool) {
            if (self) self->reload();
        });
        return;
    }
    Status trashed = host_.trash(file);
    if (trashed) tell(name + " is in the trash.", false);
    afterAction("Couldn't move " + name + " to the trash", trashed);
}

}  // namespace cubrik
