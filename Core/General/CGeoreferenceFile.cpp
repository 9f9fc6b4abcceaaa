/*
 * Loads and stores a document's georeferencing through the reference library, and works out
 * beforehand which warnings a store calls for. The format's record in the formats registry steers
 * much of this: its provider, whether it is a side-car format and what it can hold. Load and Store
 * wrap the library work, which gets a second attempt without the coordinate-system check when the
 * first one fails on it, so that the transformation can still get through with a warning.
 * ValidateDataFormat only collects conditions as flags; GetUserResponse turns those flags into
 * messages and questions and answers with a code. Answers that should not be asked for again are
 * remembered in members, and the two session switches below are shared by all objects.
 */
#include "Core/General/CGeoreferenceFile.h"

#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CPSMessageBox.h"
#include "Common/Code/GUI/CPSSafeMessageBox.h"
#include "Common/Code/GUI/CSafeMessageBox.h"
#include "Common/Code/GUI/CShowPreferenceStore.h"
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Utilities/CFilePathUtils.h"
#include "Common/Code/Utilities/CFileUtils.h"
#include "Common/Code/Utilities/CMiscUtils.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Common/Code/Utilities/ComparisonConstants.h"
#include "Core/General/CFormatsDB.h"
#include "Core/General/FormatCapabilities.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BGeoReferenceInvalidCoordSysException.h"
#include "georeference/BGeoReferenceManager.h"

#include <QCoreApplication>

#include <cmath>
#include <optional>

