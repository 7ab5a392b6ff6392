/*
 * Builds the program's configuration once from the build settings; the updater section is set only
 * when both an endpoint and a public key are present.
 */
#include "cubrik/host/Config.h"

#include "cubrik/host/BuildSettings.h"

namespace cubrik {

AppConfig makeConfig(std::string_view version, std::string_view endpoint,
                     std::string_view publicKey) {
    AppConfig config;
    config.version = version;
    if (!endpoint.empty() && !publicKey.empty()) {
        config.updater = UpdaterConfig{std::string(endpoint), std::string(publicKey)};
    }
    return config;
}

const AppConfig& appConfig() {
    // Built on the first call and kept for the rest of the program.
    static const AppConfig config =
        makeConfig(CUBRIK_BUILD_VERSION, CUBRIK_BUILD_UPDATER_ENDPOINT, CUBRIK_BUILD_UPDATER_PUBKEY);
    return config;
}

}  // namespace cubrik
