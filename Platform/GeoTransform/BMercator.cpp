/*
 * Evaluates Mercator in closed form forwards and, on the ellipsoid, by a series backwards, so that
 * the inverse needs no iteration. The constructor works the series out once, up to the fourth
 * power of es.
 */
#include "Platform/GeoTransform/BMercator.h"

#include <cmath>

namespace GeoTransform
{
BMercator::BMercator(Parameters const& parameters) : BProjection(parameters)
{
    double const e2 = parameters.es, e4 = e2 * e2, e6 = e4 * e2, e8 = e4 * e4;
    m_series[0] = e2 / 2.0 + 5.0 * e4 / 24.0 + e6 / 12.0 + 13.0 * e8 / 360.0;
    m_series[1] = 7.0 * e4 / 48.0 + 29.0 * e6 / 240.0 + 811.0 * e8 / 11520.0;
    m_series[2] = 7.0 * e6 / 120.0 + 81.0 * e8 / 1120.0;
    m_series[3] = 4279.0 * e8 / 161280.0;
}

bool BMercator::ForwardUnit(double lam, double phi, double& x, double& y) const
{
    double const k0 = m_parameters.k0;
    x = k0 * lam;
    // This equals ln(tan(pi/4 + phi/2)); at 45 degrees it is asinh(1), about 0.8814.
    y = std::asinh(std::tan(phi));
    if (m_parameters.es != 0.0)
        y -= m_e * std::atanh(m_e * std::sin(phi));
    y *= k0;
    return true;
}

bool BMercator::InverseUnit(double x, double y, double& lam, double& phi) const
{
    double const k0 = m_parameters.k0;
    lam = x / k0;
    double const chi = std::atan(std::sinh(y / k0));
    if (m_parameters.es == 0.0)
    {
        phi = chi;
        return true;
    }
    double const sin2 = std::sin(2.0 * chi), cos2 = std::cos(2.0 * chi);
    // The higher multiples follow from one sine and cosine by the double- and triple-angle
    // identities, which saves further trigonometric calls.
    double const sin4 = 2.0 * sin2 * cos2, cos4 = 1.0 - 2.0 * sin2 * sin2;
    double const sin6 = sin2 * (3.0 - 4.0 * sin2 * sin2);
    double const sin8 = 2.0 * sin4 * cos4;
    phi = chi + m_series[0] * sin2 + m_series[1] * sin4 + m_series[2] * sin6 + m_series[3] * sin8;
    return true;
}

} // namespace GeoTransform
