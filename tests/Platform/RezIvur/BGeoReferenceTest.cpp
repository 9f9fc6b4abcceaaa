/*
 * Checks equality of georeference records that hold point pairs but no fitted transform. Pair
 * fills in the values a case does not care about, With wraps a list in a record, and the tests
 * compare such records for order, repeats, labels, enabled flags, signed zeros and NaN.
 */
#include "Platform/RezIvur/BGeoReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

using RezIvur::BGeoReference;
using RezIvur::BPointPair;
using RezIvur::BString;

BPointPair Pair(double column, double row, double x, double y = 0.0, std::wstring const& label = L"", bool enabled = true)
{
    return BPointPair(column, row, x, y, 0.0, BString(label.c_str()), enabled);
}

BGeoReference With(std::vector<BPointPair> const& pairs)
{
    BGeoReference record;
    // kNoTransform stores the pairs without fitting, so lists too short for a fit, even empty
    // ones, can be compared.
    record.SetPointPairVector(pairs, RezIvur::kNoTransform);
    return record;
}

// Two records are equal when they hold the same point pairs, in whatever order, each as many
// times; a pair holding NaN equals none, and a record is equal to itself.
TEST(BGeoReferenceTest, PointPairsAreComparedAsAMultiset)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        char const* name;
        std::vector<BPointPair> first;
        std::vector<BPointPair> second;
        bool equal;
    };
    // In "twice against once" both lists have three pairs and the same distinct values, so
    // checking size and membership alone would call them equal. Only the counts, 2 and 1 against 1
    // and 2, tell them apart.
    std::vector<Case> const cases = {
        {"same order", {Pair(1, 2, 3), Pair(4, 5, 6)}, {Pair(1, 2, 3), Pair(4, 5, 6)}, true},
        {"another order", {Pair(1, 2, 3), Pair(4, 5, 6), Pair(7, 8, 9)}, {Pair(7, 8, 9), Pair(1, 2, 3), Pair(4, 5, 6)}, true},
        {"twice against once", {Pair(1, 2, 3), Pair(1, 2, 3), Pair(4, 5, 6)}, {Pair(1, 2, 3), Pair(4, 5, 6), Pair(4, 5, 6)}, false},
        {"one value apart", {Pair(1, 2, 3), Pair(4, 5, 6)}, {Pair(4, 5, 6), Pair(1, 2, 3.5)}, false},
        {"labels", {Pair(1, 2, 3, 0, L"a"), Pair(1, 2, 3, 0, L"b")}, {Pair(1, 2, 3, 0, L"b"), Pair(1, 2, 3, 0, L"a")}, true},
        {"labels apart", {Pair(1, 2, 3, 0, L"a"), Pair(4, 5, 6)}, {Pair(4, 5, 6), Pair(1, 2, 3, 0, L"c")}, false},
        {"enabled apart", {Pair(1, 2, 3, 0, L"", true), Pair(4, 5, 6)}, {Pair(4, 5, 6), Pair(1, 2, 3, 0, L"", false)}, false},
        {"signed zeros", {Pair(0.0, 1, 2), Pair(4, 5, 6)}, {Pair(4, 5, 6), Pair(-0.0, 1, 2)}, true},
        {"NaN", {Pair(nan, 1, 2), Pair(4, 5, 6)}, {Pair(4, 5, 6), Pair(nan, 1, 2)}, false},
        {"NaN in order", {Pair(1, 2, nan)}, {Pair(1, 2, nan)}, false},
        {"sizes apart", {Pair(1, 2, 3)}, {Pair(1, 2, 3), Pair(1, 2, 3)}, false},
        {"none", {}, {}, true},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(With(c.first) == With(c.second), c.equal) << c.name;
        // A one-way containment test could pass in one direction and fail in the other, so both
        // are asked.
        EXPECT_EQ(With(c.second) == With(c.first), c.equal) << c.name << ", the other way";
    }
    // Its pair does not even equal itself, so this holds only if identity is tested before the
    // contents.
    BGeoReference const withNaN = With({Pair(nan, 1, 2)});
    EXPECT_TRUE(withNaN == withNaN) << "the same object";
}

// A long list in reverse order is told equal, and one pair changed among them unequal.
TEST(BGeoReferenceTest, LongListsInAnotherOrder)
{
    // Column i % 700 and row i / 700 give each i its own position: 1401 becomes column 1, row 2.
    // Searching the reversed list pair by pair would take about 1.25 billion comparisons.
    std::vector<BPointPair> forward;
    for (int i = 0; i < 50000; ++i)
        forward.push_back(Pair(i % 700, i / 700, i * 0.5, -i * 0.25));
    std::vector<BPointPair> backward(forward.rbegin(), forward.rend());
    EXPECT_TRUE(With(forward) == With(backward));
    // The size stays the same, so only the contents can reveal the change.
    backward[12345] = Pair(1, 1, 1e9);
    EXPECT_FALSE(With(forward) == With(backward));
}

} // namespace
