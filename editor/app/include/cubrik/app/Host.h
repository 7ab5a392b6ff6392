#pragma once
// The editor's one way to the desktop host: the levels folder, texture packs, the window and
// the self-update. Members that return a value run at once on the GUI thread. Members that take
// a context and an Answer run in the background and answer exactly once, on the GUI thread, in
// a later turn of the event loop; the answer is dropped when the context (never null) is
// destroyed first.
// Failures carry one finished sentence that the editor shows inside its own message.
#include "cubrik/Result.h"
#include "cubrik/app/Answer.h"
#include "cubrik/game/GameValues.h"
#include "cubrik/services/LevelEntry.h"
#include "cubrik/services/LevelFiles.h"
#include "cubrik/services/UpdateStatus.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QObject;

namespace cubrik {

class HostWindow {
public:
    // Tells a before-close action that it has finished (or failed; both count the same).
    // Call it on the GUI thread; later calls do nothing.
    using Done = std::function<void()>;
    using BeforeCloseAction = std::function<void(Done)>;

    virtual ~HostWindow() = default;

    // Un-minimizes, shows and focuses the main window. The editor asks once, when drawn.
    virtual void showMain() = 0;
    virtual void minimize() = 0;
    // Maximizes the window, or restores it when it is maximized.
    virtual void toggleMaximize() = 0;
    // Asks the window to close: the before-close actions run first (at most 4000 ms); a
    // request while they run is ignored, and one after they failed runs them again.
    virtual void close() = 0;
    virtual bool isMaximized() const = 0;
    // Calls `listener` after every change of the window's size or maximized state.
    virtual Unsubscribe onResized(std::function<void()> listener) = 0;
    // Lets the window follow the pointer until the button is released. Call it while the left
    // button is held on the editor's title bar; failures are ignored.
    virtual void drag() = 0;
    // Adds an action to run before the window closes (or an update installs).
    virtual Unsubscribe beforeClose(BeforeCloseAction action) = 0;
    // An action that reports whether it succeeded (the editor's save): when it fails, or hasn't
    // reported within the wait, the window stays open and no update installs; the next close
    // request runs it again. A host that can't tell runs it as a plain action.
    using Report = std::function<void(Status)>;
    using CheckedAction = std::function<void(Report)>;
    virtual Unsubscribe beforeCloseChecked(CheckedAction action) {
        return beforeClose([action = std::move(action)](Done done) {
            action([done](const Status&) { done(); });
        });
    }
    virtual void setTitle(const std::string& title) = 0;
};

class HostUpdates {
public:
    virtual ~HostUpdates() = default;

    // The running program's version, "0.1.0".
    virtual std::string version() const = 0;
    // The update status as it stands; "off" when this build does not update itself.
    virtual UpdateStatus status() = 0;
    // Calls `listener` on the GUI thread with every new status.
    virtual Unsubscribe onStatus(std::function<void(const UpdateStatus&)> listener) = 0;
    // Runs a check and answers the status after it.
    virtual void check(QObject* context, Answer<UpdateStatus> answer) = 0;
    // Runs the before-close actions, then installs the downloaded update; on success the
    // program ends and never answers.
    virtual void install(QObject* context, Answer<Unit> answer) = 0;
    // The release notes from the update service, as JSON text; fails without one.
    virtual void changelog(QObject* context, Answer<std::string> answer) {
        answerLater<std::string>(context, std::move(answer), Error{"There's no changelog here."});
    }
};

class Host {
public:
    virtual ~Host() = default;

    virtual HostWindow& window() = 0;
    virtual HostUpdates& updates() = 0;

