/*
 * Sets and compares three coordinates; equality is exact, so a NaN never matches.
 */
#include "Platform/RezIvur/BPoint.h"

namespace RezIvur
{

void BPoint::Set(double x, double y, double z)
{
    m_x = x;
    m_y = y;
    m_z = z;
}

bool BPoint::operator==(BPoint const& other) const
{
    return m_x == other.m_x && m_y == other.m_y && m_z == other.m_z;
}

} // namespace RezIvur
