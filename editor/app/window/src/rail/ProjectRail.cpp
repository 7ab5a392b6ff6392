/*
 * Builds the rail down one side of the editor window, in three parts. At the top is a Problems
 * list, shown only while it has rows. Below it is a list of boxes and things with their badges and
 * problem marks, then a scrolling column of snapshot rows. Callers push data in through
 * setProblems, setRooms, setSelected and setSnapshots, and both list models compare new data with
 * what they hold, so unchanged input causes no reset and no repaint. Clicks, menu choices and
 * renames on the rows leave as signals and change no level data here. A timer rewrites snapshot
 * ages from the clock given to setClock, and a height change refits the Problems list.
 */
#include "cubrik/app/window/ProjectRail.h"

#include "cubrik/window/Texts.h"

#include <QAction>
#include <QBuffer>
#include <QHash>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace cubrik {

namespace {

// Fixed height of every room row; it is also the unit for the lists' minimum heights (four rows
// for Primitives, three for the Problems cap).
constexpr int ROW_HEIGHT = 28;
// Snapshot ages are rewritten on this period, so a shown age can lag the clock by up to 30
// seconds.
constexpr int REFRESH_MS = 30000;
// A problem's row: the mark in a column of its own, the sentence wrapped beside it.
constexpr int PROBLEM_LEFT = 10;
// Width of the column that holds a problem's mark; the sentence starts just right of it.
constexpr int PROBLEM_MARK = 18;
constexpr int PROBLEM_RIGHT = 6;
// Space above and below a problem's sentence, added twice to each measured row height.
constexpr int PROBLEM_PAD = 5;
// The Problems list takes up to this share of the rail's height; the rest stays the boxes'.
constexpr double PROBLEMS_SHARE = 0.34;
// Red used for alert marks in both delegates; notes use the palette's placeholder colour instead.
QColor alertColour() { return {0xe5, 0x48, 0x4d}; }

// Each label this file creates comes from here, so none of them renders rich text.
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);  // names come from documents
    label->setText(text);
    return label;
}

// The object name gives the style a way to pick out the rail's headings.
QLabel* heading(const QString& text, QWidget* parent) {
    QLabel* label = plainLabel(text, parent);
    label->setObjectName("railHeading");
    return label;
}

// Only Alert gets the warning glyph; any other mark, None included, gets the circle, so a caller
// checks for None first, as RoomDelegate does.
QString markGlyph(ProblemMark mark) { return mark == ProblemMark::Alert ? "⚠" : "○"; }

