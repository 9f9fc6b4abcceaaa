/*
 * Checks image dimensions against the editor's limits and, for an image that is too large,
 * searches for a slightly coarser pixel size at which it fits.
 */
#include "Plugins/Reprojection/CEditorSizeLimit.h"

#include <algorithm>
#include <cmath>

namespace ORV::Reprojection
{
namespace
{
// Pixels the snapping of the extent may add to each side.
constexpr double kSnapPixels = 2.0;

bool FitsAt(double width, double height, double factor)
{
    double const w = std::ceil(width / factor + kSnapPixels), h = std::ceil(height / factor + kSnapPixels);
    return w <= CEditorSizeLimit::kLargestSide && h <= CEditorSizeLimit::kLargestSide &&
           w * h <= static_cast<double>(CEditorSizeLimit::kLargestArea);
}

// The value rounded up to three significant figures.
double RoundUp(double value)
{
    // For 1234 the scale is 10, so 123.4 becomes 124 and the result 1240. The value must be
    // positive. The small subtraction keeps floating-point noise from raising a value that already
    // has three figures.
    double const scale = std::pow(10.0, std::floor(std::log10(value)) - 2.0);
    return std::ceil(value / scale - 1e-9) * scale;
}
} // namespace

bool CEditorSizeLimit::Holds(std::int64_t width, std::int64_t height)
{
    // The sides are checked first, so the product stays at or below 900,000,000 and cannot
    // overflow.
    return width >= 1 && height >= 1 && width <= kLargestSide && height <= kLargestSide &&
           width * height <= kLargestArea;
}

double CEditorSizeLimit::FittingPixelSize(std::int64_t width, std::int64_t height, double pixelSize)
{
    double const w = static_cast<double>(std::max<std::int64_t>(width, 1));
    double const h = static_cast<double>(std::max<std::int64_t>(height, 1));
    // The area term ignores the snapping pixels, so this is a first estimate. For 20000 x 20000 it
    // is about 1.2207, giving 16386 pixels a side, just over the area limit; one step of 1.001
    // gives 16370, which fits.
    double factor = std::max({1.0, w / (kLargestSide - kSnapPixels), h / (kLargestSide - kSnapPixels),
                              std::sqrt(w * h / static_cast<double>(kLargestArea))});
    while (!FitsAt(w, h, factor))
        factor *= 1.001;
    double fitting = RoundUp(pixelSize * factor);
    while (!FitsAt(w, h, fitting / pixelSize))
        fitting = RoundUp(fitting * 1.001);
    return fitting;
}

} // namespace ORV::Reprojection
