#pragma once

#include "Platform/GeoTransform/BProjection.h"

#include <memory>

namespace GeoTransform
{

// Lambert azimuthal equal-area, oblique and equatorial aspects, on the sphere or the ellipsoid
// (Snyder, Map Projections: A Working Manual, pp. 185-188; the ellipsoid through the authalic
// latitude). The whole sphere maps into a disc; the point opposite the centre has no image, and
// the inverse refuses points outside the disc.
class BLambertAzimuthal final : public BProjection
{
public:
    // Null for a polar aspect, which this does not evaluate.
    static std::unique_ptr<BLambertAzimuthal> Create(Parameters const& parameters);

private:
    explicit BLambertAzimuthal(Parameters const& parameters);

    bool ForwardUnit(double lam, double phi, double& x, double& y) const override;
    bool InverseUnit(double x, double y, double& lam, double& phi) const override;
    // Snyder (3-12), q for the sine of a latitude.
    double AuthalicQ(double sinPhi) const;
    // Latitude from the sine and cosine of the authalic latitude.
    double FromAuthalic(double sinBeta, double cosBeta) const;

    bool m_sphere;
    double m_qp = 0.0;
    double m_rq = 1.0;
    double m_d = 1.0;
    // Of the authalic latitude of the centre; of the centre itself on the sphere.
    double m_sinBeta1 = 0.0;
    double m_cosBeta1 = 1.0;
    double m_series[3] = {0.0, 0.0, 0.0};
};

} // namespace GeoTransform
