#pragma once

#include "Platform/Kozavir/CCoordSys.h"
#include "Platform/Kozavir/CDatumEntry.h"
#include "Platform/Kozavir/CHorizontalDatum.h"
#include "Platform/Kozavir/CIdentifier.h"
#include "Platform/Kozavir/CSystemEntry.h"

#include <string>
#include <vector>

namespace Kozavir::DS
{

// The geodetic data source: the systems and datums of a base file and a custom file, with
// their "GC" codes and ER Mapper names. Every database system stays reachable under "EPSG".
//
// ER Mapper names: projections "NUTMzz" / "SUTMzz" are the WGS 84 UTM zones (north, south),
// "GEODETIC" the WGS 84 geodetic system; other projection codes come from the systems' entries.
// Datum names ("WGS84", "NAD27", ...) come from the datum entries and also name the geodetic
// system on that datum.
class CDataSource
{
public:
    static constexpr wchar_t kBaseFileName[] = L"halvoren.xml";
    static constexpr wchar_t kCustomFileName[] = L"customsystems.xml";
    static constexpr wchar_t kIssuerGC[] = L"GC";
    static constexpr wchar_t kIssuerERMapper[] = L"ERMapper";
    static constexpr wchar_t kIssuerEPSG[] = L"EPSG";

    // The folder of the data-source files that come with the engine; the environment setting
    // ORVELLA_DATA_SOURCE_DIR replaces it.
    static std::wstring GetDefaultFolder();

    CDataSource();
    ~CDataSource();
    CDataSource(CDataSource const&) = delete;
    CDataSource& operator=(CDataSource const&) = delete;

    // Reads both files; a custom file that does not exist yet counts as empty. Throws
    // CKozavirError when the base file is missing or either file is not a valid data source;
    // the data source is then left as it was.
    void Load(std::wstring const& basePath, std::wstring const& customPath);
    void Unload();
    bool IsLoaded() const { return m_loaded; }
    std::wstring const& GetBasePath() const { return m_basePath; }
    std::wstring const& GetCustomPath() const { return m_customPath; }

    std::vector<CSystemEntry> const& GetSystems() const { return m_systems; }
    std::vector<CDatumEntry> const& GetDatums() const { return m_datums; }

    // Entry look-ups; null when none.
    CSystemEntry const* FindSystem(CIdentifier const& identifier) const;
    CDatumEntry const* FindDatum(CIdentifier const& identifier) const;

    // A new system (owned by the caller) under "GC", "ERMapper" or "EPSG", or null.
    CS::CCoordSys* GetCoordSysNonThrow(CIdentifier const& identifier) const;
    // A new datum (owned by the caller) under "GC", "ERMapper" or "EPSG", or null.
    CS::CHorizontalDatum* GetHorizontalDatumNonThrow(CIdentifier const& identifier) const;
    // The same, throwing CKozavirError when there is none.
    CS::CHorizontalDatum GetHorizontalDatum(CIdentifier const& identifier) const;

    // The "GC" and "ERMapper" identifiers the data source has for a system or a datum.
    std::vector<CIdentifier> FindSystemIdentifiers(CS::CCoordSys const& system) const;
    std::vector<CIdentifier> FindDatumIdentifiers(CS::CHorizontalDatum const& datum) const;

    // Custom systems: added or replaced by code, written back with SaveCustom.
    void AddCustomSystem(CSystemEntry entry);
    bool RemoveCustomSystem(std::wstring const& code);
    // Writes the custom systems to the custom file; throws CKozavirError on failure.
    void SaveCustom() const;

    // The data source the engine's objects consult for identifiers (the repository's).
    static CDataSource* GetCurrent();
    static void SetCurrent(CDataSource* dataSource);

private:
    CS::CCoordSys MakeSystem(CSystemEntry const& entry) const;
    CS::CCoordSys* MakeERMapperSystem(std::wstring const& code) const;
    CS::CHorizontalDatum MakeDatum(CDatumEntry const& entry) const;
    void AttachIdentifiers(CS::CCoordSys& system) const;

    bool m_loaded = false;
    std::wstring m_basePath;
    std::wstring m_customPath;
    std::vector<CSystemEntry> m_systems;
    std::vector<CDatumEntry> m_datums;
};

} // namespace Kozavir::DS
