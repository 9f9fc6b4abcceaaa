/*
 * Wraps a PROJ CRS: builds it from the database or from text, reads its name, identifiers, datum
 * and WKT, and swaps the datum beneath it. The two factories throw CKozavirError instead of
 * returning an invalid object, while the getters accept an invalid system and give an empty or
 * unknown result. SetHorizontalDatum prepares a complete replacement and installs it through
 * Replace as its last step, so a throw on the way leaves the system as it was. GetHorizontalDatum
 * also consults the current data source, so its identifiers depend on which source is set.
 */
#include "Platform/Kozavir/CCoordSys.h"

#include "Platform/Kozavir/CDataSource.h"
#include "Platform/Kozavir/CKozavirError.h"
#include "Platform/Kozavir/CProjContext.h"
#include "Platform/Kozavir/CText.h"

#include <proj_experimental.h>

namespace Kozavir::CS
{
namespace
{
// Returns a new object that the caller must own. A CRS defined on a datum ensemble has no single
// datum, so the first call gives null and the ensemble is taken instead.
PJ* TakeDatumOf(PJ_CONTEXT* context, PJ* crs)
{
    PJ* datum = proj_crs_get_datum(context, crs);
    if (!datum)
        datum = proj_crs_get_datum_ensemble(context, crs);
    return datum;
}
} // namespace

CCoordSys::CCoordSys(PJ* crs) : m_crs(crs) {}

CCoordSys::~CCoordSys() = default;

CCoordSys CCoordSys::FromDatabase(std::string const& authority, std::string const& code)
{
    PJ_CONTEXT* const context = CProjContext::Get();
    // The category limits the lookup to coordinate systems, so a code that exists only for another
    // kind of object gives null.
    PJ* const crs = proj_create_from_database(context, authority.c_str(), code.c_str(), PJ_CATEGORY_CRS, 0, nullptr);
    if (!crs)
        throw CKozavirError("No coordinate system " + authority + ":" + code + " in the database");
    return CCoordSys(crs);
}

CCoordSys CCoordSys::FromText(std::string const& text)
{
    PJ_CONTEXT* const context = CProjContext::Get();
    PJ* const object = proj_create(context, text.c_str());
    if (!object)
        throw CKozavirError("The engine does not understand the coordinate system definition");
    // proj_create also accepts ellipsoids, datums and operations, so the kind has to be checked.
    // Nothing owns the object yet, hence the explicit destroy before the throw.
    if (!proj_is_crs(object))
    {
        proj_destroy(object);
        throw CKozavirError("The definition is not a coordinate system");
    }
    return CCoordSys(object);
}

std::wstring CCoordSys::GetName() const
{
    if (!m_crs)
        return std::wstring();
    return CText::FromUtf8(proj_get_name(m_crs.Get()));
}

PJ_TYPE CCoordSys::GetProjType() const
{
    return m_crs ? proj_get_type(m_crs.Get()) : PJ_TYPE_UNKNOWN;
}

void CCoordSys::AddIdentifier(CIdentifier const& identifier)
{
    CIdentifier::AddUnique(m_identifiers, identifier);
}

CIdentifier CCoordSys::GetDatabaseIdentifier() const
{
    if (!m_crs)
        return CIdentifier();
    // Index 0 is the first identifier; an authority without a code, or the reverse, counts as
    // none.
    char const* const authority = proj_get_id_auth_name(m_crs.Get(), 0);
    char const* const code = proj_get_id_code(m_crs.Get(), 0);
    if (!authority || !code)
        return CIdentifier();
    return CIdentifier(CText::FromUtf8(authority), CText::FromUtf8(code));
}

CHorizontalDatum CCoordSys::GetHorizontalDatum() const
{
    if (!m_crs)
        return CHorizontalDatum();
    PJ* const datum = TakeDatumOf(CProjContext::Get(), m_crs.Get());
    if (!datum)
        return CHorizontalDatum();
    CHorizontalDatum result(datum);
    // Without a current data source the datum is still returned, just without these extra
    // identifiers.
    if (DS::CDataSource const* const dataSource = DS::CDataSource::GetCurrent())
        for (auto const& identifier : dataSource->FindDatumIdentifiers(result))
            result.AddIdentifier(identifier);
    return result;
}

void CCoordSys::SetHorizontalDatum(CHorizontalDatum const& datum)
{
    if (!m_crs)
        throw CKozavirError("The coordinate system is not valid");
    if (!datum.IsValid())
        throw CKozavirError("The datum is not valid");
    PJ_CONTEXT* const context = CProjContext::Get();
    // The database's system on the datum keeps names and identifiers; else one is made.
    CProjObject geographic(FindDatabaseGeodeticSystem(datum));
    if (!geographic)
    {
        CProjObject geodetic(proj_crs_get_geodetic_crs(context, m_crs.Get()));
        if (!geodetic)
            throw CKozavirError("The coordinate system has no geodetic base");
        CProjObject axes(proj_crs_get_coordinate_system(context, geodetic.Get()));
        // A geocentric base has Cartesian axes, which a geographic system cannot use, so
        // latitude-longitude axes take their place.
        if (!axes || proj_cs_get_type(context, axes.Get()) != PJ_CS_TYPE_ELLIPSOIDAL)
            axes.Reset(proj_create_ellipsoidal_2D_cs(context, PJ_ELLPS2D_LATITUDE_LONGITUDE, nullptr, 0));
        std::string const name = CText::ToUtf8(datum.GetName());
        geographic.Reset(proj_create_geographic_crs_from_datum(context, name.c_str(), datum.GetPJ(), axes.Get()));
    }
    if (!geographic)
        throw CKozavirError("The engine could not make a geodetic system on the datum");

    PJ_TYPE const type = proj_get_type(m_crs.Get());
    bool const isGeographic = type == PJ_TYPE_GEOGRAPHIC_2D_CRS || type == PJ_TYPE_GEOGRAPHIC_3D_CRS ||
                              type == PJ_TYPE_GEODETIC_CRS;
    PJ* replacement = nullptr;
    if (isGeographic)
        replacement = geographic.Release();
    else
    {
        // Only the geodetic base changes: the projection and its parameters stay, and no
        // coordinates are converted.
        CProjObject altered(proj_crs_alter_geodetic_crs(context, m_crs.Get(), geographic.Get()));
        // "WGS 84 / UTM zone 31N" on ED50 becomes "ED50 / UTM zone 31N", as the database names it.
        std::string name = proj_get_name(m_crs.Get()) ? proj_get_name(m_crs.Get()) : "";
        std::size_t const separator = name.find(" / ");
        if (altered && separator != std::string::npos && proj_get_name(geographic.Get()))
        {
            name = std::string(proj_get_name(geographic.Get())) + name.substr(separator);
            replacement = proj_alter_name(context, altered.Get(), name.c_str());
        }
        // Reached when the name has no " / " part or the renaming failed; the altered system then
        // keeps the name it has.
        if (!replacement)
            replacement = altered.Release();
    }
    if (!replacement)
        throw CKozavirError("The engine could not put the datum under the coordinate system");
    Replace(replacement);
}

std::string CCoordSys::ToWKT(PJ_WKT_TYPE type) const
{
    if (!m_crs)
        return std::string();
    char const* const options[] = {"MULTILINE=NO", nullptr};
    // PROJ owns this text and may overwrite it on the next export of the same object, so it is
    // copied before returning.
    char const* const wkt = proj_as_wkt(CProjContext::Get(), m_crs.Get(), type, options);
    return wkt ? std::string(wkt) : std::string();
}

PJ* CCoordSys::FindDatabaseGeodeticSystem(CHorizontalDatum const& datum)
{
    PJ_CONTEXT* const context = CProjContext::Get();
    char const* const authority = proj_get_id_auth_name(datum.GetPJ(), 0);
    char const* const code = proj_get_id_code(datum.GetPJ(), 0);
    if (!authority || !code)
        return nullptr;
    // The datum's authority serves both as the one to search in and as the one its code belongs
    // to.
    PJ_OBJ_LIST* const list = proj_query_geodetic_crs_from_datum(context, authority, authority, code, "geographic 2D");
    if (!list)
        return nullptr;
    PJ* found = nullptr;
    int const count = proj_list_get_count(list);
    for (int i = 0; i < count && !found; ++i)
    {
        PJ* const candidate = proj_list_get(context, list, i);
        // Each candidate is a new object: the first one not deprecated goes to the caller, and
        // those passed over are destroyed here.
        if (candidate && !proj_is_deprecated(candidate))
            found = candidate;
        else if (candidate)
            proj_destroy(candidate);
    }
    proj_list_destroy(list);
    return found;
}

void CCoordSys::Replace(PJ* crs)
{
    m_crs.Reset(crs);
    // The identifiers described the previous CRS and would be wrong for the new one.
    m_identifiers.clear();
}

} // namespace Kozavir::CS
