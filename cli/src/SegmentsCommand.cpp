/*
 * Prints a level's segments as JSON, and fails with segmentsPassedError instead whenever
 * segmentsPassed counts any.
 */
#include "Commands.h"

#include "cubrik/builder/Segments.h"
#include "cubrik/cli/LevelFile.h"
#include "cubrik/cli/SegmentsJson.h"
#include "cubrik/game/BuildLevel.h"

namespace cubrik::cli {

Result<std::string> segmentsCommand(const std::vector<std::string>& args) {
    auto doc = openLevel(args.at(0));
    if (!doc) return doc.error();
    if (segmentsPassed(doc->level) > 0) return segmentsPassedError();
    return segmentsJson(*doc->level, *segmentsOf(doc->level)) + "\n";
}

}  // namespace cubrik::cli
