#pragma once
// The host's texture_pack service: packs from a per-user cache, else from the texture server.
#include "cubrik/host/Services.h"
#include "cubrik/host/textures/PackDownload.h"

#include <QString>

namespace cubrik::host::textures {

struct TexturesOptions {
    QString cacheFolder;  // the application's cache folder; packs go under textures/{V}/
    QString server;       // the texture server's base address; empty: none
    QByteArray userAgent = "Cubrik/0.1.0 (textures)";
    DownloadLimits limits;
};

// The options of the running program: the cache under the user's cache folder in a folder named
// after `identifier`, the server from the environment or else the build.
TexturesOptions desktopTexturesOptions(const QString& identifier, const QString& version);

class DesktopTextures : public TexturePackService {
public:
    explicit DesktopTextures(TexturesOptions options);

    // The cached pack when it is whole; otherwise downloaded, checked, cached as well as the
    // cache allows, and given. Safe to call from several threads at once.
    Result<std::vector<std::uint8_t>> texturePack(int version, const std::string& name) override;

private:
    TexturesOptions options_;
};

}  // namespace cubrik::host::textures
