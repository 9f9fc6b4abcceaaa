/*
 * Compares two sizes by their gap as a percentage of the larger: 10 and 9.5 differ by 5 per cent.
 */
#include "Core/Geo/ArePixelCoeficientsInRange.h"

#include <algorithm>
#include <cmath>

namespace ORV::Core::Geo
{

bool ArePixelCoeficientsInRange(double p, double q, double tolerancePercent)
{
    double const hi = std::max(p, q);
    double const lo = std::min(p, q);
    if (hi == 0 || lo == 0)
        return hi == lo;
    return std::fabs((hi - lo) / hi * 100.0) <= tolerancePercent;
}

} // namespace ORV::Core::Geo
