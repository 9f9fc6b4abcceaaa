/*
 * Answers questions about one PROJ coordinate system and converts points between it and longitude
 * and latitude. Public methods check validity first, then either give an empty result or throw
 * through RequireValid, and query PROJ through the context that CProjContext hands out. Type,
 * units and geodetic base are read from the horizontal part of a compound or bound system.
 * Conversions build one operation from the system to its geodetic base and run it forward or
 * inverse; a system that is already geodetic skips this and gives its input back unchanged.
 */
#include "Platform/RezIvur/BCoordSys.h"

#include "Platform/Kozavir/CDataSource.h"
#include "Platform/Kozavir/CGeodeticCoordSys.h"
#include "Platform/Kozavir/CKozavirError.h"
#include "Platform/Kozavir/CProjContext.h"
#include "Platform/Kozavir/CProjObject.h"
#include "Platform/RezIvur/BCoordSysException.h"
#include "Platform/RezIvur/BKozavirException.h"

#include <cmath>

namespace RezIvur
{
namespace
{
constexpr int kIdentifyMinimumConfidence = 70;
// Extra points proj_trans_bounds places along each edge of a rectangle before it takes the bounds.
constexpr int kEnvelopeDensifyPoints = 21;

PJ_CONTEXT* Context()
{
    return Kozavir::CProjContext::Get();
}

// Call this straight after the PROJ call that failed, since it reads the last error recorded; the
// fallback is used when PROJ left no text.
BString EngineErrorText(char const* fallback)
{
    std::string const text = Kozavir::CProjContext::GetLastErrorText();
    return BString(text.empty() ? std::string(fallback) : text);
}

// The horizontal part of a compound or bound system, else the system itself (not owned).
Kozavir::CProjObject HorizontalPart(PJ* crs)
{
    PJ_TYPE const type = proj_get_type(crs);
    if (type == PJ_TYPE_BOUND_CRS)
        return Kozavir::CProjObject(proj_get_source_crs(Context(), crs));
    if (type == PJ_TYPE_COMPOUND_CRS)
        return Kozavir::CProjObject(proj_crs_get_sub_crs(Context(), crs, 0));
    // The clone makes this branch like the two above: each gives a new PROJ object, independent of
    // crs.
    return Kozavir::CProjObject(proj_clone(Context(), crs));
}

// Classifies by the horizontal part, so a compound of a projected system and a height counts as
// projected. Compare OwnTypeOf, which leaves a compound system compound.
int TypeOf(PJ* crs)
{
    Kozavir::CProjObject const horizontal = HorizontalPart(crs);
    if (!horizontal)
        return BCoordSys::kUnknownCoordSys;
    switch (proj_get_type(horizontal.Get()))
    {
    case PJ_TYPE_GEOGRAPHIC_2D_CRS:
    case PJ_TYPE_GEOGRAPHIC_3D_CRS:
        return BCoordSys::kGeodeticCoordSys;
    case PJ_TYPE_GEOCENTRIC_CRS:
    case PJ_TYPE_GEODETIC_CRS:
        return BCoordSys::kGeocentricCoordSys;
    case PJ_TYPE_PROJECTED_CRS:
        return BCoordSys::kProjectedCoordSys;
    case PJ_TYPE_ENGINEERING_CRS:
        return BCoordSys::kFittedCoordSys;
    default:
        return BCoordSys::kUnknownCoordSys;
    }
}

// The system's own kind; a bound system is of the kind of the system it binds.
PJ_TYPE OwnTypeOf(PJ* crs)
{
    PJ_TYPE const type = proj_get_type(crs);
    if (type != PJ_TYPE_BOUND_CRS)
        return type;
    Kozavir::CProjObject const source(proj_get_source_crs(Context(), crs));
    // IsHorizontal and GetKindName rely on this. A projected system with a datum shift attached
    // reports projected, while a compound one still reports compound and so is refused as
    // horizontal.
    return source ? proj_get_type(source.Get()) : PJ_TYPE_UNKNOWN;
}

char const* KindNameOf(PJ_TYPE type)
{
    switch (type)
    {
    case PJ_TYPE_GEOGRAPHIC_2D_CRS:
        return "geographic";
    case PJ_TYPE_GEOGRAPHIC_3D_CRS:
        return "geographic 3-D";
    case PJ_TYPE_GEOCENTRIC_CRS:
        return "geocentric";
    case PJ_TYPE_GEODETIC_CRS:
        return "geodetic";
    case PJ_TYPE_PROJECTED_CRS:
        return "projected";
    case PJ_TYPE_VERTICAL_CRS:
        return "vertical";
    case PJ_TYPE_COMPOUND_CRS:
        return "compound";
    case PJ_TYPE_ENGINEERING_CRS:
        return "engineering";
    case PJ_TYPE_TEMPORAL_CRS:
        return "temporal";
    default:
        return "of an unknown kind";
    }
}

// The EPSG code the database gives the system, or the best identification of it.
BString IdentifyEPSGCode(Kozavir::CS::CCoordSys const& system)
{
    Kozavir::CIdentifier const database = system.GetDatabaseIdentifier();
    if (database.HasIssuer(L"EPSG"))
        return BString(database.GetCode());
    // A system the database lists under another issuer gets no EPSG code; the search below is only
    // for systems with no database identifier at all.
    if (!database.IsEmpty())
        return BString();
    // PROJ fills confidence in step with the candidate list, best match first. The loop can
    // therefore stop at the first value below the minimum: with 90, 70 and 25 it tests two
    // candidates at most. It also stops once a code is found.
    int* confidence = nullptr;
    PJ_OBJ_LIST* const candidates = proj_identify(Context(), system.GetPJ(), "EPSG", nullptr, &confidence);
    BString code;
    int const count = candidates ? proj_list_get_count(candidates) : 0;
    // 70 is PROJ's "equivalent, other name"; the equivalence is checked again, axis order aside.
    for (int i = 0; i < count && code.IsEmpty() && confidence[i] >= kIdentifyMinimumConfidence; ++i)
    {
        PJ* const candidate = proj_list_get(Context(), candidates, i);
        if (!candidate)
            continue;
        // The code text belongs to the candidate, so it is turned into a BString before the
        // candidate is destroyed.
        if (proj_is_equivalent_to_with_ctx(Context(), candidate, system.GetPJ(),
                                           PJ_COMP_EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS))
            if (char const* const text = proj_get_id_code(candidate, 0))
                code = BString(text);
        proj_destroy(candidate);
    }
    // The confidence array and the list are separate allocations, and both have to be freed here.
    proj_int_list_destroy(confidence);
    proj_list_destroy(candidates);
    return code;
}

// A geographic system (longitude, latitude order) on the datum of the system.
Kozavir::CProjObject GeodeticBaseOf(PJ* crs)
{
    Kozavir::CProjObject horizontal = HorizontalPart(crs);
    if (!horizontal)
        return Kozavir::CProjObject();
    PJ_TYPE const type = proj_get_type(horizontal.Get());
    if (type == PJ_TYPE_GEOGRAPHIC_2D_CRS || type == PJ_TYPE_GEOGRAPHIC_3D_CRS)
        return horizontal;
    // A projected system gives its underlying geodetic system here. One without such a base, for
    // example an engineering system, gives an empty object, which callers must test.
    Kozavir::CProjObject base(proj_crs_get_geodetic_crs(Context(), horizontal.Get()));
    if (!base)
        return base;
    PJ_TYPE const baseType = proj_get_type(base.Get());
    if (baseType == PJ_TYPE_GEOGRAPHIC_2D_CRS || baseType == PJ_TYPE_GEOGRAPHIC_3D_CRS)
        return base;
    // A geocentric base: the geographic system on its datum.
    Kozavir::CS::CCoordSys const geocentric(base.Release());
    try
    {
        // The new geographic system is built from the datum alone and lives only inside this
        // block, so a clone of its PROJ object is returned.
        Kozavir::CS::CGeodeticCoordSys geographic(geocentric.GetHorizontalDatum());
        return Kozavir::CProjObject(proj_clone(Context(), geographic.GetPJ()));
    }
    catch (Kozavir::CKozavirError const&)
    {
        // A datum the engine rejects becomes an empty result, so callers have one kind of failure
        // to handle.
        return Kozavir::CProjObject();
    }
}

// Builds the operation behind every conversion here, always directed from the system to its base.
// The inverse conversions run the same operation backwards. Empty when there is no base or PROJ
// finds no operation.
Kozavir::CProjObject OperationToGeodetic(PJ* crs)
{
    Kozavir::CProjObject const base = GeodeticBaseOf(crs);
    if (!base)
        return Kozavir::CProjObject();
    Kozavir::CProjObject const operation(proj_create_crs_to_crs_from_pj(Context(), crs, base.Get(), nullptr, nullptr));
    if (!operation)
        return Kozavir::CProjObject();
    // Puts easting or longitude first on both sides, whatever the definitions say. For UTM zone
    // 32N on WGS 84, the point (500000, 0) then gives (9, 0); in the axis order of EPSG:4326 it
    // would come out as (0, 9), with latitude first.
    return Kozavir::CProjObject(proj_normalize_for_visualization(Context(), operation.Get()));
}

// Converts one point or throws; location names the public method in the exception. Height takes no
// part: PROJ is given zero, and the result carries the Z of the input point.
BPoint Transform(PJ* operation, BPoint const& point, PJ_DIRECTION direction, char const* location)
{
    // An error left on the operation by earlier work would otherwise be taken for a failure of
    // this point.
    proj_errno_reset(operation);
    PJ_COORD coordinate = proj_coord(point.GetX(), point.GetY(), 0.0, 0.0);
    PJ_COORD const result = proj_trans(operation, direction, coordinate);
    // PROJ marks a failed point with HUGE_VAL, so the coordinates are tested as well as the error
    // number.
    if (proj_errno(operation) != 0 || !std::isfinite(result.xy.x) || !std::isfinite(result.xy.y) ||
        result.xy.x == HUGE_VAL || result.xy.y == HUGE_VAL)
    {
        // The number is read before the reset below wipes it. It can be zero when only the
        // coordinates were unusable, and then the general text is used.
        int const error = proj_errno(operation);
        char const* const text = error ? proj_context_errno_string(Context(), error) : nullptr;
        proj_errno_reset(operation);
        throw BKozavirException(BString(location),
                                BString(text ? text : "The point is outside the domain of the coordinate system."));
    }
    return BPoint(result.xy.x, result.xy.y, point.GetZ());
}
} // namespace

BCoordSys::BCoordSys() = default;

BCoordSys::BCoordSys(Kozavir::CS::CCoordSys const& engineSystem) : m_system(engineSystem) {}

BCoordSys::BCoordSys(BCoordSys const& other) = default;

BCoordSys& BCoordSys::operator=(BCoordSys const& other) = default;

BCoordSys::~BCoordSys() = default;

void BCoordSys::SetGCCoordSys(Kozavir::CS::CCoordSys const& engineSystem)
{
    m_system = engineSystem;
}

// The pointer returned still belongs to m_system: callers must not destroy it or keep it past a
// change of system.
PJ* BCoordSys::RequireValid(char const* location) const
{
    if (!IsValid())
        throw BKozavirException(BString(location), L"The coordinate system is not valid.");
    return m_system.GetPJ();
}

Kozavir::CProjObject BCoordSys::GetHorizontalPart() const
{
    return IsValid() ? HorizontalPart(m_system.GetPJ()) : Kozavir::CProjObject();
}

bool BCoordSys::IsValid() const
{
    // The order matters: the PROJ object is examined only once the engine system reports itself
    // valid. The second test turns away PROJ objects that are not reference systems, such as a
    // lone datum or ellipsoid.
    return m_system.IsValid() && proj_is_crs(m_system.GetPJ());
}

int BCoordSys::GetType() const
{
    return IsValid() ? TypeOf(m_system.GetPJ()) : kUnknownCoordSys;
}

bool BCoordSys::IsHorizontal() const
{
    if (!IsValid())
        return false;
    switch (OwnTypeOf(m_system.GetPJ()))
    {
    case PJ_TYPE_GEOGRAPHIC_2D_CRS:
    case PJ_TYPE_GEOGRAPHIC_3D_CRS:
    case PJ_TYPE_PROJECTED_CRS:
    case PJ_TYPE_ENGINEERING_CRS:
        return true;
    default:
        return false;
    }
}

BString BCoordSys::GetKindName() const
{
    return BString(KindNameOf(IsValid() ? OwnTypeOf(m_system.GetPJ()) : PJ_TYPE_UNKNOWN));
}

BString BCoordSys::GetName() const
{
    return BString(m_system.GetName());
}

BString BCoordSys::GetDescription() const
{
    BString description = GetName();
    Kozavir::CIdentifier const database = m_system.GetDatabaseIdentifier();
    if (!database.IsEmpty())
        description += BString(L" (") + BString(database.GetIssuer()) + L":" + BString(database.GetCode()) + L")";
    return description;
}

// Tries the cheapest source first: identifiers attached to the system, then for EPSG the PROJ
// database, for other issuers the database identifier and finally the current data source. The
// issuer is set in every case, and an empty code means nothing was found.
BIdentifier BCoordSys::GetIdentifier(BString const& issuer) const
{
    BIdentifier identifier(issuer, BString());
    if (!IsValid())
        return identifier;
    std::wstring const attached = Kozavir::CIdentifier::FindCode(m_system.GetIdentifiers(), issuer);
    if (!attached.empty())
    {
        identifier.SetCode(BString(attached));
        return identifier;
    }
    // EPSG is settled here even when no code is found; the data source is not asked.
    if (issuer.EqualsNoCase(L"EPSG"))
    {
        identifier.SetCode(IdentifyEPSGCode(m_system));
        return identifier;
    }
    Kozavir::CIdentifier const database = m_system.GetDatabaseIdentifier();
    if (database.HasIssuer(issuer))
    {
        identifier.SetCode(BString(database.GetCode()));
        return identifier;
    }
    Kozavir::DS::CDataSource const* const dataSource = Kozavir::DS::CDataSource::GetCurrent();
    if (!dataSource)
        return identifier;
    // Looks the system up as it stands. The retry below runs only when this finds nothing and the
    // system has no database identifier of its own.
    std::wstring code = Kozavir::CIdentifier::FindCode(dataSource->FindSystemIdentifiers(m_system), issuer);
    if (code.empty() && database.IsEmpty())
    {
        // A system read from a clause or a file: ask again for the database system it matches.
        BString const epsg = IdentifyEPSGCode(m_system);
        // The matched EPSG system stands in for this one in a second lookup. If it cannot be
        // created, the exception is dropped and the code stays empty, as for any system without an
        // identifier.
        if (!epsg.IsEmpty())
        {
            try
            {
                auto const known = Kozavir::CS::CCoordSys::FromDatabase("EPSG", epsg.ToUtf8());
                code = Kozavir::CIdentifier::FindCode(dataSource->FindSystemIdentifiers(known), issuer);
            }
            catch (Kozavir::CKozavirError const&)
            {
            }
        }
    }
    identifier.SetCode(BString(code));
    return identifier;
}

bool BCoordSys::GetIdentifier(BString const& issuer, BIdentifier& identifier) const
{
    // The output is overwritten even when the result is false; it then holds the issuer with an
    // empty code.
    identifier = GetIdentifier(issuer);
    return !identifier.IsEmpty();
}

std::vector<BIdentifier> BCoordSys::GetIdentifiers() const
{
    std::vector<BIdentifier> result;
    // Issuers without an identifier are left out; the others keep this order.
    for (wchar_t const* issuer : {L"EPSG", L"GC", L"ERMapper"})
    {
        BIdentifier const identifier = GetIdentifier(BString(issuer));
        if (!identifier.IsEmpty())
            result.push_back(identifier);
    }
    return result;
}

BSharedPtr<BUnit> BCoordSys::GetUnits() const
{
    if (!IsValid())
        return BSharedPtr<BUnit>();
    Kozavir::CProjObject const horizontal = HorizontalPart(m_system.GetPJ());
    if (!horizontal)
        return BSharedPtr<BUnit>();
    Kozavir::CProjObject const axes(proj_crs_get_coordinate_system(Context(), horizontal.Get()));
    if (!axes || proj_cs_get_axis_count(Context(), axes.Get()) < 1)
        return BSharedPtr<BUnit>();
    // PROJ gives the factor to the SI unit: metres for a linear axis, radians for an angular one.
    // A metre gives 1, a degree about 0.0174533.
    double factor = 0.0;
    char const* unitName = nullptr;
    if (!proj_cs_get_axis_info(Context(), axes.Get(), 0, nullptr, nullptr, nullptr, &factor, &unitName, nullptr,
                               nullptr))
        return BSharedPtr<BUnit>();
    BString const name(unitName ? unitName : "");
    // An ellipsoidal coordinate system has angular axes. Every other type, including the Cartesian
    // axes of a geocentric system, is taken as linear.
    BUnit::EKind const kind = proj_cs_get_type(Context(), axes.Get()) == PJ_CS_TYPE_ELLIPSOIDAL ? BUnit::kAngular
                                                                                                : BUnit::kLinear;
    return BSharedPtr<BUnit>(new BUnit(name, BUnit::AbbreviationFor(name, factor), factor, kind));
}

// For linear units the factor is the same everywhere and latitude is ignored. For angular units
// the length of one unit along the meridian is worked out from the ellipsoid.
double BCoordSys::GetToMeterFactor(double const& latitude) const
{
    PJ* const crs = RequireValid("BCoordSys::GetToMeterFactor");
    BSharedPtr<BUnit> const units = GetUnits();
    if (!units)
        throw BKozavirException(L"BCoordSys::GetToMeterFactor", L"The coordinate system has no units.");
    if (units->GetKind() != BUnit::kAngular)
        return units->GetUnitsPerBaseUnit();

    Kozavir::CProjObject const ellipsoid(proj_get_ellipsoid(Context(), crs));
    double semiMajor = 0.0, semiMinor = 0.0, inverseFlattening = 0.0;
    int computed = 0;
    if (!ellipsoid ||
        !proj_ellipsoid_get_parameters(Context(), ellipsoid.Get(), &semiMajor, &semiMinor, &computed,
                                       &inverseFlattening))
        throw BKozavirException(L"BCoordSys::GetToMeterFactor", EngineErrorText("The system has no ellipsoid."));
    // The squared eccentricity, from the semi-axes a and b as 1 - b²/a²; about 0.00669438 for WGS
    // 84. A sphere gives 0, and the radius below is then the same at every latitude.
    double const eccentricitySquared = 1.0 - (semiMinor * semiMinor) / (semiMajor * semiMajor);
    // The latitude argument is in degrees, whatever angular unit the system itself uses.
    double const phi = latitude * M_PI / 180.0;
    double const s = std::sin(phi);
    // The radius of curvature along the meridian, which grows from the equator to the poles. On
    // WGS 84 a degree of latitude comes to about 110574 m at the equator and 111694 m at a pole.
    double const meridianRadius =
        semiMajor * (1.0 - eccentricitySquared) / std::pow(1.0 - eccentricitySquared * s * s, 1.5);
    // Metres per radian of latitude, times radians per unit.
    return meridianRadius * units->GetUnitsPerBaseUnit();
}

// Tries three sources in turn and stops at the first with an area: the whole system, its
// horizontal part, then the EPSG system it matches.
BRect BCoordSys::GetGeodeticExtents() const
{
    PJ* const crs = RequireValid("BCoordSys::GetGeodeticExtents");
    double west = -1000.0, south = -1000.0, east = -1000.0, north = -1000.0;
    // PROJ writes -1000 for bounds it does not know, so a successful call alone is not enough. The
    // four bounds are captured by reference, and the attempt that succeeds leaves its values in
    // them. A null object counts as no area.
    auto areaOf = [&](PJ* object) {
        return object && proj_get_area_of_use(Context(), object, &west, &south, &east, &north, nullptr) &&
               west != -1000.0;
    };
    if (!areaOf(crs))
    {
        Kozavir::CProjObject const horizontal = HorizontalPart(crs);
        if (!areaOf(horizontal.Get()))
        {
            // A system read from a clause or a file: the area of the database system it matches.
            BString const code = IdentifyEPSGCode(m_system);
            Kozavir::CProjObject known;
            if (!code.IsEmpty())
                known.Reset(proj_create_from_database(Context(), "EPSG", code.ToUtf8().c_str(), PJ_CATEGORY_CRS, 0,
                                                      nullptr));
            if (!areaOf(known.Get()))
                return BRect(-180.0, 180.0, -90.0, 90.0);
        }
    }
    // West greater than east means the area crosses the 180° meridian. Adding a turn keeps minimum
    // below maximum: west 170, east -170 becomes 170 to 190, so the upper longitude can exceed
    // 180.
    if (east < west)
        east += 360.0;
    return BRect(west, east, south, north);
}

// Builds a new operation on each call; for many points the vector form builds it once.
BPoint BCoordSys::ConvertToGeodetic(BPoint const& point) const
{
    PJ* const crs = RequireValid("BCoordSys::ConvertToGeodetic");
    // The type is that of the horizontal part, so a geographic system with a height or a datum
    // shift attached also returns its points unchanged.
    if (GetType() == kGeodeticCoordSys)
        return point;
    Kozavir::CProjObject const operation = OperationToGeodetic(crs);
    if (!operation)
        throw BKozavirException(L"BCoordSys::ConvertToGeodetic", EngineErrorText("No conversion to geodetic."));
    return Transform(operation.Get(), point, PJ_FWD, "BCoordSys::ConvertToGeodetic");
}

BPoint BCoordSys::ConvertFromGeodetic(BPoint const& point) const
{
    PJ* const crs = RequireValid("BCoordSys::ConvertFromGeodetic");
    if (GetType() == kGeodeticCoordSys)
        return point;
    Kozavir::CProjObject const operation = OperationToGeodetic(crs);
    if (!operation)
        throw BKozavirException(L"BCoordSys::ConvertFromGeodetic", EngineErrorText("No conversion from geodetic."));
    // Runs the operation built for the forward conversion backwards, so longitude and latitude go
    // in and the system's own coordinates come out.
    return Transform(operation.Get(), point, PJ_INV, "BCoordSys::ConvertFromGeodetic");
}

namespace
{
// The batch counterpart of Transform: a point that fails is skipped and flagged instead of ending
// the run with an exception.
void TransformAll(PJ* operation, PJ_DIRECTION direction, std::vector<BPoint>& points, std::vector<bool>& converted)
{
    // Discards earlier contents and matches the size of points, so the caller can pass any vector;
    // each flag stays false until its point succeeds.
    converted.assign(points.size(), false);
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        // Without a reset for each point, one failure could make the points after it look failed
        // too.
        proj_errno_reset(operation);
        PJ_COORD const result = proj_trans(operation, direction, proj_coord(points[i].GetX(), points[i].GetY(), 0.0, 0.0));
        if (proj_errno(operation) != 0 || !std::isfinite(result.xy.x) || !std::isfinite(result.xy.y) ||
            result.xy.x == HUGE_VAL || result.xy.y == HUGE_VAL)
            continue;
        // Written only after the checks, so a failed point keeps its original coordinates.
        points[i] = BPoint(result.xy.x, result.xy.y, points[i].GetZ());
        converted[i] = true;
    }
    proj_errno_reset(operation);
}
} // namespace

