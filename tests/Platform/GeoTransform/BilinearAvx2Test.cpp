#include "Platform/GeoTransform/BBilinearAvx2.h"
#include "Platform/GeoTransform/BRowResampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using GeoTransform::BRowPlanes;
using GeoTransform::BRowResampler;
using GeoTransform::BSourceBlock;

namespace
{
double const kNaN = std::numeric_limits<double>::quiet_NaN();

enum class Positions
{
    // Uniform over the block and a little beyond it on every side.
    kAroundBlock,
    // Uniform over the block, every 29th pixel NaN or outside the image, so that some eights hold one and some none.
    kSprinkledBackground,
    // A smooth run, as the coordinate grid gives, across the block's lower right corner.
    kAcrossCorner,
    // Every position on the block's edges and the image's: half-pixel steps, whole pixels, just inside.
    kEdges,
    // Smooth runs that cross rows at a slant, up and down, so that an eight's upper rows are one
    // row and the next, or more, down to the block's last row.
    kSlanted,
};

struct VectorCase
{
    char const* name;
    unsigned int planes;
    unsigned int bits;
    // The image, and the block inside it.
    int imageWidth, imageHeight;
    int left, top, right, bottom;
    // Samples of row padding.
    int padding;
    Positions positions;
    int count;
};

VectorCase const kCases[] = {
    {"one_plane_whole_image", 1, 8, 40, 30, 0, 0, 39, 29, 0, Positions::kAroundBlock, 1000},
    {"three_planes_whole_image", 3, 8, 40, 30, 0, 0, 39, 29, 0, Positions::kAroundBlock, 1003},
    {"four_planes_inner_block", 4, 8, 100, 80, 20, 10, 60, 50, 3, Positions::kAroundBlock, 997},
    {"two_planes_inner_block", 2, 8, 100, 80, 20, 10, 60, 50, 0, Positions::kAroundBlock, 1001},
    {"three_planes_background", 3, 8, 64, 64, 0, 0, 63, 63, 5, Positions::kSprinkledBackground, 2005},
    {"one_plane_corner", 1, 8, 50, 50, 10, 10, 49, 49, 0, Positions::kAcrossCorner, 515},
    {"three_planes_corner_padded", 3, 8, 50, 50, 0, 0, 49, 49, 7, Positions::kAcrossCorner, 515},
    {"four_planes_edges", 4, 8, 33, 17, 0, 0, 32, 16, 0, Positions::kEdges, 0},
    {"one_plane_edges_inner_block", 1, 8, 33, 17, 4, 3, 20, 12, 1, Positions::kEdges, 0},
    {"one_column_block", 3, 8, 20, 20, 7, 0, 7, 19, 0, Positions::kAroundBlock, 203},
    {"one_row_block", 3, 8, 20, 20, 0, 9, 19, 9, 0, Positions::kAroundBlock, 203},
    {"two_by_two_block", 1, 8, 2, 2, 0, 0, 1, 1, 0, Positions::kAroundBlock, 67},
    {"sixteen_bit_three_planes", 3, 16, 40, 30, 0, 0, 39, 29, 0, Positions::kAroundBlock, 1003},
    {"sixteen_bit_two_planes_corner", 2, 16, 50, 50, 10, 10, 49, 49, 0, Positions::kAcrossCorner, 515},
    {"sixteen_bit_four_planes_edges", 4, 16, 33, 17, 4, 3, 20, 12, 0, Positions::kEdges, 0},
    {"three_planes_slanted", 3, 8, 300, 60, 0, 0, 299, 59, 0, Positions::kSlanted, 1200},
    {"one_plane_slanted_inner_block", 1, 8, 300, 60, 10, 5, 280, 40, 2, Positions::kSlanted, 1200},
};

void MakePositions(VectorCase const& c, std::vector<double>& x, std::vector<double>& y)
{
    std::mt19937 random(12345);
    x.clear();
    y.clear();
    switch (c.positions)
    {
    case Positions::kAroundBlock:
    case Positions::kSprinkledBackground:
    {
        double const margin = c.positions == Positions::kAroundBlock ? 2.0 : 0.0;
        std::uniform_real_distribution<double> column(c.left - margin, c.right + 1 + margin);
        std::uniform_real_distribution<double> row(c.top - margin, c.bottom + 1 + margin);
        for (int i = 0; i < c.count; ++i)
        {
            x.push_back(column(random));
            y.push_back(row(random));
            if (c.positions == Positions::kSprinkledBackground && i % 29 == 3)
                (i % 2 ? x : y).back() = i % 3 == 0 ? kNaN : (i % 3 == 1 ? -0.25 : c.imageWidth + 0.5);
        }
        break;
    }
    case Positions::kAcrossCorner:
        for (int i = 0; i < c.count; ++i)
        {
            x.push_back(c.right + 1.0 - 0.05 * (c.count - i) + 0.001 * i);
            y.push_back(c.bottom + 1.0 - 0.0371 * (c.count - i) * 0.1 - 1e-9);
        }
        break;
    case Positions::kSlanted:
        // Slopes of a tenth of a row to three rows a pixel, each run from the top of the block to
        // a little below it, or back.
        for (double slope : {0.1, 0.21, 0.4, 0.9, 3.0, -0.21, -0.4})
            for (int i = 0; i < c.count / 7; ++i)
            {
                double const down = (slope > 0 ? c.top : c.bottom + 1.5) + slope * i;
                x.push_back(c.left + 0.3 + std::fmod(1.37 * i, c.right - c.left - 2.0));
                y.push_back(std::clamp(down, c.top - 0.25, c.bottom + 1.5));
            }
        break;
    case Positions::kEdges:
    {
        std::vector<double> columns, rows;
        for (double v : {double(c.left), double(c.right + 1), 0.0, double(c.imageWidth)})
            for (double d : {-0.5, -1e-9, 0.0, 1e-9, 0.25, 0.5, 0.75, 1.0})
                columns.push_back(v + d);
        for (double v : {double(c.top), double(c.bottom + 1), 0.0, double(c.imageHeight)})
            for (double d : {-0.5, -1e-9, 0.0, 1e-9, 0.25, 0.5, 0.75, 1.0})
                rows.push_back(v + d);
        columns.push_back(kNaN);
        rows.push_back(kNaN);
        for (double row : rows)
            for (double column : columns)
            {
                x.push_back(column);
                y.push_back(row);
            }
        break;
    }
    }
}

// A block whose buffer ends at its last sample, so that a read past it leaves the allocation.
struct Block
{
    Block(VectorCase const& c)
    {
        int const width = c.right - c.left + 1, height = c.bottom - c.top + 1;
        int const bytes = static_cast<int>(c.bits / 8);
        block = {c.left, c.top, c.right, c.bottom, width + c.padding, c.imageWidth, c.imageHeight};
        std::size_t const samples = std::size_t(height - 1) * std::size_t(block.strideSamples) + std::size_t(width);
        std::mt19937 random(777);
        for (unsigned int plane = 0; plane < c.planes; ++plane)
        {
            data.emplace_back(samples * bytes);
            for (unsigned char& byte : data.back())
                byte = static_cast<unsigned char>(random());
            // Runs of the extremes, where rounding and clamping show.
            for (std::size_t i = 0; i < data.back().size() / 5; ++i)
                data.back()[(i * 37) % data.back().size()] = (i % 2) ? 0xFF : 0x00;
            pointers.push_back(data.back().data());
        }
    }