    // The levels folder's full path.
    virtual Result<std::string> folder() = 0;
    // Every level file in the folder, newest first.
    virtual void list(QObject* context, Answer<std::vector<LevelEntry>> answer) = 0;
    // A level file's whole text.
    virtual void read(const std::string& file, QObject* context, Answer<std::string> answer) = 0;
    // Replaces a level file's text in one step.
    virtual void write(const std::string& file, const std::string& text, QObject* context,
                       Answer<Unit> answer) = 0;
    // Writes a new level file and never replaces one: answers false, writing nothing, when the
    // name is taken. A host that can't tell writes only when stamp() finds no file.
    virtual void create(const std::string& file, const std::string& text, QObject* context,
                        Answer<bool> answer);
    // A level file's size and last write; fails when there is no such file, or when the host
    // can't tell (then the editor can't see changes made outside it).
    virtual Result<FileStamp> stamp(const std::string& file);
    // Whether the level file can be saved where it is (its folder may be written); a host that
    // can't tell says yes.
    virtual bool writable(const std::string& file) {
        (void)file;
        return true;
    }
    // Saves a level document at a full path the user chose outside the levels folder, in one
    // step, replacing a file there.
    virtual Status writeElsewhere(const std::string& path, const std::string& text) {
        (void)path, (void)text;
        return Error{"There's no place outside the levels folder here."};
    }
    // A file name for the level name `name` that no file in the folder has.
    virtual Result<std::string> freeName(const std::string& name) = 0;
    virtual Status rename(const std::string& from, const std::string& to) = 0;
    // Copies a level file; gives the copy's file name.
    virtual Result<std::string> duplicate(const std::string& file) = 0;
    // Moves a level file to the system's trash.
    virtual Status trash(const std::string& file) = 0;
    // Shows the file selected in the file manager, or the folder itself without a file.
    virtual Status show(const std::optional<std::string>& file) = 0;
    Status show() { return show(std::nullopt); }
    // Writes an exported level into the user's downloads folder, made when missing, under the
    // first free name for `base` + `ext` ("{base} (2){ext}" and so on; a file is never
    // replaced), in one step; gives the file's full path.
    virtual Result<std::string> exportFile(const std::string& base, const std::string& ext,
                                           const std::vector<std::uint8_t>& bytes) {
        (void)base, (void)ext, (void)bytes;
        return Error{"There's no downloads folder here."};
    }
    // The folder exportFile writes into, to name it in a message; empty when unknown.
    virtual std::string exportFolder() { return {}; }
    // Asks the user where to save an export: the system's save dialog, opened at `suggested`
    // (a full path), offering `filters` ("Level file (*.rdl)"). Gives the path and the filter
    // chosen, or none when the user cancels.
    struct SavePlace {
        std::string path;
        std::size_t filter = 0;
    };
    virtual std::optional<SavePlace> askSavePlace(const std::string& suggested,
                                                  const std::vector<std::string>& filters) {
        (void)suggested, (void)filters;
        return std::nullopt;
    }
    // Writes an export to a file the user chose, in one step; a file there is replaced only
    // when `replace` says the user agreed to it, else a free name beside it is taken as
    // exportFile takes one. Gives the file's full path.
    virtual Result<std::string> exportFileAt(const std::string& path, bool replace,
                                             const std::vector<std::uint8_t>& bytes) {
        (void)path, (void)replace, (void)bytes;
        return Error{"There's nowhere to export to here."};
    }
    // The folder holding the player's own copy of the game, which texture packs are made from
    // when no texture server has them; a host without texture packs ignores it.
    virtual void setGameFolder(const std::string& folder) { (void)folder; }
    // The numbers only the game's data holds (door clips, powerup sprites, the reactor's size),
    // read from the game in that folder, for the level file.
    virtual void gameValues(const std::string& folder, QObject* context, Answer<GameValues> answer) {
        (void)folder;
        answerLater<GameValues>(context, std::move(answer),
                                Error{"This host can't read the game's data."});
    }
    // A texture pack's raw bytes, from the cache or the texture server.
    virtual void texturePack(int version, const std::string& name, QObject* context,
                             Answer<std::vector<std::uint8_t>> answer) = 0;
};

inline Result<FileStamp> Host::stamp(const std::string&) {
    return Error{"This host can't tell when a level file changed."};
}

inline void Host::create(const std::string& file, const std::string& text, QObject* context,
                         Answer<bool> answer) {
    if (stamp(file).ok()) {
        answerLater<bool>(context, std::move(answer), false);
        return;
    }
    write(file, text, context, [answer = std::move(answer)](Result<Unit> written) {
        if (written) answer(true);
        else answer(written.error());
    });
}

}  // namespace cubrik
