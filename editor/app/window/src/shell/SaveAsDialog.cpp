/*
 * Asks for a new name for a level, prefilled with the current one and fully selected so that
 * typing replaces it. The name is capped at LEVEL_NAME_CHARS characters. The Save and Cancel
 * buttons end the dialog through accept and reject, and name() is read afterwards for the chosen
 * text.
 */
#include "cubrik/app/window/SaveAsDialog.h"

#include "cubrik/app/window/CharLimit.h"
#include "cubrik/doc/Limits.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cubrik {

SaveAsDialog::SaveAsDialog(const QString& levelName, QWidget* parent)
    : QDialog(parent), field_(new QLineEdit(this)) {
    setWindowTitle("Save as");
    setObjectName("saveAsDialog");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(12);
    auto* title = new QLabel("Save as", this);
    title->setObjectName("dialogTitle");
    column->addWidget(title);
    auto* text = new QLabel(
        "A copy under a new name, which you go on with. The level it was stays as it was last "
        "saved.",
        this);
    text->setWordWrap(true);
    column->addWidget(text);
    auto* label = new QLabel("Name", this);
    label->setBuddy(field_);
    column->addWidget(label);
    field_->setAccessibleName("Name");
    limitChars(field_, int(LEVEL_NAME_CHARS));
    field_->setText(levelName);
    // Selecting everything lets the user retype the name at once, or keep it by pressing Enter.
    field_->selectAll();
    column->addWidget(field_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton("Cancel", this);
    auto* save = new QPushButton("Save", this);
    // As the default button, Save is what Enter in the field triggers.
    save->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumWidth(380);
}

// Returns the text exactly as typed, untrimmed and possibly empty; the caller has to handle both.
QString SaveAsDialog::name() const { return field_->text(); }

}  // namespace cubrik
