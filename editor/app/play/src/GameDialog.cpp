/*
 * Stores the three game settings in the SettingsStore and builds the dialog that edits them: one
 * row per setting, each with a text field and a Choose… button, and a check line under them. The
 * check is recomputed with missingForPlay after every edit. settings() trims the fields, so both
 * the check and what the caller stores see the texts without surrounding spaces.
 */
#include "cubrik/app/play/GameDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "cubrik/app/saving/SettingsStore.h"

namespace cubrik {

namespace {

// Word-wrapped and plain-text only, so a path holding markup characters shows literally.
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    // Paths and messages are shown as they are, never as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

}  // namespace

GameSettings storedGameSettings(const SettingsStore& store) {
    GameSettings s;
    // A key never stored reads as an empty text, which missingForPlay then reports as missing.
    s.program = store.get(KEY_GAME_PROGRAM).value_or("");
    s.data = store.get(KEY_GAME_DATA).value_or("");
    s.pilot = store.get(KEY_GAME_PILOT).value_or("");
    return s;
}

void storeGameSettings(SettingsStore& store, const GameSettings& s) {
    // An empty value removes its key rather than storing "", so clearing a field reads back as
    // never set.
    auto put = [&store](std::string_view key, const std::string& value) {
        if (value.empty()) store.remove(key);
        else store.set(key, value);
    };
    put(KEY_GAME_PROGRAM, s.program);
    put(KEY_GAME_DATA, s.data);
    put(KEY_GAME_PILOT, s.pilot);
}

GameDialog::GameDialog(const GameSettings& settings, const QString& note, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("Game");
    setObjectName("gameDialog");
    auto* column = new QVBoxLayout(this);
    column->addWidget(plainLabel(
        "Play starts your own Descent source port (a Descent 1 build) on the level, with its own "
        "settings kept apart from yours.",
        this));
    // Kept so showCheck can hide a check sentence that only repeats the note.
    note_ = note;
    if (!note.isEmpty()) {
        QLabel* n = plainLabel(note, this);
        n->setObjectName("gameNote");
        column->addWidget(n);
    }

    auto* grid = new QGridLayout;
    // `field` is a reference to the member pointer, so each call fills program_, data_ or pilot_;
    // `choose` opens the matching file dialog.
    auto row = [this, grid](int r, const QString& label, const std::string& value, QLineEdit*& field,
                            auto choose) {
        grid->addWidget(new QLabel(label, this), r, 0);
        field = new QLineEdit(QString::fromStdString(value), this);
        field->setAccessibleName(label);
        field->setMinimumWidth(360);
        grid->addWidget(field, r, 1);
        auto* button = new QPushButton("Choose…", this);
        button->setAutoDefault(false);
        grid->addWidget(button, r, 2);
        // The lambda below captures this copy of the pointer, not the reference parameter, which
        // ends with the call.
        QLineEdit* f = field;
        connect(button, &QPushButton::clicked, this, [this, f, choose] {
            const QString chosen = choose(this, f->text());
            // A cancelled file dialog gives an empty text and leaves the field as it was.
            if (!chosen.isEmpty()) f->setText(chosen);
        });
        // Each keystroke and each chosen path re-runs the check.
        connect(field, &QLineEdit::textChanged, this, [this] { showCheck(); });
    };
    row(0, "Program", settings.program, program_, [](QWidget* w, const QString& at) {
        return QFileDialog::getOpenFileName(w, "The source port's program", at);
    });
    row(1, "Game data folder", settings.data, data_, [](QWidget* w, const QString& at) {
        return QFileDialog::getExistingDirectory(w, "The folder with descent.hog and descent.pig", at);
    });
    row(2, "Pilot file (optional)", settings.pilot, pilot_, [](QWidget* w, const QString& at) {
        return QFileDialog::getOpenFileName(w, "A pilot file", at, "Pilot files (*.plr *.PLR)");
    });
    column->addLayout(grid);

    // Starts empty; the showCheck call at the end fills it once every field exists.
    check_ = plainLabel({}, this);
    check_->setObjectName("gameCheck");
    column->addWidget(check_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    // Must come after all three fields are made, since settings() reads each of them.
    showCheck();
}

GameSettings GameDialog::settings() const {
    return {program_->text().trimmed().toStdString(), data_->text().trimmed().toStdString(),
            pilot_->text().trimmed().toStdString()};
}

void GameDialog::showCheck() {
    // Built from the trimmed fields, so "  " counts as empty.
    const auto missing = missingForPlay(settings());
    check_->setText(missing ? QString::fromStdString(*missing) : QStringLiteral("Ready to play."));
    // What the note already says isn't said again beneath the fields.
    check_->setHidden(check_->text() == note_);
}

}  // namespace cubrik