// Draws a room's row: the name, then a problem mark and badges at the right.
class RoomDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Height is fixed whatever the content, which matches the room list's uniform item sizes, so
    // the view never measures rows one by one.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), ROW_HEIGHT};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QPalette& pal = opt.palette;
        p->save();
        QRect r = opt.rect;
        // A selected row keeps its highlight while hovered; the hover fill shows only on
        // unselected rows.
        if (opt.state & QStyle::State_Selected)
            p->fillRect(r, pal.color(QPalette::Highlight));
        else if (opt.state & QStyle::State_MouseOver)
            p->fillRect(r, pal.color(QPalette::AlternateBase));
        QColor text = (opt.state & QStyle::State_Selected) ? pal.color(QPalette::HighlightedText)
                                                           : pal.color(QPalette::Text);
        // The right edge moves left as each piece is drawn: badges first, then the mark, and the
        // name gets whatever width is left.
        int right = r.right() - 8;
        QFont small = opt.font;
        small.setPixelSize(10);
        // BadgeRole is drawn rightmost and ShapeBadgeRole to its left; an empty badge takes no
        // room. A badge is its text's advance plus 10 px wide and 16 px high, centred on the row,
        // and the next piece starts 4 px to its left.
        for (int role : {RoomListModel::BadgeRole, RoomListModel::ShapeBadgeRole}) {
            QString badge = index.data(role).toString();
            if (badge.isEmpty()) continue;
            QFontMetrics fm(small);
            int w = fm.horizontalAdvance(badge) + 10;
            QRect b(right - w, r.center().y() - 8, w, 16);
            p->setPen(Qt::NoPen);
            p->setBrush(pal.color(QPalette::Button));
            p->setRenderHint(QPainter::Antialiasing);
            p->drawRoundedRect(b, 4, 4);
            p->setPen(pal.color(QPalette::ButtonText));
            p->setFont(small);
            p->drawText(b, Qt::AlignCenter, badge);
            right = b.left() - 4;
        }
        // The model hands the mark over as an int, so it is cast back here.
        auto mark = static_cast<ProblemMark>(index.data(RoomListModel::MarkRole).toInt());
        if (mark != ProblemMark::None) {
            // The mark takes an 18 px column the row's full height, with a 2 px gap before the
            // name.
            QRect m(right - 18, r.top(), 18, r.height());
            p->setPen(mark == ProblemMark::Alert ? alertColour()
                                                 : pal.color(QPalette::PlaceholderText));
            p->setFont(opt.font);
            p->drawText(m, Qt::AlignCenter, markGlyph(mark));
            right = m.left() - 2;
        }
        p->setPen(text);
        p->setFont(opt.font);
        // The name runs from 10 px in to 2 px short of the current right edge and is cut with an
        // ellipsis when longer.
        QRect nameRect(r.left() + 10, r.top(), right - r.left() - 12, r.height());
        QString name = opt.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                  Qt::ElideRight, nameRect.width());
        p->drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft, name);
        // Restoring undoes the pen, brush, font and antialiasing set above, so they do not carry
        // into the next item's painting.
        p->restore();
    }

    // A row with problem sentences shows them as its tooltip, one per line; a row without any
    // falls back to the default tooltip handling.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        QStringList problems = index.data(RoomListModel::ProblemsRole).toStringList();
        if (problems.isEmpty()) return QStyledItemDelegate::helpEvent(event, view, option, index);
        // Escaped: the sentences carry names from documents.
        QToolTip::showText(event->globalPos(), problems.join("\n").toHtmlEscaped().replace("\n", "<br>"),
                           view, option.rect);
        // Returning true marks the help event handled, so no other tooltip replaces this one.
        return true;
    }
};

// Draws a problem's row: its mark, then its sentence wrapped to the row's width. Row heights
// are kept per sentence, so that a list given the same sentences again measures nothing.
class ProblemDelegate : public QStyledItemDelegate {
public:
    // The view is kept to read its style's scroll bar width; the delegate is the view's child, so
    // the view outlives it.
    explicit ProblemDelegate(QListView* view) : QStyledItemDelegate(view), view_(view) {}

    // The returned width is the option's; the height comes from heightOf's table.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {option.rect.width(), heightOf(option.font, index.data().toString())};
    }

    // Also called by ProjectRail::fitProblemList with the list's font. Every cached height depends
    // on the text width and the font, so a change to either empties the table before any lookup.
    int heightOf(const QFont& font, const QString& text) const {
        const int width = textWidth();
        if (width != width_ || font != font_) {
            heights_.clear();
            width_ = width;
            font_ = font;
        }
        auto found = heights_.constFind(text);
        if (found != heights_.constEnd()) return *found;
        QFontMetrics fm(font);
        // The huge bound height leaves the wrap unlimited downward, so the rectangle's height is
        // the wrapped text's full height.
        int h = fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height();
        // At least one line tall, then padding above and below: a sentence that wraps to 32 px
        // gives a 42 px row.
        h = std::max(h, fm.height()) + 2 * PROBLEM_PAD;
        // Sentences come and go with the level: keep the table from growing without end.
        if (heights_.size() > 20000) heights_.clear();
        heights_.insert(text, h);
        return h;
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QPalette& pal = opt.palette;
        p->save();
        const QRect r = opt.rect;
        // Only rows tied to a room get the hover fill, the same rows whose click emits
        // problemClicked.
        const bool room = !index.data(ProblemListModel::RoomRole).toString().isEmpty();
        if (room && (opt.state & QStyle::State_MouseOver))
            p->fillRect(r, pal.color(QPalette::AlternateBase));
        // A note is drawn with a placeholder-coloured circle, any other problem with the red
        // warning glyph.
        const bool note = index.data(ProblemListModel::NoteRole).toBool();
        p->setFont(opt.font);
        QFontMetrics fm(opt.font);
        // The mark's box is one line high at the top, so it lines up with the first line of a
        // wrapped sentence.
        QRect mark(r.left() + PROBLEM_LEFT, r.top() + PROBLEM_PAD, PROBLEM_MARK, fm.height());
        p->setPen(note ? pal.color(QPalette::PlaceholderText) : alertColour());
        p->drawText(mark, Qt::AlignLeft | Qt::AlignVCenter,
                    markGlyph(note ? ProblemMark::Note : ProblemMark::Alert));
        p->setPen(pal.color(QPalette::Text));
        // The text box uses the same width as heightOf, so the drawn wrapping matches the measured
        // height.
        QRect text(mark.right() + 1, r.top() + PROBLEM_PAD, textWidth(), r.height() - 2 * PROBLEM_PAD);
        p->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, opt.text);
        p->restore();
    }

