#pragma once

#include "Platform/GeoTransform/BProjection.h"

namespace GeoTransform
{

// Mercator, on the sphere or the ellipsoid (Snyder, pp. 38-47), with the scale k0 along the
// equator; the poles have no image. Web Mercator is the spherical case on the ellipsoid's
// semi-major axis.
class BMercator final : public BProjection
{
public:
    explicit BMercator(Parameters const& parameters);

private:
    bool ForwardUnit(double lam, double phi, double& x, double& y) const override;
    bool InverseUnit(double x, double y, double& lam, double& phi) const override;

    // Of the conformal latitude to the latitude, Snyder (3-5).
    double m_series[4] = {0.0, 0.0, 0.0, 0.0};
};

} // namespace GeoTransform
