// The largest destination the editor holds, and the pixel size that brings one beyond it inside.

#include "Plugins/Reprojection/CEditorSizeLimit.h"

#include <gtest/gtest.h>

#include <cmath>

using ORV::Reprojection::CEditorSizeLimit;

TEST(EditorSizeLimit, HoldsUpToTheLargestSideAndArea)
{
    struct SizeCase
    {
        std::int64_t width, height;
        bool holds;
    } const cases[] = {{1, 1, true},          {30000, 1, true},      {1, 30000, true},       {30001, 1, false},
                       {1, 30001, false},     {16384, 16384, true},  {16384, 16385, false},  {30000, 8948, false},
                       {30000, 8947, true},   {0, 10, false},        {10, -1, false},        {40076, 40076, false}};
    for (SizeCase const& c : cases)
        EXPECT_EQ(CEditorSizeLimit::Holds(c.width, c.height), c.holds) << c.width << " x " << c.height;
}

TEST(EditorSizeLimit, TheFittingPixelSizeBringsTheDestinationInsideWithRoomForSnapping)
{
    struct FitCase
    {
        std::int64_t width, height;
        double pixelSize;
        double fitting;
    } const cases[] = {
        // The area binds: 40076 / 2.45 + 2 each way is under 16384.
        {40076, 40076, 1000.0, 2450.0},
        // A side binds.
        {60000, 100, 10.0, 20.1},
        // Degrees.
        {100000, 50000, 0.0036, 0.0156},
        // Already inside: the same size, rounded up to three figures.
        {100, 100, 5.0, 5.0},
    };
    for (FitCase const& c : cases)
    {
        double const fitting = CEditorSizeLimit::FittingPixelSize(c.width, c.height, c.pixelSize);
        EXPECT_NEAR(fitting, c.fitting, 1e-9 * c.fitting) << c.width << " x " << c.height;
        double const factor = fitting / c.pixelSize;
        auto const side = [&](std::int64_t pixels) {
            return static_cast<std::int64_t>(std::ceil(static_cast<double>(pixels) / factor + 2.0));
        };
        EXPECT_TRUE(CEditorSizeLimit::Holds(side(c.width), side(c.height))) << c.width << " x " << c.height;
    }
}
