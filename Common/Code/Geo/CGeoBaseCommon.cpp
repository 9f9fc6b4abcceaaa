/*
 * Starts and stops the coordinate library, loads its geodetic data source with fallbacks, judges
 * whether a coordinate system suits an area, builds transforms between systems and converts small
 * geographic values. A load is planned from the arguments, the stored preferences and the
 * installation defaults. The pair that loads is written back to the preferences, which feed the
 * next plan. RUVInit prepares the library's name, log and auxiliary path, and RUVShutdown destroys
 * the singletons. Static members keep the notices already shown and the standard
 * latitude-longitude system between calls.
 */
#include "Common/Code/Geo/CGeoBaseCommon.h"

#include "Common/Code/GUI/CApplicationWrapper.h"
#include "Common/Code/GUI/CMDIParentWindow.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CParentWindow.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Geo/CDMSScanner.h"
#include "Common/Code/Geo/GeoConstants.h"
#include "Common/Code/Geo/ShowLoadDelayDialog.h"
#include "Common/Code/Photoshop/CInstallation.h"
#include "Common/Code/Photoshop/CPreferences.h"
#include "Common/Code/Utilities/CFilePathUtils.h"
#include "Common/Code/Utilities/CFileUtils.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Common/Code/Utilities/FileConstants.h"
#include "Platform/Kozavir/CDataSourceEditor.h"
#include "Platform/Kozavir/CDialogRunner.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BDataManager.h"
#include "Platform/RezIvur/BException.h"
#include "Platform/RezIvur/BKozavirException.h"
#include "Platform/RezIvur/BLogger.h"
#include "Platform/RezIvur/BPolygon.h"
#include "Platform/RezIvur/BRectangle.h"

