#pragma once

#include "Platform/Kozavir/CHorizontalDatum.h"
#include "Platform/Kozavir/CIdentifier.h"
#include "Platform/Kozavir/CProjObject.h"

#include <string>
#include <vector>

namespace Kozavir::CS
{

// The engine's coordinate system: one PROJ CRS plus the identifiers the data source gives it.
class CCoordSys
{
public:
    CCoordSys() = default;
    // Takes ownership of a PROJ CRS (null: an invalid system).
    explicit CCoordSys(PJ* crs);
    CCoordSys(CCoordSys const&) = default;
    CCoordSys& operator=(CCoordSys const&) = default;
    CCoordSys(CCoordSys&&) = default;
    CCoordSys& operator=(CCoordSys&&) = default;
    virtual ~CCoordSys();

    // From PROJ's database; throws CKozavirError when unknown or not a CRS.
    static CCoordSys FromDatabase(std::string const& authority, std::string const& code);
    // From WKT (any version, ESRI included), a PROJ string or "AUTH:CODE"; throws CKozavirError.
    static CCoordSys FromText(std::string const& text);

    bool IsValid() const { return static_cast<bool>(m_crs); }
    PJ* GetPJ() const { return m_crs.Get(); }
    std::wstring GetName() const;
    PJ_TYPE GetProjType() const;

    // Identifiers given by the data source ("GC", "ERMapper"); the database identifier is PROJ's.
    std::vector<CIdentifier> const& GetIdentifiers() const { return m_identifiers; }
    void AddIdentifier(CIdentifier const& identifier);
    void ClearIdentifiers() { m_identifiers.clear(); }
    // The database identifier (authority, code) of the CRS itself; empty when it has none.
    CIdentifier GetDatabaseIdentifier() const;

    // The horizontal datum, with the identifiers the current data source knows for it; invalid
    // when the system has none.
    CHorizontalDatum GetHorizontalDatum() const;
    // Puts the datum under the system (its ellipsoid and prime meridian come along); throws
    // CKozavirError when the engine cannot.
    virtual void SetHorizontalDatum(CHorizontalDatum const& datum);

    // Empty when the engine cannot express the system in that form.
    std::string ToWKT(PJ_WKT_TYPE type) const;

protected:
    void Replace(PJ* crs);
    // The database's geodetic 2D system on the datum (new), so that a system made on a known datum
    // keeps its identifier; null when the database has none.
    static PJ* FindDatabaseGeodeticSystem(CHorizontalDatum const& datum);

private:
    CProjObject m_crs;
    std::vector<CIdentifier> m_identifiers;
};

} // namespace Kozavir::CS
