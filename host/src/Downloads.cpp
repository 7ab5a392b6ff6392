/*
 * Writes exported bytes to disk. writeFreshFile checks the name, creates the folder if needed and
 * picks a name that no file there has yet, then passes the path to writeFileAt. writeFileAt writes
 * through QSaveFile, so the target either gets every byte or stays unchanged, and it returns the
 * absolute path that was written. When told not to replace an existing file, writeFileAt calls
 * writeFreshFile again with the file's own folder, base and extension.
 */
#include "cubrik/host/Downloads.h"

#include "cubrik/window/ExportName.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace cubrik {

std::string downloadsFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // When the system reports no downloads location, home/Downloads is used, and it is created on
    // write if missing.
    if (folder.isEmpty()) folder = QDir::home().filePath("Downloads");
    return folder.toStdString();
}

Result<std::string> writeFreshFile(const std::string& folder, const std::string& base,
                                   const std::string& ext, const std::vector<std::uint8_t>& bytes) {
    // A slash in the base or extension would put the file in another folder, and an empty name,
    // "." or ".." can't name a file.
    if (base.empty() || base == "." || base == ".." ||
        base.find_first_of("/\\") != std::string::npos || ext.find_first_of("/\\") != std::string::npos)
        return Error{"That isn't a file name."};
    QDir dir(QString::fromStdString(folder));
    if (!dir.exists() && !QDir().mkpath(dir.path()))
        return Error{"Couldn't make the folder " + dir.path().toStdString() + "."};
    // The callback tells freeExportName which names already exist in the folder.
    std::string name = freeExportName(base, ext, [&dir](const std::string& n) {
        return QFileInfo::exists(dir.filePath(QString::fromStdString(n)));
    });
    // Replace is true here because the name was free when it was picked.
    return writeFileAt(dir.filePath(QString::fromStdString(name)).toStdString(), true, bytes);
}

Result<std::string> writeFileAt(const std::string& target, bool replace, const std::vector<std::uint8_t>& bytes) {
    const QFileInfo info(QString::fromStdString(target));
    if (info.fileName().isEmpty()) return Error{"That isn't a file name."};
    if (info.isDir()) return Error{info.fileName().toStdString() + " is a folder."};
    if (!replace && info.exists()) {
        // Only the last suffix is kept: report.tar.gz gives the suffix .gz and the base
        // report.tar.
        const QString suffix = info.completeSuffix().isEmpty() ? QString() : "." + info.suffix();
        const QString base = info.fileName().chopped(suffix.size());
        return writeFreshFile(info.absolutePath().toStdString(), base.toStdString(), suffix.toStdString(), bytes);
    }
    const QString path = info.absoluteFilePath();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return Error{file.errorString().toStdString()};
    qint64 written = file.write(reinterpret_cast<const char*>(bytes.data()),
                                static_cast<qint64>(bytes.size()));
    if (written != static_cast<qint64>(bytes.size())) {
        // Cancelling leaves the target file as it was.
        file.cancelWriting();
        return Error{file.errorString().toStdString()};
    }
    // The target is replaced only at commit, after every byte has been written.
    if (!file.commit()) return Error{file.errorString().toStdString()};
    return path.toStdString();
}

}  // namespace cubrik
