/*
 * Supplies fixed display names and maps corner and maintenance-mode values to them. Each name is a
 * function-local static, built at its first use, so it can be asked for even while other static
 * objects are being initialised. The name functions return references that stay valid until the
 * statics are destroyed at program exit, while GetCornerName and GetModeName return by value.
 */
#include "Core/Geo/CGeoBase.h"

#include "Common/Code/General/CExceptionUnknownEnum.h"

namespace ORV::Core::Geo
{

using Common::CString;

CString const& CGeoBase::kPointNameNW()
{
    static CString const name("NW");
    return name;
}

CString const& CGeoBase::kPointNameNE()
{
    static CString const name("NE");
    return name;
}

CString const& CGeoBase::kPointNameSW()
{
    static CString const name("SW");
    return name;
}

CString const& CGeoBase::kPointNameSE()
{
    static CString const name("SE");
    return name;
}

CString const& CGeoBase::kModeNameNone()
{
    static CString const name("N/A");
    return name;
}

CString const& CGeoBase::kModeNameTransform()
{
    static CString const name("Standard");
    return name;
}

CString const& CGeoBase::kModeNamePoints()
{
    static CString const name("GCP");
    return name;
}

CString const& CGeoBase::kDefaultUnitsName()
{
    static CString const name;
    return name;
}

CString CGeoBase::GetCornerName(Common::Photoshop::ECornerLocation corner)
{
    // The switch has no default, so a compiler can warn when an enumerator is added without a
    // name.
    switch (corner)
    {
    case Common::Photoshop::eTopLeft:
        return kPointNameNW();
    case Common::Photoshop::eTopRight:
        return kPointNameNE();
    case Common::Photoshop::eBottomLeft:
        return kPointNameSW();
    case Common::Photoshop::eBottomRight:
        return kPointNameSE();
    }
    // Reached only by a value outside the four corners, such as a bad cast from an integer.
    throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
}

CString CGeoBase::GetModeName(Common::Geo::EGeoreferenceMaintenanceMode mode)
{
    switch (mode)
    {
    case Common::Geo::eGeoreferenceMaintenanceModeNone:
        return kModeNameNone();
    case Common::Geo::eGeoreferenceMaintenanceModeTransform:
        return kModeNameTransform();
    case Common::Geo::eGeoreferenceMaintenanceModePoints:
        return kModeNamePoints();
    }
    throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
}

} // namespace ORV::Core::Geo
