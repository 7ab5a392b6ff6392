#include "cubrik/view/Picking.h"

#include <gtest/gtest.h>

#include "Rooms.h"

using namespace cubrik;
using namespace cubrik::view;
using namespace cubrik::view::test;

namespace {

std::vector<RoomRecordRef> recordsOf(const BlockoutRef& b) {
    RoomRecords records;
    records.update(b);
    return records.all();
}

}  // namespace

TEST(Picking, ABoxInsideARoomIsPickedThroughTheRoomsWall) {
    auto b = blockout({room("hall", 0, 0, 0, 200, 100, 200), room("pillar", 80, 0, 80, 40, 50, 40, true),
                       room("crate", 90, 0, 10, 20, 20, 20)});
    auto recs = recordsOf(b);
    // From the left, level with the pillar: through the hall's x- wall.
    Ray r{{-100, 50, -100}, {1, 0, 0}};
    auto hit = pickBox(recs, r);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->record->room->id, "pillar");
    // Above the pillar the ray meets the hall alone.
    Ray over{{-100, 75, -100}, {1, 0, 0}};
    EXPECT_EQ(pickBox(recs, over)->record->room->id, "hall");
    // A miss.
    EXPECT_FALSE(pickBox(recs, Ray{{-100, 500, 0}, {1, 0, 0}}));
}

TEST(Picking, FacesOfTheSelectedBox) {
    auto b = blockout({room("hall", 0, 0, 0, 200, 100, 200), room("block", 300, 0, 0, 50, 50, 50, true)});
    auto recs = recordsOf(b);
    const RoomRecord& hall = *recs[0];
    struct Case {
        const char* what;
        Ray ray;
        std::optional<FaceId> face;
    } cases[] = {
        // From above the room's top is not drawn: the floor is picked through it.
        {"floor from above", {{100, 500, -100}, {0, -1, 0}}, FaceId::YMinus},
        {"left wall", {{-50, 50, -100}, {1, 0, 0}}, FaceId::XMinus},
        // View z is minus level z: looking along view -z meets the level's z- face first.
        {"front wall", {{100, 50, 100}, {0, 0, -1}}, FaceId::ZMinus},
        {"ceiling from inside", {{100, 50, -100}, {0, 1, 0}}, FaceId::YPlus},
        {"miss", {{-50, 500, -100}, {1, 0, 0}}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(pickFace(hall, c.ray), c.face) << c.what;
    // A solid's top is its top from outside.
    EXPECT_EQ(pickFace(*recs[1], Ray{{325, 500, -25}, {0, -1, 0}}), FaceId::YPlus);
}

TEST(Picking, TurnedSolidsHaveNoFacesToPick) {
    auto b = blockout({turnedSolid("t", 0, 0, 0, 40, 40, 40, {0, 30, 0})});
    auto recs = recordsOf(b);
    Ray r{{20, 200, -20}, {0, -1, 0}};
    ASSERT_TRUE(pickBox(recs, r));
    EXPECT_FALSE(pickFace(*recs[0], r));
}