private:
    // The sentence's width, the same whether the scroll bar shows or not.
    int textWidth() const {
        // Taking off the bar's width always means the bar appearing does not change the width,
        // which would empty the height table and reflow every row.
        const int bar = view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                   view_->verticalScrollBar());
        // The list spans the rail, whose width is fixed; it may not be laid out yet.
        return ProjectRail::WIDTH - PROBLEM_LEFT - PROBLEM_MARK - PROBLEM_RIGHT - bar;
    }

    // Not owned: the view is the delegate's parent.
    QListView* view_;
    // Mutable because const sizeHint fills it.
    mutable QHash<QString, int> heights_;
    // Starts at -1 so the first heightOf call records the real width and font.
    mutable int width_ = -1;
    mutable QFont font_;
};

// Row equality for RoomListModel::setRooms; a field not compared here would not trigger a repaint
// when it changes.
bool sameRow(const RailRoom& a, const RailRoom& b) {
    return a.id == b.id && a.name == b.name && a.badge == b.badge &&
           a.shapeBadge == b.shapeBadge && a.mark == b.mark && a.problems == b.problems;
}

}  // namespace

// ---- RoomListModel ----

int RoomListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the root has rows.
    return parent.isValid() ? 0 : static_cast<int>(rooms_.size());
}

QVariant RoomListModel::data(const QModelIndex& index, int role) const {
    // Invalid or out-of-range indexes give an empty QVariant for every role.
    if (!index.isValid() || index.row() >= static_cast<int>(rooms_.size())) return {};
    const RailRoom& r = rooms_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return r.name;
    case IdRole: return r.id;
    case BadgeRole: return r.badge;
    case ShapeBadgeRole: return r.shapeBadge;
    case MarkRole: return static_cast<int>(r.mark);
    case ProblemsRole: return r.problems;
    default: return {};
    }
}

// When the count changes, the model is reset. When it stays the same, rows are compared in place
// and one dataChanged spans the first to the last changed row: if rows 2 and 5 differ, rows 2 to 5
// repaint. When nothing differs, no signal is sent, though the stored rows are still replaced.
void RoomListModel::setRooms(std::vector<RailRoom> rooms) {
    if (rooms.size() != rooms_.size()) {
        beginResetModel();
        rooms_ = std::move(rooms);
        endResetModel();
        return;
    }
    int first = -1, last = -1;
    for (size_t i = 0; i < rooms.size(); ++i) {
        if (sameRow(rooms[i], rooms_[i])) continue;
        if (first < 0) first = static_cast<int>(i);
        last = static_cast<int>(i);
    }
    rooms_ = std::move(rooms);
    if (first >= 0) emit dataChanged(index(first), index(last));
}

// Linear search by id; -1 when no row has it.
int RoomListModel::rowOf(const QString& id) const {
    for (size_t i = 0; i < rooms_.size(); ++i)
        if (rooms_[i].id == id) return static_cast<int>(i);
    return -1;
}

