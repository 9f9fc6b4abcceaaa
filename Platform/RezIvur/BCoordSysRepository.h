#pragma once

#include "Platform/Kozavir/CDataSource.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BIdentifier.h"
#include "Platform/RezIvur/BString.h"

#include <memory>

class QWidget;

namespace RezIvur
{

// The process's coordinate-system repository over the engine's data source. Look-ups and
// readers return a new system owned by the caller (wrap it in a BSharedPtr at once), or null.
class BCoordSysRepository
{
public:
    static constexpr wchar_t kIssuerEPSG[] = L"EPSG";
    static constexpr wchar_t kIssuerGC[] = L"GC";
    static constexpr wchar_t kIssuerERMapper[] = L"ERMapper";

    // Made on first use.
    static BCoordSysRepository* Instance();
    static void DestroyInstance();
    // True when an instance exists (Instance() would not make one).
    static bool HasInstance();

    void SetApplicationName(BString const& name);
    BString const& GetApplicationName() const { return m_applicationName; }

    // Loads the data-source pair (a missing custom file counts as empty); throws
    // BCoordSysRepositoryException and keeps what was loaded before.
    void Load(BString const& basePath, BString const& customPath);
    void Unload();
    bool IsLoaded() const;
    BString GetBasePath() const;
    BString GetCustomPath() const;

    // Issuers "EPSG" (PROJ's registry, available even before a data source is loaded), "GC" and
    // "ERMapper" (the data source). Null when the issuer has no such code.
    BCoordSys* GetCoordSys(BIdentifier const& identifier) const;

    // Null when the text is not understood.
    BCoordSys* ReadCoordSysFromWKTString(BString const& wkt) const;
    // The plain-text keyword triple: ER Mapper projection ("NUTM32", "GEODETIC", ...), datum
    // ("WGS84", ...) and units ("METERS", "FEET", "U.S. SURVEY FOOT", "DEGREES"). Null when not
    // understood.
    BCoordSys* ReadCoordSysFromPlainTextStrings(BString const& system, BString const& datum,
                                                BString const& units) const;
    // False when the system has no ER Mapper projection or datum.
    bool WriteCoordSysToPlainTextStrings(BCoordSys const& coordSys, BString& system, BString& datum,
                                         BString& units) const;
    // A MapInfo clause, with or without the "CoordSys" keyword; null when not understood. A clause
    // names nothing: the system gets the name and identifiers of the EPSG system it is, when there
    // is one.
    BCoordSys* ReadCoordSysFromMIFString(BString const& clause) const;
    // "CoordSys Earth Projection ..." with a "Units" line when the system has linear or angular
    // units, no line end after the last line; empty when no clause can be made. The clause that
    // reads back as the system when there is one; otherwise the exporter's nearest, which
    // IsMIFClauseOf then refuses.
    BString WriteCoordSysToMIFString(BCoordSys const& coordSys) const;
    // True when the clause reads back as the system (names and the axis order of geodetic
    // systems aside).
    bool IsMIFClauseOf(BString const& clause, BCoordSys const& coordSys) const;

    // Coordinate-system files by extension: ".wkt" (WKT), ".prj" (ESRI or OGC WKT), ".map"
    // (OziExplorer map or WKT), ".tab" (the CoordSys clause of a MapInfo TAB file; a file of another
    // name whose text holds "!table" is read as a TAB file too). Null when the
    // file holds no system the repository understands; throws BFileNotFoundException when the
    // file does not exist.
    BCoordSys* ReadCoordSysFromFile(BString const& path) const;
    // Writes the system as WKT (the export form, extension "wkt"). The text goes into a temporary
    // file beside the target that replaces it only once it is complete, so a failed write leaves
    // an existing file as it was; throws BFileAccessException when the file cannot be written.
    void WriteCoordSysToFile(BCoordSys const& coordSys, BString const& path) const;
    // The same as WriteCoordSysToFile.
    void WriteCoordSysToWKTFile(BCoordSys const& coordSys, BString const& path) const;
    // Shows the system's details (name, datum, method and parameters, units, area of use, WKT) in
    // a modal dialog over the parent, through the dialog runner.
    void ShowCoordSysDetailsDialog(BSharedPtr<BCoordSys> coordSys, QWidget* parent) const;
    // The modal coordinate-system picker over the parent, through the dialog runner, with the
    // given system preselected. 0 when the user confirmed a choice, which then replaces the system;
    // any other result is a cancel and leaves the system alone. Every picker lists geographic and
    // projected systems, so the object-type mask and the flag change nothing.
    int ShowEditCoordSysDialog(BString const& title, BSharedPtr<BCoordSys>& coordSys, QWidget* parent,
                               unsigned long objectTypes, bool flag) const;

    // The engine's data source; GetDSInstance throws BCoordSysRepositoryException when none is
    // loaded.
    Kozavir::DS::CDataSource* GetDSInstancePtr() const;
    Kozavir::DS::CDataSource& GetDSInstance() const;

    BCoordSysRepository(BCoordSysRepository const&) = delete;
    BCoordSysRepository& operator=(BCoordSysRepository const&) = delete;

private:
    BCoordSysRepository();
    ~BCoordSysRepository();

    BCoordSys* FromEngineText(std::string const& text) const;

    BString m_applicationName;
    std::unique_ptr<Kozavir::DS::CDataSource> m_dataSource;
};

} // namespace RezIvur
