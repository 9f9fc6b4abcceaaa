/*
 * Pins down the argument order of BRect, its closed edges, and how it grows to take in a point.
 */
#include "Platform/RezIvur/BRect.h"

#include <gtest/gtest.h>

using RezIvur::BPoint;
using RezIvur::BRect;

TEST(BRect, FieldsAreMinXMaxXMinYMaxY)
{
    BRect const r(1, 3, 2, 4);
    EXPECT_EQ(r.GetMinX(), 1);
    EXPECT_EQ(r.GetMaxX(), 3);
    EXPECT_EQ(r.GetMinY(), 2);
    EXPECT_EQ(r.GetMaxY(), 4);
    EXPECT_EQ(r.GetCentre(), BPoint(2, 3));
}

TEST(BRect, IntersectionAndContainmentCountEdges)
{
    BRect const r(0, 10, 0, 10);
    // The two share just the corner (10, 10), which is enough.
    EXPECT_TRUE(r.Intersects(BRect(10, 20, 10, 20)));
    EXPECT_FALSE(r.Intersects(BRect(10.5, 20, 0, 10)));
    EXPECT_TRUE(r.Contains(BRect(0, 10, 0, 10)));
    EXPECT_FALSE(r.Contains(BRect(-1, 5, 0, 5)));
    EXPECT_TRUE(r.Contains(BPoint(10, 0)));
    EXPECT_FALSE(r.Contains(BPoint(10.001, 0)));
}

TEST(BRect, IncludeGrows)
{
    BRect r(0, 1, 0, 1);
    // Only the sides the point lies beyond move: min x from 0 to -2 and max y from 1 to 5.
    r.Include(BPoint(-2, 5));
    EXPECT_EQ(r, BRect(-2, 1, 0, 5));
}
