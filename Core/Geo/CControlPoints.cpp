/*
 * Counts used points, converts the list to and from point pairs, and tests whether its points sit
 * on distinct corners of a document.
 */
#include "Core/Geo/CControlPoints.h"

#include <algorithm>

namespace ORV::Core::Geo
{

int CControlPoints::GetUsedPointsCount() const
{
    return static_cast<int>(
        std::count_if(begin(), end(), [](CControlPoint const& point) { return point.IsUsed(); }));
}

void CControlPoints::FromBPointPairVector(std::vector<RezIvur::BPointPair> const& pairs)
{
    clear();
    for (RezIvur::BPointPair const& pair : pairs)
        emplace_back(pair);
}

std::vector<RezIvur::BPointPair> CControlPoints::ToBPointPairVector() const
{
    std::vector<RezIvur::BPointPair> pairs;
    pairs.reserve(size());
    for (CControlPoint const& point : *this)
        pairs.push_back(point.ToBPointPair());
    return pairs;
}

bool CControlPoints::AreCornerPoints(Common::Photoshop::CDocumentGeometry const& geometry) const
{
    if (empty() || size() > 4)
        return false;
    std::list<Common::CVertex<double>> corners;
    geometry.GetBoundingPoints(corners, true);
    // Corners may be left over: three points on three different corners pass.
    for (CControlPoint const& point : *this)
    {
        auto const corner = std::find(corners.begin(), corners.end(), point.GetPagePoint());
        if (corner == corners.end())
            return false;
        // A matched corner is used up, so a second point on it finds nothing and the test fails.
        // The list is local, so the geometry is not affected.
        corners.erase(corner);
    }
    return true;
}

} // namespace ORV::Core::Geo
