/*
 * Builds polygons from rectangles and answers bounding-box and point-inside questions over the
 * corner list. Fewer than three corners contain no point, yet still have a bounding box.
 */
#include "Platform/RezIvur/BPolygon.h"

namespace RezIvur
{

BPolygon::BPolygon(BRectangle const& rectangle)
{
    BRect const& r = rectangle.GetRect();
    m_corners = {BPoint(r.GetMinX(), r.GetMinY()), BPoint(r.GetMaxX(), r.GetMinY()), BPoint(r.GetMaxX(), r.GetMaxY()),
                 BPoint(r.GetMinX(), r.GetMaxY())};
}

BRect BPolygon::GetBoundingRect() const
{
    if (m_corners.empty())
        return BRect();
    // Starts at the first corner, because a default rectangle would pull the origin into the box.
    BRect box(m_corners[0].GetX(), m_corners[0].GetX(), m_corners[0].GetY(), m_corners[0].GetY());
    for (auto const& corner : m_corners)
        box.Include(corner);
    return box;
}

bool BPolygon::Contains(BPoint const& point) const
{
    if (IsEmpty())
        return false;
    bool inside = false;
    std::size_t j = m_corners.size() - 1;
    for (std::size_t i = 0; i < m_corners.size(); j = i++)
    {
        BPoint const& a = m_corners[i];
        BPoint const& b = m_corners[j];
        // The first test skips horizontal edges, so the division is never by zero.
        if ((a.GetY() > point.GetY()) != (b.GetY() > point.GetY()) &&
            point.GetX() < (b.GetX() - a.GetX()) * (point.GetY() - a.GetY()) / (b.GetY() - a.GetY()) + a.GetX())
            inside = !inside;
    }
    return inside;
}

} // namespace RezIvur