#include <QCoreApplication>
#include <QDialog>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace Common::Geo
{

using Preferences::CPreferences;
using Preferences::ECommonPreferenceKey;

// Filled by the first successful GetStandardLatLongCoordinateSystem call and shared with later
// callers.
RezIvur::BSharedPtr<RezIvur::BCoordSys> CGeoBaseCommon::s_pLatLong;
// Once true, SetupTransform shows no further notice about missing shifts in this session.
bool CGeoBaseCommon::s_dontShowNoShiftNotice = false;
// Set after the first MRE warning, which limits that warning to one per session.
bool CGeoBaseCommon::s_mreWarningShown = false;

namespace
{
QString Translate(char const* text)
{
    return QCoreApplication::translate("CGeoBaseCommon", text);
}

CString DefaultGroup()
{
    return CString(CPreferences::kDefaultPreferenceGroup);
}

// An empty result counts as no stored path; PlanDataSourceLoad relies on that when it chooses
// fallbacks.
CString StoredString(ECommonPreferenceKey key)
{
    CString value;
    CPreferences::GetString(key, value, DefaultGroup());
    return value;
}

// This and the following text functions translate on first use and keep the result. A translator
// has to be installed before a text is first asked for, and a later change of language does not
// alter it.
CString const& kErrorDatasourceLoaded()
{
    static CString const text(Translate("The specified datasource is currently loaded."));
    return text;
}

CString const& kErrorDefaultDatasourcesFailed()
{
    // The markers are filled by position: base path, custom path, product name. A translation may
    // reorder them but has to keep all three.
    static CString const text(Translate("Failed to load default base data source from:\n%1\n and custom data "
                                        "source from:\n %2.\n You may have to reinstall %3.\n"));
    return text;
}

CString const& kErrorBaseAndCustomFailed()
{
    static CString const text(
        Translate("Failed to load base data source from:\n%1\n and custom data source from:\n%2."));
    return text;
}

CString const& kErrorCustomFailed()
{
    static CString const text(Translate("Failed to load custom data source from:\n%1."));
    return text;
}

CString const& kLoadingDatasource()
{
    static CString const text(Translate("Loading geodetic data source.  Please wait..."));
    return text;
}

CString const& kEditDatasourceTitle()
{
    static CString const text(Translate("Edit Geodetic Data Source"));
    return text;
}

CString const& kWarningConversionFailed()
{
    static CString const text(Translate(
        "Failed to calculate the document's geographical extents using the selected coordinate system (check "
        "system's envelope definition!). We recommend either choosing a coordinate system that better fits "
        "the "
        "document's area or, in some cases, cropping the image to fit the extents of the system's "
        "envelope."));
    return text;
}

CString const& kWarningUndefinedForExtents()
{
    static CString const text(Translate(
        "The selected coordinate system seems to be undefined for the document's geographical extents (check "
        "system's envelope definition!). We recommend choosing a coordinate system that better fits the "
        "document's area."));
    return text;
}

CString const& kWarningUndefinedForMost()
{
    static CString const text(Translate("The selected coordinate system seems to be undefined for most of "
                                        "the document's geographical area. While "
                                        "it may still be possible to use it, you may want to consider "
                                        "selecting a coordinate system that better "
                                        "fits the document's area."));
    return text;
}

CString const& kNoMatchingDatumShiftsFound()
{
    static CString const text(
        Translate("Users requiring high-precision transformations, please note:\n\nNo datum "
                  "shifts were found between the source and destination coordinate systems. "
                  "The result may not be precise."));
    return text;
}

CString const& kWarningMREDatumShiftSelected()
{
    static CString const text(Translate(
        "Please note that the MRE class of datum shifts produces reasonable results only under specific "
        "conditions "
        "(i.e. for large-scale images). If you are unsure, it is recommended that a different Datum Shift be "
        "applied."));
    return text;
}

CString const& kReversedPostfix()
{
    static CString const text(Translate(" (rev)"));
    return text;
}

CString const& kCompoundPostfix()
{
    static CString const text(Translate(" + "));
    return text;
}

// Installation settings: native format, global scope.
std::optional<CString> InstallationSetting(CString const& key)
{
    // Reads the machine-wide scope, not the user's. A key that exists with an empty value comes
    // back as an empty string and not as nullopt, so the default path functions then return that
    // empty path instead of their built-in one.
    QSettings const settings(QSettings::NativeFormat, QSettings::SystemScope, kCompanyName(), kProductName());
    if (!settings.contains(key))
        return std::nullopt;
    return CString(settings.value(key).toString());
}

// The requested pair resolved against the stored and default pairs, and the candidates to try.
struct DataSourcePlan
{
    // The paths saved by the last successful load; either half may be empty.
    CGeoBaseCommon::DataSourcePair stored;
    CGeoBaseCommon::DataSourcePair defaults;
    // Each half is resolved on its own, so a given base can be paired with a stored custom path.
    CGeoBaseCommon::DataSourcePair requested;
    // In order of trial and without repeats. Index 0 is the requested pair, which LoadDataSource
    // uses to tell the wish from a fallback.
    std::vector<CGeoBaseCommon::DataSourcePair> candidates;
};

// The last argument is returned even when it is empty too.
CString FirstNonEmpty(CString const& a, CString const& b, CString const& c)
{
    if (!a.isEmpty())
        return a;
    return b.isEmpty() ? c : b;
}

// Keeps the first position of a repeated pair, so its priority stands. Both paths have to match
// exactly; paths that differ in letter case are separate candidates.
void AppendOnce(std::vector<CGeoBaseCommon::DataSourcePair>& list, CGeoBaseCommon::DataSourcePair const& pair)
{
    auto const same = [&pair](CGeoBaseCommon::DataSourcePair const& other)
    {
        return QString::compare(other.first, pair.first, Qt::CaseSensitive) == 0 &&
               QString::compare(other.second, pair.second, Qt::CaseSensitive) == 0;
    };
    if (std::none_of(list.begin(), list.end(), same))
        list.push_back(pair);
}

// Example: base "a" with no custom, stored ("b", "c") and defaults ("d", "e") request ("a", "c").
// The candidates are then ("a", "c"), ("b", "c"), ("d", "e") and "d" with a fresh custom name.
DataSourcePlan PlanDataSourceLoad(CString const& base, CString const& custom)
{
    DataSourcePlan plan;
    plan.stored = {StoredString(Preferences::kCommonPrefBaseDataSourcePath),
                   StoredString(Preferences::kCommonPrefCustomDataSourcePath)};
    plan.defaults = {CGeoBaseCommon::GetDefaultBaseDataSourceFilePath(),
                     CGeoBaseCommon::GetDefaultCustomDataSourceFilePath()};
    plan.requested = {FirstNonEmpty(base, plan.stored.first, plan.defaults.first),
                      FirstNonEmpty(custom, plan.stored.second, plan.defaults.second)};
    AppendOnce(plan.candidates, plan.requested);
    // A half-stored pair is not a candidate of its own; its filled half can still enter through
    // the requested pair.
    if (!plan.stored.first.isEmpty() && !plan.stored.second.isEmpty())
        AppendOnce(plan.candidates, plan.stored);
    AppendOnce(plan.candidates, plan.defaults);
    // A custom file that does not exist yet, beside the default one; none without a default
    // custom path (it would land in the current folder).
    CString const& defaultCustom = plan.defaults.second;
    if (!defaultCustom.isEmpty())
    {
        CString const fresh =
            Utilities::CFileUtils::GetUniqueFileName(Utilities::CFilePathUtils::GetFolder(defaultCustom),
                                                     Utilities::CFilePathUtils::GetFileName(defaultCustom));
        AppendOnce(plan.candidates, {plan.defaults.first, fresh});
    }
    return plan;
}

int MessageBoxFlags()
{
    return static_cast<int>(GUI::CMessageBox::kBoxWindowFlags);
}

// Shows one Ok button and a check box tied to the preference key. SetupTransform learns the check
// box answer by reading that preference afterwards, not from the return value.
int RunBox(QWidget* parent, CString const& text, ::CMessageBoxBase::Icon icon, int key,
           CString const& checkBoxText)
{
    GUI::CMessageBox box(parent, kProductName(), text, icon, ::CMessageBoxBase::Ok, 0, 0, key, checkBoxText,
                         nullptr, true, static_cast<unsigned int>(MessageBoxFlags()));
    return box.exec();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Start-up and the geodetic data source

CString const& CGeoBaseCommon::kInstallationDataSubfolder()
{
    static CString const text(QStringLiteral("Data Source Files"));
    return text;
}

CString const& CGeoBaseCommon::kDatasourceFilter()
{
    static CString const text(QStringLiteral("Geodetic Data Source (*.xml)"));
    return text;
}

// The key name under which an installation can override the built-in path; renaming it would make
// existing settings go unread.
CString const& CGeoBaseCommon::kBaseDataSourcePathSetting()
{
    static CString const text(QStringLiteral("BaseDataSourcePath"));
    return text;
}

CString const& CGeoBaseCommon::kCustomDataPathSetting()
{
    static CString const text(QStringLiteral("CustomDataPath"));
    return text;
}

// The first runner stays: with one already set, further calls change nothing, so each entry point
// that may open a platform dialog can call this. The responder is looked up anew for each dialog.
void CGeoBaseCommon::RoutePlatformDialogsThroughResponder()
{
    if (Kozavir::QtDialogs::CDialogRunner::HasRunner())
        return;
    Kozavir::QtDialogs::CDialogRunner::SetRunner([](QDialog& dialog)
                                                 { return GUI::CResponder::Get().Exec(dialog); });
}

void CGeoBaseCommon::RUVInit()
{
    RoutePlatformDialogsThroughResponder();
    RezIvur::BCoordSysRepository::Instance()->SetApplicationName(kProductName().ToBString());
    // Zero means no log file is opened, and it is the starting value before the preference is
    // read.
    int level = 0;
    CPreferences::GetInteger(Preferences::kCommonPrefCoordinateKitLogLevel, level, DefaultGroup());
    if (level != 0)
    {
        CString const path(CInstallation::GetApplicationDirectory() + QStringLiteral("/log.txt"));
        // A failure to open leaves the platform without a log file; a planted link is refused.
        RezIvur::BLogger::Instance()->OpenWithoutFollowingLinks(path.ToBString(), level, false, true, false);
    }
    RezIvur::BDataManager::SetAuxDataPath(GetDefaultAuxDataLocation().ToBString());
}

// The logger goes first, then the repository, the reverse of their first use in RUVInit. Pointers
// obtained from either Instance call must not be used after this.
void CGeoBaseCommon::RUVShutdown()
{
    RezIvur::BLogger::DestroyInstance();
    RezIvur::BCoordSysRepository::DestroyInstance();
}

CString CGeoBaseCommon::GetDefaultAuxDataLocation()
{
    return CString(CInstallation::GetInstallDirectory() + QLatin1Char('/') + kInstallationDataSubfolder());
}

// The installation setting wins over the file in the install directory.
CString CGeoBaseCommon::GetDefaultBaseDataSourceFilePath()
{
    if (std::optional<CString> const setting = InstallationSetting(kBaseDataSourcePathSetting()))
        return *setting;
    return CString(CInstallation::GetInstallDirectory() + QLatin1Char('/') + kDefaultDataSourceName());
}

// Unlike the base file, the built-in custom file sits in the application directory and not in the
// install directory.
CString CGeoBaseCommon::GetDefaultCustomDataSourceFilePath()
{
    if (std::optional<CString> const setting = InstallationSetting(kCustomDataPathSetting()))
        return *setting;
    return CString(CInstallation::GetApplicationDirectory() + QLatin1Char('/') +
                   kDefaultCustomDataSourceName());
}

// Empty means that nothing is loaded. Otherwise the path comes from the preference and not from
// the repository, so it is right only when loads go through LoadDataSourceEx, which keeps the two
// in step.
CString CGeoBaseCommon::GetCurrentBaseDataSourceFilePath()
{
    if (!RezIvur::BCoordSysRepository::Instance()->IsLoaded())
        return CString();
    return StoredString(Preferences::kCommonPrefBaseDataSourcePath);
}

CString CGeoBaseCommon::GetCurrentCustomDataSourceFilePath()
{
    if (!RezIvur::BCoordSysRepository::Instance()->IsLoaded())
        return CString();
    return StoredString(Preferences::kCommonPrefCustomDataSourcePath);
}

void CGeoBaseCommon::LoadDataSourceEx(CString const& base, CString const& custom)
{
    // The load comes before the preferences are written. If it throws, the stored pair stays the
    // earlier one and a bad path is not offered as the stored choice next time.
    RezIvur::BCoordSysRepository::Instance()->Load(base.ToBString(), custom.ToBString());
    CPreferences::SetString(Preferences::kCommonPrefBaseDataSourcePath, base, DefaultGroup());
    CPreferences::SetString(Preferences::kCommonPrefCustomDataSourcePath, custom, DefaultGroup());
}

// Gives the list LoadDataSource would try, in the same order, without loading any of it.
std::vector<CGeoBaseCommon::DataSourcePair> CGeoBaseCommon::GetDataSourceCandidates(CString const& base,
                                                                                    CString const& custom)
{
    return PlanDataSourceLoad(base, custom).candidates;
}

// An exception from here does not always mean that no source is loaded: when a fallback loads in
// place of an explicit request, the call still throws to report the request's failure. With both
// arguments empty, a working fallback is accepted silently.
void CGeoBaseCommon::LoadDataSource(CString const& base, CString const& custom)
{
    DataSourcePlan const plan = PlanDataSourceLoad(base, custom);
    // Both parts of the test are needed. At start-up the requested pair often equals the stored
    // one while nothing is loaded yet, and that load has to go ahead.
    if (RezIvur::BCoordSysRepository::Instance()->IsLoaded() && plan.requested.first == plan.stored.first &&
        plan.requested.second == plan.stored.second)
        throw CException(kErrorDatasourceLoaded(), CException::eNormal, CEXCEPTION_LOCATION);

    CString lastError;
    // The list's size stands for "none loaded", since no valid index can equal it.
    std::size_t loaded = plan.candidates.size();
    for (std::size_t i = 0; i < plan.candidates.size(); ++i)
    {
        // Only library exceptions lead on to the next candidate; any other kind leaves the
        // function at once.
        try
        {
            LoadDataSourceEx(plan.candidates[i].first, plan.candidates[i].second);
            loaded = i;
            break;
        }
        catch (RezIvur::BException const& error)
        {
            // Each failure overwrites the one before. If the third candidate loads, the report
            // carries the second one's message.
            lastError = CString(error.GetMessage().ToWString());
        }
    }
    if (loaded == plan.candidates.size())
        throw CException(CString(kErrorDefaultDatasourcesFailed().arg(plan.defaults.first,
                                                                      plan.defaults.second, kProductName())),
                         CException::eNormal, CEXCEPTION_LOCATION);
    // The requested pair itself loaded, so there is nothing to report.
    if (loaded == 0)
        return;

    // From here on a fallback is in use, and the text names what was asked for. A base given alone
    // is reported together with the custom path it was tried with, taken from the plan; a custom
    // path given alone is named by itself.
    CString report;
    if (!custom.isEmpty() && !base.isEmpty())
        report = CString(kErrorBaseAndCustomFailed().arg(base, custom));
    else if (!custom.isEmpty())
        report = CString(kErrorCustomFailed().arg(custom));
    else if (!base.isEmpty())
        report = CString(kErrorBaseAndCustomFailed().arg(base, plan.requested.second));
    else
        return;
    if (!lastError.isEmpty())
        report = CString(report + QLatin1Char('\n') + lastError);
    throw CException(report, CException::eNormal, CEXCEPTION_LOCATION);
}

CString CGeoBaseCommon::GetDatasourceFilter()
{
    return CString(kDatasourceFilter() + Utilities::kFilterSeparator() + Utilities::kAllFilesFilter());
}

void CGeoBaseCommon::OpenDataSourceLoadDialog()
{
    GUI::CApplicationWrapper const application;
    // Holds a file path at first, current or else default, and is cut down to its folder before
    // the dialog opens.
    CString folder = GetCurrentCustomDataSourceFilePath();
    if (folder.isEmpty())
        folder = GetDefaultCustomDataSourceFilePath();
    folder = Utilities::CFilePathUtils::GetFolder(folder);

    GUI::CMDIParentWindow parentWindow;
    QWidget* const parent = parentWindow.AsDialogParent();
    CString const answer = Utilities::CFilePathUtils::ConvertSeparators(CString(
        GUI::CResponder::Get().GetOpenFileName(parent, kProductName(), folder, GetDatasourceFilter())));
    // An empty answer means the user cancelled.
    if (answer.isEmpty())
        return;
    try
    {
        // Owned inside the try block, so when loading throws, the wait dialog is destroyed before
        // the handler shows its warning.
        std::unique_ptr<QDialog> const wait(ShowLoadDelayDialog(parent, kLoadingDatasource()));
        // The empty custom path pairs the chosen base file with the stored custom path, or with
        // the default one.
        LoadDataSource(answer, CString());
    }
    catch (std::exception const& error)
    {
        GUI::CMessageBox::warning(parent, kProductName(), CString(error.what()), ::CMessageBoxBase::Ok);
    }
}

void CGeoBaseCommon::OpenDataSourceEditDialog(RezIvur::BSharedPtr<RezIvur::BCoordSys> const&)
{
    RezIvur::BCoordSysRepository* const repository = RezIvur::BCoordSysRepository::Instance();
    // Without a loaded source there is no instance to edit, so the call quietly does nothing.
    if (!repository->IsLoaded())
        return;
    RoutePlatformDialogsThroughResponder();
    GUI::CApplicationWrapper const application;
    GUI::CParentWindow parentWindow;
    // A named string, because the pointer passed to the editor has to stay valid while the editor
    // is in use.
    std::string const title = kEditDatasourceTitle().toUtf8().toStdString();
    Kozavir::QtDialogs::CDataSourceEditor editor(repository->GetDSInstancePtr(), 0xf3ff,
                                                 parentWindow.AsDialogParent(), title.c_str(), true, nullptr,
                                                 nullptr, std::string(), std::string(), 0, false);
    editor.Show();
}

// ---------------------------------------------------------------------------------------------
// Suitability and equality

CGeoBaseCommon::Extents CGeoBaseCommon::ToGeodeticExtents(Extents const& extents,
                                                          RezIvur::BCoordSys const& system)
{
    // Extents that are already geodetic are returned unchanged, without the finite check below.
    if (system.GetType() == RezIvur::BCoordSys::kGeodeticCoordSys)
        return extents;
    RezIvur::BRect const rect = system.ConvertToGeodetic(extents.ToBRect());
    // If a bound of the converted rectangle is infinite or not a number, these default extents are
    // returned instead; the suitability check then tests them with IsValid.
    Extents converted;
    if (std::isfinite(rect.GetMinX()) && std::isfinite(rect.GetMaxX()) && std::isfinite(rect.GetMinY()) &&
        std::isfinite(rect.GetMaxY()))
        converted = rect;
    return converted;
}

// Tests run from worst to best, and the first that applies decides. With y inside throughout and
// an envelope of x 0 to 10, an area of 8 to 14 has its middle at 11 and gives eMatchMiddleOutside.
// An area of 6 to 12 has its middle at 9 and gives eMatchPartial, and 2 to 8 gives eMatchInside.
ECoordinateSystemMatch
CGeoBaseCommon::CheckCoordinateSystemSuitability(Extents extents, RezIvur::BCoordSys const& extentsSystem,
                                                 RezIvur::BCoordSys const& candidate)
{
    if (!extents.IsValid())
        return eMatchInvalidExtents;
    Extents geodetic;
    try
    {
        // The candidate's envelope is geodetic, so the area has to be converted before the two can
        // be compared. A BKozavirException becomes a result code; other exceptions pass to the
        // caller.
        geodetic = ToGeodeticExtents(extents, extentsSystem);
    }
    catch (RezIvur::BKozavirException const&)
    {
        return eMatchConversionFailed;
    }
    if (!geodetic.IsValid())
        return eMatchConversionFailed;
    RezIvur::BRect const envelope = candidate.GetGeodeticExtents();
    RezIvur::BRect const area = geodetic.ToBRect();
    if (!envelope.Intersects(area))
        return eMatchOutside;
    // The middle point stands in for "most of the area", which is how the matching warning words
    // it.
    CVertex<double> const middle = geodetic.GetMiddlePoint();
    if (!envelope.Contains(RezIvur::BPoint(middle.GetX(), middle.GetY())))
        return eMatchMiddleOutside;
    return envelope.Contains(area) ? eMatchInside : eMatchPartial;
}

void CGeoBaseCommon::DisplayCoordinateSystemSuitabilityWarnings(QWidget* parent, ECoordinateSystemMatch match)
{
    // Points at one of the static texts, which outlive the switch, so no copy is needed.
    CString const* text = nullptr;
    int key = Preferences::kCommonPrefNone;
    switch (match)
    {
    // A partial match stays silent because the middle of the area still lies within the envelope.
    case eMatchInvalidExtents:
    case eMatchPartial:
    case eMatchInside:
        return;
    case eMatchConversionFailed:
        text = &kWarningConversionFailed();
        key = Preferences::kCommonPrefDontShowSuitabilityWarning1;
        break;
    case eMatchOutside:
        text = &kWarningUndefinedForExtents();
        // Same key as a failed conversion, so both warnings share one stored "don't show" answer.
        // The milder middle-outside warning has its own.
        key = Preferences::kCommonPrefDontShowSuitabilityWarning1;
        break;
    case eMatchMiddleOutside:
        text = &kWarningUndefinedForMost();
        key = Preferences::kCommonPrefDontShowSuitabilityWarning2;
        break;
    default:
        throw CExceptionUnknownEnum(CEXCEPTION_LOCATION);
    }
    RunBox(parent, *text, ::CMessageBoxBase::Warning, key, GUI::CMessageBox::kDontShowDefaultMessage());
}

// Two null systems are equal, and a null never equals a real one. Otherwise the systems have to be
// nearly equal and their units have to agree exactly.
bool CGeoBaseCommon::AreCoordinateSystemsEqual(RezIvur::BSharedPtr<RezIvur::BCoordSys> a,
                                               RezIvur::BSharedPtr<RezIvur::BCoordSys> b)
{
    if (!a)
        return !b;
    if (!b)
        return false;
    if (!a->IsNearlyEqual(*b))
        return false;
    RezIvur::BSharedPtr<RezIvur::BUnit> const unitsA = a->GetUnits();
    RezIvur::BSharedPtr<RezIvur::BUnit> const unitsB = b->GetUnits();
    // A missing unit on either side cannot show a difference, so the near equality already found
    // decides.
    if (!unitsA || !unitsB)
        return true;
    // Compared without tolerance: units with the same factor but different abbreviations make the
    // systems unequal.
    return unitsA->GetUnitsPerBaseUnit() == unitsB->GetUnitsPerBaseUnit() &&
           unitsA->GetAbbreviation() == unitsB->GetAbbreviation();
}

// ---------------------------------------------------------------------------------------------
// Transform set-up

RezIvur::BSharedPtr<RezIvur::BCoordTransform>
CGeoBaseCommon::SetupTransform(RezIvur::BSharedPtr<RezIvur::BCoordSys> const& source,
                               RezIvur::BSharedPtr<RezIvur::BCoordSys> const& destination,
                               Extents const& extents, QWidget* parent, bool allowDialog, bool useHistory,
                               std::vector<RezIvur::BDatumShiftInfo> const* defaultShifts,
                               bool ignoreGridShifts)
{
    using RezIvur::BCoordTransform;
    using Transform = RezIvur::BSharedPtr<BCoordTransform>;
    // The set-up below makes up to three tries, each asking less: with the area as boundary, then
    // without boundary and grid shifts, then without requiring a datum shift. Building a transform
    // may open a platform dialog, so the routing has to be in place first.
    RoutePlatformDialogsThroughResponder();
    GUI::CApplicationWrapper const application;
    std::unique_ptr<GUI::CParentWindow> ownParent;
    if (!parent)
    {
        // The host window stands in as the parent; it hands product dialogs its dialog parent.
        ownParent = std::make_unique<GUI::CParentWindow>();
        parent = ownParent->AsDialogParent();
    }
    // Built even from invalid extents; in that case the first try is skipped and the boundary is
    // cleared before any transform uses it.
    RezIvur::BPolygon const boundary{RezIvur::BRectangle(extents.ToBRect())};
    RezIvur::BCoordTransformSettings settings(parent, boundary, false, true, !useHistory, defaultShifts,
                                              ignoreGridShifts);
    Transform result;
    // Captures by reference, so each call sees the settings as they are at that moment and leaves
    // its outcome in result.
    auto const attempt = [&]
    {
        try
        {
            // Built first without the dialog, to find out whether any transform exists before the
            // user is asked to choose one.
            result = Transform(new BCoordTransform(source, destination, settings, true));
        }
        catch (RezIvur::BException const&)
        {
            // result is null before each call, so leaving here keeps it null and sends the
            // function on to its next try.
            return;
        }
        if (allowDialog)
        {
            // This second build stands outside the try block: an exception from it leaves
            // SetupTransform instead of starting a looser try.
            settings.SetUseDialog(true);
            result = Transform(new BCoordTransform(source, destination, settings, true));
        }
    };

    if (extents.IsValid())
        attempt();
    if (!result)
    {
        // Runs when the extents were invalid or the bounded try failed. The dialog is off again,
        // so this try also starts with a silent build.
        settings.ClearBoundary();
        settings.SetIgnoreGridShifts(true);
        settings.SetUseDialog(false);
        attempt();
    }
    if (!result)
    {
        // The flag only suppresses the notice; the transform is built either way.
        if (!s_dontShowNoShiftNotice)
        {
            RunBox(parent, kNoMatchingDatumShiftsFound(), ::CMessageBoxBase::Information,
                   Preferences::kCommonPrefDontShowTransformSetUpMessage,
                   GUI::CMessageBox::kDontShowThisSessionMessage());
            // The check box answer comes back through the preference. It moves into the static
            // flag, and the preference is then cleared.
            bool dontShow = false;
            CPreferences::GetBoolean(Preferences::kCommonPrefDontShowTransformSetUpMessage, dontShow,
                                     DefaultGroup());
            s_dontShowNoShiftNotice = dontShow;
            // Silenced for this session only: the next run of the host asks again.
            if (dontShow)
                CPreferences::SetBoolean(Preferences::kCommonPrefDontShowTransformSetUpMessage, false,
                                         DefaultGroup());
        }
        // The last resort keeps the cleared boundary and the dialog switched off, even when
        // allowDialog is true. No handler surrounds it, so its failure reaches the caller.
        settings.SetRequireShift(false);
        result = Transform(new BCoordTransform(source, destination, settings, true));
    }
    // Not null here: each path has either stored a new transform or left by an exception.
    return result;
}

void CGeoBaseCommon::TestSelectedTransform(RezIvur::BSharedPtr<RezIvur::BCoordTransform> const& transform,
                                           QWidget* parent)
{
    if (!transform)
        return;
    std::vector<RezIvur::BDatumShiftInfo> const& shifts = transform->GetDSInfo();
    RezIvur::BString const mre(RezIvur::kValMRE);
    // Only lists of one or two shifts can warn. (MRE), (MRE, x) and (x, MRE) do, while (x, y, MRE)
    // does not. The size tests also guard the indexing.
    bool const firstIsMRE = !shifts.empty() && shifts.size() <= 2 && shifts[0].GetShiftType() == mre;
    bool const secondIsMRE = shifts.size() == 2 && shifts[1].GetShiftType() == mre;
    if (!(firstIsMRE || secondIsMRE) || s_mreWarningShown)
        return;
    RunBox(parent, kWarningMREDatumShiftSelected(), ::CMessageBoxBase::Information,
           Preferences::kCommonPrefDontShowDatumShiftMessage, GUI::CMessageBox::kDontShowDefaultMessage());
    s_mreWarningShown = true;
}

// Joins the names in order and marks reversed shifts: A followed by a reversed B reads "A + B
// (rev)" in the untranslated text. An empty list gives an empty name.
CString CGeoBaseCommon::GetDatumShiftName(std::vector<RezIvur::BDatumShiftInfo> const& shifts)
{
    QString name;
    for (std::size_t i = 0; i < shifts.size(); ++i)
    {
        if (i > 0)
            name += kCompoundPostfix();
        name += QString::fromStdWString(shifts[i].GetShiftName().ToWString());
        if (shifts[i].GetReversed())
            name += kReversedPostfix();
    }
    return CString(name);
}

// Clears only the flags in memory; stored "don't show" preferences stay as they are.
void CGeoBaseCommon::ResetSessionNoticesForTesting()
{
    s_dontShowNoShiftNotice = false;
    s_mreWarningShown = false;
}

// ---------------------------------------------------------------------------------------------
// Degree-minute-second text and the geographic helpers

int CGeoBaseCommon::DMSParse(char const* text, double* value)
{
    // The output pointer may be null when only the code matters. A failed parse writes 0.0, so the
    // code has to be checked to tell failure from a real zero angle.
    double result = 0.0;
    int const code = CDMSScanner::Parse(text, result);
    if (value)
        *value = result;
    return code;
}

// The sign applies to the whole sum, so the parts should be magnitudes. (45, 30, 0, true) gives
// -45.5, whereas (-45, 30, 0, false) gives -44.5.
double CGeoBaseCommon::DMS2Dec(double degrees, double minutes, double seconds, bool negative)
{
    double const value = degrees + minutes / MINUTES_PER_HOUR + seconds / SECONDS_PER_HOUR;
    return negative ? -value : value;
}

RezIvur::EReferenceType CGeoBaseCommon::ToEReferenceType(EGeoreferenceFormat format)
{
    // Switching on the integer lets values outside the named ones reach the throwing default.
    switch (static_cast<int>(format))
    {
    case eGeoreferenceFormatUnset:
    case eGeoreferenceFormatNone:
    case eGeoreferenceFormatCommaDelimitedPoints:
    case eGeoreferenceFormatWhitespaceDelimitedPoints:
        // Point lists have no counterpart among the library's reference types, so converting them
        // there and back yields eGeoreferenceFormatNone.
        return RezIvur::kReferenceNone;
    case eGeoreferenceFormatWorldFile:
        return RezIvur::kReferenceWorldFile;
    case eGeoreferenceFormatRSF:
        return RezIvur::kReferenceRSF;
    case eGeoreferenceFormatGeoTIFF:
        return RezIvur::kReferenceGeoTIFF;
    case eGeoreferenceFormatMapInfoTAB:
        return RezIvur::kReferenceTAB;
    case eGeoreferenceFormatERMapperERS:
        return RezIvur::kReferenceERS;
    default:
        throw CExceptionUnknownEnum(CEXCEPTION_LOCATION);
    }
}

EGeoreferenceFormat CGeoBaseCommon::ToEGeoreferenceFormat(RezIvur::EReferenceType type)
{
    switch (static_cast<int>(type))
    {
    case RezIvur::kReferenceNone:
    case RezIvur::kReferenceSID:
    case RezIvur::kReferenceECW:
    case RezIvur::kReferenceHDR:
    case RezIvur::kReferenceDOQ:
    case RezIvur::kReferenceKAP:
        // Known library types without a counterpart here count as no georeference instead of
        // raising an error.
        return eGeoreferenceFormatNone;
    case RezIvur::kReferenceGeoTIFF:
        return eGeoreferenceFormatGeoTIFF;
    case RezIvur::kReferenceTAB:
        return eGeoreferenceFormatMapInfoTAB;
    case RezIvur::kReferenceRSF:
        return eGeoreferenceFormatRSF;
    case RezIvur::kReferenceWorldFile:
        return eGeoreferenceFormatWorldFile;
    case RezIvur::kReferenceERS:
        return eGeoreferenceFormatERMapperERS;
    default:
        throw CExceptionUnknownEnum(CEXCEPTION_LOCATION);
    }
}

bool CGeoBaseCommon::IsFormatSupported(EGeoreferenceFormat format)
{
    // Each bit of the mask answers for the format with that number: 1, 2, 5, 6, 7, 10 and 11 are
    // supported, and 0, 3, 4, 8 and 9 are not. For 5 the shifted mask is 103, which is odd, so the
    // answer is true; for 3 it is 412, which is even. The range test comes first because shifting
    // by a negative or too large count is undefined.
    int const value = static_cast<int>(format);
    return value >= 0 && value <= 11 && ((0xce6 >> value) & 1) != 0;
}

double CGeoBaseCommon::GetAspectRatioAtLatitude(double latitude)
{
    // The factor is pi / 180, as std::cos takes radians. At 60 degrees the result is 0.5: a degree
    // of longitude is about half as long as one of latitude. It approaches zero at the poles,
    // which matters to code that divides by it.
    return std::cos(latitude * 0.017453292519943295);
}

CString CGeoBaseCommon::GetCoordinateSystemGCCode(RezIvur::BCoordSys const& system)
{
    return CString(system.GetIdentifier(RezIvur::BString(kIssuerGC)).GetCode().ToWString());
}

RezIvur::BSharedPtr<RezIvur::BCoordSys> CGeoBaseCommon::GetStandardLatLongCoordinateSystem()
{
    // The shared pointer takes over the returned object. A null lookup is not remembered, so the
    // next call asks the repository again.
    if (!s_pLatLong)
        s_pLatLong.reset(RezIvur::BCoordSysRepository::Instance()->GetCoordSys(
            RezIvur::BIdentifier(RezIvur::BString(kIssuerGC), RezIvur::BString(kCoordinateSystemKeyWGS84))));
    return s_pLatLong;
}

CString const& CGeoBaseCommon::kWKTFilter()
{
    static CString const text(QStringLiteral("WKT definitions (*.wkt)"));
    return text;
}

CString const& CGeoBaseCommon::kMAPFilter()
{
    static CString const text(QStringLiteral("MAP files (*.map)"));
    return text;
}

CString const& CGeoBaseCommon::kPRJFilter()
{
    static CString const text(QStringLiteral("ESRI PRJ files (*.prj)"));
    return text;
}

CString const& CGeoBaseCommon::kTABFilter()
{
    static CString const text(QStringLiteral("MapInfo TAB files (*.tab)"));
    return text;
}

// Export offers only WKT besides all files, while import below also accepts MAP, PRJ and TAB.
CString CGeoBaseCommon::GetCoordinateSystemsExportFilter()
{
    return CString(kWKTFilter() + Utilities::kFilterSeparator() + Utilities::kAllFilesFilter());
}

CString CGeoBaseCommon::GetCoordinateSystemsImportFilter()
{
    // Joined once on the first call; the list order is the order of the filter entries, with all
    // files last.
    static CString const filter(
        QStringList{kWKTFilter(), kMAPFilter(), kPRJFilter(), kTABFilter(), Utilities::kAllFilesFilter()}
            .join(Utilities::kFilterSeparator()));
    return filter;
}

} // namespace Common::Geo
