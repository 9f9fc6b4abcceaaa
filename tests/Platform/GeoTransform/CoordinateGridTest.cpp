/*
 * Checks the coordinate grid against the pixel mapping it approximates, for one projection whose
 * axes separate and one whose axes do not. The fixture builds a PROJ operation from longitude and
 * latitude to the target system and wraps it in one mapping for each pool worker. The test
 * prepares the grid from those mappings, fills it row by row, and asks the first mapping for the
 * exact position of each pixel centre. The extremes of those exact positions then test the
 * footprint the grid reports.
 */
#include "Platform/GeoTransform/BCoordinateGrid.h"
#include "Platform/GeoTransform/BPixelMapping.h"
#include "Platform/GeoTransform/BThreadPool.h"
#include "Platform/RezIvur/BMathTransform.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

namespace
{

using GeoTransform::BCoordinateGrid;
using GeoTransform::BPixelMapping;
using GeoTransform::BThreadPool;

constexpr int kSize = 300;

struct Target
{
    char const* name;
    char const* crs;
    double half; // the destination's half width and height in metres
    bool separable;
};

void PrintTo(Target const& target, std::ostream* out)
{
    *out << target.name;
}

// The source is the world at one degree a pixel; the destination a square of kSize pixels about
// the target's origin.
class CoordinateGridTest : public ::testing::TestWithParam<Target>
{
protected:
    // A failed assertion here skips the test body, but TearDown still runs, so the pointers start
    // as null.
    void SetUp() override
    {
        m_context = proj_context_create();
        PJ* const operation = proj_create_crs_to_crs(m_context, "EPSG:4326", GetParam().crs, nullptr);
        ASSERT_NE(operation, nullptr);
        // Normalizing returns a new object with longitude first, which the affine source needs, so
        // the first operation can be destroyed at once.
        m_operation = proj_normalize_for_visualization(m_context, operation);
        proj_destroy(operation);
        ASSERT_NE(m_operation, nullptr);
        std::unique_ptr<RezIvur::BMathTransform> const source(RezIvur::BMathTransform::CreateAffine(1, 0, -180, 0, -1, 90));
        for (unsigned int worker = 0; worker < m_pool.GetThreadCount(); ++worker)
        {
            m_mappings.push_back(std::make_unique<BPixelMapping>(std::vector<PJ*>{m_operation}, *source));
            // The origin is the top left corner, hence the negated OriginX() for y. For LaeaEurope
            // that is (-9000000, 9000000) with pixels of 18000000 / 300 = 60000 m.
            m_mappings.back()->SetDestinationGrid(OriginX(), -OriginX(), Resolution(), Resolution());
        }
    }

    void TearDown() override
    {
        // The mappings were built on the operation and the operation on the context, so they go in
        // that order.
        m_mappings.clear();
        proj_destroy(m_operation);
        proj_context_destroy(m_context);
    }

    double OriginX() const { return -GetParam().half; }
    double Resolution() const { return 2 * GetParam().half / kSize; }

    PJ_CONTEXT* m_context = nullptr;
    PJ* m_operation = nullptr;
    BThreadPool m_pool{4};
    BCoordinateGrid::Mappings m_mappings;
};

// Every position the grid gives lies within its tolerance of the exact one; a mapping whose source
// columns follow the destination's columns alone and rows its rows alone (Web Mercator) gives the
// exact positions themselves and refines nothing.
TEST_P(CoordinateGridTest, PositionsLieWithinTheToleranceOfTheExactOnes)
{
    BCoordinateGrid grid(kSize, kSize);
    grid.Prepare(0, kSize - 1, m_mappings, m_pool);
    EXPECT_EQ(grid.IsSeparable(0, kSize - 1), GetParam().separable);
    double const tolerance = GetParam().separable ? 1e-6 : BCoordinateGrid::kMaxError;
    std::vector<double> x(kSize), y(kSize);
    // The ranges start inverted, so the first known position sets all four bounds.
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (int row = 0; row < kSize; ++row)
    {
        grid.FillRow(row, 0, kSize - 1, x.data(), y.data());
        for (int column = 0; column < kSize; ++column)
        {
            double exactX = 0.0, exactY = 0.0;
            bool const known = m_mappings.front()->DestinationToSource(column + 0.5, row + 0.5, exactX, exactY);
            if (!known || std::isnan(x[static_cast<std::size_t>(column)]))
            {
                // Positions the grid leaves unknown lie where a conversion fails or next to one.
                EXPECT_FALSE(GetParam().separable) << column << ", " << row;
                // Skipping keeps unknown positions out of the extremes that the footprint is held
                // to.
                continue;
            }
            ASSERT_NEAR(x[static_cast<std::size_t>(column)], exactX, tolerance) << column << ", " << row;
            ASSERT_NEAR(y[static_cast<std::size_t>(column)], exactY, tolerance) << column << ", " << row;
            minX = std::min(minX, exactX);
            maxX = std::max(maxX, exactX);
            minY = std::min(minY, exactY);
            maxY = std::max(maxY, exactY);
        }
    }
    double footMinX = 0.0, footMaxX = 0.0, footMinY = 0.0, footMaxY = 0.0;
    ASSERT_TRUE(grid.GetFootprint(RezIvur::BIntRect{0, kSize - 1, 0, kSize - 1}, footMinX, footMaxX, footMinY, footMaxY));
    // The checks are one-sided: the footprint may be larger than the exact range but must not cut
    // into it.
    EXPECT_LE(footMinX, minX + tolerance);
    EXPECT_GE(footMaxX, maxX - tolerance);
    EXPECT_LE(footMinY, minY + tolerance);
    EXPECT_GE(footMaxY, maxY - tolerance);
    if (GetParam().separable)
    {
        // The limit is 65536 bytes, while two doubles for each of the 90000 pixels would take
        // 1440000.
        EXPECT_LT(grid.GetMemoryBytes(), std::size_t{64} << 10) << "no cell is refined";
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, CoordinateGridTest,
                         ::testing::Values(Target{"WebMercator", "EPSG:3857", 20037508.342789244, true},
                                           Target{"LaeaEurope", "EPSG:3035", 9000000.0, false}),
                         [](auto const& target) { return std::string(target.param.name); });

} // namespace
