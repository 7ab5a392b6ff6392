#pragma once
// The per-user settings store: text values under text keys, kept across runs. Every key the
// editor uses is listed here.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace cubrik {

inline constexpr std::string_view KEY_LAST_FILE = "cubrik-last-file";
inline constexpr std::string_view KEY_VIEW_PREFIX = "vantle-editor-view:";  // + the level's id
inline constexpr std::string_view KEY_GRID = "vantle-editor-grid";
inline constexpr std::string_view KEY_PROJECT_RAIL = "vantle-editor-project-rail";
inline constexpr std::string_view KEY_INSPECTOR = "vantle-editor-inspector";
inline constexpr std::string_view KEY_TOOL_RAIL = "vantle-editor-tool-rail";
inline constexpr std::string_view KEY_TRIAD = "vantle-editor-triad";
// The folder "Export to…" last wrote in.
inline constexpr std::string_view KEY_EXPORT_FOLDER = "cubrik-export-folder";
// Where the player's own game is, for Play.
inline constexpr std::string_view KEY_GAME_PROGRAM = "vantle-editor-game-program";
inline constexpr std::string_view KEY_GAME_DATA = "vantle-editor-game-data";
inline constexpr std::string_view KEY_GAME_PILOT = "vantle-editor-game-pilot";

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<std::string> get(std::string_view key) const = 0;
    // Failures to store are ignored: a setting is only a convenience.
    virtual void set(std::string_view key, std::string_view value) = 0;
    virtual void remove(std::string_view key) = 0;
};

// Settings kept in memory: tests, and a store that is gone when the program ends.
class MemorySettings : public SettingsStore {
public:
    std::optional<std::string> get(std::string_view key) const override {
        auto it = values.find(std::string(key));
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void set(std::string_view key, std::string_view value) override {
        values[std::string(key)] = std::string(value);
    }
    void remove(std::string_view key) override { values.erase(std::string(key)); }

    std::map<std::string, std::string> values;
};

// QSettings of the application (organisation and application names set by main()).
class QSettingsStore : public SettingsStore {
public:
    std::optional<std::string> get(std::string_view key) const override;
    void set(std::string_view key, std::string_view value) override;
    void remove(std::string_view key) override;
};

// A panel shown unless stored as "0".
bool panelShown(const SettingsStore& s, std::string_view key);
void storePanel(SettingsStore& s, std::string_view key, bool shown);

// A place stored as JSON with x and y (and right and bottom for the axis triad); none when
// missing or unreadable.
struct StoredPlace {
    double x = 0, y = 0;
    std::optional<bool> right, bottom;
    friend bool operator==(const StoredPlace&, const StoredPlace&) = default;
};
std::optional<StoredPlace> storedPlace(const SettingsStore& s, std::string_view key);
void storePlace(SettingsStore& s, std::string_view key, const StoredPlace& place);

}  // namespace cubrik
