/*
 * Tests and grows rectangles held as four edges. The edges are stored as given, so a minimum may
 * exceed its maximum; IsEmpty then answers true.
 */
#include "Platform/RezIvur/BRect.h"

#include <algorithm>

namespace RezIvur
{

BRect::BRect(double minX, double maxX, double minY, double maxY)
    : m_minX(minX), m_maxX(maxX), m_minY(minY), m_maxY(maxY)
{
}

void BRect::Set(double minX, double maxX, double minY, double maxY)
{
    m_minX = minX;
    m_maxX = maxX;
    m_minY = minY;
    m_maxY = maxY;
}

BPoint BRect::GetCentre() const { return BPoint((m_minX + m_maxX) / 2.0, (m_minY + m_maxY) / 2.0); }

bool BRect::Intersects(BRect const& other) const
{
    // On each axis, both ranges must start no later than the other ends: 0 to 2 and 2 to 5 meet at
    // 2.
    return m_minX <= other.m_maxX && other.m_minX <= m_maxX && m_minY <= other.m_maxY && other.m_minY <= m_maxY;
}

bool BRect::Contains(BRect const& other) const
{
    return other.m_minX >= m_minX && other.m_maxX <= m_maxX && other.m_minY >= m_minY && other.m_maxY <= m_maxY;
}

bool BRect::Contains(BPoint const& point) const
{
    return point.GetX() >= m_minX && point.GetX() <= m_maxX && point.GetY() >= m_minY && point.GetY() <= m_maxY;
}

void BRect::Include(BPoint const& point)
{
    // Growth starts from the present edges: a default rectangle that includes (5, 5) spans 0 to 5,
    // so use Set for a first point.
    m_minX = std::min(m_minX, point.GetX());
    m_maxX = std::max(m_maxX, point.GetX());
    m_minY = std::min(m_minY, point.GetY());
    m_maxY = std::max(m_maxY, point.GetY());
}

void BRect::Include(BRect const& other)
{
    // The other's edges count even when it is empty.
    m_minX = std::min(m_minX, other.m_minX);
    m_maxX = std::max(m_maxX, other.m_maxX);
    m_minY = std::min(m_minY, other.m_minY);
    m_maxY = std::max(m_maxY, other.m_maxY);
}

bool BRect::operator==(BRect const& other) const
{
    return m_minX == other.m_minX && m_maxX == other.m_maxX && m_minY == other.m_minY && m_maxY == other.m_maxY;
}

} // namespace RezIvur