// ---- ProblemListModel ----

int ProblemListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ProblemListModel::data(const QModelIndex& index, int role) const {
    // Invalid or out-of-range indexes give an empty QVariant.
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const RailProblem& p = rows_[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return p.text;
    case NoteRole: return p.note;
    case RoomRole: return p.room;
    default: return {};
    }
}

// Moves every non-note ahead of the notes, keeping the order within each group: [note A, alert B,
// note C, alert D] becomes [B, D, A, C]. The comparison runs on the sorted list, and false means
// nothing changed and no reset happened.
bool ProblemListModel::setProblems(std::vector<RailProblem> problems) {
    std::stable_partition(problems.begin(), problems.end(),
                          [](const RailProblem& p) { return !p.note; });
    if (problems == rows_) return false;
    beginResetModel();
    rows_ = std::move(problems);
    endResetModel();
    return true;
}

// ---- ProjectRail ----

ProjectRail::ProjectRail(QWidget* parent)
    : QWidget(parent), now_([] { return QDateTime::currentSecsSinceEpoch(); }) {
    // Widgets are built top to bottom: the hidden problems box, the Primitives heading and list,
    // the Snapshots heading with its take button, the scrolling snapshot column, and last the age
    // timer. Until setClock is called, "now" is the current time in seconds since the epoch.
    setObjectName("projectRail");
    setAccessibleName("Project");
    // ProblemDelegate::textWidth measures from this fixed width, so it holds even before the list
    // is laid out.
    setFixedWidth(WIDTH);
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 8);
    column->setSpacing(6);

    // The heading, count and list share one box so that a single setVisible shows or hides them
    // together.
    problemsBox_ = new QWidget(this);
    auto* problemsColumn = new QVBoxLayout(problemsBox_);
    problemsColumn->setContentsMargins(0, 0, 0, 4);
    problemsColumn->setSpacing(4);
    auto* problemsHead = new QHBoxLayout;
    problemsHead->setContentsMargins(12, 0, 12, 0);
    problemsHead->addWidget(heading("Problems", problemsBox_));
    problemsHead->addStretch(1);
    problemCount_ = plainLabel({}, problemsBox_);
    problemCount_->setObjectName("problemCount");
    problemsHead->addWidget(problemCount_);
    problemsColumn->addLayout(problemsHead);
    // The model's parent is the rail, not the list.
    problems_ = new ProblemListModel(this);
    problemList_ = new QListView(problemsBox_);
    problemList_->setObjectName("problemList");
    problemList_->setModel(problems_);
    problemList_->setItemDelegate(new ProblemDelegate(problemList_));
    // Mouse tracking lets the delegate see State_MouseOver for the hover fill.
    problemList_->setMouseTracking(true);
    // Rows cannot be selected; a click acts only through the clicked handler below.
    problemList_->setSelectionMode(QAbstractItemView::NoSelection);
    problemList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    problemList_->setFrameShape(QFrame::NoFrame);
    problemList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    problemList_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    problemList_->setAccessibleName("Problems");
    problemList_->viewport()->setCursor(Qt::PointingHandCursor);
    problemsColumn->addWidget(problemList_);
    // A problem without a room emits nothing when clicked.
    connect(problemList_, &QListView::clicked, this, [this](const QModelIndex& i) {
        QString room = i.data(ProblemListModel::RoomRole).toString();
        if (!room.isEmpty()) emit problemClicked(room);
    });
    // Stays hidden until setProblems leaves at least one row.
    problemsBox_->hide();
    column->addWidget(problemsBox_);

    auto* primitivesHeading = heading("Primitives", this);
    primitivesHeading->setContentsMargins(12, 0, 12, 0);
    column->addWidget(primitivesHeading);
    model_ = new RoomListModel(this);
    list_ = new QListView(this);
    list_->setObjectName("roomList");
    list_->setModel(model_);
    list_->setItemDelegate(new RoomDelegate(list_));
    // Uniform sizes match RoomDelegate's fixed row height.
    list_->setUniformItemSizes(true);
    list_->setMouseTracking(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setAccessibleName("Primitives");
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setMinimumHeight(4 * ROW_HEIGHT);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Height left after the fixed parts is split 3 to 2 between this list and the snapshot scroll
    // area.
    column->addWidget(list_, 3);
    // The id may belong to a box or a thing, since both are listed.
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& i) {
        emit roomClicked(i.data(RoomListModel::IdRole).toString());
    });

    auto* snapshotsHead = new QHBoxLayout;
    snapshotsHead->setContentsMargins(12, 0, 8, 0);
    snapshotsHead->addWidget(heading("Snapshots", this));
    snapshotsHead->addStretch(1);
    auto* take = new QToolButton(this);
    take->setText("◉");
    take->setObjectName("takeSnapshot");
    take->setAccessibleName("Take a snapshot");
    take->setToolTip("Take a snapshot of the level as it is now");
    take->setAutoRaise(true);
    // The button's click re-emits straight out as takeSnapshot.
    connect(take, &QToolButton::clicked, this, &ProjectRail::takeSnapshot);
    snapshotsHead->addWidget(take);
    column->addLayout(snapshotsHead);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget makes the snapshot box follow the area's width.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* snapshotsBox = new QWidget(scroll);
    snapshotsBox->setObjectName("snapshotsBox");
    snapshotsList_ = new QVBoxLayout(snapshotsBox);
    snapshotsList_->setContentsMargins(8, 0, 8, 0);
    snapshotsList_->setSpacing(2);
    // This label stays for the rail's life: setSnapshots takes it out of the layout and puts it
    // back rather than deleting it.
    noSnapshots_ = plainLabel("None yet.", snapshotsBox);
    noSnapshots_->setObjectName("noSnapshots");
    noSnapshots_->setContentsMargins(4, 0, 0, 0);
    snapshotsList_->addWidget(noSnapshots_);
    // The trailing stretch keeps rows packed at the top.
    snapshotsList_->addStretch(1);
    scroll->setWidget(snapshotsBox);
    column->addWidget(scroll, 2);

    // Parented to the rail, the timer runs for as long as the rail exists.
    auto* timer = new QTimer(this);
    timer->setInterval(REFRESH_MS);
    connect(timer, &QTimer::timeout, this, &ProjectRail::refreshTimes);
    timer->start();
}

