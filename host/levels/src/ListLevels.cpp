// list_levels: every level file in the folder with what the list of levels shows of it.
#include <algorithm>

#include "Files.h"
#include "cubrik/doc/Document.h"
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

    // Read and checked as opening it would be, so that a level listed as whole opens, and one
    // that can't be opened says why in the same words.
    std::optional<DocumentSummary> document;
    std::string problem;
    if (auto bytes = readLevelFile(item.path(), *file); !bytes) {
        problem = bytes.message();
    } else {
        const std::string_view text(bytes->constData(), std::size_t(bytes->size()));
        document = summarize(text);
        std::uint64_t drawn = 0;
        auto read = readDocument(text, [&drawn] { return "listed" + std::to_string(++drawn); });
        if (!read) problem = read.message();
    }
    LevelEntry entry = entryOf(*file, millisSince1970(time), std::uint64_t(size), document);
    if (!problem.empty()) entry.broken = true;
    else if (entry.broken) problem = "It has no level in it.";
    if (entry.broken) entry.problem = std::move(problem);
    return entry;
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
