#pragma once
// What is worked out from a block-out state, kept per state for as long as the state lives.
#include <memory>
#include <unordered_map>
#include <utility>

#include "cubrik/builder/Blockout.h"

namespace cubrik {

// One thread's cache of values worked out from block-out states. An entry holds its state
// only weakly; entries of states that are gone are dropped on every access, so a value never
// outlives its state by more than one access, and a new state at a dead one's address is
// never mistaken for it.
template <class T>
class StateCache {
public:
    // The value for state b, made by make(b) when there is none yet.
    template <class Make>
    std::shared_ptr<const T> get(const BlockoutRef& b, Make&& make) {
        dropExpired();
        if (auto it = entries_.find(b.get()); it != entries_.end()) return it->second.value;
        auto value = std::make_shared<const T>(std::forward<Make>(make)(b));
        entries_.emplace(b.get(), Entry{b, value});
        return value;
    }

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Blockout> state;
        std::shared_ptr<const T> value;
    };

    void dropExpired() {
        std::erase_if(entries_, [](const auto& e) { return e.second.state.expired(); });
    }

    std::unordered_map<const Blockout*, Entry> entries_;
};

}  // namespace cubrik
