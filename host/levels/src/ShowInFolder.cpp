/*
 * Opens the system file manager at a level. systemFileManager pairs a platform-specific
 * revealFile, which asks the file manager to select one file, with an open function that shows a
 * folder through QDesktopServices. showInFolder first resolves the levels folder and, when a file
 * is given, that file's path, and returns either failure unchanged. It tries to reveal the file,
 * and opens the folder instead when the reveal fails or no file is given.
 */
#include "cubrik/host/levels/ShowInFolder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace cubrik::host::levels {
namespace {

#if defined(Q_OS_WIN)
bool revealFile(const QString& file) {
    QProcess explorer;
    explorer.setProgram(QStringLiteral("explorer.exe"));
    // Qt passes native arguments without quoting them, so the path is quoted here, with backslash
    // separators, as the single argument of /select.
    explorer.setNativeArguments(QStringLiteral("/select,\"%1\"").arg(QDir::toNativeSeparators(file)));
    return explorer.startDetached();
}
#elif defined(Q_OS_MACOS)
bool revealFile(const QString& file) {
    // The -R option selects the file in the Finder instead of opening it.
    return QProcess::startDetached(QStringLiteral("open"), {QStringLiteral("-R"), file});
}
#else
// The freedesktop file manager interface, through dbus-send so that the host needs no D-Bus
// library. Bounded: the command runs on the main thread.
bool revealFile(const QString& file) {
    // dbus-send splits array items at commas; an encoded comma means the same in a URI.
    const QString uri = QString::fromUtf8(QUrl::fromLocalFile(file).toEncoded()).replace(u',', QStringLiteral("%2C"));
    QProcess send;
    send.start(QStringLiteral("dbus-send"),
               {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                QStringLiteral("--reply-timeout=2000"), QStringLiteral("--dest=org.freedesktop.FileManager1"),
                QStringLiteral("--type=method_call"), QStringLiteral("/org/freedesktop/FileManager1"),
                QStringLiteral("org.freedesktop.FileManager1.ShowItems"), QStringLiteral("array:string:") + uri,
                QStringLiteral("string:")});
    // dbus-send waits at most 2000 ms for the reply, and this call waits 3000 ms for the process;
    // a process still running is killed and the reveal counts as failed.
    if (!send.waitForFinished(3000)) {
        send.kill();
        send.waitForFinished(500);
        return false;
    }
    // A crash or a nonzero exit code counts as a failed reveal, so showInFolder opens the folder
    // instead.
    return send.exitStatus() == QProcess::NormalExit && send.exitCode() == 0;
}
#endif

}  // namespace

FileManager systemFileManager() {
    return {revealFile, [](const QUrl& folder) { return QDesktopServices::openUrl(folder); }};
}

Status showInFolder(const LevelsFolder& levels, const std::optional<QString>& file,
                    const FileManager& manager) {
    auto folder = levels.folder();
    if (!folder) return folder.error();
    if (file) {
        auto path = levels.pathOf(*file);
        if (!path) return path.error();
        // A failed reveal falls through to opening the folder rather than returning an error.
        if (manager.reveal(QFileInfo(*path).absoluteFilePath())) return success();
    }
    if (!manager.open(QUrl::fromLocalFile(*folder))) return Error{"Couldn't open the file manager."};
    return success();
}

}  // namespace cubrik::host::levels
