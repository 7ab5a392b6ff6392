// Whether players can finish a level, said in plain sentences.
#include <functional>

#include <gtest/gtest.h>

#include "../ThingsLevels.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/game/Problems.h"

namespace cubrik {
namespace {

using test::finishable;
using test::room;
using test::thing;

std::vector<std::string> texts(const Blockout& b) {
    std::vector<std::string> out;
    for (const Problem& p : problems(std::make_shared<const Blockout>(b))) out.push_back(p.text);
    return out;
}

void erase(Blockout& b, ThingKind kind, int type = 0) {
    std::erase_if(b.things, [&](const Thing& t) { return t.kind == kind && t.type == type; });
}

TEST(ThingProblems, WhatKeepsPlayersFromFinishing) {
    const int goldKey = *powerupFromId("gold-key");
    const std::string NO_EXIT =
        "Players can't finish this level: it has no exit. Make a box's sides \"exit\" where it "
        "runs into a room.";
    const std::string EXIT_UNREACHED =
        "Players can't reach the exit from the start: open the way to it through rooms and doors "
        "they can pass.";
    const std::string NO_GOLD = "door needs the gold key, and players can't reach one before it.";
    struct Case {
        const char* what;
        std::function<void(Blockout&)> change;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"finishable", [](Blockout&) {}, {}},
        {"a plain block-out is not judged", [](Blockout& b) {
             b.things.clear();
             b.rooms.erase(b.rooms.begin() + 2, b.rooms.begin() + 4);
         }, {}},
        {"no reactor", [](Blockout& b) { erase(b, ThingKind::Reactor); },
         {"Players can't finish this level: it has no reactor."}},
        {"a boss stands in for the reactor", [](Blockout& b) {
             erase(b, ThingKind::Reactor);
             b.things.push_back(thing(ThingKind::Robot, {50, 20, 50}, *robotFromId("boss-1")));
         }, {}},
        {"two reactors", [](Blockout& b) { b.things.push_back(thing(ThingKind::Reactor, {70, 10, 20})); },
         {"The level has 2 reactors: the game only uses the first. Delete the others."}},
        {"no exit", [](Blockout& b) {
             auto exit = std::make_shared<Room>(*b.rooms[3]);
             exit->sides = SideKind::Open;
             b.rooms[3] = exit;
         }, {NO_EXIT}},
        {"an exit into two rooms", [](Blockout& b) { b.rooms.push_back(room("beyond", 30, 0, 210, 40, 20, 50)); },
         {"The exit opens through 4 segment sides: the game takes an exit through one. Let the exit "
          "box meet one room, through a doorway no larger than a segment."}},
        {"no gold key", [&](Blockout& b) { erase(b, ThingKind::Powerup, goldKey); },
         {EXIT_UNREACHED, NO_GOLD}},
        {"the gold key behind its own door", [&](Blockout& b) {
             for (Thing& t : b.things)
                 if (t.kind == ThingKind::Powerup && t.type == goldKey) t.at = {50, 5, 150};
         }, {EXIT_UNREACHED, NO_GOLD}},
        {"the reactor in a grate cage", [](Blockout& b) {
             b.rooms.push_back(room("cage", 70, 0, 70, 20, 20, 20, SideKind::Grate));
             for (Thing& t : b.things)
                 if (t.kind == ThingKind::Reactor) t.at = {80, 10, 80};
         }, {"Players can't reach the reactor from the start: open the way to it through rooms and "
             "doors they can pass.",
             "Behind grates: cage can be seen but not reached."}},
        {"a robot inside a solid", [](Blockout& b) {
             auto pillar = room("pillar", 0, 0, 40, 10, 40, 10);
             std::const_pointer_cast<Room>(pillar)->solid = true;
             std::const_pointer_cast<Room>(pillar)->name = "Pillar";
             b.rooms.push_back(pillar);
             b.things.push_back(thing(ThingKind::Robot, {5, 5.25, 45}, *robotFromId("spider")));
         }, {"Spider at (5, 5.3, 45) is inside Pillar: move it out into the room."}},
        {"a powerup out in the rock", [](Blockout& b) {
             b.things.push_back(thing(ThingKind::Powerup, {500, 0, -3}, *powerupFromId("shield")));
         }, {"Shield at (500, 0, -3) isn't in any room: move it into one."}},
        {"more objects than the game loads", [](Blockout& b) {
             for (int i = 0; i < 339; ++i)
                 b.things.push_back(thing(ThingKind::Powerup, {1.0 + i % 90, 5, 60}, *powerupFromId("energy")));
         }, {"The level has up to 351 objects with its player starts: the game loads at most 350."}},
        {"unknown things are left alone", [](Blockout& b) {
             Thing odd = thing(ThingKind::Unknown, {9999, 0, 0});
             odd.raw = "{}";
             b.things.push_back(odd);
         }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Blockout b = finishable();
        c.change(b);
        EXPECT_EQ(texts(b), c.expected);
    }
}

TEST(ThingProblems, ProblemsNameWhatTheyAreAbout) {
    Blockout b = finishable();
    erase(b, ThingKind::Powerup, *powerupFromId("gold-key"));
    b.things.push_back(thing(ThingKind::Hostage, {-50, 0, 0}));
    const auto list = problems(std::make_shared<const Blockout>(b));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].room, b.things.back().id);  // the thing out of place
    EXPECT_EQ(list[1].room, "exit");
    EXPECT_EQ(list[2].room, "door");
    for (const Problem& p : list) EXPECT_FALSE(p.note);
}

}  // namespace
}  // namespace cubrik
