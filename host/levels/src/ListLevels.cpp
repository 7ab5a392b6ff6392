// list_levels: every level file in the folder with what the list of levels shows of it.
#include <algorithm>

#include "Files.h"
#include "cubrik/host/levels/DocumentSummary.h"
#include "cubrik/host/levels/LevelName.h"
#include "cubrik/host/levels/LevelsFolder.h"

namespace cubrik::host::levels {
namespace {

// The entry for one listed file, or nothing when it isn't a level file or can't be looked at.
std::optional<LevelEntry> entryFor(const std::filesystem::directory_entry& item) {
    const auto file = nameOf(item.path().filename());
    // The ".saving" temporaries begin with a full stop: a write in progress is never listed.
    if (!file || !file->endsWith(EXTENSION, Qt::CaseInsensitive) || file->startsWith(u'.'))
        return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(item.path(), ec) || ec) return std::nullopt;
    const auto size = std::filesystem::file_size(item.path(), ec);
    if (ec) return std::nullopt;
    const auto time = std::filesystem::last_write_time(item.path(), ec);
    if (ec) return std::nullopt;

    std::optional<DocumentSummary> document;
    if (size <= std::uintmax_t(DOCUMENT_SIZE_LIMIT)) {
        const auto bytes = readFile(item.path(), qint64(DOCUMENT_SIZE_LIMIT));
        if (bytes && *bytes) document = summarize(std::string_view((*bytes)->constData(), (*bytes)->size()));
    }
    return entryOf(*file, millisSince1970(time), std::uint64_t(size), document);
}

}  // namespace

Result<std::vector<LevelEntry>> LevelsFolder::list() const {
    auto folder = make();
    if (!folder) return folder.error();
    std::error_code ec;
    std::filesystem::directory_iterator it(*folder, ec);
    if (ec) return Error{errorText(ec).toStdString()};
    std::vector<LevelEntry> entries;
    // An error part-way ends the listing; what was listed so far stands.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (auto entry = entryFor(*it)) entries.push_back(std::move(*entry));
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LevelEntry& a, const LevelEntry& b) { return a.modified > b.modified; });
    return entries;
}

}  // namespace cubrik::host::levels
