// The tile grid: every tile's rectangle, inclusive and margins included, for both layouts.

#include "Plugins/Tiling/CTiles.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace
{

using ORV::Tile::CTiles;
using ORV::Tile::CTilesData;

using Span = std::pair<int, int>; // first and last pixel

struct GridCase
{
    char const* name;
    bool bySize;
    CTilesData data;
    // The columns of row 0 and the rows of column 0.
    std::vector<Span> columns;
    std::vector<Span> rows;
};

// Image width, height, tiles across, down, tile width, height, margin x, y.
GridCase const kGridCases[] = {
    {"one tile by count as large as the image", false, {120, 80, 1, 1, 120, 80, 0, 0}, {{0, 119}}, {{0, 79}}},
    {"by size, the last column narrower",
     true,
     {1000, 10, 4, 1, 300, 10, 0, 0},
     {{0, 299}, {300, 599}, {600, 899}, {900, 999}},
     {{0, 9}}},
    {"by size with a horizontal margin of 20",
     true,
     {1000, 10, 4, 1, 300, 10, 20, 0},
     {{0, 319}, {280, 619}, {580, 919}, {880, 999}},
     {{0, 9}}},
    {"by size, rows clipped and widened too",
     true,
     {10, 25, 1, 3, 10, 10, 0, 2},
     {{0, 9}},
     {{0, 11}, {8, 21}, {18, 24}}},
    {"by count, seams 1 and 2 overlap by one pixel",
     false,
     {1000, 10, 3, 1, 334, 10, 0, 0},
     {{0, 333}, {333, 666}, {666, 999}},
     {{0, 9}}},
    {"by count, the third seam has no overlap",
     false,
     {10, 1, 4, 1, 3, 1, 0, 0},
     {{0, 2}, {2, 4}, {4, 6}, {7, 9}},
     {{0, 0}}},
    {"by count, seams overlapping by 3 and 2",
     false,
     {10, 1, 3, 1, 5, 1, 0, 0},
     {{0, 4}, {2, 6}, {5, 9}},
     {{0, 0}}},
    {"by count smaller than the image leaves the last column out",
     false,
     {10, 1, 3, 1, 3, 1, 0, 0},
     {{0, 2}, {3, 5}, {6, 8}},
     {{0, 0}}},
    {"by count, two tiles each wider than the image",
     false,
     {10, 1, 2, 1, 15, 1, 0, 0},
     {{0, 9}, {0, 9}},
     {{0, 0}}},
    {"by count, rows laid out like columns",
     false,
     {10, 10, 1, 3, 10, 5, 0, 0},
     {{0, 9}},
     {{0, 4}, {2, 6}, {5, 9}}},
};

class TileGridTest : public ::testing::TestWithParam<GridCase>
{
};

TEST_P(TileGridTest, EveryTileHasItsRectangle)
{
    GridCase const& c = GetParam();
    CTiles tiles(c.data);
    if (c.bySize)
        tiles.CalculateTilesByTilesSize();
    else
        tiles.CalculateTilesByTilesNumber();
    ASSERT_EQ(static_cast<int>(c.columns.size()), c.data.m_tilesAcross);
    ASSERT_EQ(static_cast<int>(c.rows.size()), c.data.m_tilesDown);
    EXPECT_EQ(tiles.GetTileCount(), c.columns.size() * c.rows.size());
    for (int row = 0; row < c.data.m_tilesDown; ++row)
        for (int column = 0; column < c.data.m_tilesAcross; ++column)
        {
            VRect const tile = tiles.GetTile(row, column);
            EXPECT_EQ(Span(tile.left, tile.right), c.columns[column])
                << "row " << row << ", column " << column;
            EXPECT_EQ(Span(tile.top, tile.bottom), c.rows[row]) << "row " << row << ", column " << column;
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, TileGridTest, ::testing::ValuesIn(kGridCases),
                         [](::testing::TestParamInfo<GridCase> const& param)
                         {
                             std::string name;
                             for (char const* p = param.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// A margin wider than a tile: border tiles grow inward only, inner tiles to the whole image.
TEST(TileGridMarginTest, AMarginWiderThanATileIsClampedToTheImage)
{
    CTiles tiles(CTilesData{100, 1, 10, 1, 10, 1, 50, 0});
    tiles.CalculateTilesByTilesSize();
    EXPECT_EQ(Span(tiles.GetTile(0, 0).left, tiles.GetTile(0, 0).right), Span(0, 59));
    EXPECT_EQ(Span(tiles.GetTile(0, 5).left, tiles.GetTile(0, 5).right), Span(0, 99));
    EXPECT_EQ(Span(tiles.GetTile(0, 9).left, tiles.GetTile(0, 9).right), Span(40, 99));
}

TEST(TileGridStartsTest, StartOffsetsAlongOneAxis)
{
    CTiles const tiles(CTilesData{});
    EXPECT_EQ(tiles.CalculateStartCoordinates(4, 3, 10), (std::vector<int>{0, 2, 4, 7}));
    EXPECT_EQ(tiles.CalculateStartCoordinates(3, 5, 10), (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(tiles.CalculateStartCoordinates(2, 15, 10), (std::vector<int>{0, -5}));
    EXPECT_EQ(tiles.CalculateStartCoordinates(1, 500, 10), (std::vector<int>{0}));
    EXPECT_TRUE(tiles.CalculateStartCoordinates(0, 5, 10).empty());
    // Sizes far beyond the image settle at once, the last tile still ending on the last pixel.
    std::vector<int> const huge = tiles.CalculateStartCoordinates(3, 1000000000, 10);
    ASSERT_EQ(huge.size(), 3u);
    EXPECT_EQ(huge.back() + 1000000000 - 1, 9);
    // An uneven excess: the earlier seams take the extra pixel (overlaps 2, 2, 1, 1 here).
    EXPECT_EQ(tiles.CalculateStartCoordinates(5, 4, 14), (std::vector<int>{0, 2, 4, 7, 10}));
}

// The largest grid the dialog lets through, 8192 x 8192 tiles of a 16384-pixel square image: every
// tile is worked out when asked for, the last one ending on the image's last pixel.
TEST(TileGridLargeTest, TheLargestGridGivesEveryTileWithoutATable)
{
    for (bool const bySize : {true, false})
    {
        CTiles tiles(CTilesData{16384, 16384, 8192, 8192, 2, 2, 1, 1});
        if (bySize)
            tiles.CalculateTilesByTilesSize();
        else
            tiles.CalculateTilesByTilesNumber();
        EXPECT_EQ(tiles.GetTileCount(), 8192u * 8192u);
        VRect const first = tiles.GetTile(0, 0);
        VRect const middle = tiles.GetTile(4096, 100);
        VRect const last = tiles.GetTile(8191, 8191);
        EXPECT_EQ(Span(first.left, first.right), Span(0, 2));
        EXPECT_EQ(Span(middle.left, middle.right), Span(199, 202));
        EXPECT_EQ(Span(middle.top, middle.bottom), Span(8191, 8194));
        EXPECT_EQ(Span(last.left, last.right), Span(16381, 16383));
        EXPECT_EQ(Span(last.top, last.bottom), Span(16381, 16383));
    }
}

// A count below one along either axis: an empty table, whichever calculation runs.
TEST(TileGridEmptyTest, ACountOfZeroGivesNoRectangles)
{
    struct EmptyCase
    {
        char const* name;
        CTilesData data;
    } const cases[] = {
        {"none across or down", {100, 100, 0, 0, 10, 10, 0, 0}},
        {"none across, three down", {100, 100, 0, 3, 10, 10, 0, 0}},
        {"three across, none down", {100, 100, 3, 0, 10, 10, 2, 2}},
        {"a negative count across", {100, 100, -2, 3, 10, 10, 0, 0}},
    };
    for (EmptyCase const& c : cases)
        for (bool const bySize : {true, false})
        {
            CTiles tiles(c.data);
            if (bySize)
                tiles.CalculateTilesByTilesSize();
            else
                tiles.CalculateTilesByTilesNumber();
            EXPECT_EQ(tiles.GetTileCount(), 0u) << c.name << (bySize ? ", by size" : ", by count");
        }
}

} // namespace
