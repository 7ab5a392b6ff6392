// trash_level: the level goes to the system's trash, from where the user can restore it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "Files.h"
#include "cubrik/host/levels/LevelsFolder.h"

namespace cubrik::host::levels {
namespace {

Error notTrashed(const QString& file, const QString& why) {
    return Error{QStringLiteral("Couldn't move %1 to the trash: %2").arg(file, why).toStdString()};
}

// Qt makes the home trash one folder deep only: without the data folder above it, it falls
// back to the working folder and moves the file there.
void makeTrashParent() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
#endif
}

// Whether the place Qt reports is a trash at all.
bool isTrash(const QString& inTrash) {
    if (QFileInfo(inTrash).isRelative()) return false;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return inTrash.contains(QLatin1String("Trash"));  // home trash, or .Trash-{uid} of a drive
#else
    return true;
#endif
}

}  // namespace

Status LevelsFolder::trash(const QString& file) const {
    auto path = levelPath(file);
    if (!path) return path.error();
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(*path, ec)))
        return notTrashed(file, errorText(ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory)));

    makeTrashParent();
    QFile level(toText(*path));
    if (!level.moveToTrash()) {
        const QString why = level.errorString();
        return notTrashed(file, why.isEmpty() || why == QLatin1String("No error")
                                    ? QStringLiteral("There's no trash folder")
                                    : why);
    }
    // Moved somewhere that isn't a trash (see makeTrashParent): bring it back, tidy up.
    const QString inTrash = level.fileName();
    if (!isTrash(inTrash)) {
        std::filesystem::rename(toPath(inTrash), *path, ec);
        const QFileInfo moved(inTrash);
        QDir trash = moved.dir();
        trash.cdUp();
        QFile::remove(trash.filePath(QStringLiteral("info/%1.trashinfo").arg(moved.fileName())));
        trash.rmdir(QStringLiteral("files"));
        trash.rmdir(QStringLiteral("info"));
        return notTrashed(file, QStringLiteral("There's no trash folder"));
    }
    return success();
}

}  // namespace cubrik::host::levels