namespace ORV::Core::Geo
{

namespace
{

using Common::CString;
using Common::Geo::EGeoreferenceFormat;
using Common::GUI::CMessageBox;

using Common::GUI::CSafeMessageBox;
using Common::Photoshop::CPSMessageBox;
using Common::Photoshop::CPSSafeMessageBox;
using Common::Photoshop::EPSPreferenceKey;
using Common::Utilities::CFilePathUtils;
using Common::Utilities::CFileUtils;
using Common::Utilities::CMiscUtils;
using GeoReferenceManager::BGeoReferenceManager;

// The host's name of the TIFF file format.
constexpr char const* kFormatTiff = "TIFF";

// Asks the library to throw on both transform and coordinate-system trouble. The loops of Load_RUV
// and Store_RUV compare their flags with this value to tell whether a second attempt is still
// left, so it has to stay different from kWithoutCoordinateSystem.
constexpr unsigned int kStrict =
    BGeoReferenceManager::kThrowTransformErrors | BGeoReferenceManager::kThrowCoordSysErrors;
// Flags of the second attempt: transform trouble still throws, while the request to throw on
// coordinate-system trouble is dropped.
constexpr unsigned int kWithoutCoordinateSystem = BGeoReferenceManager::kThrowTransformErrors;

// The context name is part of the key under which translations are looked up, so changing it would
// leave these texts untranslated.
CString Tr(char const* text)
{
    return QCoreApplication::translate("CGeoreferenceFile", text);
}

// Whether the user silenced the coordinate-system warning of reading, and of writing, until the
// host quits.
bool s_loadDontShow = false;
bool s_storeDontShow = false;

// Refers to the registry's own record, not a copy. The registry's lookup is declared to throw for
// an unknown id, which is why the pointer is dereferenced without a check.
CFileFormatInfo const& RecordOf(EGeoreferenceFormat format)
{
    return *CFormatsDB::Get()->GetFormatByID(format);
}

// The texts of the store warnings.
CString const& kWarningFileSpecificPrefix()
{
    // A function-local static is translated on the first call, so a translator installed by then
    // takes effect; the text afterwards keeps that language.
    static CString const text = Tr("File ");
    return text;
}

CString const& kWarningCannotUseTIFF()
{
    static CString const text =
        Tr("The saved document is not in TIFF format. Please specify a different reference file format.");
    return text;
}

// Texts ending in Mass are shown while a series of documents is stored. They only state the
// outcome, whereas the single-document texts also tell or ask the user how to go on.
CString const& kWarningCannotUseTIFFMass()
{
    static CString const text =
        Tr("Referencing was not exported to GeoTIFF format since the current document is not a TIFF file.");
    return text;
}

CString const& kWarningFileWasNotOutput()
{
    static CString const text = Tr("Cannot write referencing to the image file. Please specify a compatible "
                                   "image to write the referencing information.");
    return text;
}

CString const& kWarningFileWasNotOutputMass()
{
    static CString const text = Tr("Referencing was not exported to GeoTIFF as the target file does not "
                                   "exist in the specified directory.");
    return text;
}

CString const& kWarningFormatDoesntSupportRotationMassTemplate()
{
    // %1 is filled with the format's name by GetUserResponse, so translations must keep it.
    static CString const text =
        Tr("Cannot store referencing in format %1 as it does not support image rotation.");
    return text;
}

CString const& kWarningFormatDoesntSupportRotationTemplate()
{
    // Still holds the %1 of the series text, so the name can be filled in the same way. The second
    // part starts with a space because it is appended directly.
    static CString const text = kWarningFormatDoesntSupportRotationMassTemplate() +
                                Tr(" Please specify a different reference format.");
    return text;
}

CString const& kWarningMismatchFormatFileOverwrite()
{
    static CString const text =
        Tr("The specified file name doesn't seem to match the selected format. All the existing data in this "
           "file "
           "will be lost as the result of this operation. Do you still want to proceed?");
    return text;
}

CString const& kWarningInternalFileMismatch()
{
    static CString const text =
        Tr("The specified file does not match the current image file. Do you still want "
           "to store the georeferencing information in it?");
    return text;
}

CString const& kWarningPointsNotSupported()
{
    static CString const text = Tr(
        "The selected reference format does not support the storage of point data. Click 'Yes' to proceed "
        "with the selected reference format and save only the affine transformation. Click 'No' to select an "
        "alternate reference format which does support the storage of point data.");
    return text;
}

CString const& kWarningPointsNotSupportedMass()
{
    static CString const text = Tr(
        "Note that some reference formats, such as World files, do not support the storage of point data and "
        "will only store the transformation information.");
    return text;
}

CString const& kWarningCannotStoreERSCoordinateSystemMass()
{
    static CString const text = Tr(
        "Cannot store current coordinate system information in the ERS format because it cannot be mapped to "
        "any standard ERMapper coordinate system (the system does not have 'ERMapper' code in the list of "
        "identifiers).");
    return text;
}

CString const& kWarningCannotStoreERSCoordinateSystem()
{
    // Both cases share one text; GetUserResponse shows it under different preference keys, so that
    // silencing one does not silence the other.
    return kWarningCannotStoreERSCoordinateSystemMass();
}

CString const& kWarningLegacyIncompatibleGeoTiffMass()
{
    static CString const text =
        Tr("The saved image may not be correctly opened by some legacy GeoTIFF readers due to one or more of "
           "the "
           "following:\n* The image is not in 'Standard' mode.\n* The image is not north-oriented.\n* The "
           "coordinate system direction is reversed.\n\n");
    return text;
}

CString const& kWarningLegacyIncompatibleGeoTiff()
{
    // The series text ends with an empty line, which sets the appended question apart as its own
    // paragraph.
    static CString const text =
        kWarningLegacyIncompatibleGeoTiffMass() + Tr("Click 'Yes' to proceed and save as a GeoTIFF. Click "
                                                     "'No' to select an alternate reference format.");
    return text;
}

void Warn(CString const& text)
{
    CSafeMessageBox::warning(Common::kProductName(), text, CMessageBox::Ok);
}

// Yes and No; the default is Yes unless noByDefault. True for Yes.
bool Ask(CString const& text, bool noByDefault = false)
{
    // Exactly one button carries the Default flag, while Escape stays on No in both cases, so
    // dismissing the box with that key never counts as consent.
    int const yes = noByDefault ? CMessageBox::Yes : CMessageBox::Yes | CMessageBox::Default;
    int const no = noByDefault ? CMessageBox::No | CMessageBox::Default | CMessageBox::Escape
                               : CMessageBox::No | CMessageBox::Escape;
    // Only the low byte of the result is compared, so flag bits above it cannot make a Yes look
    // like something else.
    return (CSafeMessageBox::warning(Common::kProductName(), text, yes, no) & 0xff) == CMessageBox::Yes;
}

// An information box the user can silence for good under the key; without a key it always shows.
void Inform(CString const& text, EPSPreferenceKey key)
{
    CPSSafeMessageBox box(Common::kProductName(), text, CMessageBoxBase::Information, CMessageBox::Ok, 0, 0,
                          key, CMessageBox::kDontShowDefaultMessage());
    box.exec();
}

// Used for the legacy GeoTIFF note of a series, which has no preference key and therefore cannot
// be silenced.
void Inform(CString const& text)
{
    CSafeMessageBox::information(Common::kProductName(), text, CMessageBox::Ok);
}

} // namespace

CGeoreferenceFile::CGeoreferenceFile(EGeoreferenceFormat format, CString const& path)
    : CGeoreferenceInfo(), CPointsFile(format, path)
{
}

CGeoreferenceFile::CGeoreferenceFile(CGeoreferenceInfo const& info, EGeoreferenceFormat format,
                                     CString const& path)
    : CGeoreferenceInfo(info), CPointsFile(format, path)
{
}

CGeoreferenceFile::CGeoreferenceFile(CGeoreferenceFile const& other) = default;

// Takes over both halves of the other object, the georeferencing as well as the file side; the
// overload below replaces the georeferencing alone.
CGeoreferenceFile& CGeoreferenceFile::operator=(CGeoreferenceFile const& other)
{
    if (this != &other)
    {
        CGeoreferenceInfo::operator=(other);
        CPointsFile::operator=(other);
    }
    return *this;
}

// Format and path stay as they were. The new data has not been written to that file, hence the
// object is marked as not synchronized.
CGeoreferenceFile& CGeoreferenceFile::operator=(CGeoreferenceInfo const& info)
{
    CGeoreferenceInfo::operator=(info);
    SetSynchronized(false);
    return *this;
}

CGeoreferenceFile::~CGeoreferenceFile() = default;

// The qualified call takes the points from the georeference info; without the qualifier the method
// would call itself.
int CGeoreferenceFile::GetControlPointsCount() const
{
    return CGeoreferenceInfo::GetControlPointsCount();
}

CControlPoints CGeoreferenceFile::GetControlPoints() const
{
    return CGeoreferenceInfo::GetControlPoints();
}

// Load and Store hand the work to the library only when this is true; for a format of another
// provider they skip the transfer.
bool CGeoreferenceFile::IsReadByReferenceLibrary() const
{
    return RecordOf(GetFormat()).GetIOProvider() == eIOProviderReferenceLibrary;
}

// With throwErrors the exception goes on to the caller and no box is shown; otherwise the user
// sees the message and the result is false. The synchronized mark is set only when no exception
// came out of the reading.
bool CGeoreferenceFile::Load(Common::Photoshop::CDocumentGeometry const& geometry, QWidget& parent,
                             bool throwErrors, bool pointsOnly)
{
    static CString const kErrorMessageCannotLoadReference = Tr("Failed to load reference file");
    try
    {
        if (IsReadByReferenceLibrary())
            Load_RUV(geometry, parent, pointsOnly);
    }
    catch (std::exception const& error)
    {
        // A bare throw passes on the original exception with its own type, which throwing the
        // caught reference would cut down to std::exception.
        if (throwErrors)
            throw;
        CMessageBox::critical(
            &parent, Common::kProductName(),
            CMiscUtils::FormatMessage(kErrorMessageCannotLoadReference, CString(error.what())),
            CMessageBox::Ok);
        return false;
    }
    SetSynchronized(true);
    return true;
}

// Makes at most two passes. A full read starts with kStrict; if the coordinate system is refused,
// the flags become kWithoutCoordinateSystem and the file is read again. A points-only read starts
// with 0, asks for neither kind of error and gets a single pass.
void CGeoreferenceFile::Load_RUV(Common::Photoshop::CDocumentGeometry const& geometry, QWidget& parent,
                                 bool pointsOnly)
{
    static CString const kErrorMessage = Tr("Cannot locate georeferencing information in the file.");
    unsigned int flags = pointsOnly ? 0u : kStrict;
    CString details;
    for (;;)
    {
        try
        {
            RezIvur::BGeoReference record;
            BGeoReferenceManager::Read(ToEReferenceType(GetFormat()), GetPath().ToBString(), record,
                                       geometry.width, geometry.height, RezIvur::EMathTransformType(0),
                                       flags);
            SetBGeoreference(record);
            if (!pointsOnly)
            {
                // Without a transformation a full read is of no use and counts as a failure. A
                // points-only read skips this check and leaves the maintenance mode alone.
                if (!record.HasMathTransform())
                    throw Common::CException(kErrorMessage, Common::CException::eNormal, CEXCEPTION_LOCATION);
                // Having point pairs is not enough for points mode: pairs that VerifyStandardMode
                // accepts for this geometry are handled as a plain transformation.
                bool const points =
                    record.HasPointPairs() && !VerifyStandardMode(record.GetPointPairVector(), geometry);
                SetMaintenanceMode(points ? Common::Geo::eGeoreferenceMaintenanceModePoints
                                          : Common::Geo::eGeoreferenceMaintenanceModeTransform);
            }
            break;
        }
        catch (RezIvur::BGeoReferenceInvalidCoordSysException const& error)
        {
            // The library's message is kept because the warning is shown after the loop, even when
            // the second pass succeeds.
            details = CString(error.GetDetailedMessage());
            if (flags != kStrict)
                break;
            flags = kWithoutCoordinateSystem;
        }
    }
    ShowCoordinateSystemWarning(details, parent, s_loadDontShow);
}

// The failure text is cleared first and set before any rethrow, so after the call it describes
// this attempt alone, whether the caller asked for exceptions or not.
bool CGeoreferenceFile::Store(CString const& documentPath,
                              Common::Photoshop::CDocumentGeometry const& geometry,
                              Common::Photoshop::CDocumentColorInfo const& /*colorInfo*/, QWidget& parent,
                              bool throwErrors) const
{
    static CString const kErrorMessageCannotStoreReference = Tr("Failed to store reference file");
    m_storeFailure.clear();
    try
    {
        if (IsReadByReferenceLibrary())
            Store_RUV(documentPath, geometry, parent);
    }
    catch (std::exception const& error)
    {
        m_storeFailure = CString(error.what());
        if (throwErrors)
            throw;
        CMessageBox::critical(
            &parent, Common::kProductName(),
            CMiscUtils::FormatMessage(kErrorMessageCannotStoreReference, CString(error.what())),
            CMessageBox::Ok);
        return false;
    }
    SetSynchronized(true);
    return true;
}

// Writes through the library in at most two passes, like Load_RUV, but a refusal in the last pass
// is passed on as an error. If the second pass succeeds, the transformation is stored and the user
// is told that the coordinate system is not.
void CGeoreferenceFile::Store_RUV(CString const& documentPath,
                                  Common::Photoshop::CDocumentGeometry const& geometry, QWidget& parent) const
{
    static CString const kWarningUnsupportedCoordinateSystem = Tr(
        "The coordinate system information cannot be stored in the reference file.\n\nWe recommend exporting "
        "coordinate system information into a separate external file (e.g. WKT) for future reference or "
        "changing the georeference file format. Please refer to the manual for the list of coordinate "
        "systems "
        "types supported by various formats.");
    // Without a coordinate system there is nothing to leave out, so the strict pass is skipped and
    // a refusal is final at once.
    unsigned int flags = HasCoordinateSystem() ? kStrict : kWithoutCoordinateSystem;
    CString message;
    // Stands in when no georeference record has been set, so that the save below still has a
    // record to refer to.
    RezIvur::BGeoReference const empty;
    RezIvur::BGeoReference const& record = HasBGeoreference() ? *GetBGeoreference() : empty;
    std::optional<SFileTimeData> times;
    // Does nothing while times is empty, which is the case for side-car formats and when the
    // file's times could not be read.
    auto const restoreTimes = [&]
    {
        if (times)
            SetTimeInfo(*times);
    };
    for (;;)
    {
        // Writing the tags into the image itself must not make it look edited.
        SFileTimeData read;
        // Has to come before the save, which changes the file's times. A second pass reads the
        // original times again, because the handler has put them back by then.
        if (!RecordOf(GetFormat()).IsSideCar() && GetTimeInfo(read))
            times = read;
        try
        {
            BGeoReferenceManager::Save(ToEReferenceType(GetFormat()), GetPath().ToBString(), record,
                                       geometry.width, geometry.height,
                                       CFilePathUtils::GetFileName(documentPath).ToBString(), flags);
            break;
        }
        catch (RezIvur::BGeoReferenceInvalidCoordSysException const&)
        {
            // Comes before the rethrow, so the image gets its times back on a final refusal as
            // well as before a second pass.
            restoreTimes();
            // A writer that refuses the system even when asked to leave it out has written
            // nothing: that is a failed store, not one without the system.
            if (flags != kStrict)
                throw;
            message = kWarningUnsupportedCoordinateSystem;
            flags = kWithoutCoordinateSystem;
        }
    }
    restoreTimes();
    ShowCoordinateSystemWarning(message, parent, s_storeDontShow);
}

// The caller passes its own session switch, so reading and writing are silenced separately. Empty
// details mean there was no trouble and nothing is shown.
void CGeoreferenceFile::ShowCoordinateSystemWarning(CString const& details, QWidget& parent,
                                                    bool& dontShow) const
{
    if (dontShow || details.isEmpty())
        return;
    CPSMessageBox box(Common::kProductName(), CMiscUtils::FormatMessage(GetPath(), details),
                      CMessageBoxBase::Warning, CMessageBox::Ok, 0, 0,
                      Common::Photoshop::kPSPrefDontShowReferenceFileMessage,
                      CMessageBox::kDontShowThisSessionMessage(), &parent);
    box.exec();
    // The check box silences the warning for this session only.
    CString const& group = Common::GUI::CShowPreferenceStore::kDontShowPreferenceGroup();
    // The box reports its check box through a stored preference, so the answer has to be read back
    // from there after the box has closed.
    bool silenced = false;
    Common::Photoshop::CPSPreferences::GetBoolean(Common::Photoshop::kPSPrefDontShowReferenceFileMessage,
                                                  silenced, group);
    dontShow = silenced;
    // The preference is shared by loading and storing and would outlast the session, so it is
    // reset once copied. Example: the user ticks the box while loading; the preference becomes
    // true, s_loadDontShow becomes true, the preference goes back to false, and a later store
    // warning still appears.
    if (silenced)
        Common::Photoshop::CPSPreferences::SetBoolean(Common::Photoshop::kPSPrefDontShowReferenceFileMessage,
                                                      false, group);
}

// GeoTIFF keeps its data inside the image, so its reference file is the document itself. For other
// formats the name is built beside the document: "/maps/a.tif" with the first extension "tfw"
// gives "/maps/a.tfw". A format without an extension gets the bare base name, with no trailing
// dot.
CString CGeoreferenceFile::GetDefaultReferenceName(EGeoreferenceFormat format, CString const& documentPath)
{
    if (format == Common::Geo::eGeoreferenceFormatGeoTIFF)
        return documentPath;
    CString name =
        CFilePathUtils::GetFolder(documentPath) + "/" + CFilePathUtils::GetBaseFileName(documentPath);
    CString const extension = RecordOf(format).GetFirstExtension(eIODirectionInput, true);
    if (!extension.isEmpty())
        name += "." + extension;
    return name;
}

// Picks the reference format of the highest loading priority and creates its file object under the
// default name for the document.
CFormatFile* CGeoreferenceFile::Create(CString const& documentFileFormat, CString const& documentPath)
{
    CFormatsDB::FormatsList const formats =
        CFormatsDB::Get()->GetPrioritySortedInputFormats(eIODirectionInput, eFormatTypeReference);
    auto chosen = formats.begin();
    // GeoTIFF data can only live in a TIFF document, so for another kind the next format in the
    // order is taken. One step is enough, because the registry holds a format id once.
    if (chosen != formats.end() && (*chosen)->GetID() == Common::Geo::eGeoreferenceFormatGeoTIFF &&
        documentFileFormat != kFormatTiff)
        ++chosen;
    // Reached with no candidate when the list is empty, or when GeoTIFF was the only entry and had
    // to be passed over.
    if (chosen == formats.end())
        throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
    EGeoreferenceFormat const format = (*chosen)->GetID();
    return CFormatFile::Create(format, GetDefaultReferenceName(format, documentPath));
}

// The format is kept and the name derived afresh, replacing a path chosen by hand. Nothing has
// been read from or written to the new place yet, hence the cleared mark.
void CGeoreferenceFile::OnDocumentPathChange(CString const& newDocumentPath)
{
    SetPath(GetDefaultReferenceName(GetFormat(), newDocumentPath));
    SetSynchronized(false);
}

// True only for a plain transformation without rotation or skew whose vertical coordinate falls as
// the row number grows. With b and d at 0, e = -2 passes and e = 2 does not; b = 0.5 fails
// whatever e is. Georeferencing kept as points fails before the parameters are looked at.
bool CGeoreferenceFile::IsGeoTiffLegacyComaptible() const
{
    if (GetMaintenanceMode() != Common::Geo::eGeoreferenceMaintenanceModeTransform)
        return false;
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    GetMathTransform().GetAffineParameters(a, b, c, d, e, f);
    // Written this way a not-a-number counts as too large.
    bool const northUp =
        std::fabs(b) <= Common::Utilities::kEpsilon && std::fabs(d) <= Common::Utilities::kEpsilon;
    return northUp && e < 0;
}

// Shows nothing and changes nothing; it gathers the conditions that GetUserResponse later goes
// through. Several flags can be set together. Example: GeoTIFF chosen for a document that is not a
// TIFF, with the path being the existing document, adds the non-TIFF flag but no file mismatch.
EFormatWarningsFlags CGeoreferenceFile::ValidateDataFormat(CString const& documentFileFormat,
                                                           CString const& documentPath) const
{
    static RezIvur::BString const kIssuerERMapper(L"ERMapper");
    CFileFormatInfo const& record = RecordOf(GetFormat());
    int flags = eFormatWarningNone;
    bool const geoTiff = GetFormat() == Common::Geo::eGeoreferenceFormatGeoTIFF;
    if (geoTiff)
    {
        // The legacy check matters only once the document is a TIFF, so these two flags exclude
        // each other.
        if (documentFileFormat != kFormatTiff)
            flags |= eFormatWarningGeoTiffForNonTiff;
        else if (!IsGeoTiffLegacyComaptible())
            flags |= eFormatWarningLegacyGeoTiff;
    }
    if (CFileUtils::Exists(GetPath()))
    {
        // An existing side-car file gets exactly one of the two overwrite flags, depending on
        // whether its name fits the format's patterns. For a format stored inside the image an
        // existing file is expected, and only a file other than the document is reported.
        if (record.IsSideCar())
            flags |= record.IsMatchFilter(GetPath(), eIODirectionInput, nullptr)
                         ? eFormatWarningOverwrite
                         : eFormatWarningMismatchOverwrite;
        else if (!CFilePathUtils::ArePathsEqual(GetPath(), documentPath))
            flags |= eFormatWarningInternalFileMismatch;
    }
    else if (!record.IsSideCar())
    {
        // A side-car file that is missing is simply created by the store, but tags need an
        // existing image to go into.
        flags |= eFormatWarningNoImageToWriteInto;
    }
    if (!record.IsOfType(eFormatTypeControlPoints) &&
        GetMaintenanceMode() == Common::Geo::eGeoreferenceMaintenanceModePoints)
        flags |= eFormatWarningPointsNotSupported;
    if (GetFormat() == Common::Geo::eGeoreferenceFormatERMapperERS && HasCoordinateSystem())
    {
        RezIvur::BIdentifier identifier;
        // Only the success of the lookup counts; the identifier it fills in is not used.
        if (!GetCoordinateSystem()->GetIdentifier(kIssuerERMapper, identifier))
            flags |= eFormatWarningErsCoordinateSystem;
    }
    // The rotation is asked for only when it can be calculated. It is compared with zero exactly,
    // without the tolerance used in IsGeoTiffLegacyComaptible, so even a tiny angle raises the
    // flag.
    if (IsRotationCalculatable() && GetRotation() != 0.0 && !record.IsSupporting(kFormatHoldsRotation))
        flags |= eFormatWarningRotationNotSupported;
    return static_cast<EFormatWarningsFlags>(flags);
}

// Returns 0 when the store may go on. 2 comes only under the single policy, from a condition that
// rules the store out or from a No to a question about what the format loses. 1 comes from such a
// condition in a series, or from a No about the target file. Conditions that rule out the store
// are handled first, so the user is not questioned about a store that cannot happen.
int CGeoreferenceFile::GetUserResponse(EFormatWarningsFlags flags, EWarningPolicy policy,
                                       CString const& fileName, EFormatWarningsFlags* decisive) const
{
    EFormatWarningsFlags ignored = eFormatWarningNone;
    // Points at the caller's variable or at a local one, so the code below can record the reason
    // without testing for null. It is reset at once, and stays at none when the result is 0.
    EFormatWarningsFlags& decided = decisive ? *decisive : ignored;
    decided = eFormatWarningNone;
    // Names the file in front of a message. Long names are shortened in the middle, which keeps
    // both their beginning and their extension readable.
    CString const prefix =
        fileName.isEmpty()
            ? CString()
            : CString(kWarningFileSpecificPrefix() +
                      fileName.GetClipped(kNameClippedLength, CString::eClipMiddle, "...") + ":\n");
    bool const single = policy == eWarningPolicySingle;
    // In a series the general notes are shown for the first document only; the later ones pass
    // with this set. Questions about overwriting or about a mismatched file are asked regardless.
    bool const quiet = policy == eWarningPolicySeriesNext;
    auto const has = [flags](EFormatWarningsFlags bit) { return (flags & bit) != 0; };

    if (has(eFormatWarningGeoTiffForNonTiff))
    {
        decided = eFormatWarningGeoTiffForNonTiff;
        if (single)
            Warn(prefix + kWarningCannotUseTIFF());
        else if (!quiet)
            Inform(kWarningCannotUseTIFFMass(), Common::Photoshop::kPSPrefDontShowReferenceFormatWarning3);
        return single ? 2 : 1;
    }
    if (has(eFormatWarningNoImageToWriteInto))
    {
        decided = eFormatWarningNoImageToWriteInto;
        if (single)
            Warn(prefix + kWarningFileWasNotOutput());
        else if (!quiet)
            Inform(kWarningFileWasNotOutputMass(), Common::Photoshop::kPSPrefDontShowReferenceFormatWarning2);
        return single ? 2 : 1;
    }
    if (has(eFormatWarningRotationNotSupported))
    {
        CString const name = RecordOf(GetFormat()).GetName();
        if (single)
        {
            decided = eFormatWarningRotationNotSupported;
            Warn(prefix + kWarningFormatDoesntSupportRotationTemplate().arg(name));
            return 2;
        }
        if (!quiet)
            Inform(prefix + kWarningFormatDoesntSupportRotationMassTemplate().arg(name),
                   Common::Photoshop::kPSPrefDontShowReferenceFormatWarning4);
        return 1;
    }
    // Asked under every policy because existing data would be lost, and with No as the default
    // button. The question comes up only when the flag is set, since the condition is evaluated
    // from left to right.
    if (has(eFormatWarningMismatchOverwrite) && !Ask(prefix + kWarningMismatchFormatFileOverwrite(), true))
    {
        decided = eFormatWarningMismatchOverwrite;
        return 1;
    }
    if (has(eFormatWarningInternalFileMismatch) && !Ask(prefix + kWarningInternalFileMismatch()))
    {
        decided = eFormatWarningInternalFileMismatch;
        return 1;
    }
    // A Yes is remembered in the object, so a later call does not ask again. The note shown in a
    // series is no consent and leaves the member untouched.
    if (has(eFormatWarningPointsNotSupported) && !m_pointsLossAccepted)
    {
        if (single)
        {
            if (!Ask(prefix + kWarningPointsNotSupported()))
            {
                decided = eFormatWarningPointsNotSupported;
                return 2;
            }
            m_pointsLossAccepted = true;
        }
        else if (!quiet)
        {
            Inform(kWarningPointsNotSupportedMass(),
                   Common::Photoshop::kPSPrefDontShowReferenceFormatWarning1);
        }
    }
    // Information only: it never stops the store, so neither the result nor the recorded reason
    // changes here.
    if (has(eFormatWarningErsCoordinateSystem) && !quiet)
    {
        if (single)
            Inform(kWarningCannotStoreERSCoordinateSystem(),
                   Common::Photoshop::kPSPrefDontShowReferenceFormatWarning5);
        else
            Inform(kWarningCannotStoreERSCoordinateSystemMass(),
                   Common::Photoshop::kPSPrefDontShowReferenceFormatWarning6);
    }
    // Follows the pattern of the points question: asked and remembered for a single document,
    // merely announced in a series.
    if (has(eFormatWarningLegacyGeoTiff) && !m_legacyGeoTiffAccepted)
    {
        if (single)
        {
            if (!Ask(prefix + kWarningLegacyIncompatibleGeoTiff()))
            {
                decided = eFormatWarningLegacyGeoTiff;
                return 2;
            }
            m_legacyGeoTiffAccepted = true;
        }
        else if (!quiet)
        {
            Inform(prefix + kWarningLegacyIncompatibleGeoTiffMass());
        }
    }
    // Comes last, so a user who turns the format down above is not first asked about replacing its
    // file. ValidateDataFormat never sets this flag together with the mismatch one, so the same
    // file is not asked about twice.
    if (has(eFormatWarningOverwrite))
    {
        if (!Ask(prefix + CFileUtils::kWarningFileOverwrite()))
        {
            decided = eFormatWarningOverwrite;
            return 1;
        }
    }
    // Reached when no condition applied, or when each one was accepted or merely announced.
    return 0;
}

} // namespace ORV::Core::Geo
