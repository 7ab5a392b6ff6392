#include "cubrik/host/textures/DesktopTextures.h"

#include "cubrik/fly/Pack.h"
#include "cubrik/fly/pig/GamePack.h"
#include "cubrik/host/textures/PackIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include <filesystem>
#include <span>

#ifndef CUBRIK_TEXTURE_SERVER
#define CUBRIK_TEXTURE_SERVER ""
#endif

namespace cubrik::host::textures {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::span<const std::uint8_t> view(const QByteArray& b) {
    return {reinterpret_cast<const std::uint8_t*>(b.constData()), static_cast<std::size_t>(b.size())};
}

Bytes toBytes(const QByteArray& b) {
    const auto s = view(b);
    return Bytes(s.begin(), s.end());
}

// The cached pack when it can be read whole and holds a whole pack. A damaged one is removed, so
// that it is downloaded again instead of failing for good.
std::optional<QByteArray> cached(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    const bool whole = file.error() == QFileDevice::NoError;
    file.close();
    if (whole && checkPack(view(bytes)).ok()) return bytes;
    if (whole) QFile::remove(path);
    return std::nullopt;
}

// Best effort: a cache that can't be written only means downloading again next time. Each
// writer has its own temporary, so that two downloads of one pack never mix.
void keep(const QString& folder, const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(folder)) return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    if (file.write(bytes) != bytes.size()) return file.cancelWriting();
    file.commit();
}

std::filesystem::path fsPath(const QString& path) {
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// The pack the player's own game gives: only the first game's, in the one form the editor reads.
bool madeFromGame(int version, const std::string& name) { return version == PACK_VERSION && name == "d1"; }

}  // namespace

TexturesOptions desktopTexturesOptions(const QString& identifier, const QString& version) {
    TexturesOptions options;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty()) options.cacheFolder = cache + "/" + identifier;
    const QByteArray override = qgetenv(SERVER_VARIABLE);
    options.server = override.isEmpty() ? QString(CUBRIK_TEXTURE_SERVER) : QString::fromUtf8(override);
    options.userAgent = "Cubrik/" + version.toUtf8() + " (textures)";
    const QByteArray game = qgetenv(GAME_FOLDER_VARIABLE);
    options.gameFolder = game.isEmpty() ? QSettings().value(GAME_FOLDER_KEY).toString() : QString::fromLocal8Bit(game);
    options.rememberGameFolder = true;
    return options;
}

DesktopTextures::DesktopTextures(TexturesOptions options) : options_(std::move(options)) {}

Result<Bytes> DesktopTextures::texturePack(int version, const std::string& name) {
    if (!validPackIdentity(version, name)) return Error{NO_SUCH_TEXTURES};
    if (options_.cacheFolder.isEmpty()) return Error{"Couldn't find the folder for cached files."};
    const QString qname = QString::fromStdString(name);
    const QString folder = options_.cacheFolder + "/textures/" + QString::number(version);
    const QString path = folder + "/" + qname + ".bin";
    if (std::optional<QByteArray> bytes = cached(path)) return toBytes(*bytes);

    const auto download = [&]() -> Result<Bytes> {
        Result<QUrl> address = packAddress(options_.server, version, qname);
        if (!address) return address.error();
        Result<QByteArray> body = downloadPack(*address, options_.userAgent, options_.limits);
        if (!body) return body.error();
        // A proxy's page or a cut answer is no pack: say so now and keep none of it.
        if (Status whole = checkPack(view(*body)); !whole) return whole.error();
        keep(folder, path, *body);
        return toBytes(*body);
    };
    Result<Bytes> downloaded = download();
    if (downloaded || !madeFromGame(version, name)) return downloaded;
    QString game;
    {
        std::lock_guard lock(folderMutex_);
        game = options_.gameFolder;
    }
    if (game.isEmpty()) return options_.server.trimmed().isEmpty() ? Error{NO_GAME_FOLDER} : downloaded;
    // The player's own files answer for themselves: their failure says what is wrong with them.
    return fromGameFolder(game, path);
}

Result<Bytes> DesktopTextures::fromGameFolder(const QString& game, const QString& path) {
    std::lock_guard making(makingMutex_);
    // Made by another request while this one waited.
    if (std::optional<QByteArray> bytes = cached(path)) return toBytes(*bytes);
    if (!QFileInfo(game).isDir())
        return Error{"Couldn't find the game folder " + game.toStdString() + ": choose the folder the game is installed in."};
    Result<Bytes> pack = pig::packFromGame(fsPath(game));
    if (!pack) return pack.error();
    const QByteArray bytes(reinterpret_cast<const char*>(pack->data()), static_cast<qsizetype>(pack->size()));
    keep(QFileInfo(path).path(), path, bytes);
    return pack;
}

bool DesktopTextures::hasGameFolder() const {
    std::lock_guard lock(folderMutex_);
    return !options_.gameFolder.isEmpty();
}

void DesktopTextures::setGameFolder(const std::string& folder) {
    const QString game = QString::fromStdString(folder);
    {
        std::lock_guard lock(folderMutex_);
        options_.gameFolder = game;
    }
    if (!options_.rememberGameFolder) return;
    QSettings settings;
    if (game.isEmpty()) settings.remove(GAME_FOLDER_KEY);
    else settings.setValue(GAME_FOLDER_KEY, game);
}

}  // namespace cubrik::host::textures
