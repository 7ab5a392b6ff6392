/*
 * Implements the editor's host on the desktop. It forwards each request to the levels, textures
 * and updates services set on it, and window requests to the MainWindow. Slow level, texture, game
 * and update calls run on background tasks and answer through a context QObject, while quick calls
 * return their result directly. When a service is missing, each call returns that service's error,
 * and the asynchronous calls pass it through answerLater. A shared Relay lets the update thread
 * post status changes to the host on the GUI thread until the host is destroyed.
 */
#include "cubrik/host/DesktopHost.h"

#include "cubrik/fly/pig/GameTables.h"
#include "cubrik/host/Downloads.h"
#include "cubrik/host/MainWindow.h"

#include <QFileDialog>
#include <QPointer>
#include <QStringList>

#include <mutex>

namespace cubrik {

// Lets threads that outlive the host post to it: the host clears `target` as it goes.
struct DesktopHost::Relay {
    // Held while target is read or cleared, so a post can't start after the destructor has cleared
    // it.
    std::mutex mutex;
    // Set to the host in the constructor and cleared in the destructor; a null target drops posts.
    QObject* target = nullptr;
};

DesktopHost::DesktopHost(MainWindow& window, AppConfig config, QObject* parent)
    : QObject(parent), window_(window), config_(std::move(config)), relay_(std::make_shared<Relay>()) {
    relay_->target = this;
}

DesktopHost::~DesktopHost() {
    // The lock makes the destructor wait for a post already in progress on the update thread; any
    // later post sees null and returns.
    std::lock_guard lock(relay_->mutex);
    relay_->target = nullptr;
}

void DesktopHost::setUpdates(std::shared_ptr<UpdatesService> updates) { updates_ = std::move(updates); }

void DesktopHost::setUp(int showFallbackMs) {
    // Without an updater section no update thread runs and no check ever happens.
    if (config_.updater && updates_) updates_->start();
    // If nothing has shown the window after showFallbackMs, it is shown without being activated.
    window_.startShowFallback(showFallbackMs);
}

void DesktopHost::programEnded() {
    // In main this runs after the event loop has ended and the editor content has been deleted.
    if (updates_) updates_->installAtEnd();
}

// Levels folder

Result<std::string> DesktopHost::folder() {
    // Each levels call checks for the service first, and returns NO_LEVELS when none is set.
    if (!levels_) return Error{NO_LEVELS};
    return levels_->levelsFolder();
}

void DesktopHost::list(QObject* context, Answer<std::vector<LevelEntry>> answer) {
    if (!levels_) return answerLater<std::vector<LevelEntry>>(context, std::move(answer), Error{NO_LEVELS});
    // The task captures the shared_ptr by value, so the service stays alive while the task runs
    // even if levels_ is replaced.
    tasks_.run<std::vector<LevelEntry>>([levels = levels_] { return levels->listLevels(); },
                                        context, std::move(answer));
}

void DesktopHost::read(const std::string& file, QObject* context, Answer<std::string> answer) {
    if (!levels_) return answerLater<std::string>(context, std::move(answer), Error{NO_LEVELS});
    tasks_.run<std::string>([levels = levels_, file] { return levels->readLevel(file); },
                            context, std::move(answer));
}

void DesktopHost::write(const std::string& file, const std::string& text, QObject* context,
                        Answer<Unit> answer) {
    if (!levels_) return answerLater<Unit>(context, std::move(answer), Error{NO_LEVELS});
    // The file name and text are copied into the task, because the caller's references may be gone
    // by the time it runs.
    tasks_.run<Unit>([levels = levels_, file, text] { return levels->writeLevel(file, text); },
                     context, std::move(answer));
}

void DesktopHost::create(const std::string& file, const std::string& text, QObject* context,
                         Answer<bool> answer) {
    if (!levels_) return answerLater<bool>(context, std::move(answer), Error{NO_LEVELS});
    tasks_.run<bool>([levels = levels_, file, text] { return levels->createLevel(file, text); },
                     context, std::move(answer));
}

Result<FileStamp> DesktopHost::stamp(const std::string& file) {
    if (!levels_) return Error{NO_LEVELS};
    return levels_->stampLevel(file);
}

Result<std::string> DesktopHost::freeName(const std::string& name) {
    if (!levels_) return Error{NO_LEVELS};
    return levels_->freeName(name);
}

bool DesktopHost::writable(const std::string& file) {
    // Without a levels service a file counts as writable, unlike in the other calls, which fail;
    // the write itself then reports NO_LEVELS.
    return !levels_ || levels_->canWriteLevel(file);
}

Status DesktopHost::writeElsewhere(const std::string& path, const std::string& text) {
    if (!levels_) return Error{NO_LEVELS};
    return levels_->writeElsewhere(path, text);
}

Status DesktopHost::rename(const std::string& from, const std::string& to) {
    if (!levels_) return Error{NO_LEVELS};
    return levels_->renameLevel(from, to);
}

Result<std::string> DesktopHost::duplicate(const std::string& file) {
    if (!levels_) return Error{NO_LEVELS};
    return levels_->duplicateLevel(file);
}

Status DesktopHost::trash(const std::string& file) {
    if (!levels_) return Error{NO_LEVELS};
    return levels_->trashLevel(file);
}

Status DesktopHost::show(const std::optional<std::string>& file) {
    if (!levels_) return Error{NO_LEVELS};
    return levels_->showInFolder(file);
}

// Texture packs

void DesktopHost::texturePack(int version, const std::string& name, QObject* context,
                              Answer<std::vector<std::uint8_t>> answer) {
    using Bytes = std::vector<std::uint8_t>;
    if (!textures_) return answerLater<Bytes>(context, std::move(answer), Error{NO_TEXTURES});
    tasks_.run<Bytes>([textures = textures_, version, name] { return textures->texturePack(version, name); },
                      context, std::move(answer));
}

void DesktopHost::gameValues(const std::string& folder, QObject* context, Answer<GameValues> answer) {
    // The texture file is megabytes: read off the GUI thread.
    tasks_.run<GameValues>(
        [folder] {
            // Building the path from a u8string reads the folder name as UTF-8 on every platform,
            // not in the local narrow encoding.
            const std::u8string utf8(folder.begin(), folder.end());
            return pig::gameValuesFromGame(std::filesystem::path(utf8));
        },
        context, std::move(answer));
}

Result<std::string> DesktopHost::exportFile(const std::string& base, const std::string& ext,
                                            const std::vector<std::uint8_t>& bytes) {
    // Writes into the downloads folder under a name not yet taken there, and returns the path that
    // was written.
    return writeFreshFile(downloadsFolder(), base, ext, bytes);
}

std::string DesktopHost::exportFolder() { return downloadsFolder(); }

std::optional<Host::SavePlace> DesktopHost::askSavePlace(const std::string& suggested,
                                                         const std::vector<std::string>& filters) {
    QStringList list;
    for (const std::string& f : filters) list << QString::fromStdString(f);
    // The dialog starts on the first filter and stores in chosenFilter the one the user picks.
    QString chosenFilter = list.value(0);
    const QString path = QFileDialog::getSaveFileName(&window_, "Export to", QString::fromStdString(suggested),
                                                      list.join(";;"), &chosenFilter);
    // An empty path means the user cancelled the dialog.
    if (path.isEmpty()) return std::nullopt;
    // indexOf gives -1 for a filter that isn't in the list; the clamp turns that into index 0.
    return SavePlace{path.toStdString(), std::size_t(std::max<qsizetype>(0, list.indexOf(chosenFilter)))};
}

Result<std::string> DesktopHost::exportFileAt(const std::string& path, bool replace,
                                              const std::vector<std::uint8_t>& bytes) {
    // With replace false, an existing file is kept, and writeFileAt picks a free name beside it.
    return writeFileAt(path, replace, bytes);
}

// Window

void DesktopHost::showMain() { window_.showMain(); }

void DesktopHost::minimize() { window_.showMinimized(); }

void DesktopHost::toggleMaximize() {
    if (window_.isMaximized()) {
        window_.showNormal();
    } else {
        window_.showMaximized();
    }
}

void DesktopHost::close() { window_.close(); }

bool DesktopHost::isMaximized() const { return window_.isMaximized(); }

Unsubscribe DesktopHost::onResized(std::function<void()> listener) {
    // The host is the connection's context, so the connection also ends when the host is
    // destroyed; the returned function ends it earlier.
    auto connection = connect(&window_, &MainWindow::resized, this, std::move(listener));
    return [connection] { QObject::disconnect(connection); };
}

void DesktopHost::drag() { window_.drag(); }

Unsubscribe DesktopHost::beforeClose(BeforeCloseAction action) {
    // Both kinds of action are kept by the window's BeforeClose, and the returned function removes
    // the action again.
    return window_.beforeClose().add(std::move(action));
}

Unsubscribe DesktopHost::beforeCloseChecked(CheckedAction action) {
    return window_.beforeClose().addChecked(std::move(action));
}

void DesktopHost::setTitle(const std::string& title) {
    window_.setWindowTitle(QString::fromStdString(title));
}

// Updates

std::string DesktopHost::version() const { return config_.version; }

UpdateStatus DesktopHost::status() {
    if (!updates_) return UpdateStatus::off();
    return updates_->updateStatus();
}

Unsubscribe DesktopHost::onStatus(std::function<void(const UpdateStatus&)> listener) {
    // Without an updates service the listener is never called, and unsubscribing does nothing.
    if (!updates_) return [] {};
    // Read and written on the GUI thread only; the update thread just carries it along.
    auto listening = std::make_shared<bool>(true);
    Unsubscribe stop = updates_->onStatus(
        [relay = relay_, listener = std::move(listener), listening](const UpdateStatus& status) {
            // The lock keeps the destructor from clearing target between this check and the post.
            std::lock_guard lock(relay->mutex);
            if (!relay->target) return;
            // Queued, so the listener runs on the GUI thread rather than on the update thread.
            QMetaObject::invokeMethod(
                relay->target,
                [listener, listening, status] {
                    // The flag is checked when the queued call runs, so a status that was queued
                    // before unsubscribing is dropped.
                    if (*listening) listener(status);
                },
                Qt::QueuedConnection);
        });
    // The flag is cleared first, so a status already queued is dropped even before the
    // subscription stops.
    return [stop = std::move(stop), listening] {
        *listening = false;
        stop();
    };
}

void DesktopHost::check(QObject* context, Answer<UpdateStatus> answer) {
    if (!updates_) return answerLater<UpdateStatus>(context, std::move(answer), Error{NO_UPDATES});
    tasks_.run<UpdateStatus>([updates = updates_]() -> Result<UpdateStatus> { return updates->checkUpdates(); },
                             context, std::move(answer));
}

void DesktopHost::install(QObject* context, Answer<Unit> answer) {
    // The level is saved before the installer ends the program.
    window_.beforeClose().runChecked(
        window_.closeWait(),
        [self = QPointer<DesktopHost>(this), guard = QPointer<QObject>(context),
         answer = std::move(answer)](bool saved) {
            // If the host or the caller's context has gone, no answer is given at all.
            if (!self || !guard) return;
            // A failed or unfinished save stops the install with NOT_SAVED, so no unsaved level is
            // lost.
            if (!saved) return answer(Error{NOT_SAVED});
            // Without an updates service the answer is NO_UPDATE_READY.
            answer(self->updates_ ? self->updates_->installUpdate() : Status(Error{NO_UPDATE_READY}));
        });
}

void DesktopHost::changelog(QObject* context, Answer<std::string> answer) {
    if (!updates_) return answerLater<std::string>(context, std::move(answer), Error{NO_UPDATES});
    tasks_.run<std::string>([updates = updates_] { return updates->changelog(); }, context, std::move(answer));
}

}  // namespace cubrik
