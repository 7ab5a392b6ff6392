/*
 * Checks that texturedJson writes every field of a level as one JSON object, with keys in a fixed
 * order and no spaces, for a filled level and an empty one.
 */
#include "cubrik/cli/InspectJson.h"

#include <gtest/gtest.h>

namespace cubrik::cli {
namespace {

TEST(InspectJson, EveryFieldInOrder) {
    TexturedLevel t;
    t.version = 1;
    t.segments = 1;
    // 1.0f / 3 is written as the double of the float, 0.3333333432674408, not as a double third.
    t.positions = {0, 0.5f, -20, 1.0f / 3};
    t.verts = {0, 1, 2, 3, 4, 5, 6, 65535};
    t.children = {-1, 3, -2, -1, -1, -1};
    t.base = {1, -1, 263, 14, 0, 32767};
    // 0xC005 comes out in decimal as 49157.
    t.overlay = {0, 0, 0xC005, 0, 0, 0};
    t.uvl = {0, -1, 0.79998779296875f};
    t.wallType = {-1, 5, -1, -1, 4, -1};
    LevelObject o;
    o.type = 4;
    o.id = 0;
    o.segment = 0;
    o.pos = {10, 10, -10};
    o.orient = {1, 0, 0, 0, 1, 0, 0, 0, -1};
    o.size = 4.5;
    o.vclip = -1;
    t.objects = {o};
    t.radius = 17.5;
    EXPECT_EQ(texturedJson(t),
              R"({"version":1,"segments":1,"positions":[0,0.5,-20,0.3333333432674408],)"
              R"("verts":[0,1,2,3,4,5,6,65535],"children":[-1,3,-2,-1,-1,-1],)"
              R"("base":[1,-1,263,14,0,32767],"overlay":[0,0,49157,0,0,0],)"
              R"("uvl":[0,-1,0.79998779296875],"wallType":[-1,5,-1,-1,4,-1],)"
              R"("objects":[{"type":4,"id":0,"segment":0,"pos":[10,10,-10],)"
              R"("orient":[1,0,0,0,1,0,0,0,-1],"size":4.5,"vclip":-1}],"radius":17.5})");

    // A default level writes empty arrays and radius 1.
    EXPECT_EQ(texturedJson(TexturedLevel{}),
              R"({"version":0,"segments":0,"positions":[],"verts":[],"children":[],"base":[],)"
              R"("overlay":[],"uvl":[],"wallType":[],"objects":[],"radius":1})");
}

}  // namespace
}  // namespace cubrik::cli
