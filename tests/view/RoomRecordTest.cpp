/*
 * Checks the per-room view records: the edges a box or cylinder yields, that triangle normals face
 * out, the clip boxes a turned solid gets from the rooms it crosses, how splitLine divides a
 * segment by a union of boxes, and that RoomRecords.update rebuilds only the rooms that changed.
 * Each test builds rooms with the helpers in Rooms.h and reads the record's fields directly.
 */
#include "cubrik/view/RoomRecord.h"

#include <gtest/gtest.h>

#include "Rooms.h"

using namespace cubrik;
using namespace cubrik::view;
using namespace cubrik::view::test;

TEST(RoomRecord, EdgesAreWhereFacesBend) {
    // A box's 12 edges are all bends; its bounds flip level z, so a room at z 0 with depth 60
    // spans view z -60 to 0.
    auto box = recordOf(std::make_shared<Room>(room("a", 0, 0, 0, 100, 40, 60)));
    EXPECT_EQ(box->edges.size(), 12u);
    EXPECT_EQ(box->bounds, (Span{{0, 0, -60}, {100, 40, 0}}));
    Room cyl = room("c", 0, 0, 0, 100, 100, 100);
    cyl.shape = Shape::Cylinder;
    cyl.sideCount = 8;
    auto c = recordOf(std::make_shared<Room>(cyl));
    // Eight upright edges and the two rims of eight.
    EXPECT_EQ(c->edges.size(), 24u);
    // A copy moved only in x is expected to give an equal mesh, so the mesh must not carry the
    // room's position.
    Room other = cyl;
    other.x = 500;
    EXPECT_EQ(recordOf(std::make_shared<Room>(other))->mesh, c->mesh);
}

TEST(RoomRecord, NormalsPointOut) {
    Room r = turnedSolid("t", 0, 0, 0, 60, 30, 20, {10, 40, 70});
    auto rec = recordOf(std::make_shared<Room>(r));
    V3 mid{30, 15, -10};
    // Corners are stored three per triangle, so triangle t starts at corner t * 3; that corner
    // must lie on the outward side of the box's middle.
    for (std::size_t t = 0; t < rec->normals.size(); ++t)
        EXPECT_GT(dot(rec->normals[t], rec->corners[t * 3] - mid), 0);
}

TEST(RoomRecord, TurnedSolidsCrossingRoomsAreClippedToThem) {
    // A solid turned 45 degrees across the corner where two rooms meet, poking out of both.
    std::vector<Room> rooms = {room("a", 0, 0, 0, 100, 100, 100), room("b", 100, 0, 0, 100, 100, 100),
                               turnedSolid("t", 60, 30, 0, 80, 40, 40, {0, 45, 0})};
    auto b = blockout(rooms);
    auto clip = clipOf(*b->rooms[2], b->rooms);
    ASSERT_EQ(clip.size(), 2u);
    // The first clip box is room a's span turned to view space and grown by CLIP_GROW.
    EXPECT_EQ(clip[0], grow(toView(Span{{0, 0, 0}, {100, 100, 100}}), CLIP_GROW));
    // Wholly inside a room: drawn whole.
    auto inside = blockout({room("a", 0, 0, 0, 300, 300, 300), turnedSolid("t", 100, 100, 100, 50, 50, 50, {0, 45, 0})});
    EXPECT_TRUE(clipOf(*inside->rooms[1], inside->rooms).empty());
    // Across nine rooms: eight at most.
    std::vector<Room> grid;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) grid.push_back(room("r" + std::to_string(i * 3 + j), i * 40, 0, j * 40, 40, 40, 40));
    grid.push_back(turnedSolid("t", 10, 10, 10, 100, 20, 100, {0, 30, 0}));
    auto nine = blockout(grid);
    EXPECT_EQ(clipOf(*nine->rooms.back(), nine->rooms).size(), 8u);
    // The record built through RoomRecords must hold both parts of the split, the edges inside the
    // clip boxes and those outside.
    RoomRecords records;
    records.update(nine);
    auto rec = records.find("t");
    EXPECT_FALSE(rec->outside.empty());
    EXPECT_FALSE(rec->inside.empty());
}

TEST(RoomRecord, SplitLineTakesTheUnionOfBoxes) {
    std::vector<Line> in, out;
    // Boxes over x 2 to 4 and 3 to 6 overlap, so the inside part is one run from 2 to 6 and the
    // outside parts are 0 to 2 and 6 to 10.
    splitLine({V3{0, 0, 0}, V3{10, 0, 0}}, {{{2, -1, -1}, {4, 1, 1}}, {{3, -1, -1}, {6, 1, 1}}}, in, out);
    ASSERT_EQ(in.size(), 1u);
    EXPECT_DOUBLE_EQ(in[0][0].x, 2);
    EXPECT_DOUBLE_EQ(in[0][1].x, 6);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_DOUBLE_EQ(out[1][0].x, 6);
    EXPECT_DOUBLE_EQ(out[1][1].x, 10);
}

TEST(RoomRecord, OneBoxMovedRebuildsOneRecord) {
    std::vector<Room> rooms;
    for (int i = 0; i < 50; ++i) rooms.push_back(room("r" + std::to_string(i), i * 100, 0, 0, 100, 50, 50));
    auto b = blockout(rooms);
    RoomRecords records;
    EXPECT_EQ(records.update(b), 50);
    // The copy shares every room pointer but the replaced seventh, raised by 20, so update is
    // expected to rebuild one record and return the very same record for r3.
    auto moved = std::make_shared<Blockout>(*b);
    Room r = *moved->rooms[7];
    r.y += 20;
    moved->rooms[7] = std::make_shared<Room>(r);
    auto kept = records.find("r3");
    EXPECT_EQ(records.update(moved), 1);
    EXPECT_EQ(records.find("r3"), kept);
    EXPECT_EQ(records.find("r7")->box.lo.y, 20);
    // Dropping the last room must drop its record too.
    auto fewer = std::make_shared<Blockout>(*moved);
    fewer->rooms.pop_back();
    records.update(fewer);
    EXPECT_EQ(records.all().size(), 49u);
    EXPECT_FALSE(records.find("r49"));
}
