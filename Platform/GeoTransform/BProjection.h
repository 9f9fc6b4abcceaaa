#pragma once

namespace GeoTransform
{

// A map projection evaluated by its own formulas, with the frame every projection shares: the
// central meridian, the false easting and northing and the semi-major axis are applied here, the
// projection proper works on the unit ellipsoid. Longitudes and latitudes are in radians,
// eastings and northings in metres. Each answers false where the point lies outside the
// projection's domain.
class BProjection
{
public:
    struct Parameters
    {
        double a = 0.0;  // semi-major axis, metres
        double es = 0.0; // eccentricity squared; 0 for a sphere
        double lam0 = 0.0;
        double phi0 = 0.0;
        double x0 = 0.0;
        double y0 = 0.0;
        double k0 = 1.0;
    };

    virtual ~BProjection();

    bool Forward(double& x, double& y) const;
    bool Inverse(double& x, double& y) const;

    // The longitude brought into [-pi, pi] when it lies beyond by more than rounding.
    static double WrapLongitude(double lam);

protected:
    explicit BProjection(Parameters const& parameters);

    // lam relative to the central meridian; x, y on the unit ellipsoid.
    virtual bool ForwardUnit(double lam, double phi, double& x, double& y) const = 0;
    virtual bool InverseUnit(double x, double y, double& lam, double& phi) const = 0;

    Parameters const m_parameters;
    double const m_e;
};

} // namespace GeoTransform
