/*
 * Checks that a point pair keeps its pixel position as doubles and derives whole pixels from it by
 * rounding. Equality uses the exact position, while GetColumn and GetRow give the rounded one.
 * Whole-number constructors and setters must lead to the same state as fractional ones given whole
 * values.
 */
#include "Platform/RezIvur/BPointPair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using RezIvur::BPointPair;
using RezIvur::BString;

TEST(BPointPair, KeepsSubPixelPositionsAsGiven)
{
    BPointPair const pair(-1910.5, 49.5005, 1000.0, 2000.0, 3.0, BString(L"A"), true);
    EXPECT_EQ(pair.GetPixelColumn(), -1910.5);
    EXPECT_EQ(pair.GetPixelRow(), 49.5005);
    EXPECT_EQ(pair.GetSourcePoint().GetX(), -1910.5);
    EXPECT_EQ(pair.GetSourcePoint().GetY(), 49.5005);

    // Two positions in the same whole pixel are still two positions.
    BPointPair const near(10.2, 5.0, 1.0, 2.0, 0.0, BString(L"p"), true);
    BPointPair const nearer(10.4, 5.0, 1.0, 2.0, 0.0, BString(L"p"), true);
    // Both 10.2 and 10.4 round to column 10, so an equality built on the whole pixels would
    // wrongly merge these pairs.
    EXPECT_EQ(near.GetColumn(), nearer.GetColumn());
    EXPECT_NE(near, nearer);

    BPointPair moved = near;
    moved.SetPixelPosition(10.4, 5.0);
    EXPECT_EQ(moved, nearer);
}

TEST(BPointPair, WholePixelConstructorsAgree)
{
    long const column = 12;
    long const row = -7;
    BPointPair const fromLong(column, row, 1.0, 2.0, 0.0, BString(L"w"), false);
    BPointPair const fromInt(12, -7, 1.0, 2.0, 0.0, BString(L"w"), false);
    BPointPair const fromDouble(12.0, -7.0, 1.0, 2.0, 0.0, BString(L"w"), false);
    EXPECT_EQ(fromLong, fromInt);
    EXPECT_EQ(fromLong, fromDouble);
    EXPECT_EQ(fromLong.GetColumn(), 12);
    EXPECT_EQ(fromLong.GetPixelRow(), -7.0);

    BPointPair set;
    set.SetColumn(3);
    set.SetRow(4);
    EXPECT_EQ(set.GetPixelColumn(), 3.0);
    EXPECT_EQ(set.GetPixelRow(), 4.0);
}

// Whole pixels are the nearest ones, halves away from zero, never the ones toward zero.
TEST(BPointPair, WholePixelIsTheNearest)
{
    struct Case
    {
        double position;
        std::int32_t whole;
    };
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // Values outside the 32-bit range clamp, so 3e9 becomes 2147483647, and NaN becomes 0. A plain
    // cast of such values is undefined behaviour, so they must be caught before the conversion.
    Case const cases[] = {
        {10.7, 11}, {10.5, 11},  {10.49, 10}, {-3.2, -3},    {-3.5, -4},    {-3.6, -4},  {0.0, 0},
        {-0.4, 0},  {49.5005, 50}, {3e9, kMax}, {-3e9, kMin}, {HUGE_VAL, kMax}, {std::nan(""), 0},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(BPointPair::ToWholePixel(c.position), c.whole);
        // Repeats each case through the constructor, so the getters must agree with ToWholePixel
        // on both axes.
        BPointPair const pair(c.position, c.position, 0.0, 0.0, 0.0, BString(), true);
        EXPECT_EQ(pair.GetColumn(), c.whole);
        EXPECT_EQ(pair.GetRow(), c.whole);
    }
}
