#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/Geo/CGeoBaseCommon.h"
#include "Common/Code/Geo/EGeoreferenceMaintenanceMode.h"
#include "Common/Code/Photoshop/CDocumentGeometry.h"

namespace ORV::Core::Geo
{

// Stateless base of the product's geographic classes: the display names of image corners and of
// the ways a georeference is kept. The names are not translated.
class CGeoBase : public Common::Geo::CGeoBaseCommon
{
public:
    static Common::CString const& kPointNameNW();
    static Common::CString const& kPointNameNE();
    static Common::CString const& kPointNameSW();
    static Common::CString const& kPointNameSE();
    static Common::CString const& kModeNameNone();
    static Common::CString const& kModeNameTransform();
    static Common::CString const& kModeNamePoints();
    // The units name of a document without a coordinate system.
    static Common::CString const& kDefaultUnitsName();

    // "NW", "NE", "SW", "SE"; another value throws CExceptionUnknownEnum.
    static Common::CString GetCornerName(Common::Photoshop::ECornerLocation corner);
    // "N/A", "Standard", "GCP"; another value throws CExceptionUnknownEnum.
    static Common::CString GetModeName(Common::Geo::EGeoreferenceMaintenanceMode mode);

protected:
    CGeoBase() = default;
};

} // namespace ORV::Core::Geo
