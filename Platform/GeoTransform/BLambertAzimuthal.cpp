/*
 * Projects between angles and the plane of an equal-area azimuthal projection centred away from
 * the poles, on a sphere or an ellipsoid. Create refuses parameters the formulas do not cover, and
 * the constructor works out the constants that both directions share. On the ellipsoid, latitudes
 * pass through the authalic latitude, by AuthalicQ on the way out and FromAuthalic on the way
 * back.
 */
#include "Platform/GeoTransform/BLambertAzimuthal.h"

#include <algorithm>
#include <cmath>

namespace GeoTransform
{
namespace
{
constexpr double kEpsilon = 1e-10;
// Beyond these (half the chord to the centre over the disc's radius; the sine of the authalic
// latitude) the inverse follows PROJ's own steps.
constexpr double kNearEdge = 0.999;
constexpr double kNearPole = 0.999999;
} // namespace

std::unique_ptr<BLambertAzimuthal> BLambertAzimuthal::Create(Parameters const& parameters)
{
    // A polar centre would make m_cosBeta1 zero, and m_d divides by it. The negated comparisons
    // also turn away NaN.
    if (!(std::fabs(std::fabs(parameters.phi0) - M_PI_2) >= kEpsilon) || parameters.k0 != 1.0 ||
        !(parameters.es >= 0.0 && parameters.es < 1.0))
        return nullptr;
    return std::unique_ptr<BLambertAzimuthal>(new BLambertAzimuthal(parameters));
}

BLambertAzimuthal::BLambertAzimuthal(Parameters const& parameters)
    : BProjection(parameters), m_sphere(parameters.es == 0.0)
{
    double const sinPhi0 = std::sin(parameters.phi0);
    // The sphere's authalic latitude is the latitude itself, and AuthalicQ would divide by a zero
    // eccentricity. The shared formulas still use m_rq and m_d, which must be 1 here.
    if (m_sphere)
    {
        m_sinBeta1 = sinPhi0;
        m_cosBeta1 = std::cos(parameters.phi0);
        return;
    }
    double const es = parameters.es;
    // Each constant builds on those before it, so the order matters. As the eccentricity nears
    // zero, m_qp tends to 2 and m_rq to 1.
    m_qp = AuthalicQ(1.0);
    m_rq = std::sqrt(0.5 * m_qp);
    m_sinBeta1 = AuthalicQ(sinPhi0) / m_qp;
    m_cosBeta1 = std::sqrt(1.0 - m_sinBeta1 * m_sinBeta1);
    // Stretches x and shrinks y by the same factor, which evens out the scale at the centre
    // without changing areas.
    m_d = std::cos(parameters.phi0) / (std::sqrt(1.0 - es * sinPhi0 * sinPhi0) * m_rq * m_cosBeta1);
    // Snyder (3-18).
    m_series[0] = es / 3.0 + es * es * 31.0 / 180.0 + es * es * es * 517.0 / 5040.0;
    m_series[1] = es * es * 23.0 / 360.0 + es * es * es * 251.0 / 3780.0;
    m_series[2] = es * es * es * 761.0 / 45360.0;
}

double BLambertAzimuthal::AuthalicQ(double sinPhi) const
{
    double const es = m_parameters.es;
    double const eSin = m_e * sinPhi;
    return (1.0 - es) * (sinPhi / (1.0 - eSin * eSin) - 0.5 / m_e * std::log((1.0 - eSin) / (1.0 + eSin)));
}

// Sums the series from multiple-angle identities instead of further sines. For a beta of 30
// degrees, sin2 and sin4 are both 0.866 and sin6 is 0.866 * (3 - 3) = 0.
double BLambertAzimuthal::FromAuthalic(double sinBeta, double cosBeta) const
{
    double const sin2 = 2.0 * sinBeta * cosBeta;
    double const cos2 = 1.0 - 2.0 * sinBeta * sinBeta;
    double const sin4 = 2.0 * sin2 * cos2;
    double const sin6 = sin2 * (3.0 - 4.0 * sin2 * sin2);
    return std::asin(sinBeta) + m_series[0] * sin2 + m_series[1] * sin4 + m_series[2] * sin6;
}

bool BLambertAzimuthal::ForwardUnit(double lam, double phi, double& x, double& y) const
{
    double const cosLam = std::cos(lam), sinLam = std::sin(lam);
    double sinBeta = 0.0, cosBeta = 0.0;
    if (m_sphere)
    {
        sinBeta = std::sin(phi);
        cosBeta = std::cos(phi);
    }
    else
    {
        // Rounding may take the poles' just beyond one.
        sinBeta = std::clamp(AuthalicQ(std::sin(phi)) / m_qp, -1.0, 1.0);
        cosBeta = std::sqrt(1.0 - sinBeta * sinBeta);
    }
    double const b = 1.0 + m_sinBeta1 * sinBeta + m_cosBeta1 * cosBeta * cosLam;
    // b falls to zero at the point opposite the centre, which has no single image. At the centre
    // itself b is 2 and k is m_rq.
    if (m_sphere ? !(b > kEpsilon) : !(std::fabs(b) >= kEpsilon))
        return false;
    double const k = m_rq * std::sqrt(2.0 / b);
    x = k * m_d * cosBeta * sinLam;
    y = k / m_d * (m_cosBeta1 * sinBeta - m_sinBeta1 * cosBeta * cosLam);
    return true;
}

bool BLambertAzimuthal::InverseUnit(double x, double y, double& lam, double& phi) const
{
    x /= m_d;
    y *= m_d;
    double rho = std::sqrt(x * x + y * y);
    double half = 0.5 * rho / m_rq;
    double sinC = 0.0, cosC = 0.0, sinBeta = 0.0;
    // Up to 0.999 the point is within about 175 degrees of the centre. NaN fails the comparison,
    // takes the exact branch and is refused there.
    bool exact = !(half <= kNearEdge);
    if (!exact)
    {
        // Of the angular distance from the centre, 2 asin(half), by the double-angle identities.
        sinC = 2.0 * half * std::sqrt(1.0 - half * half);
        cosC = 1.0 - 2.0 * half * half;
        sinBeta = cosC * m_sinBeta1 + y * sinC * m_cosBeta1 / rho;
        exact = std::fabs(sinBeta) > kNearPole;
    }
    if (exact)
    {
        // Near the disc's edge and the poles the last digits of the latitude, and whether the
        // point converts at all, follow the rounding of every step: these are PROJ's.
        rho = std::hypot(x, y);
        half = 0.5 * rho / m_rq;
        // The disc's radius is 2 * m_rq; points outside it have no position on the globe.
        if (!(half <= 1.0))
            return false;
        double const c = 2.0 * std::asin(half);
        sinC = std::sin(c);
        cosC = std::cos(c);
        sinBeta = cosC * m_sinBeta1 + y * sinC * m_cosBeta1 / rho;
    }
    // At the centre the division by rho above may have given NaN, so this returns before sinBeta
    // is used.
    if (rho < kEpsilon)
    {
        lam = 0.0;
        phi = m_parameters.phi0;
        return true;
    }
    // Both arguments carry the factor rho, which atan2 cancels while keeping the quadrant. On a
    // sphere centred on the equator, x = 1.41421 and y = 0 give sinC = 1 and cosC = 0, hence a
    // quarter turn.
    lam = std::atan2(x * sinC, rho * m_cosBeta1 * cosC - y * m_sinBeta1 * sinC);
    if (m_sphere)
        phi = std::asin(sinBeta);
    else
        phi = FromAuthalic(sinBeta, std::sqrt(std::fmax(0.0, 1.0 - sinBeta * sinBeta)));
    return true;
}

} // namespace GeoTransform
