#pragma once
// The steps of a build, shared by the worker process and the build in place: the segments (or
// the kept ones) and their problems, then the level file's bytes. Each may fail with a message.
#include <functional>

#include "cubrik/Result.h"
#include "cubrik/game/GameValues.h"
#include "cubrik/runner/BuildResult.h"

namespace cubrik {

using SegmentsStep = std::function<SegmentsRef(const BlockoutRef&)>;
using ProblemsStep = std::function<BuildProblems(const BlockoutRef&, const Segments&)>;
using FileStep = std::function<Result<Bytes>(const BlockoutRef&, const Segments&, const GameValues&)>;

struct BuildSteps {
    SegmentsStep segments;
    ProblemsStep problems;
    FileStep file;
};

// segmentsOf, the problem checker, and buildLevel with the level file writer.
BuildSteps defaultBuildSteps();

// The problem checker the builds run.
ProblemsStep problemsStep();

struct SegmentsAndProblems {
    SegmentsRef segs;
    BuildProblems issues;
};

// The first part: the kept segments, or the segments step's, and their problems. An exception
// from a step becomes its message.
Result<SegmentsAndProblems> workSegments(const BuildSteps& steps, const BlockoutRef& b,
                                         SegmentsRef kept);

// The last part: the level file's bytes.
Result<Bytes> workFile(const BuildSteps& steps, const BlockoutRef& b, const Segments& segs,
                       const GameValues& values);

// Both parts as one result, as a build on the editor's thread gives it: a failure of the file
// step keeps the segments and problems; a failure before gives none.
BuildResult buildInPlace(const BuildSteps& steps, const BlockoutRef& b, SegmentsRef kept,
                         const GameValues& values = STAND_IN_GAME_VALUES);

// Replaces each distinct copy of a room in segs (room, around, bent, inner solid) by target's
// room of the same id when the two are equal field for field, so that the editor can compare
// rooms by identity; other copies stay.
void relink(Segments& segs, const Blockout& target);

}  // namespace cubrik
