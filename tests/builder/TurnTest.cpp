#include "cubrik/builder/Turn.h"

#include <gtest/gtest.h>

#include <cmath>

#include "RoomMaker.h"

namespace cubrik {
namespace {

void expectTurn(const Turn& got, const Turn& want) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(got[i][j], want[i][j], 1e-12) << i << "," << j;
}

TEST(Turn, QuarterTurnsWithTheViewsZFlipped) {
    struct Case {
        std::array<double, 3> rot;
        Turn want;
    };
    const Case cases[] = {
        {{0, 0, 0}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
        // Own x runs along the level's z, own z against the level's x.
        {{0, 90, 0}, {{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}}},
        // About x the view's y goes to its z, which is the level's -z.
        {{90, 0, 0}, {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}}},
        // About z nothing involves the level's z.
        {{0, 0, 90}, {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rot[0] << " " << c.rot[1] << " " << c.rot[2]);
        Room r = test::solidAt(Shape::Box, 20, 20, 20, c.rot);
        expectTurn(turnOf(r), c.want);
    }
}

TEST(Turn, TurnsAboutXThenYThenZ) {
    // The view turns x first: the product X * Y * Z, so two turns don't commute.
    Room r = test::solidAt(Shape::Box, 20, 20, 20);
    r.rot.reset();
    r.rot = std::array<double, 3>{90, 90, 0};
    Turn xy = turnOf(r);
    r.rot = std::array<double, 3>{90, 0, 0};
    Turn x = turnOf(r);
    r.rot = std::array<double, 3>{0, 90, 0};
    Turn y = turnOf(r);
    Turn product{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) product[i][j] += x[i][k] * y[k][j];
    expectTurn(xy, product);
}

TEST(Turn, NoRotIsIdentity) {
    Room r = test::solidAt(Shape::Box, 20, 20, 20);
    r.rot.reset();
    expectTurn(turnOf(r), {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
}

TEST(Turn, ProductTurnsByTheRightOneFirst) {
    // A quarter turn about x, then about z: x stays x, then goes to y.
    const Turn xThenZ = product(about(2, 90), about(0, 90));
    expectTurn(xThenZ, {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}});
    expectTurn(product(about(1, 30), about(1, -30)), {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
}

}  // namespace
}  // namespace cubrik
