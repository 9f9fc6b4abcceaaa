/*
 * Runs the open and save dialogs for reference files and makes the object that fits a file's
 * format. Both dialogs take the same path: a start folder and format come from the caller or the
 * preferences, StartFilter turns the format into filter text, and the registry supplies the full
 * filter list. After the choice the folder and filter are stored if they changed, and the registry
 * turns the selected filter text back into a format id. That last step compares strings, so the
 * filter texts must be built the same way before and after the dialog. The CFormatFile object
 * itself holds a path and a format and passes disk work to the file utilities.
 */
#include "Core/General/CFormatFile.h"

#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Photoshop/CAdobePlugin.h"
#include "Common/Code/Photoshop/CPreferences.h"
#include "Common/Code/Utilities/CFilePathUtils.h"
#include "Common/Code/Utilities/CFileUtils.h"
#include "Common/Code/Utilities/FileConstants.h"
#include "Core/General/CDelimitedPointsFile.h"
#include "Core/General/CFormatsDB.h"
#include "Core/General/CGeoreferenceFile.h"

#include <QCoreApplication>

namespace ORV::Core::Geo
{

using Common::CString;
using Common::Geo::EGeoreferenceFormat;
using Common::Preferences::CPreferences;
using Common::Utilities::CFilePathUtils;
using Common::Utilities::CFileUtils;

namespace
{

constexpr char const* kOpenReferenceFileDialogName = "OpenReferenceFileDialog";
constexpr char const* kSaveReferenceFileDialogName = "SaveReferenceFileDialog";
constexpr int kFirstStoredFormat = -1;
constexpr int kLastStoredFormat = 11;

// A function rather than a constant, so the text is translated at each call with the translator
// installed by then.
CString kOpenFileDialogCaption()
{
    return QCoreApplication::translate("CFormatFile", "Choose a reference file");
}

CString kSaveFileDialogCaption()
{
    return QCoreApplication::translate("CFormatFile", "Save");
}

CString PreferenceGroup()
{
    return CString(CPreferences::kDefaultPreferenceGroup);
}

// The folder that holds the bundle; empty when no plug-in is current.
CString PluginFolder()
{
    // Only CException is turned into an empty folder; other exceptions go on to the caller.
    try
    {
        return Common::CAdobePlugin::GetPluginPath();
    }
    catch (Common::CException const&)
    {
        return CString();
    }
}

CString StoredFolder(Common::Preferences::ECommonPreferenceKey key)
{
    CString folder;
    // A failed read and a stored empty string are treated alike: both fall back to the plug-in's
    // folder.
    if (CPreferences::GetString(key, folder, PreferenceGroup()) && !folder.isEmpty())
        return folder;
    return PluginFolder();
}

EGeoreferenceFormat StoredFormat(Common::Preferences::ECommonPreferenceKey key,
                                 EGeoreferenceFormat defaultFormat)
{
    return static_cast<EGeoreferenceFormat>(
        CPreferences::GetEnum(key, kFirstStoredFormat, kLastStoredFormat, defaultFormat, PreferenceGroup()));
}

// The filter shown selected at the start; a format the document cannot carry selects none and
// becomes 0.
CString StartFilter(EIODirection direction, EGeoreferenceFormat documentFormat, int mask,
                    EGeoreferenceFormat& startFormat)
{
    // startFormat goes in and out. The callers later compare the format chosen in the dialog with
    // it, so they must call this before that comparison.
    CFormatsDB const& registry = *CFormatsDB::Get();
    // The last argument must stay true, as in GetJoinedFilter and GetFormatIDByFilter. Otherwise
    // the output text would differ from the dialog's entry and would not be recognized afterwards.
    if (startFormat == Common::Geo::eGeoreferenceFormatUnset)
        return registry.GetAllSupportedFilesFilter(direction, documentFormat, mask, true);
    if (startFormat == Common::Geo::eGeoreferenceFormatNone)
        return direction == eIODirectionInput ? Common::Utilities::kAllFilesFilter() : CString();
    CFileFormatInfo const* record = registry.GetFormatByID(startFormat);
    // An embedded format needs a document that carries it: GeoTIFF is dropped here when the
    // document's format is anything but GeoTIFF.
    if (!record->IsSideCar() && startFormat != documentFormat)
    {
        startFormat = Common::Geo::eGeoreferenceFormatNone;
        return CString();
    }
    // Taken with the upper-case forms, because the dialog's list holds the filters in that form.
    return record->GetFilter(direction, true);
}

void StoreFolderIfChanged(Common::Preferences::ECommonPreferenceKey key, CString const& chosen,
                          CString const& start)
{
    // The comparison is with the place where the dialog opened, not with the stored value. When
    // that was a file path, the chosen file's folder differs from it and is stored.
    CString const folder = CFilePathUtils::GetFolder(chosen);
    if (folder != start)
        CPreferences::SetString(key, folder, PreferenceGroup());
}

} // namespace

CFormatFile::CFormatFile(Common::Geo::EGeoreferenceFormat format, Common::CString const& path)
    : m_path(path), m_format(format)
{
}

CFormatFile::~CFormatFile() = default;

Common::CString CFormatFile::GetName() const
{
    return CFilePathUtils::GetFileName(m_path);
}

Common::CString CFormatFile::GetFolder() const
{
    return CFilePathUtils::GetFolder(m_path);
}

bool CFormatFile::GetTimeInfo(SFileTimeData& times) const
{
    return CFileUtils::GetTimeInfo(m_path, times);
}

bool CFormatFile::SetTimeInfo(SFileTimeData const& times) const
{
    return CFileUtils::SetTimeInfo(m_path, times);
}

CFormatFile* CFormatFile::Create(Common::Geo::EGeoreferenceFormat format, Common::CString const& path)
{
    // An id that the registry does not hold throws here, so record is never null.
    CFileFormatInfo const* record = CFormatsDB::Get()->GetFormatByID(format);
    // Reference comes first: a format with both capabilities becomes a CGeoreferenceFile.
    if (record->IsOfType(eFormatTypeReference))
        return new CGeoreferenceFile(format, path);
    if (record->IsOfType(eFormatTypeControlPoints))
        return new CDelimitedPointsFile(format, path);
    throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
}

CString CFormatFile::GetInputFileSelection(CString const& startPath, CString const& documentName,
                                           QWidget& parent, EGeoreferenceFormat documentFormat,
                                           bool withAllSupported, bool withAllFiles,
                                           EGeoreferenceFormat& selectedFormat, int mask)
{
    CFormatsDB const& registry = *CFormatsDB::Get();
    CString const start = startPath.isEmpty()
                              ? StoredFolder(Common::Preferences::kCommonPrefLastInputReferenceFolder)
                              : startPath;
    // A format given by the caller wins over the stored one. The registry's default is worked out
    // only when the caller gave none.
    EGeoreferenceFormat startFormat =
        selectedFormat != Common::Geo::eGeoreferenceFormatNone
            ? selectedFormat
            : StoredFormat(Common::Preferences::kCommonPrefLastInputReferenceFilter,
                           registry.GetDefaultFormatID(eIODirectionInput, documentFormat, mask));
    // A plain QString that the dialog starts from and that is read again afterwards as the user's
    // selection. StartFilter may also reset startFormat here.
    QString selectedFilter = StartFilter(eIODirectionInput, documentFormat, mask, startFormat);
    QString const filters =
        registry.GetJoinedFilter(eIODirectionInput, documentFormat, mask, withAllSupported, withAllFiles);
    CString const chosen(Common::GUI::CResponder::Get().GetOpenFileName(
        &parent, kOpenFileDialogCaption(), start, filters, selectedFilter, kOpenReferenceFileDialogName));
    // Cancelling leaves the preferences untouched, as both are stored only further down.
    if (chosen.isEmpty())
    {
        selectedFormat = Common::Geo::eGeoreferenceFormatNone;
        return CString();
    }
    StoreFolderIfChanged(Common::Preferences::kCommonPrefLastInputReferenceFolder, chosen, start);
    // This is what the filter says, not yet what the file is. It is stored before the lookup by
    // file name below, so a choice of "All supported formats" is remembered as such and not as the
    // format of this one file.
    selectedFormat = registry.GetFormatIDByFilter(selectedFilter, eIODirectionInput, documentFormat, mask);
    if (selectedFormat != startFormat)
        CPreferences::SetInteger(Common::Preferences::kCommonPrefLastInputReferenceFilter, selectedFormat,
                                 PreferenceGroup());
    // The "all supported" and "all files" entries name no single format, so the file name has to
    // decide: "area.tfw" chosen under either is found to be a world file if the mask allows that
    // format.
    if (selectedFormat == Common::Geo::eGeoreferenceFormatUnset ||
        selectedFormat == Common::Geo::eGeoreferenceFormatNone)
    {
        selectedFormat = registry.FindMatchingFormat(chosen, documentName, documentFormat, eIODirectionInput,
                                                     mask, nullptr);
        // The default of what was asked for: a control-point import of "points.dat" is text
        // points, not a world file.
        if (selectedFormat == Common::Geo::eGeoreferenceFormatNone)
            selectedFormat = registry.GetDefaultFormatID(eIODirectionInput, documentFormat, mask);
    }
    return chosen;
}

std::map<EGeoreferenceFormat, CString> CFormatFile::GetOutputFileSelection(
    CString const& documentName, QWidget& parent, EGeoreferenceFormat documentFormat, bool withAllSupported,
    bool withAllFiles, int mask, CString const& suggestedName, CString const& initialFolder)
{
    static CString const kAsteriskPeriodPrefix("*.");
    CFormatsDB const& registry = *CFormatsDB::Get();
    CString const folder = initialFolder.isEmpty()
                               ? StoredFolder(Common::Preferences::kCommonPrefLastOutputReferenceFolder)
                               : initialFolder;
    // The default is an argument and so is computed even when a stored format exists. The mask
    // must therefore name reference files or control points, or GetDefaultFormatID throws.
    EGeoreferenceFormat startFormat =
        StoredFormat(Common::Preferences::kCommonPrefLastOutputReferenceFilter,
                     registry.GetDefaultFormatID(eIODirectionOutput, documentFormat, mask));
    QString selectedFilter = StartFilter(eIODirectionOutput, documentFormat, mask, startFormat);
    CString const startName =
        CFilePathUtils::GetValidFileName(folder + "/" + CFilePathUtils::GetBaseFileName(suggestedName));
    QString const filters =
        registry.GetJoinedFilter(eIODirectionOutput, documentFormat, mask, withAllSupported, withAllFiles);
    CString const chosen(Common::GUI::CResponder::Get().GetSaveFileName(
        &parent, kSaveFileDialogCaption(), startName, filters, selectedFilter, kSaveReferenceFileDialogName));
    std::map<EGeoreferenceFormat, CString> result;
    // Nothing has been stored yet, so cancelling keeps the last folder and filter.
    if (chosen.isEmpty())
        return result;
    StoreFolderIfChanged(Common::Preferences::kCommonPrefLastOutputReferenceFolder, chosen, folder);
    EGeoreferenceFormat id =
        registry.GetFormatIDByFilter(selectedFilter, eIODirectionOutput, documentFormat, mask);
    // A filter that matches no format is replaced by a default and is not stored, so the
    // remembered filter survives.
    if (id == Common::Geo::eGeoreferenceFormatNone)
        id = registry.GetDefaultFormatID(eIODirectionOutput, documentFormat, 1);
    else if (id != startFormat)
        CPreferences::SetInteger(Common::Preferences::kCommonPrefLastOutputReferenceFilter, id,
                                 PreferenceGroup());
    // The "Output all formats" entry: each selected format gets its own path, with the extension
    // of the chosen name replaced.
    if (id == Common::Geo::eGeoreferenceFormatUnset)
    {
        registry.GetFormatsFileNamesMap(result, chosen, eIODirectionOutput, documentFormat, mask,
                                        documentName, true);
        return result;
    }
    // An extension typed by the user is kept as it is, even if it is not one of the format's own:
    // "area.dat" under the RSF filter is written as RSF to "area.dat".
    if (!CFilePathUtils::GetFileExtension(chosen).isEmpty())
    {
        result[id] = chosen;
        return result;
    }
    CFileFormatInfo const* record = registry.GetFormatByID(id);
    // Gives a whole pattern, so the "*." is cut off: "*.tif" becomes "tif". MakeFileName uses this
    // value only for an embedded format; a side-car format takes its first output extension
    // itself.
    CString extension = record->GetFirstExtension(eIODirectionInput, false);
    if (extension.startsWith(kAsteriskPeriodPrefix))
        extension = CString(extension.mid(kAsteriskPeriodPrefix.length()));
    result[id] = record->MakeFileName(chosen, eIODirectionOutput, true, extension);
    return result;
}

} // namespace ORV::Core::Geo
