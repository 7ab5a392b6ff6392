#include <gtest/gtest.h>

#include "cubrik/state/Settings.h"

namespace cubrik {
namespace {

TEST(GridSteps, FinerAndCoarserStopAtTheEnds) {
    EXPECT_EQ(finerGrid(20), 10);
    EXPECT_EQ(finerGrid(5), 1);
    EXPECT_EQ(finerGrid(1), 1);
    EXPECT_EQ(coarserGrid(1), 5);
    EXPECT_EQ(coarserGrid(10), 20);
    EXPECT_EQ(coarserGrid(20), 20);
    EXPECT_EQ(finerGrid(7), 5);  // not a step: the nearest one on that side
    EXPECT_EQ(coarserGrid(7), 10);
    EXPECT_TRUE(validGrid(5));
    EXPECT_FALSE(validGrid(7));
}

}  // namespace
}  // namespace cubrik
