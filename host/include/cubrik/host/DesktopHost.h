#pragma once
// The host the editor talks to in the desktop program: the main window, the command table and
// the services behind it.
#include "cubrik/app/Host.h"
#include "cubrik/host/BackgroundTasks.h"
#include "cubrik/host/Config.h"
#include "cubrik/host/Services.h"

#include <QObject>

#include <memory>

namespace cubrik {

class MainWindow;

// What the commands of a service that is not in this build fail with.
inline constexpr auto NO_LEVELS = "Levels aren't available in this build.";
inline constexpr auto NO_TEXTURES = "Texture packs aren't available in this build.";
inline constexpr auto NO_UPDATES = "This build doesn't update itself.";
inline constexpr auto NO_UPDATE_READY = "There's no update ready";
inline constexpr auto NOT_SAVED = "The level isn't saved yet, so the update waits.";

class DesktopHost : public QObject, public Host, public HostWindow, public HostUpdates {
    Q_OBJECT
public:
    DesktopHost(MainWindow& window, AppConfig config, QObject* parent = nullptr);
    ~DesktopHost() override;

    // Plugs in the services; without one, its commands fail with the messages above.
    void setLevels(std::shared_ptr<LevelsService> levels) { levels_ = std::move(levels); }
    void setTextures(std::shared_ptr<TexturePackService> textures) { textures_ = std::move(textures); }
    // The player's game folder, from which the first game's textures are made when the texture
    // server can't give them (UTF-8; empty: none). Kept across runs by the desktop service.
    bool hasGameFolder() const { return textures_ && textures_->hasGameFolder(); }
    void setGameFolder(const std::string& folder) override {
        if (textures_) textures_->setGameFolder(folder);
    }
    void setUpdates(std::shared_ptr<UpdatesService> updates);

    // Set-up, once before the event loop runs: starts the update thread when the build has an
    // updater section and an update service, and the show fallback.
    void setUp(int showFallbackMs);
    // The end of the program, after the last window is gone: installs a waiting update.
    void programEnded();

    // Host
    HostWindow& window() override { return *this; }
    HostUpdates& updates() override { return *this; }
    Result<std::string> folder() override;
    void list(QObject* context, Answer<std::vector<LevelEntry>> answer) override;
    void read(const std::string& file, QObject* context, Answer<std::string> answer) override;
    void write(const std::string& file, const std::string& text, QObject* context,
               Answer<Unit> answer) override;
    void create(const std::string& file, const std::string& text, QObject* context,
                Answer<bool> answer) override;
    Result<FileStamp> stamp(const std::string& file) override;
    Result<std::string> freeName(const std::string& name) override;
    bool writable(const std::string& file) override;
    Status writeElsewhere(const std::string& path, const std::string& text) override;
    Status rename(const std::string& from, const std::string& to) override;
    Result<std::string> duplicate(const std::string& file) override;
    Status trash(const std::string& file) override;
    using Host::show;
    Status show(const std::optional<std::string>& file) override;
    void texturePack(int version, const std::string& name, QObject* context,
                     Answer<std::vector<std::uint8_t>> answer) override;
    void gameValues(const std::string& folder, QObject* context, Answer<GameValues> answer) override;
    Result<std::string> exportFile(const std::string& base, const std::string& ext,
                                   const std::vector<std::uint8_t>& bytes) override;
    std::string exportFolder() override;
    std::optional<SavePlace> askSavePlace(const std::string& suggested,
                                          const std::vector<std::string>& filters) override;
    Result<std::string> exportFileAt(const std::string& path, bool replace,
                                     const std::vector<std::uint8_t>& bytes) override;

    // HostWindow
    void showMain() override;
    void minimize() override;
    void toggleMaximize() override;
    void close() override;
    bool isMaximized() const override;
    Unsubscribe onResized(std::function<void()> listener) override;
    void drag() override;
    Unsubscribe beforeClose(BeforeCloseAction action) override;
    Unsubscribe beforeCloseChecked(CheckedAction action) override;
    void setTitle(const std::string& title) override;

    // HostUpdates
    std::string version() const override;
    UpdateStatus status() override;
    Unsubscribe onStatus(std::function<void(const UpdateStatus&)> listener) override;
    void check(QObject* context, Answer<UpdateStatus> answer) override;
    void install(QObject* context, Answer<Unit> answer) override;
    void changelog(QObject* context, Answer<std::string> answer) override;

private:
    struct Relay;

    MainWindow& window_;
    AppConfig config_;
    std::shared_ptr<LevelsService> levels_;
    std::shared_ptr<TexturePackService> textures_;
    std::shared_ptr<UpdatesService> updates_;
    std::shared_ptr<Relay> relay_;  // brings the update thread's events to the GUI thread
    BackgroundTasks tasks_;
};

}  // namespace cubrik
