#include "Platform/GeoTransform/BTargetDomain.h"

#include <algorithm>
#include <cmath>

namespace GeoTransform
{
namespace
{
// Degrees of longitude short of the whole circle still taken as going round the globe.
constexpr double kRoundTolerance = 1e-6;
// Latitude allowed beyond an edge for rounding of the points converted back, in degrees.
constexpr double kEdgeTolerance = 1e-9;
// Relative difference of eastings still taken as one meridian.
constexpr double kMeridianTolerance = 1e-9;

bool IsPole(double latitude)
{
    return std::fabs(latitude) >= 90.0;
}
} // namespace

BTargetDomain::BTargetDomain(RezIvur::BSharedPtr<RezIvur::BCoordSys> const& target) : m_target(target)
{
    if (!m_target || m_target->GetType() != RezIvur::BCoordSys::kProjectedCoordSys)
        return;
    RezIvur::BRect const area = m_target->GetGeodeticExtents();
    if (area.GetWidth() < 360.0 - kRoundTolerance)
        return;
    m_west = area.GetMinX();
    m_east = m_west + 360.0;
    m_south = std::max(-90.0, area.GetMinY());
    m_north = std::min(90.0, area.GetMaxY());
    CutAtSquareWorld();
    m_bounded = !IsPole(m_south) || !IsPole(m_north);
}

void BTargetDomain::CutAtSquareWorld()
{
    // Meridians that run straight up the map at the globe's two ends, from the equator to the
    // edges, make a cylindrical system.
    std::vector<RezIvur::BPoint> points{{m_west, 0.0},  {m_east, 0.0},  {m_west, m_south},
                                        {m_east, m_south}, {m_west, m_north}, {m_east, m_north}};
    std::vector<bool> converted;
    m_target->ConvertFromGeodetic(points, converted);
    for (bool ok : converted)
        if (!ok)
            return;
    double const width = points[1].GetX() - points[0].GetX();
    if (!(width > 0.0))
        return;
    for (std::size_t i = 2; i < points.size(); ++i)
        if (std::fabs(points[i].GetX() - points[i % 2].GetX()) > kMeridianTolerance * width)
            return;
    double const half = width / 2.0;
    double const equator = points[0].GetY();
    // The square's lower and upper edges on the middle meridian; only their latitudes count.
    std::vector<RezIvur::BPoint> square{{points[0].GetX() + half, equator - half},
                                        {points[0].GetX() + half, equator + half}};
    m_target->ConvertToGeodetic(square, converted);
    if (points[2].GetY() < equator - half && converted[0])
        m_south = std::max(m_south, square[0].GetY());
    if (points[4].GetY() > equator + half && converted[1])
        m_north = std::min(m_north, square[1].GetY());
}

void BTargetDomain::KeepInside(std::vector<RezIvur::BPoint>& points) const
{
    if (!m_bounded)
        return;
    std::vector<RezIvur::BPoint> geodetic = points;
    std::vector<bool> converted;
    m_target->ConvertToGeodetic(geodetic, converted);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        double const latitude = geodetic[i].GetY();
        if (converted[i] && latitude >= m_south - kEdgeTolerance && latitude <= m_north + kEdgeTolerance)
            points[kept++] = points[i];
    }
    points.resize(kept);
}

std::vector<RezIvur::BPoint> BTargetDomain::GetEdgePoints(int count) const
{
    std::vector<RezIvur::BPoint> points;
    if (!m_bounded)
        return points;
    for (double latitude : {m_south, m_north})
    {
        if (IsPole(latitude))
            continue;
        for (int i = 0; i <= count; ++i)
            points.emplace_back(m_west + (m_east - m_west) * i / count, latitude);
    }
    std::vector<bool> converted;
    m_target->ConvertFromGeodetic(points, converted);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (converted[i])
            points[kept++] = points[i];
    points.resize(kept);
    return points;
}

} // namespace GeoTransform
