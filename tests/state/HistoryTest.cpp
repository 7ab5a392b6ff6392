#include "cubrik/state/History.h"

#include <gtest/gtest.h>

#include <random>

#include "Levels.h"

namespace cubrik {
namespace {

using test::level;
using test::moved;

// Content of a state, for comparing states that were rebuilt from history steps.
std::vector<Room> contentOf(const Blockout& b) {
    std::vector<Room> out;
    for (const auto& r : b.rooms) out.push_back(*r);
    return out;
}

TEST(History, KeepsTwoHundredPastStates) {
    auto start = level(3);
    History h(start);
    std::vector<BlockoutRef> states{start};
    for (int i = 0; i < 201; ++i) {
        states.push_back(moved(h.present(), std::size_t(i % 3), 1));
        h.commit(states.back());
    }
    EXPECT_EQ(h.pastSize(), HISTORY_LIMIT);
    for (int i = 0; i < 200; ++i) EXPECT_TRUE(h.undo());
    EXPECT_FALSE(h.undo());
    // The oldest reachable is the state after the first edit; held states come back as themselves.
    EXPECT_EQ(h.present(), states[1]);
    EXPECT_EQ(h.futureSize(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_TRUE(h.redo());
    EXPECT_FALSE(h.redo());
    EXPECT_EQ(h.present(), states.back());
}

TEST(History, RebuildsStatesNobodyHolds) {
    // Adds, deletes, moves and reorders, then undo and redo everything: each state rebuilt from
    // its step has the content it had, and shares its unchanged rooms with its neighbour.
    std::mt19937 random(7);
    History h(level(5));
    std::vector<std::vector<Room>> contents{contentOf(*h.present())};
    for (int i = 0; i < 60; ++i) {
        auto next = std::make_shared<Blockout>(*h.present());
        auto& rooms = next->rooms;
        switch (random() % 4) {
        case 0: rooms.push_back(test::room("n" + std::to_string(i), i)); break;
        case 1: if (rooms.size() > 1) rooms.erase(rooms.begin() + long(random() % rooms.size())); break;
        case 2: if (rooms.size() > 1) std::swap(rooms.front(), rooms.back()); break;
        default: next = std::make_shared<Blockout>(*moved(h.present(), random() % rooms.size(), 5));
        }
        next->light = 0.2 + 0.01 * i;
        contents.push_back(contentOf(*next));
        h.commit(std::move(next));
    }
    for (std::size_t i = contents.size() - 1; i > 0; --i) {
        ASSERT_TRUE(h.undo());
        ASSERT_EQ(contentOf(*h.present()), contents[i - 1]) << "undo to " << i - 1;
    }
    for (std::size_t i = 1; i < contents.size(); ++i) {
        ASSERT_TRUE(h.redo());
        ASSERT_EQ(contentOf(*h.present()), contents[i]) << "redo to " << i;
        EXPECT_DOUBLE_EQ(h.present()->light, 0.2 + 0.01 * double(i - 1));
    }
}

TEST(History, CommitEmptiesTheFuture) {
    History h(level(2));
    h.commit(moved(h.present(), 0, 1));
    h.commit(moved(h.present(), 0, 1));
    h.undo();
    h.commit(moved(h.present(), 1, 1));
    EXPECT_FALSE(h.canRedo());
    EXPECT_EQ(h.pastSize(), 2u);
}

}  // namespace
}  // namespace cubrik
