// Stored segments are used only while the builder that made them is the one running: its
// identity must change whenever its segments do. This golden test holds the digest of a fixed
// block-out's segments for each identity the builder has had.
#include <set>

#include <gtest/gtest.h>

#include "Helpers.h"
#include "cubrik/builder/BuilderIdentity.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/doc/Cyrb53.h"
#include "cubrik/doc/GeometryCache.h"

namespace cubrik {
namespace {

struct KnownBuilder {
    std::string_view identity;
    std::string_view digest;  // of the golden block-out's segments
};

// When the segments change: give BUILDER_IDENTITY a new text and add its row; never edit a row.
constexpr KnownBuilder KNOWN[] = {
    {"cubrik-builder 1", "29a7bee23fb09"},
    {"cubrik-builder 2", "1938fd7a0e91c7"},
    {"cubrik-builder 3", "c1e566c02c1c1"},
    {"cubrik-builder 4", "df23003710cb3"},
    {"cubrik-builder 5", "df23003710cb3"},
    {"cubrik-builder 6", "df23003710cb3"},
    {"cubrik-builder 7", "df23003710cb3"},
    {"cubrik-builder 8", "df23003710cb3"},
    {"cubrik-builder 9", "df23003710cb3"},
    {"cubrik-builder 10", "df23003710cb3"},
};

RoomRef room(Room r) { return std::make_shared<const Room>(std::move(r)); }

// One box of every kind: plain, grate and illusion rooms, open faces, rooms shaped as cylinder,
// sphere and cone (on each axis), solids of each shape, turned and not, and a largest segment.
BlockoutRef golden() {
    auto b = std::make_shared<Blockout>();
    b->name = "Golden";
    b->maxSegment = 100;
    auto add = [&](Room r) { b->rooms.push_back(room(std::move(r))); };
    add(test::box("hall", "Hall", 0, 0, 0, 200, 80, 200));
    Room grate = test::box("grate", "Grate", 200, 0, 60, 40, 40, 40);
    grate.sides = SideKind::Grate;
    grate.grate = 239;
    add(grate);
    Room illusion = test::box("illusion", "Illusion", 240, 0, 60, 40, 40, 40);
    illusion.sides = SideKind::Illusion;
    illusion.theme = ThemeId::Metal;
    add(illusion);
    Room top = test::box("top", "Top", 60, 80, 60, 60, 40, 60);
    top.open = {FaceId::YPlus};
    top.theme = ThemeId::Tech;
    add(top);
    Room cyl = test::box("cyl", "Cylinder room", -80, 0, 40, 80, 60, 80);
    cyl.shape = Shape::Cylinder;
    cyl.sideCount = 6;
    cyl.axis = 0;
    add(cyl);
    Room sphere = test::box("sphere", "Sphere room", 60, 0, 200, 80, 80, 80);
    sphere.shape = Shape::Sphere;
    add(sphere);
    Room cone = test::box("cone", "Cone room", 60, -60, 60, 60, 60, 60);
    cone.shape = Shape::Cone;
    cone.sideCount = 5;
    add(cone);
    Room column = test::box("column", "Column", 20, 0, 20, 20, 80, 20);
    column.solid = true;
    add(column);
    Room drum = test::box("drum", "Drum", 150, 0, 20, 30, 40, 30);
    drum.solid = true;
    drum.shape = Shape::Cylinder;
    drum.axis = 2;
    add(drum);
    Room turned = test::box("turned", "Turned block", 100, 10, 100, 30, 30, 30);
    turned.solid = true;
    turned.rot = std::array<double, 3>{0, 30, 0};
    add(turned);
    Room pillar = test::box("pillar", "Turned pillar", 40, 0, 130, 24, 60, 24);
    pillar.solid = true;
    pillar.shape = Shape::Cylinder;
    pillar.sideCount = 8;
    pillar.rot = std::array<double, 3>{10, 0, 20};
    add(pillar);
    Room ball = test::box("ball", "Ball", 150, 20, 150, 30, 30, 30);
    ball.solid = true;
    ball.shape = Shape::Sphere;
    add(ball);
    Room spike = test::box("spike", "Spike", 160, 0, 60, 20, 40, 20);
    spike.solid = true;
    spike.shape = Shape::Cone;
    spike.rot = std::array<double, 3>{0, 0, 45};
    add(spike);
    return b;
}

// The digest of the segments alone: the cache's text without its key, which names the builder.
std::string segmentsDigest(const BlockoutRef& b) {
    GeometryCache cache = makeGeometryCache(*b, segmentsOf(b));
    cache.key.clear();
    return cyrb53Text(geometryText(cache));
}

TEST(BuilderIdentity, NamesTheSegmentsItMakes) {
    std::set<std::string_view> seen;
    for (const KnownBuilder& k : KNOWN) EXPECT_TRUE(seen.insert(k.identity).second) << k.identity;
    const std::string digest = segmentsDigest(golden());
    const KnownBuilder* row = nullptr;
    for (const KnownBuilder& k : KNOWN)
        if (k.identity == BUILDER_IDENTITY) row = &k;
    ASSERT_NE(row, nullptr) << "add {\"" << BUILDER_IDENTITY << "\", \"" << digest << "\"} to KNOWN";
    EXPECT_EQ(row->digest, digest)
        << "the segments changed: give BUILDER_IDENTITY a new text and add its row with this digest";
}

}  // namespace
}  // namespace cubrik
