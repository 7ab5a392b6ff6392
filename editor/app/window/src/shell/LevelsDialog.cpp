#include "cubrik/app/window/LevelsDialog.h"

#include "cubrik/app/window/Texts.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace cubrik {

namespace {

constexpr int FILE_ROLE = Qt::UserRole + 1;
constexpr QSize PICTURE{160, 100};

QIcon pictureOf(const std::optional<std::string>& url) {
    QPixmap pixmap(PICTURE);
    pixmap.fill(QColor(0x10, 0x23, 0x2c));
    if (url) {
        auto comma = url->find(',');
        QImage image;
        if (comma != std::string::npos &&
            image.loadFromData(QByteArray::fromBase64(QByteArray::fromStdString(url->substr(comma + 1)))))
            pixmap = QPixmap::fromImage(image.scaled(PICTURE, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return QIcon(pixmap);
}

}  // namespace

LevelsDialog::LevelsDialog(QWidget* parent)
    : QDialog(parent), now_([] { return QDateTime::currentSecsSinceEpoch(); }) {
    setWindowTitle("Levels");
    setObjectName("levelsDialog");
    resize(760, 520);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 14);
    auto* head = new QHBoxLayout;
    auto* title = new QLabel("Levels", this);
    title->setObjectName("dialogTitle");
    head->addWidget(title);
    head->addStretch(1);
    search_ = new QLineEdit(this);
    search_->setPlaceholderText("Search");
    search_->setAccessibleName("Search levels");
    search_->setClearButtonEnabled(true);
    search_->setFixedWidth(240);
    head->addWidget(search_);
    column->addLayout(head);

    list_ = new QListWidget(this);
    list_->setViewMode(QListView::IconMode);
    list_->setIconSize(PICTURE);
    list_->setGridSize(QSize(PICTURE.width() + 24, PICTURE.height() + 64));
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setWordWrap(true);
    list_->setUniformItemSizes(true);
    column->addWidget(list_, 1);
    empty_ = new QLabel(this);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setTextFormat(Qt::PlainText);
    empty_->setWordWrap(true);
    empty_->hide();
    column->addWidget(empty_, 1);

    auto* buttons = new QHBoxLayout;
    auto* fresh = new QPushButton("New level", this);
    buttons->addWidget(fresh);
    buttons->addStretch(1);
    auto* cancel = new QPushButton("Cancel", this);
    open_ = new QPushButton("Open", this);
    open_->setDefault(true);
    open_->setEnabled(false);
    buttons->addWidget(cancel);
    buttons->addWidget(open_);
    column->addLayout(buttons);

    connect(search_, &QLineEdit::textChanged, this, &LevelsDialog::filter);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(open_, &QPushButton::clicked, this, &LevelsDialog::openSelected);
    connect(fresh, &QPushButton::clicked, this, [this] {
        newLevel_ = true;
        accept();
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, &LevelsDialog::openSelected);
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        open_->setEnabled(item && (item->flags() & Qt::ItemIsEnabled));
    });
}

void LevelsDialog::setLevels(const std::vector<LevelEntry>& levels,
                             const std::optional<std::string>& current) {
    levels_ = levels;
    list_->clear();
    for (const LevelEntry& e : levels) {
        QString name = QString::fromStdString(e.name);
        QString when = QString::fromStdString(relativeTime(e.modified / 1000, now_()));
        QString detail = e.broken ? QString("Can't be opened")
                                  : QString::fromStdString(countText(static_cast<long long>(e.rooms), "primitive"));
        auto* item = new QListWidgetItem(pictureOf(e.broken ? std::nullopt : e.preview),
                                         name + "\n" + detail + " · " + when, list_);
        item->setData(FILE_ROLE, QString::fromStdString(e.file));
        item->setToolTip(QString::fromStdString(e.file).toHtmlEscaped());
        if (e.broken) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        if (current && *current == e.file) item->setText(item->text() + "\nOpen now");
    }
    filter();
}

void LevelsDialog::setFailure(const QString& message) {
    levels_.clear();
    list_->clear();
    empty_->setText(message);
    empty_->show();
    list_->hide();
}

void LevelsDialog::filter() {
    QString needle = search_->text().trimmed().toLower();
    int shown = 0;
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem* item = list_->item(i);
        const LevelEntry& e = levels_[static_cast<size_t>(i)];
        bool match = needle.isEmpty() || QString::fromStdString(e.name).toLower().contains(needle) ||
                     QString::fromStdString(e.file).toLower().contains(needle);
        item->setHidden(!match);
        shown += match ? 1 : 0;
    }
    bool none = shown == 0;
    empty_->setText(levels_.empty() ? "No levels yet. Start one with New level."
                                    : "No level's name matches.");
    empty_->setVisible(none);
    list_->setVisible(!none);
}

void LevelsDialog::openSelected() {
    QListWidgetItem* item = list_->currentItem();
    if (!item || !(item->flags() & Qt::ItemIsEnabled)) return;
    chosen_ = item->data(FILE_ROLE).toString().toStdString();
    accept();
}

}  // namespace cubrik
