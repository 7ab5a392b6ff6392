#pragma once
// The Save as dialog: a copy under a new name, which the user goes on with.
#include <QDialog>

class QLineEdit;

namespace cubrik {

class SaveAsDialog : public QDialog {
    Q_OBJECT
public:
    SaveAsDialog(const QString& levelName, QWidget* parent = nullptr);
    QString name() const;
    QLineEdit* field() const { return field_; }

private:
    QLineEdit* field_;
};

}  // namespace cubrik
