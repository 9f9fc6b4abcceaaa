#include "Platform/Kozavir/CGeodeticCoordSys.h"

#include <proj_experimental.h>

#include "Platform/Kozavir/CKozavirError.h"
#include "Platform/Kozavir/CProjContext.h"
#include "Platform/Kozavir/CText.h"

namespace Kozavir::CS
{
namespace
{
// The database's geodetic 2D system on the datum, so that the system keeps its identifier.
PJ* FindDatabaseSystem(PJ_CONTEXT* context, CHorizontalDatum const& datum)
{
    char const* const authority = proj_get_id_auth_name(datum.GetPJ(), 0);
    char const* const code = proj_get_id_code(datum.GetPJ(), 0);
    if (!authority || !code)
        return nullptr;
    PJ_OBJ_LIST* const list = proj_query_geodetic_crs_from_datum(context, authority, authority, code, "geographic 2D");
    if (!list)
        return nullptr;
    PJ* found = nullptr;
    int const count = proj_list_get_count(list);
    for (int i = 0; i < count && !found; ++i)
    {
        PJ* const candidate = proj_list_get(context, list, i);
        if (candidate && !proj_is_deprecated(candidate))
            found = candidate;
        else if (candidate)
            proj_destroy(candidate);
    }
    proj_list_destroy(list);
    return found;
}
} // namespace

CGeodeticCoordSys::CGeodeticCoordSys() = default;

CGeodeticCoordSys::CGeodeticCoordSys(CHorizontalDatum const& datum)
{
    SetHorizontalDatum(datum);
}

CGeodeticCoordSys::~CGeodeticCoordSys() = default;

void CGeodeticCoordSys::SetHorizontalDatum(CHorizontalDatum const& datum)
{
    if (!datum.IsValid())
        throw CKozavirError("The datum is not valid");
    PJ_CONTEXT* const context = CProjContext::Get();
    if (PJ* const known = FindDatabaseSystem(context, datum))
    {
        Replace(known);
        return;
    }
    CProjObject axes(proj_create_ellipsoidal_2D_cs(context, PJ_ELLPS2D_LATITUDE_LONGITUDE, nullptr, 0));
    std::string const name = CText::ToUtf8(datum.GetName());
    PJ* const geographic = proj_create_geographic_crs_from_datum(context, name.c_str(), datum.GetPJ(), axes.Get());
    if (!geographic)
        throw CKozavirError("The engine could not make a geodetic system on the datum");
    Replace(geographic);
}

} // namespace Kozavir::CS
