// Export and "Export to…" over a host in memory: which file is written, what is said, and the
// folder remembered.
#include "cubrik/app/saving/Export.h"

#include <gtest/gtest.h>

#include "FakeHost.h"

namespace cubrik::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Records what the export code asks of the host: the dialog's suggestion and filters, and each
// file written with its replace flag.
class ExportHost : public FakeHost {
public:
    std::string downloads = "/home/me/Downloads";
    // Null means the save dialog was cancelled.
    std::optional<SavePlace> chosen;
    std::optional<std::string> failure;
    // What the dialog was opened with, and what was written.
    std::string suggested;
    std::vector<std::string> filters;
    struct Written {
        std::string path;
        bool replace;
        Bytes bytes;
    };
    std::vector<Written> written;

    std::string exportFolder() override { return downloads; }
    Result<std::string> exportFile(const std::string& base, const std::string& ext, const Bytes& bytes) override {
        // With failure set, both write methods return it instead of writing.
        if (failure) return Error{*failure};
        written.push_back({downloads + "/" + base + ext, false, bytes});
        return downloads + "/" + base + ext;
    }
    std::optional<SavePlace> askSavePlace(const std::string& s, const std::vector<std::string>& f) override {
        suggested = s;
        filters = f;
        return chosen;
    }
    Result<std::string> exportFileAt(const std::string& path, bool replace, const Bytes& bytes) override {
        if (failure) return Error{*failure};
        written.push_back({path, replace, bytes});
        return path;
    }
};

const Bytes MISSION{'P', 'K'};
const Bytes LEVEL{'L', 'V', 'L', 'P'};

// True asks for the mission bytes; the two contents differ so each test can tell which was
// written.
Bytes bytesFor(bool mission) { return mission ? MISSION : LEVEL; }

TEST(Export, AFailureNamesTheFolder) {
    ExportHost host;
    host.failure = "Read-only file system";
    ExportSaid said = exportToDownloads(host, "hall", false, bytesFor);
    // A failure names the folder, not the file.
    EXPECT_EQ(said.text, "Couldn't export to /home/me/Downloads: Read-only file system");
    EXPECT_TRUE(said.bad);

    host.failure.reset();
    said = exportToDownloads(host, "hall", true, bytesFor);
    EXPECT_EQ(said.text, "Exported /home/me/Downloads/hall.zip.");
    EXPECT_FALSE(said.bad);
    EXPECT_EQ(host.written.back().bytes, MISSION);

    MemorySettings settings;
    host.failure = "Permission denied";
    // The filter index follows the filters' order: 1 is the level file.
    host.chosen = Host::SavePlace{"/mnt/usb/levels/hall.rdl", 1};
    auto chosen = exportToChosen(host, settings, "hall", bytesFor);
    ASSERT_TRUE(chosen);
    // The folder is the chosen path without its file name.
    EXPECT_EQ(chosen->text, "Couldn't export to /mnt/usb/levels: Permission denied");
    EXPECT_TRUE(chosen->bad);
    EXPECT_FALSE(settings.get(KEY_EXPORT_FOLDER));  // nothing written there: not remembered
}

TEST(Export, ExportToWritesWhatTheNameOrFilterSays) {
    struct Case {
        const char* what;
        Host::SavePlace place;
        std::string path;
        bool replace;
        Bytes bytes;
    };
    // A .zip or .rdl name, in any letter case, decides the format over the filter; any other name
    // gets the filter's extension appended and is written without replacing.
    const Case cases[] = {
        {"mission filter", {"/games/hall.zip", 0}, "/games/hall.zip", true, MISSION},
        {"level filter", {"/games/hall.rdl", 1}, "/games/hall.rdl", true, LEVEL},
        {"the name's extension wins", {"/games/hall.rdl", 0}, "/games/hall.rdl", true, LEVEL},
        {"in any case", {"/games/HALL.ZIP", 1}, "/games/HALL.ZIP", true, MISSION},
        // The dialog asked about replacing "hall", not "hall.rdl": that one is never replaced.
        {"no extension", {"/games/hall", 1}, "/games/hall.rdl", false, LEVEL},
        {"another extension", {"/games/hall.txt", 0}, "/games/hall.txt.zip", false, MISSION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExportHost host;
        MemorySettings settings;
        host.chosen = c.place;
        auto said = exportToChosen(host, settings, "hall", bytesFor);
        ASSERT_TRUE(said);
        EXPECT_EQ(said->text, "Exported " + c.path + ".");
        ASSERT_EQ(host.written.size(), 1u);
        EXPECT_EQ(host.written[0].path, c.path);
        EXPECT_EQ(host.written[0].replace, c.replace);
        EXPECT_EQ(host.written[0].bytes, c.bytes);
        EXPECT_EQ(host.filters, (std::vector<std::string>{"Mission to play (*.zip)", "Level file for Descent (*.rdl)"}));
    }
}

TEST(Export, ExportToStartsWhereItLastWrote) {
    ExportHost host;
    MemorySettings settings;
    EXPECT_FALSE(exportToChosen(host, settings, "hall", bytesFor));  // cancelled
    // The first suggestion is the downloads folder with the mission extension.
    EXPECT_EQ(host.suggested, "/home/me/Downloads/hall.zip");
    EXPECT_TRUE(host.written.empty());
    EXPECT_FALSE(settings.get(KEY_EXPORT_FOLDER));

    host.chosen = Host::SavePlace{"/mnt/usb/levels/mine.zip", 0};
    ASSERT_TRUE(exportToChosen(host, settings, "hall", bytesFor));
    // A successful write remembers its folder.
    EXPECT_EQ(settings.get(KEY_EXPORT_FOLDER), "/mnt/usb/levels");
    host.chosen.reset();
    EXPECT_FALSE(exportToChosen(host, settings, "cave", bytesFor));
    // The next suggestion starts in the remembered folder, even though that dialog was cancelled.
    EXPECT_EQ(host.suggested, "/mnt/usb/levels/cave.zip");
}

}  // namespace
}  // namespace cubrik::test