namespace
{
void ConvertAll(PJ* crs, bool geodetic, PJ_DIRECTION direction, std::vector<BPoint>& points,
                std::vector<bool>& converted)
{
    if (geodetic)
    {
        // Geodetic points are already in the target form: all are flagged as converted and none is
        // changed.
        converted.assign(points.size(), true);
        return;
    }
    // One operation serves the whole batch. It is built before either vector is touched, so both
    // are as they were if this throws, which can happen even for an empty batch.
    Kozavir::CProjObject const operation = OperationToGeodetic(crs);
    if (!operation)
        throw BKozavirException(direction == PJ_FWD ? L"BCoordSys::ConvertToGeodetic" : L"BCoordSys::ConvertFromGeodetic",
                                EngineErrorText("No conversion between the system and geodetic."));
    TransformAll(operation.Get(), direction, points, converted);
}
} // namespace

void BCoordSys::ConvertToGeodetic(std::vector<BPoint>& points, std::vector<bool>& converted) const
{
    PJ* const crs = RequireValid("BCoordSys::ConvertToGeodetic");
    ConvertAll(crs, GetType() == kGeodeticCoordSys, PJ_FWD, points, converted);
}

void BCoordSys::ConvertFromGeodetic(std::vector<BPoint>& points, std::vector<bool>& converted) const
{
    PJ* const crs = RequireValid("BCoordSys::ConvertFromGeodetic");
    ConvertAll(crs, GetType() == kGeodeticCoordSys, PJ_INV, points, converted);
}

