/*
 * Tests resized, which gives a window's new rectangle from its start rectangle, the edges being
 * pulled, the pointer's movement and the smallest allowed size.
 */
#include "cubrik/host/ResizeGrip.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets gtest print QRects as "x,y wxh" in failure messages; it is declared in Qt's namespace so
// that gtest finds it through argument-dependent lookup.
QT_BEGIN_NAMESPACE
void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
QT_END_NAMESPACE

namespace cubrik {
namespace {

TEST(ResizeGrip, PullingEdgesKeepsTheOppositeOnesAndTheSmallestSize) {
    const QRect start(100, 100, 1000, 800);  // right edge at 1099, bottom at 899
    const QSize smallest(900, 600);
    struct Case {
        const char* name;
        Qt::Edges edges;
        QPoint delta;
        QRect want;
    };
    // For example, pulling the left edge 400 to the right would leave 600 wide, under the smallest
    // 900, so the right edge stays at 1099 and the left one stops at 200.
    const Case cases[] = {
        {"right wider", Qt::RightEdge, {50, 30}, QRect(100, 100, 1050, 800)},
        {"left wider", Qt::LeftEdge, {-50, 30}, QRect(50, 100, 1050, 800)},
        {"left narrower, to the smallest", Qt::LeftEdge, {400, 0}, QRect(200, 100, 900, 800)},
        {"right narrower, to the smallest", Qt::RightEdge, {-400, 0}, QRect(100, 100, 900, 800)},
        {"top up", Qt::TopEdge, {10, -40}, QRect(100, 60, 1000, 840)},
        {"bottom up, to the smallest", Qt::BottomEdge, {0, -500}, QRect(100, 100, 1000, 600)},
        {"top-left corner", Qt::TopEdge | Qt::LeftEdge, {-20, -10}, QRect(80, 90, 1020, 810)},
        {"bottom-right corner", Qt::BottomEdge | Qt::RightEdge, {20, 10}, QRect(100, 100, 1020, 810)},
    };
    for (const Case& c : cases) {
        // Names the case in any failure from this loop.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resized(start, c.edges, c.delta, smallest), c.want);
    }
}

}  // namespace
}  // namespace cubrik
