#pragma once
// The Levels dialog: every level in the levels folder as a card with its picture, searched by
// name or file name; open one, or start a new level.
#include "cubrik/app/LevelEntry.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class QLabel;

namespace cubrik {

class LevelsDialog : public QDialog {
    Q_OBJECT
public:
    explicit LevelsDialog(QWidget* parent = nullptr);

    // Shows the list (newest first); `current` is the open level's file.
    void setLevels(const std::vector<LevelEntry>& levels, const std::optional<std::string>& current);
    void setFailure(const QString& message);
    // The file chosen to open, when the dialog was accepted with one.
    std::optional<std::string> chosen() const { return chosen_; }
    bool newLevelAsked() const { return newLevel_; }
    QListWidget* list() const { return list_; }
    QLineEdit* search() const { return search_; }
    void setClock(std::function<qint64()> now) { now_ = std::move(now); }

private:
    void filter();
    void openSelected();

    QLineEdit* search_;
    QListWidget* list_;
    QLabel* empty_;
    QPushButton* open_;
    std::vector<LevelEntry> levels_;
    std::optional<std::string> chosen_;
    bool newLevel_ = false;
    std::function<qint64()> now_;
};

}  // namespace cubrik
