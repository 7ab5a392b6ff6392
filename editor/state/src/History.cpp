/*
 * Keeps the undo history as steps that each store a state as its difference from the state next to
 * it in time. Every move between present and past or future first rebuilds the target state from
 * the present, then stores the old present as a step against that new present, so the state each
 * step was made against is always where stateOf looks for it.
 */
#include "cubrik/state/History.h"

#include <algorithm>

namespace cubrik {

History::History(BlockoutRef present) : present_(std::move(present)) {}

// prefix counts rooms shared by identity from the front and suffix from the back, kept from
// overlapping. State A B C D against neighbour A X D gives most 3, prefix 1, suffix 1 and middle B
// C.
History::Step History::stepOf(const BlockoutRef& state, const Blockout& neighbour) {
    Step s;
    s.whole = state;
    s.id = state->id;
    s.name = state->name;
    s.light = state->light;
    s.maxSegment = state->maxSegment;
    s.things = state->things;
    const auto& a = state->rooms;
    const auto& b = neighbour.rooms;
    const std::size_t most = std::min(a.size(), b.size());
    while (s.prefix < most && a[s.prefix] == b[s.prefix]) ++s.prefix;
    while (s.suffix < most - s.prefix && a[a.size() - 1 - s.suffix] == b[b.size() - 1 - s.suffix])
        ++s.suffix;
    s.middle.assign(a.begin() + std::ptrdiff_t(s.prefix), a.end() - std::ptrdiff_t(s.suffix));
    return s;
}

BlockoutRef History::stateOf(const Step& step, const Blockout& neighbour) {
    // A state still held elsewhere comes back as that object; otherwise it is rebuilt from the
    // neighbour's ends and the stored middle, which needs the neighbour the step was made against.
    if (auto whole = step.whole.lock()) return whole;
    auto b = std::make_shared<Blockout>();
    b->id = step.id;
    b->name = step.name;
    b->light = step.light;
    b->maxSegment = step.maxSegment;
    b->things = step.things;
    const auto& n = neighbour.rooms;
    b->rooms.reserve(step.prefix + step.middle.size() + step.suffix);
    b->rooms.insert(b->rooms.end(), n.begin(), n.begin() + std::ptrdiff_t(step.prefix));
    b->rooms.insert(b->rooms.end(), step.middle.begin(), step.middle.end());
    b->rooms.insert(b->rooms.end(), n.end() - std::ptrdiff_t(step.suffix), n.end());
    return b;
}

void History::commit(BlockoutRef next) {
    past_.push_back(stepOf(present_, *next));
    while (past_.size() > HISTORY_LIMIT) past_.pop_front();
    future_.clear();
    present_ = std::move(next);
}

bool History::undo() {
    if (past_.empty()) return false;
    BlockoutRef older = stateOf(past_.back(), *present_);
    past_.pop_back();
    // The old present is stored against the older state, which is its neighbour from now on.
    future_.push_front(stepOf(present_, *older));
    present_ = std::move(older);
    return true;
}

bool History::redo() {
    if (future_.empty()) return false;
    BlockoutRef newer = stateOf(future_.front(), *present_);
    future_.pop_front();
    past_.push_back(stepOf(present_, *newer));
    present_ = std::move(newer);
    return true;
}

void History::reset(BlockoutRef present) {
    past_.clear();
    future_.clear();
    present_ = std::move(present);
}

}  // namespace cubrik
