#pragma once
// Segments read from a level document's geometry cache, kept for the state they fit: building
// that state skips the segment step. An entry lives as long as its state.
#include <memory>
#include <unordered_map>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/SegmentBox.h"

namespace cubrik {

class KeptSegments {
public:
    void keep(const BlockoutRef& b, SegmentsRef segs) {
        dropGone();
        entries_[b.get()] = Entry{b, std::move(segs)};
    }

    // The segments kept for b, or null.
    SegmentsRef find(const BlockoutRef& b) {
        dropGone();
        auto it = entries_.find(b.get());
        return it == entries_.end() ? nullptr : it->second.segs;
    }

    std::size_t size() {
        dropGone();
        return entries_.size();
    }

private:
    struct Entry {
        std::weak_ptr<const Blockout> state;  // weak: the entry must not keep its state alive
        SegmentsRef segs;
    };

    // A new state at a dead one's address must not find the dead one's segments.
    void dropGone() {
        std::erase_if(entries_, [](const auto& e) { return e.second.state.expired(); });
    }

    std::unordered_map<const Blockout*, Entry> entries_;
};

}  // namespace cubrik
