#pragma once

#include "Platform/Kozavir/CCoordSys.h"
#include "Platform/RezIvur/BIdentifier.h"
#include "Platform/RezIvur/BPoint.h"
#include "Platform/RezIvur/BRect.h"
#include "Platform/RezIvur/BSharedPtr.h"
#include "Platform/RezIvur/BString.h"
#include "Platform/RezIvur/BUnit.h"

#include <vector>

namespace RezIvur
{

// The platform's coordinate system over one engine system (a PROJ CRS). Coordinates are always
// (X = easting or longitude, Y = northing or latitude), whatever the axis order of the
// definition; geodetic coordinates are degrees.
class BCoordSys
{
public:
    enum ECoordSysType
    {
        kUnknownCoordSys = 0,
        kGeodeticCoordSys = 1,
        kGeocentricCoordSys = 2,
        kProjectedCoordSys = 3,
        kFittedCoordSys = 4
    };

    enum EWKTFormat
    {
        kWKT1GDAL = 0,
        kWKT1ESRI = 1,
        kWKT2 = 2
    };

    // An invalid system.
    BCoordSys();
    explicit BCoordSys(Kozavir::CS::CCoordSys const& engineSystem);
    BCoordSys(BCoordSys const& other);
    BCoordSys& operator=(BCoordSys const& other);
    ~BCoordSys();

    bool IsValid() const;
    int GetType() const;
    // Whether the system is horizontal (geographic, projected or engineering, bound to a datum
    // shift or not), so that a raster can be laid out in it. Geocentric, vertical, compound and
    // invalid systems are not.
    bool IsHorizontal() const;
    // The engine's kind of the system in words: "geographic", "projected", "geocentric",
    // "vertical", "compound" and so on; "of an unknown kind" for one it does not name.
    BString GetKindName() const;
    BString GetName() const;
    // The name with the database identifier, for example "WGS 84 / UTM zone 32N (EPSG:32632)".
    BString GetDescription() const;

    // The identifier under the issuer ("EPSG", "GC", "ERMapper"); its code is empty when the
    // system has none there.
    BIdentifier GetIdentifier(BString const& issuer) const;
    bool GetIdentifier(BString const& issuer, BIdentifier& identifier) const;
    std::vector<BIdentifier> GetIdentifiers() const;

    // The unit of the first axis; null for a system without axes.
    BSharedPtr<BUnit> GetUnits() const;
    // Metres per unit; for a geodetic system metres per degree of latitude at that latitude.
    double GetToMeterFactor(double const& latitude) const;

    // The area of use in degrees (min lon, max lon, min lat, max lat); the whole world when
    // the definition gives none. Throws BKozavirException for an invalid system.
    BRect GetGeodeticExtents() const;

    // To and from longitude and latitude on the system's own geodetic base; throw
    // BKozavirException when a point cannot be converted.
    BPoint ConvertToGeodetic(BPoint const& point) const;
    BPoint ConvertFromGeodetic(BPoint const& point) const;
    // Many points in place through one conversion; converted[i] is false where points[i] cannot be
    // converted (and is left as it was). Throws BKozavirException as the single-point forms do when
    // there is no conversion.
    void ConvertToGeodetic(std::vector<BPoint>& points, std::vector<bool>& converted) const;
    void ConvertFromGeodetic(std::vector<BPoint>& points, std::vector<bool>& converted) const;
    // The bounding box in degrees of the rectangle's outline (densified edges).
    BRect ConvertToGeodetic(BRect const& rect) const;

    // The geodetic system under a projected one; throws BCoordSysException for geodetic,
    // geocentric and invalid systems.
    BSharedPtr<BCoordSys> GetBaseCoordSys() const;

    // Empty when the system cannot be written in that form.
    BString ToWKT() const;
    BString ToWKT(EWKTFormat format) const;

    // Exact: the same definition (PROJ's equivalence). Near: the same except for the axis order
    // of geodetic systems.
    bool operator==(BCoordSys const& other) const;
    bool operator!=(BCoordSys const& other) const { return !(*this == other); }
    bool IsNearlyEqual(BCoordSys const& other) const;

    // The engine's system.
    Kozavir::CS::CCoordSys const& GetGCCoordSys() const { return m_system; }
    // A new PROJ object of the horizontal part of a compound or bound system, else of the system
    // itself; empty when the system is not valid.
    Kozavir::CProjObject GetHorizontalPart() const;
    Kozavir::CS::CCoordSys& GetGCCoordSys() { return m_system; }
    void SetGCCoordSys(Kozavir::CS::CCoordSys const& engineSystem);

private:
    PJ* RequireValid(char const* location) const;

    Kozavir::CS::CCoordSys m_system;
};

} // namespace RezIvur
