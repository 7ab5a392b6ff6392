#pragma once
// The levels folder behind the desktop host's level commands. The background ones (list,
// read, write) run on the host's worker threads, several at once: nothing here is shared
// but the unchanging folder and file manager.
#include "cubrik/host/Services.h"
#include "cubrik/host/levels/LevelsFolder.h"
#include "cubrik/host/levels/ShowInFolder.h"

namespace cubrik::host::levels {

class DesktopLevels : public LevelsService {
public:
    explicit DesktopLevels(LevelsFolder folder = LevelsFolder(),
                           FileManager manager = systemFileManager());

    Result<std::string> levelsFolder() override;
    Result<std::vector<LevelEntry>> listLevels() override;
    Result<std::string> readLevel(const std::string& file) override;
    Status writeLevel(const std::string& file, const std::string& text) override;
    Result<bool> createLevel(const std::string& file, const std::string& text) override;
    Result<FileStamp> stampLevel(const std::string& file) override;
    Result<std::string> freeName(const std::string& name) override;
    bool canWriteLevel(const std::string& file) override;
    Status writeElsewhere(const std::string& path, const std::string& text) override;
    Status renameLevel(const std::string& from, const std::string& to) override;
    Result<std::string> duplicateLevel(const std::string& file) override;
    Status trashLevel(const std::string& file) override;
    Status showInFolder(const std::optional<std::string>& file) override;

private:
    // A file name from the editor as text.
    Result<QString> fileName(const std::string& file) const;

    const LevelsFolder folder_;
    const FileManager manager_;
};

}  // namespace cubrik::host::levels
