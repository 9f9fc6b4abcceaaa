#pragma once

#include "Common/Code/Photoshop/CDocumentGeometry.h"
#include "Core/Geo/CControlPoint.h"
#include "Platform/RezIvur/BPointPair.h"

#include <list>
#include <vector>

namespace ORV::Core::Geo
{

// An ordered list of control points; the order is kept through every conversion.
class CControlPoints : public std::list<CControlPoint>
{
public:
    using std::list<CControlPoint>::list;

    // The most points a control-point file may give: each becomes a row of the georeference
    // dialog's table and a marker on its canvas.
    static constexpr int kMaxImportedPoints = 100000;

    int GetUsedPointsCount() const;

    // Replaces the list by one point per pair, in vector order.
    void FromBPointPairVector(std::vector<RezIvur::BPointPair> const& pairs);
    std::vector<RezIvur::BPointPair> ToBPointPairVector() const;

    // True when the list holds one to four points and each lies exactly on a distinct corner
    // pixel of the geometry (two points on one corner are not corner points).
    bool AreCornerPoints(Common::Photoshop::CDocumentGeometry const& geometry) const;
};

} // namespace ORV::Core::Geo
