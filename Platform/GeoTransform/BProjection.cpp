/*
 * Wraps a projection's unit formulas in the shared frame. Forward checks and clamps the input,
 * takes off the central meridian, calls ForwardUnit, then scales and shifts; Inverse undoes these
 * steps in the opposite order.
 */
#include "Platform/GeoTransform/BProjection.h"

#include <cmath>

namespace GeoTransform
{
namespace
{
// Latitudes this far beyond a pole are taken as the pole; further, the point is refused.
constexpr double kLatitudeTolerance = 1e-12;
// Longitudes beyond this many radians are refused outright.
constexpr double kLongitudeLimit = 10.0;
} // namespace

BProjection::BProjection(Parameters const& parameters) : m_parameters(parameters), m_e(std::sqrt(parameters.es)) {}

BProjection::~BProjection() = default;

double BProjection::WrapLongitude(double lam)
{
    // Values within rounding of pi return unchanged, so that a point on the antimeridian does not
    // jump to the other side. Beyond that, 4.0 becomes 4.0 - 2·pi, about -2.283.
    if (std::fabs(lam) < M_PI + 1e-12)
        return lam;
    lam += M_PI;
    lam -= 2.0 * M_PI * std::floor(lam / (2.0 * M_PI));
    return lam - M_PI;
}

bool BProjection::Forward(double& x, double& y) const
{
    double lam = x, phi = y;
    // The comparisons are negated so that NaN, for which every comparison is false, is refused
    // too.
    if (!(std::fabs(phi) - M_PI_2 <= kLatitudeTolerance) || !(std::fabs(lam) <= kLongitudeLimit))
        return false;
    if (phi > M_PI_2)
        phi = M_PI_2;
    else if (phi < -M_PI_2)
        phi = -M_PI_2;
    lam = WrapLongitude(lam - m_parameters.lam0);
    double unitX = 0.0, unitY = 0.0;
    // x and y are still the caller's input if the projection refuses the point.
    if (!ForwardUnit(lam, phi, unitX, unitY))
        return false;
    x = m_parameters.a * unitX + m_parameters.x0;
    y = m_parameters.a * unitY + m_parameters.y0;
    return std::isfinite(x) && std::isfinite(y);
}

bool BProjection::Inverse(double& x, double& y) const
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    double const unitX = (x - m_parameters.x0) / m_parameters.a;
    double const unitY = (y - m_parameters.y0) / m_parameters.a;
    double lam = 0.0, phi = 0.0;
    if (!InverseUnit(unitX, unitY, lam, phi))
        return false;
    x = WrapLongitude(lam + m_parameters.lam0);
    y = phi;
    return std::isfinite(x) && std::isfinite(y);
}

} // namespace GeoTransform
