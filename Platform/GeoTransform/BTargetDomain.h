#pragma once

#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BPoint.h"

#include <vector>

namespace GeoTransform
{

// The latitudes a target system holds over, when it bounds them. A system whose area of use goes
// round the whole globe (Web Mercator, a polar system) states there where it holds: beyond it the
// projection runs away (Mercator's poles, a polar system's far hemisphere). A regional system's area
// is where it is accurate, not where it holds, and bounds nothing. A cylindrical system is cut at
// the square world (its northing no further than half its width round the globe) when its area
// reaches beyond it, as Web Mercator's 85.06 degrees does.
class BTargetDomain
{
public:
    explicit BTargetDomain(RezIvur::BSharedPtr<RezIvur::BCoordSys> const& target);

    bool IsBounded() const { return m_bounded; }
    double GetSouth() const { return m_south; }
    double GetNorth() const { return m_north; }
    // Drops the target points whose latitude lies outside the domain or cannot be found.
    void KeepInside(std::vector<RezIvur::BPoint>& points) const;
    // Target points along the bounded edges of the domain, `count` intervals round the globe each.
    std::vector<RezIvur::BPoint> GetEdgePoints(int count) const;

private:
    void CutAtSquareWorld();

    RezIvur::BSharedPtr<RezIvur::BCoordSys> m_target;
    bool m_bounded = false;
    double m_west = -180.0;
    double m_east = 180.0;
    double m_south = -90.0;
    double m_north = 90.0;
};

} // namespace GeoTransform
