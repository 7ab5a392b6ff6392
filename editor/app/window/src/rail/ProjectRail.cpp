#include "cubrik/app/window/ProjectRail.h"

#include "cubrik/app/window/Texts.h"

#include <QAction>
#include <QBuffer>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace cubrik {

namespace {

constexpr int ROW_HEIGHT = 28;
constexpr int REFRESH_MS = 30000;

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);  // names come from documents
    label->setText(text);
    return label;
}

QLabel* heading(const QString& text, QWidget* parent) {
    QLabel* label = plainLabel(text, parent);
    label->setObjectName("railHeading");
    return label;
}

QString markGlyph(ProblemMark mark) { return mark == ProblemMark::Alert ? "⚠" : "○"; }

// Draws a room's row: the name, then a problem mark and badges at the right.
class RoomDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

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
        if (opt.state & QStyle::State_Selected)
            p->fillRect(r, pal.color(QPalette::Highlight));
        else if (opt.state & QStyle::State_MouseOver)
            p->fillRect(r, pal.color(QPalette::AlternateBase));
        QColor text = (opt.state & QStyle::State_Selected) ? pal.color(QPalette::HighlightedText)
                                                           : pal.color(QPalette::Text);
        int right = r.right() - 8;
        QFont small = opt.font;
        small.setPixelSize(10);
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
        auto mark = static_cast<ProblemMark>(index.data(RoomListModel::MarkRole).toInt());
        if (mark != ProblemMark::None) {
            QRect m(right - 18, r.top(), 18, r.height());
            p->setPen(mark == ProblemMark::Alert ? QColor(0xe5, 0x48, 0x4d)
                                                 : pal.color(QPalette::PlaceholderText));
            p->setFont(opt.font);
            p->drawText(m, Qt::AlignCenter, markGlyph(mark));
            right = m.left() - 2;
        }
        p->setPen(text);
        p->setFont(opt.font);
        QRect nameRect(r.left() + 10, r.top(), right - r.left() - 12, r.height());
        QString name = opt.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                  Qt::ElideRight, nameRect.width());
        p->drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft, name);
        p->restore();
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        QStringList problems = index.data(RoomListModel::ProblemsRole).toStringList();
        if (problems.isEmpty()) return QStyledItemDelegate::helpEvent(event, view, option, index);
        // Escaped: the sentences carry names from documents.
        QToolTip::showText(event->globalPos(), problems.join("\n").toHtmlEscaped().replace("\n", "<br>"),
                           view, option.rect);
        return true;
    }
};

bool sameRow(const RailRoom& a, const RailRoom& b) {
    return a.id == b.id && a.name == b.name && a.badge == b.badge &&
           a.shapeBadge == b.shapeBadge && a.mark == b.mark && a.problems == b.problems;
}

}  // namespace

// ---- RoomListModel ----

int RoomListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rooms_.size());
}

