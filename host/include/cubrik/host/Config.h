#pragma once
// The application's configuration, fixed when the program is built.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cubrik {

struct WindowConfig {
    std::string label = "main";
    std::string title = "Cubrik";
    int width = 1360, height = 860;        // logical pixels
    int minWidth = 900, minHeight = 600;   // no largest size
    std::uint32_t background = 0x061015;   // RGB, opaque: the editor's ground colour
    bool decorations = false;              // the editor draws its own title bar
    bool shadow = true;
    bool resizable = true;
};

struct UpdaterConfig {
    std::string endpoint;    // ends in "/{{target}}/{{arch}}/{{current_version}}"
    std::string publicKey;   // Base64 of the two-line public-key text
    std::string windowsInstallMode = "passive";
};

struct AppConfig {
    std::string productName = "Cubrik";
    std::string version;
    std::string identifier = "org.cubrik.editor";   // names the per-user application folders
    WindowConfig window;
    std::optional<UpdaterConfig> updater;           // none: the build never checks for updates
};

// A configuration with the given version; it has an updater section only when both the
// endpoint and the public key are given.
AppConfig makeConfig(std::string_view version, std::string_view endpoint,
                     std::string_view publicKey);

// This build's configuration.
const AppConfig& appConfig();

}  // namespace cubrik
