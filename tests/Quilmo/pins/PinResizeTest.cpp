/*
 * Checks the geometry of resizing a pin through three static functions, with no window involved. A
 * point gives the edges under it, the edges give the cursor, and edges plus a drag distance give
 * the new rectangle. Both tests walk a table, so a new rule usually needs just one more row.
 */
#include "pins/PinResize.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Quilmo;

TEST(PinResize, ZonesAlongTheEdgesAndAroundTheCorners)
{
    // Valid points run from (0, 0) to (299, 199), so x = -1 is already outside and hits no edge.
    // The corner at (290, 2) is ten pixels from the right side, although (6, 6) lies in no zone:
    // corners reach further along an edge than the zones are deep.
    const QSize size(300, 200);
    struct Case {
        QPoint at;
        Qt::Edges edges;
        Qt::CursorShape cursor;
    } cases[] = {
        {{150, 100}, {}, Qt::ArrowCursor},
        {{6, 6}, {}, Qt::ArrowCursor}, // just inside the zones
        {{0, 100}, Qt::LeftEdge, Qt::SizeHorCursor},
        {{299, 100}, Qt::RightEdge, Qt::SizeHorCursor},
        {{150, 0}, Qt::TopEdge, Qt::SizeVerCursor},
        {{150, 199}, Qt::BottomEdge, Qt::SizeVerCursor},
        {{0, 0}, Qt::LeftEdge | Qt::TopEdge, Qt::SizeFDiagCursor},
        {{299, 199}, Qt::RightEdge | Qt::BottomEdge, Qt::SizeFDiagCursor},
        {{290, 2}, Qt::RightEdge | Qt::TopEdge, Qt::SizeBDiagCursor}, // the corner reaches along the edge
        {{2, 190}, Qt::LeftEdge | Qt::BottomEdge, Qt::SizeBDiagCursor},
        {{-1, 100}, {}, Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PinResize::edgesAt(c.at, size), c.edges) << c.at.x() << "," << c.at.y();
        // Takes the expected edges rather than the result of edgesAt, so a wrong zone does not
        // also show up as a wrong cursor.
        EXPECT_EQ(PinResize::cursorFor(c.edges), c.cursor) << c.at.x() << "," << c.at.y();
    }
}

TEST(PinResize, KeepsProportionsAnchorsTheOppositeSideAndStaysInBounds)
{
    const QRect start(100, 100, 300, 200);
    const QSizeF aspect(600, 400); // a 3:2 image shown at half size
    // At 3:2 the shorter side meets the limit first, so the smallest pin is 90 × 60, not 60 × 60.
    // With its bottom-right held at (400, 300) it starts at (310, 240).
    const QSize minimum(60, 60);
    const QSize maximum(1200, 800);
    struct Case {
        const char* name;
        Qt::Edges edges;
        QPointF delta;
        QRect expected;
    } cases[] = {
        {"right edge", Qt::RightEdge, {60, 999}, {100, 80, 360, 240}}, // height follows, centred
        {"left edge", Qt::LeftEdge, {30, 0}, {130, 110, 270, 180}},
        {"bottom edge", Qt::BottomEdge, {0, 20}, {85, 100, 330, 220}},
        {"top edge", Qt::TopEdge, {0, -40}, {70, 60, 360, 240}},
        {"bottom-right, wider pull", Qt::RightEdge | Qt::BottomEdge, {150, 10}, {100, 100, 450, 300}},
        {"bottom-right, taller pull", Qt::RightEdge | Qt::BottomEdge, {0, 100}, {100, 100, 450, 300}},
        {"top-left outwards", Qt::LeftEdge | Qt::TopEdge, {-30, -20}, {70, 80, 330, 220}},
        {"top-left in, mostly across", Qt::LeftEdge | Qt::TopEdge, {150, 60}, {250, 200, 150, 100}},
        {"top-right in, mostly down", Qt::RightEdge | Qt::TopEdge, {-10, 80}, {100, 180, 180, 120}},
        {"down to the minimum", Qt::LeftEdge | Qt::TopEdge, {900, 900}, {310, 240, 90, 60}},
        {"up to the maximum", Qt::RightEdge | Qt::BottomEdge, {5000, 5000}, {100, 100, 1200, 800}},
        {"no edge", {}, {50, 50}, start},
    };
    // At a corner the side whose scale is further from 1 leads. Pulling the top-left in by (150,
    // 60) gives 150/300 = 0.5 across and 140/200 = 0.7 down, so 0.5 wins and the result is 150 ×
    // 100.
    for (const Case& c : cases)
        EXPECT_EQ(PinResize::resized(start, c.edges, c.delta, aspect, minimum, maximum), c.expected) << c.name;
}