// Rows built later and each timer refresh read time through this; labels already shown change on
// the next refresh.
void ProjectRail::setClock(std::function<qint64()> now) { now_ = std::move(now); }

void ProjectRail::setProblems(std::vector<RailProblem> problems) {
    // When the model reports no change, the count, accessible name, visibility and height are all
    // left as they are.
    if (!problems_->setProblems(std::move(problems))) return;
    const int n = problems_->rowCount();
    problemCount_->setText(QString::fromStdString(groupedNumber(n)));
    problemList_->setAccessibleName(QString::fromStdString("Problems, " + countText(n, "row")));
    // The whole Problems box shows only with at least one row.
    problemsBox_->setVisible(n > 0);
    fitProblemList();
}

void ProjectRail::fitProblemList() {
    // As tall as its rows, up to a share of the rail; only the first rows are measured.
    const int most = std::max(3 * ROW_HEIGHT, static_cast<int>(height() * PROBLEMS_SHARE));
    // Relies on the delegate installed in the constructor being a ProblemDelegate.
    auto* delegate = static_cast<ProblemDelegate*>(problemList_->itemDelegate());
    // With a 900 px tall rail, the cap is 306 px; rows are summed until that is reached, so a long
    // list measures only its first few rows.
    int h = 0;
    for (const RailProblem& p : problems_->problems()) {
        h += delegate->heightOf(problemList_->font(), p.text);
        if (h >= most) break;
    }
    // An empty list gives a height of 0, while its box is hidden.
    problemList_->setFixedHeight(std::min(h, most) + 2 * problemList_->frameWidth());
}

void ProjectRail::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the height matters, since the cap is a share of it and the width is fixed.
    if (event->size().height() != event->oldSize().height()) fitProblemList();
}