QVariant RoomListModel::data(const QModelIndex& index, int role) const {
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

int RoomListModel::rowOf(const QString& id) const {
    for (size_t i = 0; i < rooms_.size(); ++i)
        if (rooms_[i].id == id) return static_cast<int>(i);
    return -1;
}

// ---- ProjectRail ----

ProjectRail::ProjectRail(QWidget* parent)
    : QWidget(parent), now_([] { return QDateTime::currentSecsSinceEpoch(); }) {
    setObjectName("projectRail");
    setAccessibleName("Project");
    setFixedWidth(WIDTH);
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 8);
    column->setSpacing(6);

    problemsBox_ = new QWidget(this);
    auto* problemsColumn = new QVBoxLayout(problemsBox_);
    problemsColumn->setContentsMargins(12, 0, 12, 4);
    problemsColumn->setSpacing(4);
    problemsColumn->addWidget(heading("Problems", problemsBox_));
    problemsList_ = new QVBoxLayout;
    problemsList_->setSpacing(2);
    problemsColumn->addLayout(problemsList_);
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
    list_->setUniformItemSizes(true);
    list_->setMouseTracking(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setAccessibleName("Primitives");
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    column->addWidget(list_, 3);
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
    connect(take, &QToolButton::clicked, this, &ProjectRail::takeSnapshot);
    snapshotsHead->addWidget(take);
    column->addLayout(snapshotsHead);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* snapshotsBox = new QWidget(scroll);
    snapshotsBox->setObjectName("snapshotsBox");
    snapshotsList_ = new QVBoxLayout(snapshotsBox);
    snapshotsList_->setContentsMargins(8, 0, 8, 0);
    snapshotsList_->setSpacing(2);
    noSnapshots_ = plainLabel("None yet.", snapshotsBox);
    noSnapshots_->setObjectName("noSnapshots");
    noSnapshots_->setContentsMargins(4, 0, 0, 0);
    snapshotsList_->addWidget(noSnapshots_);
    snapshotsList_->addStretch(1);
    scroll->setWidget(snapshotsBox);
    column->addWidget(scroll, 2);

    auto* timer = new QTimer(this);
    timer->setInterval(REFRESH_MS);
    connect(timer, &QTimer::timeout, this, &ProjectRail::refreshTimes);
    timer->start();
}

void ProjectRail::setClock(std::function<qint64()> now) { now_ = std::move(now); }

void ProjectRail::setProblems(const std::vector<RailProblem>& problems) {
    while (QLayoutItem* item = problemsList_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Problems first, then notes, each in list order.
    int shown = 0;
    for (bool notes : {false, true}) {
        for (size_t i = 0; i < problems.size(); ++i) {
            const RailProblem& pr = problems[i];
            if (pr.note != notes) continue;
            auto* row = new QFrame(problemsBox_);
            row->setObjectName(notes ? "railNote" : "railProblem");
            row->setCursor(Qt::PointingHandCursor);
            row->setProperty("problem", static_cast<int>(i));
            row->installEventFilter(this);
            auto* inner = new QHBoxLayout(row);
            inner->setContentsMargins(4, 3, 4, 3);
            inner->setSpacing(6);
            QLabel* mark = plainLabel(markGlyph(notes ? ProblemMark::Note : ProblemMark::Alert), row);
            mark->setObjectName(notes ? "noteMark" : "alertMark");
            mark->setAlignment(Qt::AlignTop);
            inner->addWidget(mark);
            QLabel* text = plainLabel(pr.text, row);
            text->setWordWrap(true);
            inner->addWidget(text, 1);
            row->setAccessibleName(pr.text);
            problemsList_->addWidget(row);
            row->show();
            ++shown;
        }
    }
    problemsBox_->setVisible(shown > 0);
}

void ProjectRail::setRooms(std::vector<RailRoom> rooms) { model_->setRooms(std::move(rooms)); }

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

void ProjectRail::setSnapshots(const std::vector<RailSnapshot>& snapshots) {
    snapshots_ = snapshots;
    while (snapshotsList_->count() > 0) {
        QLayoutItem* item = snapshotsList_->takeAt(0);
        if (item->widget() != noSnapshots_) delete item->widget();
        delete item;
    }
    snapshotsList_->addWidget(noSnapshots_);
    noSnapshots_->setVisible(snapshots.empty());
    for (const RailSnapshot& s : snapshots) snapshotsList_->addWidget(snapshotRow(s));
    snapshotsList_->addStretch(1);
}

QWidget* ProjectRail::snapshotRow(const RailSnapshot& s) {
    auto* row = new QWidget;
    row->setObjectName(s.current ? "snapshotCurrent" : "snapshot");
    row->setAttribute(Qt::WA_StyledBackground);
    row->setProperty("snapshotId", s.id);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 3, 4, 3);
    line->setSpacing(8);

    QLabel* picture = plainLabel({}, row);
    picture->setFixedSize(44, 28);
    picture->setAlignment(Qt::AlignCenter);
    if (s.picture.isNull()) picture->setText("▣");
    else
        picture->setPixmap(QPixmap::fromImage(
            s.picture.scaled(44, 28, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    QString card = s.name.toHtmlEscaped() + "<br>" +
                   QString::fromStdString(fullDateTime(s.time)) + "<br>" +
                   QString::fromStdString(countText(s.boxes, "primitive"));
    if (!s.picture.isNull()) {
        // The card shows the picture larger; it is small enough to inline.
        QByteArray jpeg;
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
    QLabel* when = plainLabel(QString::fromStdString(relativeTime(s.time, now_())), row);
    when->setObjectName("snapshotTime");
    when->setProperty("time", s.time);
    when->setToolTip(QString::fromStdString(fullDateTime(s.time)));
    texts->addWidget(when);
    auto* edit = new QLineEdit(row);
    edit->setObjectName("snapshotNameEdit");
    edit->setAccessibleName("Snapshot name");
    edit->setMaxLength(60);
    edit->hide();
    texts->addWidget(edit);
    line->addLayout(texts, 1);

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
            if (!edit->isVisible()) return;
            edit->hide();
            name->show();
            QString text = edit->text().trimmed();
            if (keep && !text.isEmpty() && text != name->text()) emit renameSnapshotTo(id, text);
        };
        connect(edit, &QLineEdit::editingFinished, this, [finish] { finish(true); });
        auto* escape = new QAction(edit);
        escape->setShortcut(Qt::Key_Escape);
        escape->setShortcutContext(Qt::WidgetShortcut);
        edit->addAction(escape);
        connect(escape, &QAction::triggered, this, [finish] { finish(false); });
        return;
    }
}

bool ProjectRail::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && watched->property("problem").isValid()) {
        emit problemClicked(watched->property("problem").toInt());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ProjectRail::refreshTimes() {
    for (QLabel* when : findChildren<QLabel*>("snapshotTime"))
        when->setText(
            QString::fromStdString(relativeTime(when->property("time").toLongLong(), now_())));
}

}  // namespace cubrik
