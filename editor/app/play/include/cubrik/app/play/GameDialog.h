#pragma once
// The "Game…" dialog: the source port's program, the game data folder and the pilot file to take
// along, with what is still missing shown as the user fills them in.
#include <QDialog>

#include "cubrik/play/GameSettings.h"

class QLabel;
class QLineEdit;

namespace cubrik {

class SettingsStore;

// The game settings as stored; empty texts for those never set.
GameSettings storedGameSettings(const SettingsStore& store);
void storeGameSettings(SettingsStore& store, const GameSettings& settings);

class GameDialog : public QDialog {
    Q_OBJECT
public:
    // `note` (may be empty) says why the dialog was offered.
    GameDialog(const GameSettings& settings, const QString& note, QWidget* parent = nullptr);

    GameSettings settings() const;

    QLineEdit* programField() const { return program_; }
    QLineEdit* dataField() const { return data_; }
    QLineEdit* pilotField() const { return pilot_; }
    QLabel* checkLabel() const { return check_; }

private:
    void showCheck();

    QLineEdit* program_ = nullptr;
    QLineEdit* data_ = nullptr;
    QLineEdit* pilot_ = nullptr;
    QLabel* check_ = nullptr;
    QString note_;
};

}  // namespace cubrik