void ProjectRail::setRooms(std::vector<RailRoom> rooms) { model_->setRooms(std::move(rooms)); }

// An empty or unknown id clears the selection; otherwise the row replaces any selection and is
// scrolled into view.
void ProjectRail::setSelected(const QString& id) {
    int row = id.isEmpty() ? -1 : model_->rowOf(id);
    if (row < 0) {
        list_->clearSelection();
        return;
    }
    QModelIndex index = model_->index(row);
    list_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    list_->scrollTo(index);
}

// Rebuilds every row on each call. All row widgets are deleted, apart from the no-snapshots label,
// so a rename in progress is dropped. The label, then the rows, then a fresh stretch are added
// back.
void ProjectRail::setSnapshots(const std::vector<RailSnapshot>& snapshots) {
    snapshots_ = snapshots;
    while (snapshotsList_->count() > 0) {
        QLayoutItem* item = snapshotsList_->takeAt(0);
        // The stretch's item has no widget, so only its layout item is deleted.
        if (item->widget() != noSnapshots_) delete item->widget();
        delete item;
    }
    snapshotsList_->addWidget(noSnapshots_);
    noSnapshots_->setVisible(snapshots.empty());
    for (const RailSnapshot& s : snapshots) snapshotsList_->addWidget(snapshotRow(s));
    snapshotsList_->addStretch(1);
}

