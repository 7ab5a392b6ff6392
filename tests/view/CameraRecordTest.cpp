/*
 * Checks the path a camera pose takes to JSON and back: recordOf takes it from a Camera, toJson
 * writes it, cameraFromJson reads it and restore applies it. Records with missing, short,
 * non-numeric, null, non-finite or zero-length fields give nothing. An unknown view name and a
 * zoom not above zero are mended instead.
 */
#include "cubrik/view/CameraRecord.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace cubrik;
using namespace cubrik::view;

namespace {

// As the stored view settings hold it: text that is not JSON gives nothing too.
std::optional<CameraRecord> cameraFromText(std::string_view text) {
    // With exceptions off, text that is not JSON parses to a discarded value instead of throwing,
    // which is how the empty string in the bad list gives nothing.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return cameraFromJson(j);
}

}  // namespace

TEST(CameraRecord, RoundTripsThroughJson) {
    Camera c = firstCamera();
    // Orbiting first moves the pose off the starting one, so a round trip that dropped a field
    // would show.
    orbit(c, {800, 600}, c.target, 50, 20);
    CameraRecord r = recordOf(c);
    auto back = cameraFromText(toJson(r).dump());
    ASSERT_TRUE(back);
    Camera d;
    restore(d, *back);
    EXPECT_NEAR(length(d.pos - c.pos), 0, 1e-9);
    EXPECT_NEAR(length(forwardOf(d.quat) - forwardOf(c.quat)), 0, 1e-9);
    EXPECT_NEAR(length(d.target - c.target), 0, 1e-9);
}

TEST(CameraRecord, RecordsOfTheWrongKindAreIgnored) {
    const char* good = R"({"view":"top","pos":[1,2,3],"quat":[0,0,0,1],"up":[0,1,0],)"
                       R"("target":[0,0,0],"zoom":2,"perspPos":[1,2,3]})";
    ASSERT_TRUE(cameraFromText(good));
    const char* bad[] = {
        "",
        "[]",
        R"({"pos":[1,2,3],"quat":[0,0,0,1]})",                                // no target
        R"({"pos":[1,2],"quat":[0,0,0,1],"target":[0,0,0]})",                 // short
        R"({"pos":[1,2,"3"],"quat":[0,0,0,1],"target":[0,0,0]})",             // text
        R"({"pos":[1,2,3],"quat":[0,0,0,0],"target":[0,0,0]})",               // zero quaternion
        R"({"pos":[1,2,3],"quat":[0,0,0,1],"target":[0,0,0],"up":[0,0,0]})",  // zero up
        R"({"pos":[1,2,3],"quat":[0,0,0,1],"target":[0,0,1e999]})",           // not finite
        R"({"pos":[1e308,2,3],"quat":[0,0,0,1],"target":[0,0,0]})",           // overflows later
        R"({"pos":[1,2,3],"quat":[0,0,0,1],"target":[0,0,null]})",
        R"({"pos":[1,2,3],"quat":[0,0,0,1],"target":[0,0,0],"view":7})",
        R"({"pos":[1,2,3],"quat":[0,0,0,1],"target":[0,0,0],"zoom":"2"})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(cameraFromText(text));
    }
}

TEST(CameraRecord, UnknownViewAndZoomNotAboveZeroAreMended) {
    auto r = cameraFromText(R"({"view":"sideways","pos":[0,0,100],"quat":[0,0,0,1],)"
                            R"("target":[0,0,0],"zoom":-3})");
    ASSERT_TRUE(r);
    // The zoom of -3 becomes 1. The unknown view name never reaches the camera, which keeps "top".
    EXPECT_EQ(r->zoom, 1);
    Camera c = firstCamera();
    c.view = "top";
    restore(c, *r);
    EXPECT_EQ(c.view, "top");
    EXPECT_EQ(c.zoom, 1);
}
