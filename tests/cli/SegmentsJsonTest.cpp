/*
 * Checks segmentsJson, which writes each segment as its room's id, lo and hi, followed by pts,
 * around, bent and inner only when they are set. Rooms are written by id alone, so the helpers
 * build rooms with nothing but an id.
 */
#include "cubrik/cli/SegmentsJson.h"

#include <gtest/gtest.h>

namespace cubrik::cli {
namespace {

RoomRef named(const std::string& id) {
    Room r;
    r.id = id;
    return std::make_shared<const Room>(r);
}

SegmentBox plain(V3 lo, V3 hi, const std::string& room) {
    SegmentBox s;
    s.lo = lo;
    s.hi = hi;
    s.room = named(room);
    return s;
}

TEST(SegmentsJson, PlainSegments) {
    // The second id holds a quote, which is written escaped. 1e-7 comes out as 1e-07, and whole
    // numbers come out without a decimal point.
    Segments segs = {plain({0, 0, 0}, {20, 20, 20}, "a"), plain({-20, 0.5, 0}, {0, 20, 1e-7}, "b\"")};
    EXPECT_EQ(segmentsJson(segs),
              R"({"segments":[{"room":"a","lo":[0,0,0],"hi":[20,20,20]},)"
              R"({"room":"b\"","lo":[-20,0.5,0],"hi":[0,20,1e-07]}]})");
    EXPECT_EQ(segmentsJson({}), R"({"segments":[]})");
}

TEST(SegmentsJson, EveryOptionalField) {
    SegmentBox s = plain({0, 0, 0}, {1, 1, 1}, "r");
    // The last corner's z is 1/65536, written in full as 0.0000152587890625 rather than in
    // exponent form.
    s.pts = std::array<V3, 8>{V3{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                              {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0.25, 1, 1.0 / 65536}};
    s.around = named("t");
    s.bent = named("c");
    s.inner = InnerSide{4, named("t"), {{{0, 0}, {1, 0}, {1, 1.5}, {0, 1}}}, 2, true};
    EXPECT_EQ(segmentsJson({s}),
              R"({"segments":[{"room":"r","lo":[0,0,0],"hi":[1,1,1],)"
              R"("pts":[[0,0,0],[1,0,0],[1,1,0],[0,1,0],[0,0,1],[1,0,1],[1,1,1],[0.25,1,0.0000152587890625]],)"
              R"("around":"t","bent":"c",)"
              R"("inner":{"side":4,"solid":"t","uv":[[0,0],[1,0],[1,1.5],[0,1]],"look":2,"plain":true}}]})");
    // With look cleared and plain false, both keys drop out of inner, so plain is written only
    // when true.
    s.inner->look.reset();
    s.inner->plain = false;
    std::string text = segmentsJson({s});
    EXPECT_NE(text.find(R"("inner":{"side":4,"solid":"t","uv":[[0,0],[1,0],[1,1.5],[0,1]]}}]})"),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace cubrik::cli
