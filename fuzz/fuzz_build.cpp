// The whole build on any document the reader gives: its segments, its level and the level
// file's bytes. Nothing may crash, and a block-out that asks for more segments than a level
// file holds must be stopped early, not built: with the fuzzer's memory and time limits, a
// build that runs away is reported as a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cubrik/builder/Segments.h"
#include "cubrik/doc/Document.h"
#include "cubrik/game/BuildLevel.h"
#include "cubrik/game/LevelFile.h"

using namespace cubrik;

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

bool sentence(const std::string& message) { return !message.empty() && message.back() == '.'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = readDocument(text, randomIds(1));
    if (!doc) return 0;
    const BlockoutRef& b = doc->level;
    const SegmentBuild built = buildBounded(b);
    check(built.segs.size() <= static_cast<std::size_t>(FILE_SEGMENTS));
    check(built.passed == 0 || (built.segs.empty() && built.passed > FILE_SEGMENTS));
    auto level = buildLevel(b, built.segs);
    if (built.passed > 0) {
        check(!level && level.message() == segmentsPassedError().message);
        return 0;
    }
    if (!level) {
        check(sentence(level.message()));
        return 0;
    }
    check(level->segments.size() == built.segs.size());
    auto bytes = writeLevelFile(*level);
    check(bytes || sentence(bytes.message()));
    return 0;
}