BRect BCoordSys::ConvertToGeodetic(BRect const& rect) const
{
    PJ* const crs = RequireValid("BCoordSys::ConvertToGeodetic");
    if (GetType() == kGeodeticCoordSys)
        return rect;
    Kozavir::CProjObject const operation = OperationToGeodetic(crs);
    if (!operation)
        throw BKozavirException(L"BCoordSys::ConvertToGeodetic", EngineErrorText("No conversion to geodetic."));
    double west = 0.0, south = 0.0, east = 0.0, north = 0.0;
    // Converting the four corners would not do, since straight edges become curves. The top edge
    // of a northern UTM rectangle lying across the central meridian, for example, reaches its
    // highest latitude between the corners. PROJ therefore samples points along the edges.
    if (!proj_trans_bounds(Context(), operation.Get(), PJ_FWD, rect.GetMinX(), rect.GetMinY(), rect.GetMaxX(),
                           rect.GetMaxY(), &west, &south, &east, &north, kEnvelopeDensifyPoints) ||
        !std::isfinite(west) || !std::isfinite(east) || !std::isfinite(south) || !std::isfinite(north))
        throw BKozavirException(L"BCoordSys::ConvertToGeodetic",
                                EngineErrorText("The rectangle cannot be converted to geodetic coordinates."));
    // PROJ reports a box over the 180° meridian with east below west. West 179, east -179 becomes
    // 179 to 181, so the rectangle spans 2 degrees and not 358.
    if (east < west)
        east += 360.0;
    return BRect(west, east, south, north);
}

