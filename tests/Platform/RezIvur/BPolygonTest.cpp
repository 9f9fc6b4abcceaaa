/*
 * Checks the corners, bounding box and point containment of BPolygon, and that text passes between
 * BString and QString in both directions unchanged.
 */
#include "Platform/RezIvur/BPolygon.h"
#include "Platform/RezIvur/MakeQString.h"

#include <gtest/gtest.h>

using namespace RezIvur;

TEST(BPolygon, FromARectangleHasItsFourCornersAndBox)
{
    BPolygon const polygon(BRectangle(10.0, 20.0, -5.0, 5.0));
    ASSERT_EQ(polygon.GetCorners().size(), 4u);
    EXPECT_EQ(polygon.GetBoundingRect(), BRect(10.0, 20.0, -5.0, 5.0));
    EXPECT_TRUE(polygon.Contains(BPoint(15.0, 0.0)));
    EXPECT_FALSE(polygon.Contains(BPoint(25.0, 0.0)));
    EXPECT_FALSE(BPolygon().Contains(BPoint(0.0, 0.0)));
}

TEST(BPolygon, ConcaveOutlineLeavesItsNotchOut)
{
    // An L whose arms are 4 wide. (8, 8) lies inside the bounding box but in the notch, so a box
    // test alone would accept it.
    BPolygon const l({BPoint(0, 0), BPoint(10, 0), BPoint(10, 4), BPoint(4, 4), BPoint(4, 10), BPoint(0, 10)});
    EXPECT_TRUE(l.Contains(BPoint(2, 8)));
    EXPECT_FALSE(l.Contains(BPoint(8, 8)));
}

TEST(MakeQString, KeepsCharactersOutsideTheBasicPlane)
{
    // Three characters give four QChar units, since 0x1F600 lies above 0xFFFF and takes a
    // surrogate pair in UTF-16.
    BString const text(std::wstring{L'a', static_cast<wchar_t>(0x1F600), static_cast<wchar_t>(0xE9)});
    QString const q = MakeQString(text);
    EXPECT_EQ(q.size(), 4);
    EXPECT_EQ(MakeBString(q), text);
}
