/*
 * Checks the bounding box template and its vertex type with double coordinates. A box grows point
 * by point through Update or is given its corners by Set, and tracks separately whether it is
 * valid and whether it has an area. The tests also convert both types to the kit's rectangle and
 * point.
 */
#include "Common/Code/General/CExtents.h"

#include <gtest/gtest.h>
#include "tests/Common/Code/General/CStringTestPrinter.h"

using Vertex = Common::CVertex<double>;
using Extents = Common::CExtents<Vertex, double>;

TEST(CExtents, UpdateGrowsTheBoxAndSetsValid)
{
    Extents box;
    EXPECT_FALSE(box.IsValid());
    // The first point becomes both minimum and maximum, so the box is valid but has no area yet.
    box.Update(Vertex(2, 3));
    EXPECT_TRUE(box.IsValid());
    EXPECT_EQ(box.GetMinX(), 2);
    EXPECT_EQ(box.GetMaxX(), 2);
    EXPECT_EQ(box.GetMinY(), 3);
    EXPECT_EQ(box.GetMaxY(), 3);
    EXPECT_FALSE(box.IsProperArea());

    box.Update(Vertex(5, 7));
    // The middle is ((2 + 5) / 2, (3 + 7) / 2) = (3.5, 5).
    EXPECT_EQ(box.GetMiddlePoint(), Vertex(3.5, 5));
    EXPECT_TRUE(box.IsProperArea());
    EXPECT_EQ(box.GetTop(), 7);
    EXPECT_EQ(box.GetBottom(), 3);

    box.Update(Vertex(-1, 10));
    EXPECT_EQ(box.GetMinX(), -1);
    EXPECT_EQ(box.GetMaxY(), 10);
    // Corner 1 is the minimum of both axes and corner 4 the maximum of both.
    EXPECT_EQ(box.GetCorner(1), Vertex(-1, 3));
    EXPECT_EQ(box.GetCorner(4), Vertex(5, 10));
}

TEST(CExtents, PointInsideLeavesValidAsItWas)
{
    Extents box;
    box.Set(0, 0, 10, 10);
    box.Reset(0);
    EXPECT_FALSE(box.IsValid());
    // After Reset(0) the corners are all (0, 0) with opposite signs: a point at the origin moves nothing.
    box.Update(Vertex(0, 0));
    EXPECT_FALSE(box.IsValid());

    Extents set;
    set.Set(0, 0, 10, 10);
    set.Update(Vertex(4, 4));
    EXPECT_TRUE(set.IsValid());
    // The kit's constructor takes minimum and maximum X before the Y pair, unlike Set, which takes
    // two corner points.
    EXPECT_EQ(set.ToBRect(), RezIvur::BRect(0, 10, 0, 10));
}

TEST(CExtents, KitRectangleRoundTrip)
{
    Extents box;
    box.Set(1, 2, 3, 4);
    RezIvur::BRect const rect = box.ToBRect();
    EXPECT_EQ(rect.GetMinX(), 1);
    EXPECT_EQ(rect.GetMaxX(), 3);
    EXPECT_EQ(rect.GetMinY(), 2);
    EXPECT_EQ(rect.GetMaxY(), 4);

    Extents back;
    back = rect;
    EXPECT_TRUE(back.IsValid());
    for (int corner = 1; corner <= 4; ++corner)
        EXPECT_EQ(back.GetCorner(corner), box.GetCorner(corner)) << corner;
}

TEST(CExtents, ProperAreaNeedsPositiveEdges)
{
    struct Case
    {
        double x1, y1, x2, y2;
        bool proper;
    };
    // Set does not sort its corners, so the last case has edges of -1 and -1. Their product would
    // be positive, which is why each edge must be positive by itself.
    for (Case const c : {Case{0, 0, 1, 1, true}, Case{0, 0, 0, 1, false}, Case{0, 0, 1, 0, false},
                         Case{1, 1, 0, 0, false}})
    {
        Extents box;
        box.Set(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(box.IsProperArea(), c.proper) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(CVertex, ExactEqualitySwapAndKitPoint)
{
    // In doubles 0.1 + 0.2 is slightly more than 0.3, and the comparison has no tolerance to hide
    // that.
    EXPECT_NE(Vertex(0.1 + 0.2, 0), Vertex(0.3, 0));
    Vertex v(1, 2);
    v.Swap();
    EXPECT_EQ(v, Vertex(2, 1));
    double x = 0;
    double y = 0;
    v.GetXY(x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(v.ToBPoint(), RezIvur::BPoint(2, 1, 0));
}