// One snapshot row: a thumbnail, the name and age labels with a hidden rename field, a go-back
// button unless the snapshot is current, and a menu. The snapshot id is kept as a property, so
// renameSnapshot can find the row.
QWidget* ProjectRail::snapshotRow(const RailSnapshot& s) {
    auto* row = new QWidget;
    // The current snapshot gets its own object name, so the style can set it apart.
    row->setObjectName(s.current ? "snapshotCurrent" : "snapshot");
    row->setAttribute(Qt::WA_StyledBackground);
    row->setProperty("snapshotId", s.id);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 3, 4, 3);
    line->setSpacing(8);

    QLabel* picture = plainLabel({}, row);
    picture->setFixedSize(44, 28);
    picture->setAlignment(Qt::AlignCenter);
    // Without a picture, a placeholder glyph is shown.
    if (s.picture.isNull()) picture->setText("▣");
    else
        picture->setPixmap(QPixmap::fromImage(
            s.picture.scaled(44, 28, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // The tooltip card is rich text, so the name is escaped, and lines break with <br>.
    QString card = s.name.toHtmlEscaped() + "<br>" +
                   QString::fromStdString(fullDateTime(s.time)) + "<br>" +
                   QString::fromStdString(countText(s.boxes, "primitive"));
    if (!s.picture.isNull()) {
        // The card shows the picture larger; it is small enough to inline.
        QByteArray jpeg;
        // The picture is encoded as a JPEG at quality 85 in memory and embedded as a data URI, so
        // the tooltip needs no file.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        s.picture.save(&buffer, "JPG", 85);
        card = "<img src=\"data:image/jpeg;base64," + QString::fromLatin1(jpeg.toBase64()) +
               "\"><br>" + card;
    }
    picture->setToolTip(card);
    line->addWidget(picture);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    QLabel* name = plainLabel(s.name, row);
    name->setObjectName("snapshotName");
    texts->addWidget(name);
    // The age is computed once here; the stored time property lets refreshTimes compute it again
    // later.
    QLabel* when = plainLabel(QString::fromStdString(relativeTime(s.time, now_())), row);
    when->setObjectName("snapshotTime");
    when->setProperty("time", s.time);
    when->setToolTip(QString::fromStdString(fullDateTime(s.time)));
    texts->addWidget(when);
    auto* edit = new QLineEdit(row);
    edit->setObjectName("snapshotNameEdit");
    edit->setAccessibleName("Snapshot name");
    // The rename field takes at most 60 characters.
    edit->setMaxLength(60);
    edit->hide();
    texts->addWidget(edit);
    line->addLayout(texts, 1);

    // The id and name are copied so the lambdas hold their own values after this call returns.
    QString id = s.id;
    if (!s.current) {
        auto* back = new QToolButton(row);
        back->setText("↶");
        back->setAutoRaise(true);
        back->setAccessibleName("Go back to " + s.name);
        back->setToolTip("Go back to this snapshot");
        connect(back, &QToolButton::clicked, this, [this, id] { emit goBack(id); });
        line->addWidget(back);
    }
    auto* more = new QToolButton(row);
    more->setText("⋯");
    more->setAutoRaise(true);
    more->setAccessibleName("More for " + s.name);
    more->setPopupMode(QToolButton::InstantPopup);
    // The menu is the button's child, so it is deleted with the row.
    auto* menu = new QMenu(more);
    if (!s.current) {
        connect(menu->addAction("Go back to it"), &QAction::triggered, this,
                [this, id] { emit goBack(id); });
    }
    connect(menu->addAction("Rename…"), &QAction::triggered, this,
            [this, id] { renameSnapshot(id); });
    menu->addSeparator();
    QString snapshotName = s.name;
    connect(menu->addAction("Delete"), &QAction::triggered, this, [this, id, snapshotName] {
        // exec blocks until the dialog closes. The dialog text is plain, so the name shows
        // literally. Cancel, Escape or closing it emit nothing; only the Delete button emits
        // deleteSnapshot.
        QMessageBox box(QMessageBox::NoIcon, "Delete " + snapshotName + "?",
                        "Delete " + snapshotName + "?", QMessageBox::NoButton, this);
        box.setTextFormat(Qt::PlainText);
        box.setInformativeText(
            "The snapshot is gone for good. The level as it is now stays as it is.");
        box.addButton("Cancel", QMessageBox::RejectRole);
        QPushButton* yes = box.addButton("Delete", QMessageBox::DestructiveRole);
        box.exec();
        if (box.clickedButton() == yes) emit deleteSnapshot(id);
    });
    more->setMenu(menu);
    line->addWidget(more);
    return row;
}

// Finds the row whose snapshotId matches, skipping layout items without a widget, such as the
// stretch. It swaps the name label for the field, filled with the current name and selected. An
// unknown id does nothing.
void ProjectRail::renameSnapshot(const QString& id) {
    for (int i = 0; i < snapshotsList_->count(); ++i) {
        QWidget* row = snapshotsList_->itemAt(i)->widget();
        if (!row || row->property("snapshotId").toString() != id) continue;
        auto* edit = row->findChild<QLineEdit*>("snapshotNameEdit");
        auto* name = row->findChild<QLabel*>("snapshotName");
        edit->setText(name->text());
        name->hide();
        edit->show();
        edit->setFocus();
        edit->selectAll();
        // Enter or leaving the field keeps the name; Escape drops the edit.
        auto finish = [this, id, edit, name](bool keep) {
            // The first call hides the field, so any later editingFinished or Escape for the same
            // edit returns here.
            if (!edit->isVisible()) return;
            edit->hide();
            name->show();
            QString text = edit->text().trimmed();
            // Emits only when the edit is kept, is not empty after trimming and differs from the
            // label; the label keeps its old text until the rows are rebuilt.
            if (keep && !text.isEmpty() && text != name->text()) emit renameSnapshotTo(id, text);
        };
        connect(edit, &QLineEdit::editingFinished, this, [finish] { finish(true); });
        auto* escape = new QAction(edit);
        escape->setShortcut(Qt::Key_Escape);
        // With a widget shortcut, Escape acts only while the field has focus.
        escape->setShortcutContext(Qt::WidgetShortcut);
        edit->addAction(escape);
        connect(escape, &QAction::triggered, this, [finish] { finish(false); });
        return;
    }
}

// Every descendant label named snapshotTime is refreshed from its stored time against the clock
// now.
void ProjectRail::refreshTimes() {
    for (QLabel* when : findChildren<QLabel*>("snapshotTime"))
        when->setText(
            QString::fromStdString(relativeTime(when->property("time").toLongLong(), now_())));
}

}  // namespace cubrik
