#pragma once

#include "Common/Code/General/CExtents.h"
#include "Common/Code/General/CString.h"
#include "Common/Code/General/CVertex.h"
#include "Common/Code/Geo/ECoordinateSystemMatch.h"
#include "Common/Code/Geo/EGeoreferenceFormat.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BCoordTransform.h"
#include "Platform/RezIvur/BDatumShiftInfo.h"
#include "Platform/RezIvur/BSharedPtr.h"
#include "Platform/RezIvur/EReferenceType.h"

#include <utility>
#include <vector>

class QWidget;

namespace Common::Geo
{

// Operations over the coordinate platform: start-up and the geodetic data source, the suitability
// of a coordinate system for an area, transform set-up with datum-shift fallbacks, and reading
// degree-minute-second text. Static only.
class CGeoBaseCommon
{
public:
    using Extents = CExtents<CVertex<double>, double>;
    // A (base path, custom path) pair of data-source files.
    using DataSourcePair = std::pair<CString, CString>;

    // "Data Source Files"
    static CString const& kInstallationDataSubfolder();
    // "Geodetic Data Source (*.xml)"
    static CString const& kDatasourceFilter();
    static constexpr wchar_t kIssuerGC[] = L"GC";
    static constexpr wchar_t kCoordinateSystemKeyWGS84[] = L"WGS84_coordinate_system";
    static CString const& kWKTFilter();
    static CString const& kMAPFilter();
    static CString const& kPRJFilter();
    static CString const& kTABFilter();
    // Installation settings that replace the default data-source files.
    static CString const& kBaseDataSourcePathSetting();
    static CString const& kCustomDataPathSetting();

    // Start-up and shut-down of the platform.
    static void RUVInit();
    static void RUVShutdown();
    // The platform's dialogs (the datum-shift picker, the data-source editor) run through the
    // product's responder from here on; RUVInit and the operations that open them call it.
    static void RoutePlatformDialogsThroughResponder();

    // The geodetic data source.
    static CString GetDefaultAuxDataLocation();
    static CString GetDefaultBaseDataSourceFilePath();
    static CString GetDefaultCustomDataSourceFilePath();
    static CString GetCurrentBaseDataSourceFilePath();
    static CString GetCurrentCustomDataSourceFilePath();
    // Loads the pair and, only then, stores it as the pair last loaded. Platform errors propagate.
    static void LoadDataSourceEx(CString const& base, CString const& custom);
    // Loads with fallbacks; every failure, and every load of a fallback the caller named no file
    // for, ends in a CException.
    static void LoadDataSource(CString const& base, CString const& custom);
    // The pairs LoadDataSource tries, in order (the requested pair resolved, the stored pair, the
    // default pair, the default base with a fresh custom file), without repeats.
    static std::vector<DataSourcePair> GetDataSourceCandidates(CString const& base, CString const& custom);
    static CString GetDatasourceFilter();
    static void OpenDataSourceLoadDialog();
    static void OpenDataSourceEditDialog(RezIvur::BSharedPtr<RezIvur::BCoordSys> const& system = {});

    // Suitability and equality.
    static Extents ToGeodeticExtents(Extents const& extents, RezIvur::BCoordSys const& system);
    static ECoordinateSystemMatch CheckCoordinateSystemSuitability(Extents extents,
                                                                   RezIvur::BCoordSys const& extentsSystem,
                                                                   RezIvur::BCoordSys const& candidate);
    static void DisplayCoordinateSystemSuitabilityWarnings(QWidget* parent, ECoordinateSystemMatch match);
    static bool AreCoordinateSystemsEqual(RezIvur::BSharedPtr<RezIvur::BCoordSys> a,
                                          RezIvur::BSharedPtr<RezIvur::BCoordSys> b);

    // Transform set-up.
    static RezIvur::BSharedPtr<RezIvur::BCoordTransform>
    SetupTransform(RezIvur::BSharedPtr<RezIvur::BCoordSys> const& source,
                   RezIvur::BSharedPtr<RezIvur::BCoordSys> const& destination, Extents const& extents,
                   QWidget* parent, bool allowDialog, bool useHistory,
                   std::vector<RezIvur::BDatumShiftInfo> const* defaultShifts, bool ignoreGridShifts);
    static void TestSelectedTransform(RezIvur::BSharedPtr<RezIvur::BCoordTransform> const& transform,
                                      QWidget* parent);
    static CString GetDatumShiftName(std::vector<RezIvur::BDatumShiftInfo> const& shifts);
    // Tests: the once-per-process notices may show again.
    static void ResetSessionNoticesForTesting();

    // Degree-minute-second text and the geographic helpers.
    static int DMSParse(char const* text, double* value);
    static double DMS2Dec(double degrees, double minutes, double seconds, bool negative);
    static RezIvur::EReferenceType ToEReferenceType(EGeoreferenceFormat format);
    static EGeoreferenceFormat ToEGeoreferenceFormat(RezIvur::EReferenceType type);
    static bool IsFormatSupported(EGeoreferenceFormat format);
    static double GetAspectRatioAtLatitude(double latitude);
    static CString GetCoordinateSystemGCCode(RezIvur::BCoordSys const& system);
    static RezIvur::BSharedPtr<RezIvur::BCoordSys> GetStandardLatLongCoordinateSystem();
    static CString GetCoordinateSystemsExportFilter();
    static CString GetCoordinateSystemsImportFilter();

    static RezIvur::BSharedPtr<RezIvur::BCoordSys> s_pLatLong;

protected:
    // Static only; the product's geographic classes derive from it.
    CGeoBaseCommon() = default;

private:
    static bool s_dontShowNoShiftNotice;
    static bool s_mreWarningShown;
};

} // namespace Common::Geo
