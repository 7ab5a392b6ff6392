/*
 * Runs the two parts of a build, the segments with their problems and then the level file, behind
 * functions that turn any exception a step throws into an Error message. The worker and the build
 * in place use the same steps; buildInPlace joins both parts into one BuildResult. relink swaps
 * room copies held in segments for the target's own equal rooms.
 */
#include "cubrik/runner/BuildSteps.h"

#include <new>
#include <unordered_map>

#include "cubrik/builder/Segments.h"
#include "cubrik/game/BuildLevel.h"
#include "cubrik/game/LevelFile.h"

namespace cubrik {

namespace {

// What a step threw, as a message; called inside a catch (the builder doesn't throw on purpose).
Error failure() {
    try {
        // Rethrows the exception being handled; outside a catch this would call std::terminate.
        throw;
    } catch (const std::bad_alloc&) {
        return Error{"It needs more memory than the builder may use."};
    } catch (const std::exception& e) {
        return Error{std::string("The builder failed: ") + e.what() + "."};
    } catch (...) {
        return Error{"The builder failed."};
    }
}

}  // namespace

BuildSteps defaultBuildSteps() {
    BuildSteps steps;
    steps.segments = [](const BlockoutRef& b) { return segmentsOf(b); };
    steps.problems = problemsStep();
    steps.file = [](const BlockoutRef& b, const Segments& segs, const GameValues& values) -> Result<Bytes> {
        auto level = buildLevel(b, segs, values);
        // buildLevel's error passes through; the writer's result is returned as it is.
        if (!level) return level.error();
        return writeLevelFile(*level);
    };
    return steps;
}

Result<SegmentsAndProblems> workSegments(const BuildSteps& steps, const BlockoutRef& b,
                                         SegmentsRef kept) {
    try {
        SegmentsAndProblems out;
        // Kept segments replace the segment step entirely.
        out.segs = kept ? std::move(kept) : steps.segments(b);
        // A null from the step becomes an empty list, so *out.segs below and callers always have
        // an object.
        if (!out.segs) out.segs = std::make_shared<const Segments>();
        // The problems step is optional; without it no problems are listed.
        if (steps.problems) out.issues = steps.problems(b, *out.segs);
        return out;
    } catch (...) {
        return failure();
    }
}

Result<Bytes> workFile(const BuildSteps& steps, const BlockoutRef& b, const Segments& segs,
                       const GameValues& values) {
    try {
        return steps.file(b, segs, values);
    } catch (...) {
        return failure();
    }
}

BuildResult buildInPlace(const BuildSteps& steps, const BlockoutRef& b, SegmentsRef kept,
                         const GameValues& values) {
    BuildResult result;
    result.b = b;
    auto first = workSegments(steps, b, std::move(kept));
    if (!first) {
        // Segments stay non-null even on failure; shownProblems dereferences them.
        result.segs = std::make_shared<const Segments>();
        result.error = first.message();
        return result;
    }
    result.segs = first->segs;
    result.issues = std::move(first->issues);
    auto bytes = workFile(steps, b, *result.segs, values);
    // A file failure keeps the segments and problems found before it.
    if (bytes)
        result.bytes = std::make_shared<const Bytes>(std::move(bytes.value()));
    else
        result.error = bytes.message();
    return result;
}

void relink(Segments& segs, const Blockout& target) {
    std::unordered_map<std::string_view, const RoomRef*> byId;
    byId.reserve(target.rooms.size());
    // Pointers into target.rooms: valid while target lives.
    for (const RoomRef& r : target.rooms) byId.emplace(r->id, &r);
    std::unordered_map<const Room*, RoomRef> resolved;  // each copy is looked at once
    const Room* lastCopy = nullptr;  // a room's segments come one after another
    RoomRef lastOwn;
    auto link = [&](RoomRef& r) {
        if (!r) return;
        // A room's segments come in a row, so the last answer is reused without a map lookup.
        if (r.get() == lastCopy) {
            r = lastOwn;
            return;
        }
        // A new copy maps to itself first, so a copy with no equal own room stays as it is.
        auto [it, added] = resolved.try_emplace(r.get(), r);
        if (added) {
            auto own = byId.find(r->id);
            // Swapped only when the own room with that id is equal field for field.
            if (own != byId.end() && **own->second == *r) it->second = *own->second;
        }
        lastCopy = r.get();
        lastOwn = it->second;
        r = it->second;
    };
    for (SegmentBox& s : segs) {
        link(s.room);
        link(s.around);
        link(s.bent);
        if (s.inner) link(s.inner->solid);
    }
}

}  // namespace cubrik
