#pragma once
// The undo history: the present block-out state, at most 200 past states and the future ones.
// States share the rooms they did not change, so a step of history keeps only what differs from
// its neighbour: the rooms that changed and the level's own fields. A state that something else
// still holds (the saved mark, a build result) comes back as that very object, so identity
// comparisons keep working across undo and redo.
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "cubrik/builder/Blockout.h"

namespace cubrik {

inline constexpr std::size_t HISTORY_LIMIT = 200;

class History {
public:
    explicit History(BlockoutRef present);

    const BlockoutRef& present() const { return present_; }
    std::size_t pastSize() const { return past_.size(); }
    std::size_t futureSize() const { return future_.size(); }
    bool canUndo() const { return !past_.empty(); }
    bool canRedo() const { return !future_.empty(); }

    // The present state goes to the past (the oldest beyond 200 are dropped), `next` becomes
    // present and the future is emptied.
    void commit(BlockoutRef next);
    // Replaces the present state without a step (a live change).
    void setPresent(BlockoutRef next) { present_ = std::move(next); }
    // Step back or forward; false when there is nothing to go to.
    bool undo();
    bool redo();
    // Forgets past and future, with `present` as the present state.
    void reset(BlockoutRef present);

    // A state kept as its difference from a neighbour. Public for the benchmarks' size figures.
    struct Step {
        std::weak_ptr<const Blockout> whole;  // the state itself, while anyone holds it
        std::optional<std::string> id;
        std::string name;
        double light = 0;
        int maxSegment = 0;
        std::vector<Thing> things;  // few, and small: kept whole
        std::size_t prefix = 0, suffix = 0;  // rooms shared with the neighbour at each end
        std::vector<RoomRef> middle;         // this state's rooms between them
    };

private:
    static Step stepOf(const BlockoutRef& state, const Blockout& neighbour);
    static BlockoutRef stateOf(const Step& step, const Blockout& neighbour);

    BlockoutRef present_;
    std::deque<Step> past_;    // oldest first; each relative to the state after it
    std::deque<Step> future_;  // nearest first; each relative to the state before it
};

}  // namespace cubrik
