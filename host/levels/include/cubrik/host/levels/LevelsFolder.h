#pragma once
// The levels folder: every level is one file in Documents/Cubrik. The editor reaches the
// files only through these commands, and every file name it sends passes the level name
// check before a file is touched, so no command reaches outside the folder.
//
// Holds no state between commands: each one finds and makes the folder again. The methods
// may run on several threads at once.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

#include "cubrik/Result.h"
#include "cubrik/services/LevelEntry.h"
#include "cubrik/services/LevelFiles.h"
#include "cubrik/doc/Limits.h"
#include "cubrik/host/levels/SafeWrite.h"

namespace cubrik::host::levels {

inline const QString FOLDER_NAME = QStringLiteral("Cubrik");

class LevelsFolder {
public:
    // The folder under the system's Documents folder, else under the home folder.
    LevelsFolder();
    // The folder under the given Documents folder.
    explicit LevelsFolder(QString documents);

    // levels_folder: the folder's full path.
    Result<QString> folder() const;
    // list_levels: the level files, newest first; unreadable ones, and those over
    // DOCUMENT_SIZE_LIMIT, are listed as broken.
    Result<std::vector<LevelEntry>> list() const;
    // read_level: the file's whole text, its UTF-8 bytes as they stand; refuses one over
    // DOCUMENT_SIZE_LIMIT.
    Result<QByteArray> read(const QString& file) const;
    // write_level: replaces the file with the UTF-8 text in one step, through ".{file}.saving".
    Status write(const QString& file, QByteArrayView text) const;
    // free_name: a file name for the level name that no entry in the folder has.
    Result<QString> freeName(const QString& name) const;
    // rename_level: fails rather than replace another level.
    Status rename(const QString& from, const QString& to) const;
    // duplicate_level: copies the file to a free "{stem} copy" name and gives that name.
    Result<QString> duplicate(const QString& file) const;
    // trash_level: moves the file to the system's trash, where the user can restore it.
    Status trash(const QString& file) const;
    // Whether the level file can be saved: the folder, and the file when it exists, may be
    // written. False when the folder can't be made or the name is bad.
    bool writable(const QString& file) const;
    // Saves a level document at a full path the user chose outside the folder (Save as…
    // elsewhere), replacing the file there in one step, through ".{name}.saving" beside it.
    Status writeElsewhere(const QString& path, QByteArrayView text) const;
    // The absolute path of a level file, once the folder is made and the name checked.
    Result<QString> pathOf(const QString& file) const;

    // Tests stop writes between the temporary file and the rename with this.
    void setBeforeReplace(BeforeReplace hook) { beforeReplace_ = std::move(hook); }

private:
    Result<std::filesystem::path> make() const;
    Result<std::filesystem::path> levelPath(const QString& file) const;
    Result<QString> freeNameIn(const std::filesystem::path& folder, const QString& name) const;

    std::optional<QString> documents_;
    BeforeReplace beforeReplace_;
};

}  // namespace cubrik::host::levels
