/*
 * Starts a source port detached from the editor on a private temporary folder and keeps a Run
 * (pid, folder, output file, start time) for each. A timer polls processRunning every
 * PORT_WATCH_MS while any run remains; an ended run is dropped, reported through quitAtOnce when
 * it lasted less than quickExit_, and its folder removed before ended is emitted. letGo, run by
 * the destructor and on aboutToQuit, removes the folders of ports already ended and, off Windows,
 * leaves each live one to a detached shell waiter, then forgets every run.
 */
#include "cubrik/app/play/PortRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "cubrik/play/PlayFolder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

namespace cubrik {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }
// The path's bytes are in the system's file-name encoding, which decodeName turns back into text.
QString qs(const std::filesystem::path& p) { return QFile::decodeName(p.c_str()); }

// At most PRINTED_READ_MOST bytes of what the port printed; empty when the output file can't be
// opened.
std::string printedBy(const QString& output) {
    QFile f(output);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(PRINTED_READ_MOST).toStdString();
}

}  // namespace

bool processRunning(qint64 pid) {
    // Zero and negative ids never name one process (kill would address a group), so they count as
    // ended.
    if (pid <= 0) return false;
#ifdef _WIN32
    // A handle that can't be opened counts as ended; a zero-timeout wait answers WAIT_TIMEOUT only
    // while the process still runs.
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!h) return false;
    const bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return running;
#else
    // Signal 0 only tests for the process; EPERM means it exists under another user, so it still
    // counts as running.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
    // A started port is nobody's child here; where nothing reaps it, it lingers as a zombie.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        // The last ')' ends the program's name, which may hold ')' itself; in "42 (a) b) Z 1" the
        // character two past it is the state 'Z'.
        const qsizetype close = line.lastIndexOf(')');
        if (close >= 0 && close + 2 < line.size() && line[close + 2] == 'Z') return false;
    }
    // Without a readable stat file the process counts as running.
    return true;
#endif
}

// The timer is only set up here; play starts it with the first port.
PortRunner::PortRunner(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setInterval(PORT_WATCH_MS);
    connect(timer_, &QTimer::timeout, this, [this] { watch(); });
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { letGo(); });
}

PortRunner::~PortRunner() { letGo(); }

Status PortRunner::play(const GameSettings& settings, std::string_view levelName,
                        std::span<const std::uint8_t> level) {
#ifdef _WIN32
    // There the port takes no home from its environment and writes beside its program, over the
    // player's own configuration.
    return Error{"Play needs a Linux build of Cubrik for now: on Windows the game would use your own settings."};
#endif
    if (auto missing = missingForPlay(settings)) return Error{*missing};
    // QTemporaryDir replaces the XXXXXX with a unique suffix and makes the folder.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/cubrik-play-XXXXXX"));
    if (!dir.isValid()) return Error{"Couldn't make a folder for the game: " + dir.errorString().toStdString() + "."};
    // The folder must outlive this function and the port's start, so it isn't removed with `dir`;
    // each failure below removes it by hand.
    dir.setAutoRemove(false);
    const QString root = dir.path();
    auto removeRoot = [&root] { QDir(root).removeRecursively(); };

    // The folder goes to the play code as bytes in the system's file-name encoding.
    Result<PlayFolder> folder = preparePlayFolder(QFile::encodeName(root).toStdString(), levelName, level, settings);
    if (!folder) {
        removeRoot();
        return folder.error();
    }
    const PortCommand command = portCommand(settings, *folder);
    QProcess port;
    port.setProgram(qs(command.program));
    QStringList arguments;
    for (const std::string& a : command.arguments) arguments << qs(a);
    port.setArguments(arguments);
    // The port inherits the editor's environment, with the command's own variables added over any
    // of the same name.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : command.environment) environment.insert(qs(name), qs(value));
    port.setProcessEnvironment(environment);
    port.setWorkingDirectory(qs(command.workingDirectory));
    const QString output = qs(command.output);
    // No input, and standard output and error are appended into one file, which watch reads back
    // when the port quits at once.
    port.setStandardInputFile(QProcess::nullDevice());
    port.setStandardOutputFile(output, QIODevice::Append);
    port.setStandardErrorFile(output, QIODevice::Append);
    qint64 pid = 0;
    // Detached, the port isn't a child of `port` and keeps running after this object and the
    // editor are gone; `pid` is what watch polls.
    if (!port.startDetached(&pid)) {
        removeRoot();
        return Error{"Couldn't start the game: " + port.errorString().toStdString() + "."};
    }
    Run run{pid, root, output, {}};
    // The quick-exit measure starts right after a successful launch.
    run.since.start();
    runs_.push_back(std::move(run));
    timer_->start();
    return success();
}

std::vector<QString> PortRunner::runningFolders() const {
    std::vector<QString> folders;
    for (const Run& r : runs_) folders.push_back(r.root);
    return folders;
}

// A run's end is seen within one timer interval, PORT_WATCH_MS.
void PortRunner::watch() {
    for (auto it = runs_.begin(); it != runs_.end();) {
        if (processRunning(it->pid)) {
            ++it;
            continue;
        }
        // Copied before erase, which invalidates the iterator's element.
        const Run run = *it;
        it = runs_.erase(it);
        // With the default quickExit_ of 4000, a port gone after 1500 ms is reported with its
        // printed lines; one gone after 6000 ms only ends.
        if (run.since.elapsed() < quickExit_)
            emit quitAtOnce(qs(quitAtOnceMessage(printedBy(run.output))));
        // The folder is removed before ended is emitted, so listeners see it already gone.
        QDir(run.root).removeRecursively();
        emit ended(run.root);
    }
    if (runs_.empty()) timer_->stop();
}

// Ports already ended have their folders removed now; on Windows nothing is started for a live
// port.
void PortRunner::letGo() {
    for (const Run& run : runs_) {
        if (!processRunning(run.pid)) {
            QDir(run.root).removeRecursively();
            continue;
        }
#ifndef _WIN32
        // The folder's path and the port's id go in as the script's arguments, never as its text.
        QProcess::startDetached(QStringLiteral("/bin/sh"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("while kill -0 \"$1\" 2>/dev/null; do "
                                                "case \"$(cat \"/proc/$1/stat\" 2>/dev/null)\" in *\") Z \"*) break;; esac; "
                                                "sleep 1; done; rm -rf -- \"$2\""),
                                 QStringLiteral("cubrik-play-cleanup"), QString::number(run.pid), run.root});
#endif
    }
    // Forgetting the runs and stopping the timer keeps watch from touching folders handed to
    // waiters, and makes a second call do nothing.
    runs_.clear();
    timer_->stop();
}

}  // namespace cubrik
