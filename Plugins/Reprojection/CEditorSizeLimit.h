#pragma once

#include <cstdint>

namespace ORV::Reprojection
{

// The largest image the editor holds: kLargestSide pixels a side and kLargestArea pixels in all.
// The editor refuses a layer or canvas beyond them ("Invalid parameters are specified for the
// event"), so a destination beyond them is refused before anything is changed.
class CEditorSizeLimit
{
public:
    static constexpr std::int64_t kLargestSide = 30000;
    static constexpr std::int64_t kLargestArea = std::int64_t{1} << 28;

    static bool Holds(std::int64_t width, std::int64_t height);
    // A pixel size, three significant figures rounded up, at which a destination that is width x
    // height pixels at pixelSize fits: the sides shrink by the factor the size grows, and the
    // extent's snapping to whole pixels may add one pixel at each end.
    static double FittingPixelSize(std::int64_t width, std::int64_t height, double pixelSize);
};

} // namespace ORV::Reprojection
