/*
 * Converts control points to and from the library's point pairs and compares them; a pair's pixel
 * column and row become the page point's x and y.
 */
#include "Core/Geo/CControlPoint.h"

namespace ORV::Core::Geo
{

CControlPoint::CControlPoint(Common::CVertex<double> const& page, Common::CVertex<double> const& world,
                             Common::CString const& name, bool used)
    : m_name(name), m_world(world), m_page(page), m_used(used)
{
}

CControlPoint::CControlPoint(RezIvur::BPointPair const& pair)
    : m_name(static_cast<std::wstring const&>(pair.GetName())), m_world(pair.GetX(), pair.GetY()),
      m_page(pair.GetPixelColumn(), pair.GetPixelRow()), m_used(pair.IsEnabled())
{
}

RezIvur::BPointPair CControlPoint::ToBPointPair() const
{
    // Pixel position first, then world, then z: all five are doubles, so arguments in the wrong
    // order would still compile.
    return RezIvur::BPointPair(m_page.GetX(), m_page.GetY(), m_world.GetX(), m_world.GetY(), 0.0,
                               m_name.ToBString(), m_used);
}

bool CControlPoint::operator==(CControlPoint const& other) const
{
    return m_world == other.m_world && m_page == other.m_page;
}

bool CControlPoint::EqualByPageCoordinates(CControlPoint const& other) const
{
    return m_page == other.m_page;
}

} // namespace ORV::Core::Geo
