#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/General/CVertex.h"
#include "Core/Geo/CControlPoint.h"

#include <gdal.h>

namespace ORV::Core::Geo
{

// A control-point view over a GDAL ground-control-point record that it does not own.
class CGdalGCPPoint
{
public:
    explicit CGdalGCPPoint(GDAL_GCP& record) : m_record(record) {}

    // Empty for a null string.
    Common::CString GetName() const;
    Common::CString GetDescription() const;
    // (pixel, line) and (X, Y).
    Common::CVertex<double> GetPagePoint() const;
    Common::CVertex<double> GetWorldPoint() const;

    void SetPagePoint(Common::CVertex<double> const& page);
    void SetWorldPoint(Common::CVertex<double> const& world);
    // Frees the old identifier and stores a copy of the name's 8-bit text.
    void SetName(Common::CString const& name);

    // Page point, world point and name; the record has no place for the used flag.
    CGdalGCPPoint& operator=(CControlPoint const& point);

private:
    GDAL_GCP& m_record;
};

} // namespace ORV::Core::Geo