    BSourceBlock block;
    std::vector<std::vector<unsigned char>> data;
    std::vector<unsigned char const*> pointers;
};

struct Row
{
    Row(unsigned int planes, std::size_t bytes) : data(planes, std::vector<unsigned char>(bytes, 0xA5))
    {
        for (auto& plane : data)
            pointers.push_back(plane.data());
    }
    std::vector<std::vector<unsigned char>> data;
    std::vector<unsigned char*> pointers;
};

class BilinearAvx2Test : public testing::TestWithParam<VectorCase>
{
};

TEST_P(BilinearAvx2Test, GivesTheScalarKernelsSamplesAndBackground)
{
    if (!GeoTransform::BBilinearAvx2::IsSupported())
        GTEST_SKIP() << "no AVX2 on this processor";
    VectorCase const& c = GetParam();
    std::vector<double> x, y;
    MakePositions(c, x, y);
    int const count = static_cast<int>(x.size());
    Block const source(c);
    double const maximum = c.bits == 16 ? 65535.0 : 255.0;
    // Room for the largest offset and a sample past the row, which must stay as it was.
    std::size_t const bytes = std::size_t(count + 6) * (c.bits / 8);
    // Every offset into the row, so that the eights fall on every alignment of the output.
    for (int offset : {0, 1, 5})
    {
        Row scalarRow(c.planes, bytes), vectorRow(c.planes, bytes);
        BRowResampler scalar, vector;
        scalar.SetVectorised(false);
        BRowPlanes const scalarPlanes{source.pointers.data(), scalarRow.pointers.data(), c.planes,
                                      std::size_t(offset) * (c.bits / 8), c.bits};
        BRowPlanes const vectorPlanes{source.pointers.data(), vectorRow.pointers.data(), c.planes,
                                      std::size_t(offset) * (c.bits / 8), c.bits};
        scalar.Resample(GeoTransform::kBilinear, x.data(), y.data(), count, source.block, scalarPlanes, maximum);
        vector.Resample(GeoTransform::kBilinear, x.data(), y.data(), count, source.block, vectorPlanes, maximum);
        EXPECT_EQ(vector.GetBackground(), scalar.GetBackground()) << "offset " << offset;
        for (unsigned int plane = 0; plane < c.planes; ++plane)
            for (int i = 0; i < count; ++i)
            {
                std::size_t const at = (std::size_t(offset) + std::size_t(i)) * (c.bits / 8);
                ASSERT_EQ(0, std::memcmp(&vectorRow.data[plane][at], &scalarRow.data[plane][at], c.bits / 8))
                    << "plane " << plane << ", pixel " << i << " at (" << x[std::size_t(i)] << ", "
                    << y[std::size_t(i)] << "), offset " << offset;
            }
        // Nothing written beyond the row's pixels.
        for (unsigned int plane = 0; plane < c.planes; ++plane)
            EXPECT_EQ(vectorRow.data[plane].back(), 0xA5);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BilinearAvx2Test, testing::ValuesIn(kCases),
                         [](testing::TestParamInfo<VectorCase> const& param) { return std::string(param.param.name); });
} // namespace
