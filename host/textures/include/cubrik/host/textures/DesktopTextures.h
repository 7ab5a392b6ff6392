#pragma once
// The host's texture_pack service: packs from a per-user cache, else from the texture server,
// else made from the player's own copy of the first game.
#include "cubrik/host/Services.h"
#include "cubrik/host/textures/PackDownload.h"

#include <QString>

#include <mutex>

namespace cubrik::host::textures {

// Where the player's game folder is remembered, and the environment variable that replaces it
// for development and tests.
inline constexpr const char* GAME_FOLDER_KEY = "cubrik-game-folder";
inline constexpr const char* GAME_FOLDER_VARIABLE = "CUBRIK_GAME_FOLDER";
// The first game's pack with neither a texture server nor a game folder: the first-run hint.
inline constexpr const char* NO_GAME_FOLDER =
    "The game's textures are made from your own copy of Descent: choose the folder it is installed in.";

struct TexturesOptions {
    QString cacheFolder;  // the application's cache folder; packs go under textures/{V}/
    QString server;       // the texture server's base address; empty: none
    QByteArray userAgent = "Cubrik/0.1.0 (textures)";
    DownloadLimits limits;
    QString gameFolder;               // the player's copy of the first game; empty: none
    bool rememberGameFolder = false;  // setGameFolder also keeps it in the stored settings
};

// The options of the running program: the cache under the user's cache folder in a folder named
// after `identifier`, the server from the environment or else the build, the game folder from
// the environment or else the stored settings.
TexturesOptions desktopTexturesOptions(const QString& identifier, const QString& version);

class DesktopTextures : public TexturePackService {
public:
    explicit DesktopTextures(TexturesOptions options);

    // The cached pack when it is whole; otherwise downloaded, checked, cached as well as the
    // cache allows, and given. When there is no server or it fails, the first game's pack is
    // made from the game folder (once: it is cached like a download). Safe to call from several
    // threads at once.
    Result<std::vector<std::uint8_t>> texturePack(int version, const std::string& name) override;

    bool hasGameFolder() const override;
    // From now on packs are made from this folder (none when empty); kept in the stored settings
    // when the options say so. A pack made or downloaded before stays in the cache.
    void setGameFolder(const std::string& folder) override;

private:
    Result<std::vector<std::uint8_t>> fromGameFolder(const QString& folder, const QString& path);

    TexturesOptions options_;
    mutable std::mutex folderMutex_;  // options_.gameFolder
    std::mutex makingMutex_;          // one pack made from the game at a time
};

}  // namespace cubrik::host::textures
