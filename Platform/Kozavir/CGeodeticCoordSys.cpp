/*
 * Turns a horizontal datum into a latitude-longitude system, taking a ready one from the database
 * lookup when it finds one and building it through PROJ otherwise.
 */
#include "Platform/Kozavir/CGeodeticCoordSys.h"

#include "Platform/Kozavir/CKozavirError.h"
#include "Platform/Kozavir/CProjContext.h"
#include "Platform/Kozavir/CText.h"

#include <proj_experimental.h>

namespace Kozavir::CS
{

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
    if (PJ* const known = FindDatabaseGeodeticSystem(datum))
    {
        Replace(known);
        return;
    }
    PJ_CONTEXT* const context = CProjContext::Get();
    // The null unit name makes PROJ use degrees; the owner frees the axes even when the throw
    // below is taken.
    CProjObject axes(proj_create_ellipsoidal_2D_cs(context, PJ_ELLPS2D_LATITUDE_LONGITUDE, nullptr, 0));
    std::string const name = CText::ToUtf8(datum.GetName());
    PJ* const geographic = proj_create_geographic_crs_from_datum(context, name.c_str(), datum.GetPJ(), axes.Get());
    if (!geographic)
        throw CKozavirError("The engine could not make a geodetic system on the datum");
    // Reached only with a non-null result, so a failed build leaves the former system in place.
    Replace(geographic);
}

} // namespace Kozavir::CS
