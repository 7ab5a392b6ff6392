#pragma once
// The services behind the host's commands. Each is plugged into DesktopHost when it exists;
// until then the commands fail with a message that says so. Methods run to completion on the
// calling thread: the GUI thread for immediate commands, a worker thread for the background
// ones (listLevels, readLevel, writeLevel, texturePack, checkUpdates), so those must be safe to
// call from several threads at once.
#include "cubrik/Result.h"
#include "cubrik/app/Answer.h"
#include "cubrik/services/LevelEntry.h"
#include "cubrik/services/LevelFiles.h"
#include "cubrik/services/UpdateStatus.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cubrik {

class LevelsService {
public:
    virtual ~LevelsService() = default;
    virtual Result<std::string> levelsFolder() = 0;
    virtual Result<std::vector<LevelEntry>> listLevels() = 0;            // background
    virtual Result<std::string> readLevel(const std::string& file) = 0;  // background
    virtual Status writeLevel(const std::string& file, const std::string& text) = 0;  // background
    // Writes a new level file, never replacing one: false when the name is taken. A service that
    // can't tell writes only when stampLevel finds no file.
    virtual Result<bool> createLevel(const std::string& file, const std::string& text) {  // background
        if (stampLevel(file)) return false;
        auto written = writeLevel(file, text);
        if (!written) return written.error();
        return true;
    }
    // A level file's size and last write.
    virtual Result<FileStamp> stampLevel(const std::string&) {
        return Error{"This host can't tell when a level file changed."};
    }
    virtual Result<std::string> freeName(const std::string& name) = 0;
    // Whether a level file can be saved where it is; a service that can't tell says yes.
    virtual bool canWriteLevel(const std::string&) { return true; }
    // Saves a level document at a full path outside the levels folder.
    virtual Status writeElsewhere(const std::string&, const std::string&) {
        return Error{"This program can't save a level outside its levels folder."};
    }
    virtual Status renameLevel(const std::string& from, const std::string& to) = 0;
    virtual Result<std::string> duplicateLevel(const std::string& file) = 0;
    virtual Status trashLevel(const std::string& file) = 0;
    virtual Status showInFolder(const std::optional<std::string>& file) = 0;
};

class TexturePackService {
public:
    virtual ~TexturePackService() = default;
    virtual Result<std::vector<std::uint8_t>> texturePack(int version, const std::string& name) = 0;  // background
    // The player's own copy of the first game (a folder, UTF-8), from which the first game's pack
    // is made when the texture server can't give it. A service without one has none set.
    virtual bool hasGameFolder() const { return false; }
    virtual void setGameFolder(const std::string& folder) { static_cast<void>(folder); }
};

class UpdatesService {
public:
    virtual ~UpdatesService() = default;
    // Starts the update thread: a check at once, then one every hour.
    virtual void start() = 0;
    virtual UpdateStatus updateStatus() = 0;
    virtual UpdateStatus checkUpdates() = 0;  // background
    // Installs the downloaded update; on success the program ends.
    virtual Status installUpdate() = 0;
    // Installs a downloaded update as the program ends; failures are only logged.
    virtual void installAtEnd() = 0;
    // Calls `listener` with every new status, on whatever thread set it.
    virtual Unsubscribe onStatus(std::function<void(const UpdateStatus&)> listener) = 0;
    // The release notes' JSON text from the update service.  // background
    virtual Result<std::string> changelog() { return Error{"There's no changelog here."}; }
};

}  // namespace cubrik
