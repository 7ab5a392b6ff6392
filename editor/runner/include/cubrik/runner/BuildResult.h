#pragma once
// What a build gives for one block-out state, and the record of a build that was stopped.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/game/Level.h"

namespace cubrik {

// One problem of a state, as the problem checker reports it: a sentence, whether it is only a
// note, and the id of the box it is about.
struct BuildProblem {
    std::string text;
    bool note = false;
    std::optional<std::string> room;

    friend bool operator==(const BuildProblem&, const BuildProblem&) = default;
};
using BuildProblems = std::vector<BuildProblem>;

using BytesRef = std::shared_ptr<const Bytes>;

struct BuildResult {
    BlockoutRef b;                     // the state it belongs to, compared by identity
    SegmentsRef segs;                  // never null; empty when the segment step failed
    BuildProblems issues;
    BytesRef bytes;                    // the level file; null until the file step ran, or when it failed
    std::optional<std::string> error;  // the failure's message, when a step failed
};
using BuildResultRef = std::shared_ptr<const BuildResult>;

enum class StopWhy { Time, Asked };  // the watchdog, or the user's Stop

struct Stopped {
    BlockoutRef b;
    StopWhy why = StopWhy::Asked;
};

}  // namespace cubrik
