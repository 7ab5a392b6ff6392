#pragma once
// show_in_folder: the levels folder in the file manager, with a level selected.
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "cubrik/Result.h"
#include "cubrik/host/levels/LevelsFolder.h"

namespace cubrik::host::levels {

// How the file manager is asked; tests put in their own.
struct FileManager {
    // Opens the file's folder with the file selected; false where the platform can't.
    std::function<bool(const QString& file)> reveal;
    // Opens a folder.
    std::function<bool(const QUrl& folder)> open;
};

// The system's file manager. Needs a QGuiApplication.
FileManager systemFileManager();

// Opens the levels folder with `file` selected, or the folder alone without a file; where
// a file can't be selected the folder is opened. The file's existence isn't checked.
Status showInFolder(const LevelsFolder& levels, const std::optional<QString>& file,
                    const FileManager& manager = systemFileManager());

}  // namespace cubrik::host::levels
