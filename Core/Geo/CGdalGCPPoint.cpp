/*
 * Reads and writes a GDAL_GCP in place through a reference, so the record must outlive the view
 * and each setter changes the caller's data at once.
 */
#include "Core/Geo/CGdalGCPPoint.h"

#include <cpl_conv.h>

namespace ORV::Core::Geo
{

using Common::CString;
using Common::CVertex;

CString CGdalGCPPoint::GetName() const
{
    return m_record.pszId ? CString(m_record.pszId) : CString();
}

CString CGdalGCPPoint::GetDescription() const
{
    return m_record.pszInfo ? CString(m_record.pszInfo) : CString();
}

CVertex<double> CGdalGCPPoint::GetPagePoint() const
{
    return CVertex<double>(m_record.dfGCPPixel, m_record.dfGCPLine);
}

CVertex<double> CGdalGCPPoint::GetWorldPoint() const
{
    return CVertex<double>(m_record.dfGCPX, m_record.dfGCPY);
}

void CGdalGCPPoint::SetPagePoint(CVertex<double> const& page)
{
    m_record.dfGCPPixel = page.GetX();
    m_record.dfGCPLine = page.GetY();
}

void CGdalGCPPoint::SetWorldPoint(CVertex<double> const& world)
{
    m_record.dfGCPX = world.GetX();
    m_record.dfGCPY = world.GetY();
}

void CGdalGCPPoint::SetName(CString const& name)
{
    // The text is duplicated before the old one is released. CPLStrdup pairs with CPLFree, so
    // pszId must be null or come from GDAL's allocator.
    char* const copy = CPLStrdup(name.ToString().c_str());
    CPLFree(m_record.pszId);
    m_record.pszId = copy;
}

// Copies into the record rather than rebinding the view; pszInfo and the elevation dfGCPZ keep
// their old values.
CGdalGCPPoint& CGdalGCPPoint::operator=(CControlPoint const& point)
{
    SetPagePoint(point.GetPagePoint());
    SetWorldPoint(point.GetWorldPoint());
    SetName(point.GetName());
    return *this;
}

} // namespace ORV::Core::Geo
