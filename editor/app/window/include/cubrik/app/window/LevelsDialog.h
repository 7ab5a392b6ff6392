#pragma once
// The Levels dialog: every level in the levels folder as a card with its picture, searched by
// name or file name; open, rename, duplicate, show or trash one, or start a new level. The list
// is read again after every action.
#include "cubrik/app/Host.h"
#include "cubrik/services/LevelEntry.h"

#include <QDialog>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace cubrik {

// Whether a level entry's name or file name holds the search text (trimmed, any case); an empty
// search keeps every entry.
bool levelMatches(const LevelEntry& entry, const std::string& search);

// The name a copy of the level `name` takes once its file is `copyFile`: "Hall copy", or
// "Hall copy 2" when the folder numbered the file, cut to fit a level name.
std::string copyName(const std::string& name, const std::string& copyFile);

// The card's line under the name: the relative time, then the counts, or for a level that
// can't be opened, why.
std::string levelCardDetail(const LevelEntry& entry, std::int64_t nowSeconds);

// What the dialog can't do alone: the open level's own steps, which go through saving.
struct LevelsActions {
    std::function<std::optional<std::string>()> currentFile;
    // Opens a level file; `done` hears whether it opened.
    std::function<void(const std::string& file, std::function<void(bool)> done)> open;
    std::function<void()> newLevel;
    // The open level's pending save, before its file is copied.
    std::function<void(std::function<void(bool)> done)> flush;
    // Names the open level (one step) and saves it.
    std::function<void(const std::string& name)> renameOpen;
    // Trashes the open level and starts a new one; says so itself.
    std::function<void(std::function<void(bool)> done)> trashOpen;
    std::function<void(const std::string& text, bool bad)> say;
};

class LevelsDialog : public QDialog {
    Q_OBJECT
public:
    LevelsDialog(Host& host, LevelsActions actions, QWidget* parent = nullptr);

    // Lists the levels again; the search stays.
    void reload();

    // The entry actions, as the cards' menus run them.
    void openLevel(const std::string& file);
    void renameLevel(const std::string& file, const QString& typed);
    void duplicateLevel(const std::string& file);
    void showLevel(const std::string& file);
    void trashLevel(const std::string& file);
    // Asks for a new name and renames.
    void askRename(const std::string& file);

    // For tests and screenshots.
    QLineEdit* search() const { return search_; }
    const std::vector<LevelEntry>& levels() const { return levels_; }
    // The files of the cards shown, in order.
    std::vector<std::string> shownFiles() const;
    QString emptyText() const;
    // The dialog's own message line (what the last action said), empty when none.
    QString messageText() const;
    QWidget* cardOf(const std::string& file) const;
    bool listed() const { return listed_; }
    void setClock(std::function<std::int64_t()> nowSeconds) { now_ = std::move(nowSeconds); }

signals:
    void listedAgain();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showList();
    void layOutCards();
    QWidget* makeCard(const LevelEntry& e);
    void decodePictures();
    void afterAction(const std::optional<std::string>& failedWords, const Status& result);
    // Says it on the dialog's own line, which shows above everything else, and in the editor.
    void tell(const std::string& text, bool bad);
    void renameFile(const std::string& file, const std::string& name, const std::string& words);
    const LevelEntry* entry(const std::string& file) const;

    Host& host_;
    LevelsActions actions_;
    QPushButton* folderButton_ = nullptr;
    QLineEdit* search_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QWidget* nothing_ = nullptr;
    QWidget* noLevels_ = nullptr;
    QLabel* notFound_ = nullptr;
    QLabel* message_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* grid_ = nullptr;
    QGridLayout* gridLayout_ = nullptr;
    std::vector<LevelEntry> levels_;
    std::vector<std::pair<std::string, QWidget*>> cards_;
    std::map<std::string, QLabel*> pictures_;
    std::function<std::int64_t()> now_;
    std::int64_t listedAt_ = 0;
    bool listed_ = false;
    int columns_ = 0;
    int generation_ = 0;
};

}  // namespace cubrik