BSharedPtr<BCoordSys> BCoordSys::GetBaseCoordSys() const
{
    PJ* const crs = RequireValid("BCoordSys::GetBaseCoordSys");
    int const type = GetType();
    if (type == kGeodeticCoordSys || type == kGeocentricCoordSys)
        throw BCoordSysException(L"BCoordSys::GetBaseCoordSys", L"A geodetic or geocentric system has no base system.");
    Kozavir::CProjObject base = GeodeticBaseOf(crs);
    if (!base)
        throw BKozavirException(L"BCoordSys::GetBaseCoordSys", EngineErrorText("The system has no geodetic base."));
    // Release hands the PROJ object over to the new engine system, so base no longer holds it.
    return BSharedPtr<BCoordSys>(new BCoordSys(Kozavir::CS::CCoordSys(base.Release())));
}

// Prefers the older GDAL form and falls back to WKT2 for a system that form cannot express. The
// result is empty when neither works or the system is invalid.
BString BCoordSys::ToWKT() const
{
    BString wkt = ToWKT(kWKT1GDAL);
    if (wkt.IsEmpty())
        wkt = ToWKT(kWKT2);
    return wkt;
}

BString BCoordSys::ToWKT(EWKTFormat format) const
{
    if (!IsValid())
        return BString();
    // WKT2 is the starting value, so a format other than the two WKT1 kinds is written as
    // WKT2:2019.
    PJ_WKT_TYPE type = PJ_WKT2_2019;
    if (format == kWKT1GDAL)
        type = PJ_WKT1_GDAL;
    else if (format == kWKT1ESRI)
        type = PJ_WKT1_ESRI;
    return BString(m_system.ToWKT(type));
}

bool BCoordSys::operator==(BCoordSys const& other) const
{
    // Two invalid systems count as equal, and an invalid one never equals a valid one; PROJ is
    // asked only when both are valid.
    if (!IsValid() || !other.IsValid())
        return IsValid() == other.IsValid();
    return proj_is_equivalent_to_with_ctx(Context(), m_system.GetPJ(), other.m_system.GetPJ(), PJ_COMP_EQUIVALENT) != 0;
}

bool BCoordSys::IsNearlyEqual(BCoordSys const& other) const
{
    if (!IsValid() || !other.IsValid())
        return IsValid() == other.IsValid();
    // Two geographic systems that differ only in listing latitude or longitude first match here
    // but not under operator==. Points are handled longitude first in either case.
    return proj_is_equivalent_to_with_ctx(Context(), m_system.GetPJ(), other.m_system.GetPJ(),
                                          PJ_COMP_EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS) != 0;
}

} // namespace RezIvur
