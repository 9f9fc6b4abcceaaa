/*
 * Keeps the georeference of one open document in step with its image while the editor changes,
 * saves, converts and closes it. An edit handler copies the georeference, adjusts the copy from
 * the geometry recorded for the current history state and the live geometry, records the event
 * with the state manager and then stores the copy, so the old geometry has to be read before the
 * event is recorded. Saves run a loop of format checks, prompts and store attempts that ends when
 * a store succeeds or the user gives up. Opening looks for reference files in the priority order
 * of the formats. The last recorded name, format, path and file times answer once the document is
 * closed or unknown to the editor.
 */
#include "Core/General/CDocument.h"

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/GUI/CApplicationWrapper.h"
#include "Common/Code/Geo/CGeoBaseCommon.h"
#include "Common/Code/GUI/CDisableHostAppMenuBar.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CPSSafeMessageBox.h"
#include "Common/Code/GUI/CParentWindow.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/GUI/CSafeMessageBox.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/General/CExceptionOutOfMemoryOnLoad.h"
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Common/Code/Photoshop/CExceptionDescriptorHasNoKey.h"
#include "Common/Code/Photoshop/CHistoryPalette.h"
#include "Common/Code/Photoshop/CHostVersion.h"
#include "Common/Code/Photoshop/CLayerDesc.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Photoshop/CUtilsDesc.h"
#include "Common/Code/Utilities/CFilePathUtils.h"
#include "Common/Code/Utilities/CFileUtils.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Core/DocumentStateManager/CDocumentStateManager.h"
#include "Core/Events/CFrontDocumentChangedEvent.h"
#include "Core/Events/CGCPEvent.h"
#include "Core/Events/CGeoreferenceChangedEvent.h"
#include "Core/Events/CMosaicEvent.h"
#include "Core/Events/DocumentEvents/CCanvasSizeChangedEvent.h"
#include "Core/Events/DocumentEvents/CCropNonPerspectiveEvent.h"
#include "Core/Events/DocumentEvents/CFlipCanvasEvent.h"
#include "Core/Events/DocumentEvents/CRotateCanvasEvent.h"
#include "Core/Events/DocumentEvents/CTrimEvent.h"
#include "Core/Events/CGeoreferenceSynchronizedEvent.h"
#include "Core/GUI/CChooseReferenceFileDialog.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CFileFormatInfo.h"
#include "Core/General/CFormatsDB.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Core/General/CPSAutoPlugin.h"
#include "Core/General/ISelectionSource.h"
#include "Core/Geo/CExceptionInformationRetrievalFailed.h"
#include "Core/Geo/CGeoBase.h"
#include "Core/Geo/CExceptionNonGeodeticCooordinateSystem.h"
#include "Core/Geo/CExceptionCoordinateSystemMissing.h"
#include "Core/Geo/CExceptionNonGeoreferenced.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BException.h"
#include "Platform/RezIvur/BFileBackup.h"
#include "Platform/RezIvur/BCoordTransform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>

#include <cmath>
#include <limits>
#include <list>
#include <new>
#include <vector>

namespace ORV::Core
{

namespace
{

using Common::CString;
using Common::GUI::CMessageBox;
using Common::Photoshop::CDocumentColorInfo;
using Common::Photoshop::CDocumentDesc;
using Common::Photoshop::CDocumentGeometry;
using Common::Photoshop::CPSException;
using Common::Utilities::CFileUtils;

// The editor's code for a document it no longer knows.
constexpr int32_t kReferenceNotFound = -25922;

// Colour modes are compared as multi-character literals, which have type int and a value the
// compiler defines. The blank in 'Dtn ' counts: without it the literal has three characters and
// another value.
constexpr int kModeRGB = 'RGBC';
constexpr int kModeGrayscale = 'Gryc';
constexpr int kModeCMYK = 'ECMY';
constexpr int kModeLab = 'LbCl';
constexpr int kModeDuotone = 'Dtn ';

// Looks the text up in the one context "CDocument", so free functions and members share it. When
// that context has no entry for the text, Qt returns the source text unchanged.
CString Tr(char const* text)
{
    return QCoreApplication::translate("CDocument", text);
}

// The editor's answer, or empty when it no longer knows the document or its answer lacks the key.
template <class Query> CString AskOrEmpty(Query query)
{
    try
    {
        return query();
    }
    catch (CPSException const& error)
    {
        // Only an unknown document counts as no answer; any other editor error goes on to the
        // caller unchanged.
        if (error.GetErrorCode() != kReferenceNotFound)
            throw;
    }
    catch (Common::Photoshop::CExceptionDescriptorHasNoKey const&)
    {
    }
    return CString();
}

bool IsOneOf(int mode, std::initializer_list<int> modes)
{
    for (int const candidate : modes)
        if (mode == candidate)
            return true;
    return false;
}

// False, or with throwReason a CException with the reason.
bool Refuse(bool throwReason, CString const& reason)
{
    if (throwReason)
        throw Common::CException(reason, Common::CException::eNormal, CEXCEPTION_LOCATION);
    // Reached only without throwReason, so a caller's "return Refuse(...)" either leaves by
    // exception or yields false.
    return false;
}

// %1 is the path of the image and %2 the reason the backup gave for not keeping it.
QString kErrorConversionNotStartedTemplate()
{
    return Tr("The document was not converted: %1 cannot be kept until the GeoTIFF is written whole (%2).");
}

// %1 is the path and %2 why the store failed; used when the backup could be put back.
QString kErrorConversionUndoneTemplate()
{
    return Tr("The georeference could not be written into %1 (%2). The file there was put back as it was before "
              "the conversion.");
}

// Takes a third argument, the reason the backup could not be restored, beside the path and the
// store failure.
QString kErrorConversionNotUndoneTemplate()
{
    return Tr("The georeference could not be written into %1 (%2), and the file there before the conversion could "
              "not be put back (%3).");
}

// After the editor saved an image, a reference file beside it that could not be rewritten still
// describes the image that was there before; it goes, so that it is not read as this image's
// georeference.
void RemoveStaleReferenceFile(Geo::CGeoreferenceFile const& file)
{
    CFileFormatInfo const* const format = CFormatsDB::Get()->GetFormatByID(file.GetFormat());
    QFileInfo const info(file.GetPath());
    // Only a side-car may go. In other formats the georeference lives in the image file itself,
    // and removing that would delete what the editor has just saved.
    if (format == nullptr || !format->IsSideCar() || !info.isFile())
        return;
    bool const removed = QFile::remove(file.GetPath());
    QString const text =
        removed ? Tr("The reference file %1 could not be written, so it has been removed: it described the image "
                     "saved there before, not this one.")
                : Tr("The reference file %1 could not be written nor removed: it describes the image saved there "
                     "before, not this one.");
    Common::GUI::CSafeMessageBox::warning(Common::kProductName(), CString(text.arg(file.GetPath())), CMessageBox::Ok);
}

} // namespace

char const* const CDocument::kFormatTiff = "TIFF";
char const* const CDocument::kFormatUnknown = "Unknown";

// The text is translated at the first call and kept, so a translator installed later does not
// change it. A constant at namespace scope would be translated during static initialization,
// before a translator could be installed. The other texts returned by reference work the same way.
CString const& kErrorCreatingInstanceExistingDocument()
{
    static CString const text =
        Tr("[Internal Error]: An attempt to create another instance of existing document was attempted.");
    return text;
}

// Shown by SynchronizeGeoreference, which writes nothing for an invalid georeference.
CString const& kWarningSaveInInvalidMode()
{
    static CString const text = Tr("The current georeferencing is invalid and will not be stored.");
    return text;
}

// Asked when the user leaves the format selection without a choice: No gives up the store, and
// another answer opens the selection again.
CString const& kWarningGeoreferenceNotSaved()
{
    static CString const text = Tr("Georeferencing information has not been saved. Do you want to select an "
                                   "alternate reference format?");
    return text;
}

// Shown by ValidatePSOperationCompatibilityMode when the edit goes on with the transformation
// alone, after which the points are no longer maintained.
CString const& kTransformationModeEnforced()
{
    static CString const text =
        Tr("The current operation can only be performed in Standard mode. The program will use the "
           "transformation calculated "
           "from the specified GCP points but the list will not be maintained. You may consider performing "
           "an undo and then "
           "rubber-sheeting or reprojecting the image prior to executing this function.");
    return text;
}

CString const& kWarningInvalidMode()
{
    static CString const text = Tr("The currently assigned georeferencing is invalid and will not be "
                                   "recalculated until the problem is fixed. We "
                                   "suggest performing an undo for the operation that caused the problem or "
                                   "manually editing the referencing using "
                                   "the GCP dialog.");
    return text;
}

CString const& kWarningUnsupportedGeoreferenceMode()
{
    static CString const text = Tr("The current operation can only be performed on an affine referenced "
                                   "image. Please perform an undo, then either "
                                   "update the referencing model using the GCP dialog or reproject the image "
                                   "prior to executing this function.");
    return text;
}

// Tip for modes that allow neither control points nor mosaics.
CString const& kWarningUnsupported1()
{
    static CString const text = Tr("Tip: The 'Georeference', 'Transform', and  'Mosaic' tools are not "
                                   "available in the current colour mode. Please "
                                   "see the documentation for more information.");
    return text;
}

// Tip for a mode that allows mosaics but not control points; by the two mode lists that is duotone
// alone.
CString const& kWarningUnsupported2()
{
    static CString const text = Tr("Tip: The 'Georeference' and 'Transform' tools are not available in the "
                                   "current colour mode. Please see the "
                                   "documentation for more information.");
    return text;
}

// Tip for a mode that allows control points while its combination with the bit depth rules out
// reprojection, such as CMYK at 32 bits.
CString const& kWarningUnsupported3()
{
    static CString const text = Tr(
        "Tip: The 'Transform' tool is not available in the current colour mode or bit depth. Please see the "
        "documentation for more information.");
    return text;
}

CDocument::CDocument(int documentID) : m_documentID(documentID)
{
    // A document id may have only one CDocument. The list is asked before anything else is set up,
    // so the object must be entered in the list after its construction, or it would find itself
    // and throw.
    if (CDocumentList::Get()->FindDocument(documentID) != nullptr)
        throw Common::CException(kErrorCreatingInstanceExistingDocument(), Common::CException::eNormal,
                                 CEXCEPTION_LOCATION);
    m_stateManager = std::make_unique<DocumentStateManager::CDocumentStateManager>(*this);
    // The getters fall back on the recorded fields when the editor has no answer, so a failed
    // question here just leaves its field as it was initialized.
    UpdateLastRecoredFormat();
    UpdateLastRecordedFilePath();
    UpdateLastRecordedTimeData();
    UpdateLastRecordedName();
}

CDocument::~CDocument()
{
    // Destroys the manager first, whatever the order in which the members are declared, because it
    // was given a reference to this document and must not outlive the other members.
    m_stateManager.reset();
}

// Neither the constructor nor the destructor calls this pair of methods. The dispatcher is handed
// plain pointers to this object and to its manager, so UnregisterEventHandler has to run while
// both still exist.
void CDocument::RegisterEventHandler()
{
    Common::Events::CEventDispatcher::RegisterEventHandler(static_cast<Events::CDocumentEventHandler*>(this),
                                                           false);
    Common::Events::CEventDispatcher::RegisterEventHandler(
        static_cast<Events::CHistoryPaletteEventHandler*>(m_stateManager.get()), false);
}

// The casts name the same handler types as in RegisterEventHandler; under multiple inheritance
// another base type can give another address, which would not match the registered one.
void CDocument::UnregisterEventHandler()
{
    Common::Events::CEventDispatcher::UnregisterEventHandler(
        static_cast<Events::CDocumentEventHandler*>(this));
    Common::Events::CEventDispatcher::UnregisterEventHandler(
        static_cast<Events::CHistoryPaletteEventHandler*>(m_stateManager.get()));
}

CString CDocument::GetName() const
{
    if (m_closed)
        return m_lastRecordedName;
    CString const name = AskOrEmpty([this] { return CDocumentDesc::GetDocumentTitleByID(m_documentID); });
    // An empty title, whether from the editor or from a failed question, gives way to the recorded
    // name.
    return name.isEmpty() ? m_lastRecordedName : name;
}

CString CDocument::GetFileFormat() const
{
    // The editor is not asked during plug-in shutdown either; the recorded format answers instead.
    if (m_closed || CPSAutoPlugin::IsCurrentPluginShuttingDown())
        return m_lastRecordedFormat;
    CString const format = AskOrEmpty([this] { return CDocumentDesc::GetDocumentFormatByID(m_documentID); });
    return format.isEmpty() ? m_lastRecordedFormat : format;
}

CString CDocument::GetFilePath() const
{
    if (m_closed)
        return m_lastRecordedFilePath;
    try
    {
        return CDocumentDesc::GetDocumentPathByID(m_documentID);
    }
    catch (CPSException const& error)
    {
        // Only an unknown document falls back on the recorded path. Other editor errors give an
        // empty path, which callers treat as a document without a file: SetGeoreference then uses
        // the name, and LocateGeoreferencing finds nothing.
        return error.GetErrorCode() == kReferenceNotFound ? m_lastRecordedFilePath : CString();
    }
}

void CDocument::UpdateLastRecordedName()
{
    m_lastRecordedName = GetName();
}

void CDocument::UpdateLastRecoredFormat()
{
    m_lastRecordedFormat = GetFileFormat();
}

void CDocument::UpdateLastRecordedFilePath()
{
    m_lastRecordedFilePath = GetFilePath();
}

bool CDocument::UpdateLastRecordedTimeData()
{
    CString const path = GetFilePath();
    SFileTimeData times{};
    // The flag follows the latest attempt. After a failure the old times stay in the field, but
    // GetLastRecordedTimeData refuses to return them.
    m_hasLastRecordedTimeData = !path.isEmpty() && CFileUtils::GetTimeInfo(path, times);
    if (m_hasLastRecordedTimeData)
        m_lastRecordedTimeData = times;
    return m_hasLastRecordedTimeData;
}

SFileTimeData CDocument::GetLastRecordedTimeData() const
{
    if (!m_hasLastRecordedTimeData)
        throw CExceptionInformationRetrievalFailed(CEXCEPTION_LOCATION);
    return m_lastRecordedTimeData;
}

// Times given from outside count as recorded, so GetLastRecordedTimeData works after this even if
// the file's own times could not be read before.
void CDocument::SetLastRecordedTimeData(SFileTimeData const& times)
{
    m_lastRecordedTimeData = times;
    m_hasLastRecordedTimeData = true;
}

// Reports unsaved changes inside the editor. WasModified answers the other question, whether the
// file on disk has changed since its times were recorded.
bool CDocument::IsModified() const
{
    try
    {
        return CDocumentDesc::GetDocumentDirtyStatus(m_documentID);
    }
    catch (Common::Photoshop::CExceptionDescriptorHasNoKey const&)
    {
        throw CExceptionInformationRetrievalFailed(CEXCEPTION_LOCATION);
    }
}

bool CDocument::WasModified() const
{
    CString const path = GetFilePath();
    SFileTimeData present{};
    // Without a path or readable times there is no basis for an answer, so this throws rather than
    // report an unmodified file.
    if (path.isEmpty() || !CFileUtils::GetTimeInfo(path, present))
        throw CExceptionInformationRetrievalFailed(CEXCEPTION_LOCATION);
    SFileTimeData const recorded = GetLastRecordedTimeData();
    // Only a positive comparison of the modification times counts, so equal times give false.
    return CFileUtils::CompareTimeInfo(present, recorded, Common::Utilities::eFileTimeModification) > 0;
}

void CDocument::SetClosed(CString const& format, CString const& path)
{
    // Set before anything else: from here on GetName, GetFileFormat and GetFilePath answer from
    // the recorded fields, and the geometry and colour info come from the state manager.
    m_closed = true;
    if (!IsGeoreferenced())
        return;
    // An empty format or path means that none is known, and the recorded one is kept.
    if (!format.isEmpty() && format != m_lastRecordedFormat)
        m_lastRecordedFormat = format;
    if (!path.isEmpty() && path != m_lastRecordedFilePath)
    {
        m_lastRecordedFilePath = path;
        // The reference file must follow the document to its final path, as it would after a save
        // under another name.
        m_georeferenceFile->OnDocumentPathChange(path);
    }
}

void CDocument::OnSaved()
{
    if (IsGeoreferenced())
    {
        // The image is already on disk, hence imageSaved: a side-car that cannot be rewritten is
        // removed rather than left describing the previous image.
        SynchronizeGeoreference(false, Geo::eWarningPolicySingle, true);
        // Taken after the store, because a GeoTIFF store writes into the image file and changes
        // its time. Recorded earlier, the program's own write would look like a foreign change to
        // WasModified.
        UpdateLastRecordedTimeData();
    }
    m_stateManager->UpdateOriginalDocumentState();
}

bool CDocument::OnSavedAs()
{
    // ConvertToInternalReferenceFormat saves through the editor and does the follow-up work
    // itself, so the report of that save must not start a second store.
    if (IsReportOfConversion())
        return true;
    return FollowSavedAs(nullptr);
}

// Remembers path and modification time of a converted file, so that IsReportOfConversion can tell
// the report of that save from a later one by the user.
void CDocument::RecordConversion(CString const& path)
{
    SFileTimeData times{};
    m_convertedPath = path;
    // Cleared first: if the times cannot be read, no record remains and the next report is handled
    // as an ordinary save.
    m_convertedTimes.reset();
    if (CFileUtils::GetTimeInfo(path, times))
        m_convertedTimes = times;
}

bool CDocument::IsReportOfConversion()
{
    // The record is taken out and cleared before the test, so it serves one report only, whether
    // it matches or not.
    std::optional<SFileTimeData> const converted = m_convertedTimes;
    m_convertedTimes.reset();
    SFileTimeData present{};
    // The report matches only for an open document still at the converted path whose modification
    // time is unchanged. If the file was written again in the meantime, the times differ and the
    // report counts as a new save.
    return converted && !m_closed && GetFilePath() == m_convertedPath && CFileUtils::GetTimeInfo(m_convertedPath, present) &&
           CFileUtils::CompareTimeInfo(present, *converted, Common::Utilities::eFileTimeModification) == 0;
}

// Moves the georeference to the new path, stores it there and refreshes the recorded fields.
// Returns false only when a store was tried and failed; a document without georeference has
// nothing to store and gives true.
bool CDocument::FollowSavedAs(CString* failure)
{
    bool stored = true;
    if (IsGeoreferenced())
    {
        // Comes before the store, since SynchronizeGeoreference works on a copy of this file and
        // has to start from the new path.
        m_georeferenceFile->OnDocumentPathChange(GetFilePath());
        stored = SynchronizeGeoreference(false, Geo::eWarningPolicySingle, true, failure);
        // The recorded fields are refreshed even when the store failed, because the image itself
        // has been saved under the new name.
        UpdateLastRecordedFilePath();
        UpdateLastRecoredFormat();
        UpdateLastRecordedTimeData();
        UpdateLastRecordedName();
    }
    m_stateManager->UpdateOriginalDocumentState();
    return stored;
}

void CDocument::OnSavedACopy(CString const& path, CString const& format)
{
    if (!IsGeoreferenced())
        return;
    // The open document stays with its old file, so the new path goes to a separate georeference
    // file and m_georeferenceFile is left untouched.
    Geo::CGeoreferenceFile copy(*m_georeferenceFile, m_georeferenceFile->GetFormat(),
                                m_georeferenceFile->GetPath());
    copy.OnDocumentPathChange(path);
    // The null replacement means that another format chosen in the prompts serves the copy only
    // and is not adopted by the document. Warnings name the file, as it is not the document's own.
    SynchronizeGeoreference(true, copy, format, path, GetName(), GetGeometry(), GetColorInfo(), nullptr,
                            Geo::eWarningPolicySingle, true);
}

CDocumentGeometry CDocument::GetGeometry() const
{
    // A closed document can no longer be asked, so the geometry of its current recorded state
    // stands in.
    if (m_closed)
        return m_stateManager->GetCurrentStateGeometry();
    return CDocumentDesc::GetDocumentGeometryByID(m_documentID);
}

CDocumentColorInfo CDocument::GetColorInfo() const
{
    if (m_closed)
        return m_stateManager->GetCurrentStateColorInfo();
    return CDocumentColorInfo(CDocumentDesc::GetDocumentColorDepthByID(m_documentID),
                              CDocumentDesc::GetDocumentColorModeByID(m_documentID));
}

// Gives the recorded geometry even while the document is open. The edit handlers use it as the
// size before the edit and GetGeometry as the size after it.
CDocumentGeometry CDocument::GetGeometryFromCurrentState() const
{
    return m_stateManager->GetCurrentStateGeometry();
}

bool CDocument::IsCurrentStateValid() const
{
    return m_stateManager->FindCurrentState().IsValid();
}

void CDocument::AssignDocumentState(int target, int source)
{
    m_stateManager->AssignDocumentState(target, source);
}

void CDocument::SynchronizeHistoryPalette()
{
    CDocumentDesc::SetDocumentCurrent(m_documentID);
}

// Probes by counting the history entries of the editor's current document, not of this one. The
// count is dropped; only whether the call throws matters.
bool CDocument::IsCurrentDocumentAccessible()
{
    try
    {
        Common::Photoshop::CHistoryPalette::CountEntries();
        return true;
    }
    catch (...)
    {
        return false;
    }
}

int CDocument::GetLayersCount() const
{
    return Common::Photoshop::CLayerDesc::GetLayersCountByDocumentID(m_documentID);
}

bool CDocument::GetCurrentSelection(QRect& rect) const
{
    return ISelectionSource::Read(rect);
}

bool CDocument::SupportsReprojection() const
{
    CDocumentColorInfo const info = GetColorInfo();
    if ((info.depth == 8 || info.depth == 16) &&
        IsOneOf(info.mode, {kModeRGB, kModeGrayscale, kModeCMYK, kModeLab}))
        return true;
    // At 32 bits only RGB and grayscale pass, and only on a host whose major version is above 9:
    // 32-bit RGB gives false on version 9 and true on version 10.
    return info.depth == 32 && IsOneOf(info.mode, {kModeRGB, kModeGrayscale}) &&
           Common::CHostVersion::GetMajorVersion() > 9;
}

// Unlike SupportsReprojection this ignores bit depth and host version, so 32-bit CMYK passes here
// and fails there.
bool CDocument::SupportsGCP() const
{
    return IsOneOf(GetColorInfo().mode, {kModeRGB, kModeGrayscale, kModeCMYK, kModeLab});
}

bool CDocument::SupportsMosaic() const
{
    return IsOneOf(GetColorInfo().mode, {kModeRGB, kModeGrayscale, kModeCMYK, kModeLab, kModeDuotone});
}

// The first condition that fails supplies the reason. The test for a georeference has to stay
// ahead of the two that use m_georeferenceFile.
bool CDocument::IsTransformationEnabled(bool throwReason) const
{
    if (!SupportsReprojection())
        return Refuse(throwReason, Tr("The document has an unsupported color mode."));
    if (!IsGeoreferenced())
        return Refuse(throwReason, Tr("The document has to be georeferenced."));
    if (!m_georeferenceFile->IsValid())
        return Refuse(throwReason, Tr("The document has invalid georeference."));
    if (!m_georeferenceFile->HasCoordinateSystem())
        return Refuse(throwReason, Tr("The document has to have a coordinate system."));
    return true;
}

bool CDocument::IsSpecifyCoordinateSystemEnabled(bool throwReason) const
{
    // Refuse is evaluated only without a georeference, so a georeferenced document never throws
    // here.
    return IsGeoreferenced() || Refuse(throwReason, Tr("The document has to be georeferenced."));
}

bool CDocument::IsConvertionToInternalFormatEnabled(bool throwReason) const
{
    if (!RezIvur::BCoordSysRepository::Instance()->IsLoaded())
        return Refuse(throwReason, Tr("Coordinate system is not loaded."));
    if (!IsGeoreferenced())
        return Refuse(throwReason, Tr("The document has to be georeferenced."));
    if (m_georeferenceFile->GetFormat() == Common::Geo::eGeoreferenceFormatGeoTIFF)
        return Refuse(throwReason, Tr("The document is already GeoTIFF."));
    return true;
}

bool CDocument::IsSpecifyReferenceFileEnabled(bool /*throwReason*/) const
{
    return true;
}

// Shows at most one tip, for the narrowest limit that applies to the colour mode and depth.
// OnGeoreferenceSet calls it when a document gets its first georeference.
void CDocument::ReportFuncionalityLimitations()
{
    struct STip
    {
        CString const& text;
        Common::Photoshop::EPSPreferenceKey key;
        int bit;
    };
    static STip const tips[] = {
        {kWarningUnsupported1(), Common::Photoshop::kPSPrefDontShowUnsupportedFunctionality1, 1},
        {kWarningUnsupported2(), Common::Photoshop::kPSPrefDontShowUnsupportedFunctionality2, 2},
        {kWarningUnsupported3(), Common::Photoshop::kPSPrefDontShowUnsupportedFunctionality3, 4},
    };
    // Holds the bits of the tips still to be shown, starting with 1 + 2 + 4 = 7. Being static it
    // is shared by all documents, so a tip appears at most once per session.
    static int shownTips = 7;
    if (shownTips == 0 || SupportsReprojection())
        return;
    // Duotone fails SupportsGCP but passes SupportsMosaic and gets tips[1]; 32-bit CMYK passes
    // SupportsGCP and gets tips[2]; a mode in neither list gets tips[0].
    STip const& tip = SupportsGCP() ? tips[2] : SupportsMosaic() ? tips[1] : tips[0];
    if ((shownTips & tip.bit) == 0)
        return;
    Common::Photoshop::CPSSafeMessageBox box(Common::kProductName(), tip.text, ::CMessageBoxBase::Information,
                                             CMessageBox::Ok, 0, 0, tip.key, CMessageBox::kTipMessage());
    box.exec();
    // After the second tip, for example, 7 & ~2 leaves 5, so the other two can still appear.
    shownTips &= ~tip.bit;
}

void CDocument::OnConditionalModeChanged()
{
    OnColorModeChanged();
}

namespace
{

using Geo::CGeoreferenceFile;
using Geo::EFormatWarningsFlags;

// A warning box the user may silence for good under the key.
void WarnUnlessSilenced(CString const& text, Common::Photoshop::EPSPreferenceKey key)
{
    Common::Photoshop::CPSSafeMessageBox box(Common::kProductName(), text, ::CMessageBoxBase::Warning,
                                             CMessageBox::Ok, 0, 0, key,
                                             CMessageBox::kDontShowDefaultMessage());
    box.exec();
}

// The argument is the answer when the preference cannot be read. LocateGeoreferencing passes false
// for its search and true for the check box of its dialog.
bool IsAlwaysUseDefaultReferenceFormat(bool missing)
{
    bool value = missing;
    if (!Common::Photoshop::CPSPreferences::GetBoolean(
            Common::Photoshop::kPSPrefAlwaysUseDefaultReferenceFormat, value,
            CString(Common::Photoshop::CPSPreferences::kDefaultPreferenceGroup)))
        return missing;
    return value;
}

CString const& kErrorMessageTemplateOutOfMemory()
{
    static CString const text =
        Tr("Out of memory while attempting to detect georeferencing information in %1.\n"
           "If this file is georeferenced, georeferencing will not be maintained.");
    return text;
}

// The host format of GeoTIFF documents in the save dialog: only a TIFF document carries it.
Common::Geo::EGeoreferenceFormat DocumentFormatOf(CString const& documentFormat)
{
    return documentFormat == CString(CDocument::kFormatTiff) ? Common::Geo::eGeoreferenceFormatGeoTIFF
                                                             : Common::Geo::eGeoreferenceFormatNone;
}

} // namespace

// The document keeps ownership. The pointer dangles once SetGeoreferenceFile or RemoveGeoreference
// replaces or drops the file, so code that needs the georeference beyond such a call takes a copy.
CGeoreferenceFile* CDocument::GetGeoreference() const
{
    if (!m_georeferenceFile)
        throw CExceptionNonGeoreferenced(CEXCEPTION_LOCATION);
    return m_georeferenceFile.get();
}

bool CDocument::HasCoordinateSystem() const
{
    return IsGeoreferenced() && m_georeferenceFile->HasCoordinateSystem();
}

bool CDocument::HasUniqueReferencePath() const
{
    return CDocumentList::Get()->IsUniqueReferenceName(GetGeoreference()->GetPath(), this);
}

std::unique_ptr<CGeoreferenceFile> CDocument::CopyOfGeoreference() const
{
    return std::make_unique<CGeoreferenceFile>(*GetGeoreference());
}

void CDocument::SendGeoreferenceChanged() const
{
    Common::Events::CEventDispatcher::SendEvent(new Events::CGeoreferenceChangedEvent(m_documentID));
}

void CDocument::SetGeoreferenceFile(CGeoreferenceFile const& file, bool silent)
{
    // Has to be read before the assignment below, after which the document always counts as
    // georeferenced.
    bool const isNew = !IsGeoreferenced();
    // The first georeference is entered in the history as an event of its own unless silent, which
    // LocateGeoreferencing uses for most files it finds.
    if (isNew && !silent)
        m_stateManager->OnDocumentEvent(7);
    // The copy is complete before the old file is destroyed, so the document's own file may be
    // passed in.
    m_georeferenceFile = std::make_unique<CGeoreferenceFile>(file);
    OnGeoreferenceSet(isNew, silent);
}

// Stores the georeference without recording a history event. StoreTransformed, OnGCP and
// InvalidateGeoreference record theirs just before calling this.
void CDocument::SetGeoreference(Geo::CGeoreferenceInfo const& info)
{
    bool const isNew = !IsGeoreferenced();
    if (isNew)
    {
        // A document that was never saved has no path, so its name serves as the base for the
        // reference file.
        CString path = GetFilePath();
        if (path.isEmpty())
            path = GetName();
        std::unique_ptr<Geo::CFormatFile> made(CGeoreferenceFile::Create(GetFileFormat(), path));
        // For a moment both pointers hold the object. On success made releases it at once, so it
        // is deleted only once; when the cast gives null, made still owns it and frees it as the
        // exception leaves.
        m_georeferenceFile.reset(dynamic_cast<CGeoreferenceFile*>(made.get()));
        if (m_georeferenceFile)
            made.release();
        else
            throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
    }
    *m_georeferenceFile = info;
    OnGeoreferenceSet(isNew, false);
}

// Common end of both setters: writes the georeference into the current history state and announces
// the change.
void CDocument::OnGeoreferenceSet(bool isNew, bool silent)
{
    if (isNew && !silent)
    {
        Geo::CGeoreferenceInfo invalid(*m_georeferenceFile);
        invalid.SetInvalid();
        // States from before the first georeference get an invalid one, so going back to them
        // shows a georeference that no longer fits rather than none.
        m_stateManager->SetGeoreferenceToAll(&invalid);
    }
    // Must follow the loop over all states above, which would otherwise overwrite the current
    // state with the invalid copy.
    m_stateManager->FindCurrentState().SetGeoreference(m_georeferenceFile.get());
    SendGeoreferenceChanged();
    if (isNew)
        ReportFuncionalityLimitations();
}

// Leaves the recorded state as it is; RestoreGeoreference, which calls this, writes the null into
// the state itself.
void CDocument::RemoveGeoreference()
{
    if (!IsGeoreferenced())
        return;
    m_georeferenceFile.reset();
    SendGeoreferenceChanged();
}

// Needs a georeference and throws without one. The event is recorded first, so that the invalid
// copy goes into the state that is current after it.
void CDocument::InvalidateGeoreference(int eventMask)
{
    Geo::CGeoreferenceInfo copy(*GetGeoreference());
    copy.SetInvalid();
    m_stateManager->OnDocumentEvent(eventMask);
    SetGeoreference(copy);
}

// Gives a copy for the handler to transform, or null when there is nothing left for it to do. The
// caller owns the copy. For a usable georeference no event is recorded here; the handler does that
// through StoreTransformed.
Geo::CGeoreferenceInfo* CDocument::ValidatePSOperationCompatibilityMode(int eventMask, bool requireStandard)
{
    if (!IsGeoreferenced())
    {
        // Without a georeference the event is still recorded, because the caller stops at the null
        // result.
        m_stateManager->OnDocumentEvent(eventMask);
        return nullptr;
    }
    auto copy = std::make_unique<Geo::CGeoreferenceInfo>(*m_georeferenceFile);
    if (!copy->IsValid())
    {
        ::CDisableHostAppMenuBar const menuBar;
        WarnUnlessSilenced(kWarningInvalidMode(), Common::Photoshop::kPSPrefDontShowHostCompatibilityWarning);
        return nullptr;
    }
    // Edits that do not need standard mode accept any maintenance mode. The others pass directly
    // only if the transformation, not the point list, is being maintained.
    if (!requireStandard || copy->GetMaintenanceMode() == Common::Geo::eGeoreferenceMaintenanceModeTransform)
        return copy.release();
    ::CDisableHostAppMenuBar const menuBar;
    // Model 0 can go on without its points: after a warning the copy is switched to maintaining
    // the transformation. Any other model is refused, and the georeference is recorded as invalid.
    if (copy->GetModel() == RezIvur::EMathTransformType(0))
    {
        Common::GUI::CSafeMessageBox::warning(Common::kProductName(), kTransformationModeEnforced(),
                                              CMessageBox::Ok);
        copy->SetMaintenanceMode(Common::Geo::eGeoreferenceMaintenanceModeTransform);
        return copy.release();
    }
    Common::GUI::CSafeMessageBox::warning(Common::kProductName(), kWarningUnsupportedGeoreferenceMode(),
                                          CMessageBox::Ok);
    InvalidateGeoreference(eventMask);
    return nullptr;
}

namespace
{

// Shown by OnTrim when an axis was trimmed on both sides and its size changed.
CString const& kUnsupportedTrimOptionEventWarning()
{
    static CString const text =
        Tr("Warning! Due to Adobe Photoshop API limitations, Trim function can only be applied in one horizontal "
           "or vertical direction at a time (i.e. left and bottom are ok, while left and right are not), "
           "otherwise the georeferencing information is damaged.\n\nPlease perform an undo to restore accurate "
           "georeferencing.");
    return text;
}

CString const& kUnsupportedGeoEventWarning()
{
    static CString const text =
        Tr("Warning! Due to Adobe Photoshop API limitations, this function cannot be supported for "
           "georeferenced files and will damage georeferencing information.\n\nPlease perform an undo to "
           "restore accurate georeferencing.");
    return text;
}

// Shown by OnCropNonPerspective for a crop the event reports as unsupported or one that changed
// the resolution.
CString const& kUnsupportedCropParametersWarning()
{
    static CString const text =
        Tr("Warning! Due to Adobe Photoshop API limitations, providing crop parameters cannot be supported for "
           "georeferenced files and will damage georeferencing information. Please press the \"Clear\" button "
           "or delete the parameters manually before re-attempting to use the crop tool.\n\nPlease perform an "
           "undo to restore accurate georeferencing.");
    return text;
}

CString const& kUnsupportedPerspectiveCropWarning()
{
    static CString const text =
        Tr("Warning! Due to Adobe Photoshop API limitations, using perspective crop cannot be supported for "
           "georeferenced files and will damage georeferencing information. Please uncheck the \"Perspective\" "
           "checkbox before re-attempting to use the crop tool.\n\nPlease perform an undo to restore accurate "
           "georeferencing.");
    return text;
}

// The shift of the old canvas on the new one along an axis: the editor puts the old canvas at
// the start, at the end, or centred at half the growth rounded toward zero (never half a pixel).
int CanvasShift(int growth, bool centred, bool atEnd)
{
    // Integer division truncates toward zero: a growth of 5 gives 2 and a shrinkage of -5 gives
    // -2.
    if (centred)
        return growth / 2;
    // Any anchor that is neither centred nor at the end leaves the old canvas at the start,
    // without a shift.
    return atEnd ? growth : 0;
}

} // namespace

void CDocument::OnDocumentEvent(int mask)
{
    m_stateManager->OnDocumentEvent(mask);
}

// The order keeps undo working: the event is recorded first, so the transformed georeference goes
// into the state after the edit and does not overwrite the one before it.
void CDocument::StoreTransformed(int mask, Geo::CGeoreferenceInfo const& transformed)
{
    OnDocumentEvent(mask);
    SetGeoreference(transformed);
}

void CDocument::RefuseEdit(CString const& warning, Common::Photoshop::EPSPreferenceKey key, bool restoreKeyEvents)
{
    {
        ::CDisableHostAppMenuBar const menuBar;
        // The user can silence the box for good; the georeference is marked invalid all the same.
        WarnUnlessSilenced(warning, key);
    }
    InvalidateGeoreference(1);
    // The crop and trim handlers ask for this after their warning, the reveal-all handler does
    // not.
    if (restoreKeyEvents)
        Common::Photoshop::CUtilsDesc::RestoreKeyEventsSupport();
}

// For changes of channels, colour mode, depth or pixel aspect, which listeners to the front
// document have to hear about besides the history.
void CDocument::OnDocumentEventAndFrontChanged(int mask)
{
    OnDocumentEvent(mask);
    Events::CFrontDocumentChangedEvent::Send();
}

bool CDocument::IsValidlyGeoreferenced() const
{
    return IsGeoreferenced() && m_georeferenceFile->IsValid();
}

// The handlers from here to OnTransformSelection only record the event with their mask and leave
// the georeference alone: 0 or 4 with the front-document event for the first five, 0 for unknown
// events and 2 for the selection.
void CDocument::OnChannelCreated()
{
    OnDocumentEventAndFrontChanged(0);
}

void CDocument::OnChannelDeleted()
{
    OnDocumentEventAndFrontChanged(4);
}

void CDocument::OnPixelAspectRatioChanged()
{
    OnDocumentEventAndFrontChanged(0);
}

void CDocument::OnColorModeChanged()
{
    OnDocumentEventAndFrontChanged(4);
}

void CDocument::OnPixelsDepthChanged()
{
    OnDocumentEventAndFrontChanged(4);
}

void CDocument::OnUnknownEvent()
{
    OnDocumentEvent(0);
}

void CDocument::OnFlipSelection()
{
    OnDocumentEvent(2);
}

void CDocument::OnResetSelection()
{
    OnDocumentEvent(2);
}

void CDocument::OnRotateSelection()
{
    OnDocumentEvent(2);
}

void CDocument::OnSetSelection()
{
    OnDocumentEvent(2);
}

void CDocument::OnTransformSelection()
{
    OnDocumentEvent(2);
}

void CDocument::OnRevert()
{
    m_stateManager->OnRevert();
}

void CDocument::OnCanvasSizeChanged(Events::CCanvasSizeChangedEvent const& event)
{
    uint32_t const vertical = event.GetVerticalAnchor();
    // An unknown vertical anchor throws before anything is recorded or changed.
    if (vertical != 'Cntr' && vertical != 'Bttm' && vertical != 'Top ' && vertical != 'None')
        throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
    // A canvas change is a mere shift, which works in any maintenance mode, hence false.
    std::unique_ptr<Geo::CGeoreferenceInfo> copy(ValidatePSOperationCompatibilityMode(1, false));
    if (!copy)
        return;
    // The recorded state still has the size before the edit while the editor already has the new
    // one. Both are read before StoreTransformed records the event.
    CDocumentGeometry const before = m_stateManager->GetCurrentStateGeometry();
    CDocumentGeometry const after = GetGeometry();
    uint32_t const horizontal = event.GetHorizontalAnchor();
    // Growing from 100 to 151 pixels with a centred anchor gives 51 / 2 = 25: the old left column
    // now lies at x = 25.
    int const x = CanvasShift(after.width - before.width, horizontal == 'Cntr', horizontal == 'Rght');
    int const y = CanvasShift(after.height - before.height, vertical == 'Cntr', vertical == 'Bttm');
    // Translate takes the position of the new origin in old pixels. In the example above that is
    // -25, hence the minus signs.
    copy->Translate(-x, -y);
    StoreTransformed(1, *copy);
}

void CDocument::OnCropNonPerspective(Events::CCropNonPerspectiveEvent const& event)
{
    double const angle = event.GetAngle();
    // A turned crop needs the transformation to be maintained; an upright one is only a shift and
    // passes in any mode.
    std::unique_ptr<Geo::CGeoreferenceInfo> copy(ValidatePSOperationCompatibilityMode(1, angle != 0.0));
    if (!copy)
        return;
    CDocumentGeometry const before = m_stateManager->GetCurrentStateGeometry();
    CDocumentGeometry const after = GetGeometry();
    // A changed resolution means that the crop was given parameters of its own, which the
    // translation and rotation below do not cover.
    if (!event.IsSupported() || before.resolution != after.resolution)
    {
        RefuseEdit(kUnsupportedCropParametersWarning(), Common::Photoshop::kPSPrefDontShowCropWarning, true);
        return;
    }
    QRect const rect = event.GetSourceRectangle();
    // The new origin is the corner of the crop rectangle in old pixels, so unlike the canvas shift
    // it goes in without a minus sign.
    copy->Translate(rect.left(), rect.top());
    if (angle != 0.0)
    {
        // QRect::right() is left + width - 1, so the 1 is added back: from 10 to 109 the width is
        // 100 and cx is 50. The centre is relative to the corner of the rectangle, which the
        // translation above has made the origin.
        int const cx = (rect.right() - rect.left() + 1) / 2;
        int const cy = (rect.bottom() - rect.top() + 1) / 2;
        copy->Rotate(-angle, cx, cy, before, before);
    }
    StoreTransformed(1, *copy);
}

// Only a valid georeference can be damaged. Without one the crop is recorded like any other edit.
void CDocument::OnCropPerspective()
{
    if (IsValidlyGeoreferenced())
        RefuseEdit(kUnsupportedPerspectiveCropWarning(), Common::Photoshop::kPSPrefDontShowCropWarning, true);
    else
        OnDocumentEvent(1);
}

void CDocument::OnCropSelection()
{
    std::unique_ptr<Geo::CGeoreferenceInfo> copy(ValidatePSOperationCompatibilityMode(3, false));
    if (!copy)
        return;
    QRect selection;
    // Uses the selection recorded before the crop, as the event itself carries none. Without one
    // the georeference is stored unshifted, but the event is still recorded.
    if (m_stateManager->GetCurrentStateSelection(selection) && !selection.isNull())
        copy->Translate(selection.left(), selection.top());
    StoreTransformed(3, *copy);
}

void CDocument::OnFitImage(Events::CFitImageEvent const& /*event*/)
{
    OnResized();
}

void CDocument::OnImageSizeChanged(Events::CImageSizeChangedEvent const& /*event*/)
{
    OnResized();
}

// Shared by the image-size and fit-image events, whose parameters are not needed: the old and new
// sizes tell everything.
void CDocument::OnResized()
{
    std::unique_ptr<Geo::CGeoreferenceInfo> copy(ValidatePSOperationCompatibilityMode(1, true));
    if (!copy)
        return;
    CDocumentGeometry const before = m_stateManager->GetCurrentStateGeometry();
    CDocumentGeometry const after = GetGeometry();
    // The cast comes first because the integer quotient would lose the fraction: going from 800 to
    // 400 pixels gives 0.5 instead of 0. Each axis has its own factor, so uneven scaling is
    // covered.
    copy->Resize(static_cast<double>(after.width) / before.width,
                 static_cast<double>(after.height) / before.height);
    StoreTransformed(1, *copy);
}

void CDocument::OnFlipCanvas(Events::CFlipCanvasEvent const& event)
{
    std::unique_ptr<Geo::CGeoreferenceInfo> copy(ValidatePSOperationCompatibilityMode(0, false));
    if (!copy)
        return;
    // Flipping keeps the canvas size, so the live geometry fits both before and after.
    copy->Flip(static_cast<int>(event.GetAxis()), GetGeometry());
    StoreTransformed(0, *copy);
}

void CDocument::OnRotateCanvas(Events::CRotateCanvasEvent const& event)
{
    std::unique_ptr<Geo::CGeoreferenceInfo> copy(ValidatePSOperationCompatibilityMode(1, true));
    if (!copy)
        return;
    CDocumentGeometry const before = m_stateManager->GetCurrentStateGeometry();
    CDocumentGeometry const after = GetGeometry();
    // Both sizes are needed because a quarter turn swaps width and height. The angle is negated as
    // it is for a turned crop.
    copy->Rotate(-event.GetAngle(), before, after);
    StoreTransformed(1, *copy);
}

void CDocument::OnTrim(Events::CTrimEvent const& event)
{
    std::unique_ptr<Geo::CGeoreferenceInfo> copy(ValidatePSOperationCompatibilityMode(1, false));
    if (!copy)
        return;
    CDocumentGeometry const before = m_stateManager->GetCurrentStateGeometry();
    CDocumentGeometry const after = GetGeometry();
    // The event names the trimmed sides but not the amounts, so the amount comes from the change
    // in size. Going from 1000 to 940 with only the left side trimmed gives dx = 60; with only the
    // right side trimmed the origin stays and dx is 0.
    int const dx = event.GetTrimLeft() ? before.width - after.width : 0;
    int const dy = event.GetTrimTop() ? before.height - after.height : 0;
    // With both sides trimmed, the 60 pixels of that example cannot be divided between left and
    // right, so the edit is refused. Both flags without a change in size do no harm.
    bool const bothHorizontal = event.GetTrimLeft() && event.GetTrimRight() && dx != 0;
    bool const bothVertical = event.GetTrimTop() && event.GetTrimBottom() && dy != 0;
    if (bothHorizontal || bothVertical)
    {
        RefuseEdit(kUnsupportedTrimOptionEventWarning(), Common::Photoshop::kPSPrefDontShowTrimWarning, true);
        return;
    }
    if (dx != 0 || dy != 0)
        copy->Translate(dx, dy);
    StoreTransformed(1, *copy);
}

void CDocument::OnRevealAll()
{
    CDocumentGeometry const present = CDocumentDesc::GetDocumentGeometryByID(m_documentID);
    // An unchanged size means that nothing was revealed, so neither a warning nor an event is due.
    if (present == m_stateManager->GetCurrentStateGeometry())
        return;
    if (IsValidlyGeoreferenced())
        RefuseEdit(kUnsupportedGeoEventWarning(), Common::Photoshop::kPSPrefDontShowRevealAllWarning, false);
    else
        OnDocumentEvent(1);
}

void CDocument::OnMoveLayer(int dx, int dy)
{
    MoveRecordedSelection(dx, dy);
}

void CDocument::OnMoveSelection(int dx, int dy)
{
    // A selection move is acted on only while this document is the editor's current one.
    if (CDocumentDesc::GetCurrentDocumentID() == m_documentID)
        MoveRecordedSelection(dx, dy);
}

// Carries the recorded selection over the event: it is read from the old state, the event is
// processed, and the shifted rectangle is written into the state current after it.
void CDocument::MoveRecordedSelection(int dx, int dy)
{
    QRect selection;
    // A failed read becomes a null rectangle, which the test below skips, so no selection is
    // invented.
    if (!m_stateManager->GetCurrentStateSelection(selection))
        selection = QRect();
    m_stateManager->ProcessDocumentEvent(false);
    if (!selection.isNull())
        m_stateManager->SetCurrentSelection(selection.translated(dx, dy));
}

void CDocument::OnGCP(Events::CGCPEvent& event)
{
    // SetGeoreference records nothing itself, so this comes first to give the new points a history
    // state of their own.
    OnDocumentEvent(7);
    SetGeoreference(event.GetGeoreference());
}

void CDocument::OnMosaic(Events::CMosaicEvent const& event)
{
    // Without a valid georeference or an offset there is nothing to shift, and only the event is
    // recorded.
    if (!IsValidlyGeoreferenced() || !event.HasNWOffset())
    {
        OnDocumentEvent(3);
        return;
    }
    Geo::CGeoreferenceInfo copy(*m_georeferenceFile);
    copy.Translate(event.GetNWOffset().GetX(), event.GetNWOffset().GetY());
    StoreTransformed(3, copy);
}

// Makes the document match the given georeference, where null means none. Returns whether anything
// changed, so an equal georeference sends no event.
bool CDocument::RestoreGeoreference(Geo::CGeoreferenceInfo const* info)
{
    if (info != nullptr)
    {
        // The cast limits the comparison to the georeference itself and leaves out which reference
        // file holds it.
        if (IsGeoreferenced() && static_cast<Geo::CGeoreferenceInfo const&>(*m_georeferenceFile) == *info)
            return false;
        SetGeoreference(*info);
    }
    else
    {
        if (!IsGeoreferenced())
            return false;
        RemoveGeoreference();
    }
    // Needed above all after RemoveGeoreference, which does not touch the recorded state.
    m_stateManager->FindCurrentState().SetGeoreference(info);
    return true;
}

bool CDocument::Restore()
{
    Geo::CGeoreferenceInfo const* const recorded = m_stateManager->FindCurrentState().GetGeoreference();
    if (recorded == nullptr)
        return RestoreGeoreference(nullptr);
    // The pointer leads into the current state, which SetGeoreference rewrites on the way, so the
    // value is copied before that starts.
    Geo::CGeoreferenceInfo const copy(*recorded);
    return RestoreGeoreference(&copy);
}

CString const& kErrorCannotEstablishCentralLatitude()
{
    static CString const text = Tr("Cannot determine the central latitude for the specified transformation.");
    return text;
}

namespace
{

double Distance(Common::CVertex<double> const& first, Common::CVertex<double> const& second)
{
    return std::hypot(second.GetX() - first.GetX(), second.GetY() - first.GetY());
}

// World units per pixel along both axes, from the corner pixels; an axis one pixel long takes
// the transform's own step along it, which is the same value for any larger affine image.
void PixelSizeOf(Geo::CGeoreferenceInfo const& info, CDocumentGeometry const& geometry, double& x, double& y)
{
    using Common::CVertex;
    CVertex<double> const origin = info.Page2World(CVertex<double>(0.0, 0.0));
    // The corner pixels lie width - 1 steps apart: with a width of 101 and 50 world units between
    // them, the size is 50 / 100 = 0.5. A width of 1 would divide by zero, hence the other branch.
    if (geometry.width > 1)
        x = Distance(origin, info.Page2World(CVertex<double>(geometry.width - 1.0, 0.0))) / (geometry.width - 1.0);
    else
        x = Distance(origin, info.Page2World(CVertex<double>(1.0, 0.0)));
    if (geometry.height > 1)
        y = Distance(origin, info.Page2World(CVertex<double>(0.0, geometry.height - 1.0))) / (geometry.height - 1.0);
    else
        y = Distance(origin, info.Page2World(CVertex<double>(0.0, 1.0)));
}

} // namespace

void CDocument::GetPixelSize(double& x, double& y) const
{
    PixelSizeOf(*GetGeoreference(), GetGeometry(), x, y);
}

// Takes georeference and geometry both from the recorded state, so the two belong together even
// when the editor has already changed the image.
void CDocument::GetPixelSizeFromCurrentState(double& x, double& y) const
{
    Geo::CGeoreferenceInfo const* const recorded = m_stateManager->FindCurrentState().GetGeoreference();
    if (recorded == nullptr)
        throw CExceptionNonGeoreferenced(CEXCEPTION_LOCATION);
    PixelSizeOf(*recorded, GetGeometryFromCurrentState(), x, y);
}

double CDocument::GetLatitudeOfTrueScale() const
{
    double x = 0.0;
    double y = 0.0;
    GetPixelSize(x, y);
    // Takes the latitude whose cosine is y / x: x = 2 and y = 1 give acos(0.5) = 60 degrees. The
    // condition keeps the ratio below 1, within the domain of acos; square or taller pixels give
    // 0.
    return x > y ? std::acos(y / x) * 180.0 / M_PI : 0.0;
}

Geo::CControlPoints CDocument::GetCornersGCPs() const
{
    return GetGeoreference()->GetCornersGCPs(GetGeometry());
}

Common::CVertex<double> CDocument::GetCornerCoordinates(Common::Photoshop::ECornerLocation corner,
                                                        CDocumentGeometry const* geometry) const
{
    return GetGeoreference()->GetCornerGCP(corner, geometry != nullptr ? *geometry : GetGeometry()).GetWorldPoint();
}

CString CDocument::GetWorldUnits() const
{
    if (!HasCoordinateSystem())
        return Geo::CGeoBase::kDefaultUnitsName();
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const system = m_georeferenceFile->GetCoordinateSystem();
    return CString(QString::fromStdWString(system->GetUnits()->GetAbbreviation()));
}

// Maps the border points to world coordinates and takes their bounding box along the world axes,
// which for a rotated image can cover more than the image itself.
CDocument::Extents CDocument::GetWorldExtents() const
{
    Geo::CGeoreferenceInfo const& info = *GetGeoreference();
    std::list<Common::CVertex<double>> border;
    GetGeometry().GetBoundingPoints(border, false);
    Extents extents;
    for (Common::CVertex<double> const& pixel : border)
        extents.Update(info.Page2World(pixel));
    return extents;
}

// Tells the two failures apart by exception: GetGeoreference throws for a missing georeference,
// and this throws for a georeference without coordinate system.
RezIvur::BSharedPtr<RezIvur::BCoordSys> CDocument::RequireCoordinateSystem() const
{
    if (!GetGeoreference()->HasCoordinateSystem())
        throw CExceptionCoordinateSystemMissing(CEXCEPTION_LOCATION);
    return m_georeferenceFile->GetCoordinateSystem();
}

CDocument::Extents CDocument::GetWorldGeodeticExtents() const
{
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const system = RequireCoordinateSystem();
    return Common::Geo::CGeoBaseCommon::ToGeodeticExtents(GetWorldExtents(), *system);
}

Common::Geo::ECoordinateSystemMatch CDocument::CheckCoordinateSystemSuitability(RezIvur::BCoordSys const& cs)
{
    Extents const extents = GetWorldExtents();
    // Without a coordinate system of its own the document's extents are read as if they were
    // already in cs, so cs is passed as both source and target.
    if (!m_georeferenceFile->HasCoordinateSystem())
        return Common::Geo::CGeoBaseCommon::CheckCoordinateSystemSuitability(extents, cs, cs);
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const system = m_georeferenceFile->GetCoordinateSystem();
    return Common::Geo::CGeoBaseCommon::CheckCoordinateSystemSuitability(extents, *system, cs);
}

double CDocument::GetCentralLatitude() const
{
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const system = RequireCoordinateSystem();
    // Only in a system of type 1 is the world y a latitude, as the mean of the extents below
    // requires: 40 and 50 give 45.
    if (system->GetType() != 1)
        throw CExceptionNonGeodeticCooordinateSystem(CEXCEPTION_LOCATION);
    Extents const extents = GetWorldExtents();
    return (extents.GetMinY() + extents.GetMaxY()) * 0.5;
}

double CDocument::EstimateCentralLatitudeByMidpoint(RezIvur::BCoordTransform const& transform) const
{
    // Called only for its exceptions; the system itself comes in through the transform.
    RequireCoordinateSystem();
    Geo::CGeoreferenceInfo const& info = *GetGeoreference();
    CDocumentGeometry const geometry = GetGeometry();
    Extents extents;
    extents.Reset(std::numeric_limits<double>::max());
    double const w = geometry.width;
    double const h = geometry.height;
    // Uses the outer edges of the image, from 0 to the full width and height, not the last pixels
    // at width - 1 and height - 1.
    double const corners[4][2] = {{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}};
    try
    {
        for (auto const& corner : corners)
        {
            Common::CVertex<double> const world = info.Page2World(Common::CVertex<double>(corner[0], corner[1]));
            RezIvur::BPoint const target = transform.ConvertSourceToTarget(RezIvur::BPoint(world.GetX(), world.GetY()));
            extents.Update(Common::CVertex<double>(target.GetX(), target.GetY()));
        }
    }
    catch (RezIvur::BException const&)
    {
        // One corner that cannot be converted spoils the whole estimate, since the extents would
        // miss part of the image.
        throw Common::CException(kErrorCannotEstablishCentralLatitude(), Common::CException::eNormal,
                                 CEXCEPTION_LOCATION);
    }
    if (!extents.IsProperArea())
        throw Common::CException(kErrorCannotEstablishCentralLatitude(), Common::CException::eNormal,
                                 CEXCEPTION_LOCATION);
    // The result is halfway between the lowest and highest converted corner, which need not equal
    // the converted centre of the image.
    return (extents.GetMinY() + extents.GetMaxY()) * 0.5;
}

// Converts a pixel size to the units of the destination by way of metres. pixelSizeY is both input
// and output for destinations that are not of type 1, so the caller has to fill it in beforehand.
double CDocument::EstimateDestinationPixelSize(RezIvur::BCoordSys const& destination, double destinationLatitude,
                                              double pixelSize, double* pixelSizeY)
{
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const system = RequireCoordinateSystem();
    double const sourceLatitude = system->GetType() == 1 ? GetLatitudeOfTrueScale() : 0.0;
    // From feet to metres the ratio is 0.3048 / 1, so a pixel of 10 feet becomes 3.048 metres. A
    // geodetic unit has no fixed length, so its factor depends on the latitude.
    double const ratio = system->GetToMeterFactor(sourceLatitude) / destination.GetToMeterFactor(destinationLatitude);
    double const result = ratio * pixelSize;
    if (pixelSizeY != nullptr)
    {
        // For a geodetic destination the incoming y size is ignored and derived from the x result
        // by the aspect ratio at that latitude; otherwise y is scaled by the same ratio as x.
        if (destination.GetType() == 1)
            *pixelSizeY = result / Common::Geo::CGeoBaseCommon::GetAspectRatioAtLatitude(destinationLatitude);
        else
            *pixelSizeY *= ratio;
    }
    return result;
}

// The loadable reference files found for the document so far.
struct CDocument::SCandidates
{
    std::vector<std::unique_ptr<CGeoreferenceFile>> files;
};

// Tries to load one possible reference file and returns whether it can be used. Read errors are
// swallowed, since trying unsuitable files is part of the search; only running out of memory is
// reported.
bool CDocument::ReadCandidate(CGeoreferenceFile& file) const
{
    Common::GUI::CApplicationWrapper const application;
    Common::GUI::CParentWindow parent;
    try
    {
        try
        {
            // The first flag makes Load throw rather than show its own box, so the handlers below
            // decide what the user sees.
            return file.Load(GetGeometry(), parent, true, false);
        }
        catch (std::bad_alloc const&)
        {
            // Translated in an inner try because an exception thrown by a handler is not caught by
            // its sibling handlers. The outer block thus treats it like the same exception thrown
            // by Load, with the path at hand.
            throw Common::CExceptionOutOfMemoryOnLoad(file.GetPath(), CEXCEPTION_LOCATION);
        }
    }
    catch (Common::CExceptionOutOfMemoryOnLoad const& error)
    {
        WarnUnlessSilenced(CString(kErrorMessageTemplateOutOfMemory().arg(error.GetPath())),
                           Common::Photoshop::kPSPrefDontShowGeoreferencingLocated);
    }
    catch (std::exception const&)
    {
        // A file that cannot be read is no candidate.
    }
    return false;
}

// Goes through the input formats by priority, loads the files that could belong to the document
// and adopts one, asking the user only if several remain. Returns whether the document now has a
// georeference from a file.
bool CDocument::LocateGeoreferencing()
{
    using Common::Utilities::CFilePathUtils;
    // When this preference is true, the two priority shortcuts below are skipped and each readable
    // file simply becomes a candidate.
    bool ask = IsAlwaysUseDefaultReferenceFormat(false);
    CFormatsDB::FormatsList const formats =
        CFormatsDB::Get()->GetPrioritySortedInputFormats(eIODirectionInput, eFormatTypeReference);
    SCandidates candidates;
    bool found = false;
    bool defaultSeen = false;
    bool stop = false;
    CString const documentPath = GetFilePath();
    for (CFileFormatInfo const* format : formats)
    {
        if (found || stop)
            break;
        std::vector<CString> paths;
        if (documentPath.isEmpty())
            continue;
        if (!format->IsSideCar())
        {
            // A format that is not a side-car keeps its georeference in the document file, so the
            // document itself is the candidate, provided that the formats match.
            if (format->IsMatchDocumentFormat(GetFileFormat()) &&
                CDocumentList::Get()->IsUniqueReferenceName(documentPath, this))
                paths.push_back(documentPath);
        }
        else
        {
            // A side-car shares the document's name: for dir/map.tif and the extension tfw the
            // path tried is dir/map.tfw.
            CString const base = CFilePathUtils::GetPathWithoutExtension(documentPath);
            std::list<CString> extensions;
            format->GetExtensionsList(extensions, eIODirectionInput, true);
            for (CString const& extension : extensions)
            {
                CString const path(base + QLatin1Char('.') + extension);
                if (CFileUtils::GetFileType(path) == 1 &&
                    CDocumentList::Get()->IsUniqueReferenceName(path, this))
                    paths.push_back(path);
            }
        }
        for (CString const& path : paths)
        {
            if (found || stop)
                break;
            auto file = std::make_unique<CGeoreferenceFile>(format->GetID(), path);
            if (!ReadCandidate(*file))
                continue;
            ELoadingPriority const priority = format->GetLoadingPriority();
            if (!ask && priority == eLoadingPriorityGeoTIFFFirst)
            {
                // A readable file of this priority settles the search at once, whatever candidates
                // were collected before.
                SetGeoreferenceFile(*file, true);
                found = true;
            }
            else if (!ask && priority == eLoadingPriorityDefaultFormat)
            {
                // Held back rather than adopted, since further files of the same priority may
                // follow and make the choice ambiguous.
                candidates.files.push_back(std::move(file));
                defaultSeen = true;
            }
            else if (defaultSeen)
            {
                // The first readable file of another priority after the default ones closes the
                // collection. It is not added itself: a single candidate is adopted, while several
                // end the search and go to the dialog.
                if (candidates.files.size() == 1)
                {
                    SetGeoreferenceFile(*candidates.files.front(), false);
                    found = true;
                }
                else
                {
                    ask = true;
                    stop = true;
                }
                defaultSeen = false;
            }
            else
            {
                candidates.files.push_back(std::move(file));
            }
        }
    }
    // Also reached when the formats ran out before a lower priority could close the collection, so
    // a lone default file is adopted just below.
    if (found || candidates.files.empty())
        return found;
    if (candidates.files.size() == 1)
    {
        SetGeoreferenceFile(*candidates.files.front(), true);
        return true;
    }
    Common::GUI::CApplicationWrapper const application;
    Common::GUI::CParentWindow const parent;
    MainPalette::CChooseReferenceFileDialog chooser(parent.AsDialogParent(), "resolve ambiguity", true, 0);
    chooser.useDefaultCheckbox->setChecked(!IsAlwaysUseDefaultReferenceFormat(true));
    // Only file names are listed, in the order of the candidates, so that the index of the chosen
    // entry can be used for the vector.
    for (auto const& file : candidates.files)
        chooser.referenceFilesCombobox->addItem(CFilePathUtils::GetFileName(file->GetPath()));
    chooser.referenceFilesCombobox->setEnabled(true);
    if (Common::GUI::CResponder::Get().Exec(chooser) != QDialog::Accepted)
        return false;
    int const index = chooser.referenceFilesCombobox->currentIndex();
    // A combo box gives -1 when nothing is selected.
    if (index < 0 || index >= static_cast<int>(candidates.files.size()))
        return false;
    SetGeoreferenceFile(*candidates.files[static_cast<std::size_t>(index)], true);
    return true;
}

bool CDocument::SynchronizeGeoreference(bool nameFileInWarnings, Geo::EWarningPolicy policy, bool imageSaved,
                                        CString* failure)
{
    // Works on a copy, so the file being written stays alive and unchanged if m_georeferenceFile
    // is replaced while prompts are open.
    std::unique_ptr<CGeoreferenceFile> const copy = CopyOfGeoreference();
    CGeoreferenceFile* replacement = nullptr;
    bool const ok = SynchronizeGeoreference(nameFileInWarnings, *copy, GetFileFormat(), GetFilePath(), GetName(),
                                            GetGeometry(), GetColorInfo(), &replacement, policy, imageSaved, failure);
    // Takes ownership before the result is checked, so the replacement is freed on each way out.
    std::unique_ptr<CGeoreferenceFile> const adopted(replacement);
    if (!ok)
        return false;
    // When the user chose another format, that file becomes the document's reference file;
    // otherwise the present one is only marked as up to date.
    if (adopted)
        SetGeoreferenceFile(*adopted, false);
    else
        m_georeferenceFile->SetSynchronized(true);
    Common::Events::CEventDispatcher::SendEvent(new Events::CGeoreferenceSynchronizedEvent(m_documentID));
    return true;
}

// Each round of the outer loop checks one target and tries to store it; the inner loop then asks
// for another target until exactly one is chosen or the user gives up. Returns true only after a
// successful store. The caller owns what comes back in replacement.
bool CDocument::SynchronizeGeoreference(bool nameFileInWarnings, CGeoreferenceFile const& file,
                                        CString const& documentFormat, CString const& documentPath,
                                        CString const& documentName, CDocumentGeometry const& geometry,
                                        CDocumentColorInfo const& colorInfo, CGeoreferenceFile** replacement,
                                        Geo::EWarningPolicy policy, bool imageSaved, CString* failure)
{
    // The outputs are cleared first, so the caller finds defined values on the early returns too.
    if (replacement != nullptr)
        *replacement = nullptr;
    if (failure != nullptr)
        failure->clear();
    Common::GUI::CApplicationWrapper const application;
    ::CDisableHostAppMenuBar const menuBar;
    Common::GUI::CParentWindow parent;
    if (!file.IsValid())
    {
        WarnUnlessSilenced(kWarningSaveInInvalidMode(),
                           Common::Photoshop::kPSPrefDontShowSynchronisationMessage);
        return false;
    }
    CGeoreferenceFile const* target = &file;
    std::unique_ptr<CGeoreferenceFile> alternative;
    int mask = 1;
    for (;;)
    {
        int flags = target->ValidateDataFormat(documentFormat, documentPath);
        // The document's own reference file is overwritten without asking; a name that does not
        // fit its format is still put to the user.
        if (target == &file)
            flags &= ~Geo::eFormatWarningOverwrite;
        EFormatWarningsFlags decisive = Geo::eFormatWarningNone;
        int const result =
            target->GetUserResponse(static_cast<EFormatWarningsFlags>(flags), policy,
                                    nameFileInWarnings ? target->GetPath() : CString(), &decisive);
        if (result == 0 && target->Store(documentPath, geometry, colorInfo, parent, false))
        {
            if (replacement != nullptr && alternative)
                *replacement = alternative.release();
            return true;
        }
        // The store was agreed to, so getting here with 0 means that Store failed. Other results
        // mean that the user or the policy turned the target down before anything was written.
        if (result == 0)
        {
            // Only the failure of the document's own file is passed on, not that of an alternative
            // chosen afterwards.
            if (failure != nullptr && target == &file)
                *failure = target->GetStoreFailure();
            if (imageSaved)
                RemoveStaleReferenceFile(*target);
        }
        // The restriction that decided against the target is added to the mask for the format
        // selection and stays there in later rounds.
        if (decisive == Geo::eFormatWarningPointsNotSupported)
            mask |= 4;
        else if (decisive == Geo::eFormatWarningRotationNotSupported)
            mask |= 0x40;
        for (;;)
        {
            // Destroys the rejected alternative and points target back at the original, so that it
            // never refers to a freed object. A new alternative is again built from the original
            // file.
            alternative.reset();
            target = &file;
            std::map<Common::Geo::EGeoreferenceFormat, CString> const chosen =
                Geo::CFormatFile::GetOutputFileSelection(documentName, parent,
                                                         DocumentFormatOf(documentFormat), false, false, mask,
                                                         file.GetName(),
                                                         Common::Utilities::CFilePathUtils::GetFolder(documentPath));
            if (chosen.empty())
            {
                int const answer = Common::GUI::CSafeMessageBox::warning(
                    Common::kProductName(), kWarningGeoreferenceNotSaved(),
                    CMessageBox::Yes | CMessageBox::Default, CMessageBox::No | CMessageBox::Escape);
                // The buttons were combined with flag bits above the low byte, so only that byte
                // is compared.
                if ((answer & 0xff) == CMessageBox::No)
                    return false;
                continue;
            }
            // The document can have only one reference file, so a multiple choice opens the
            // selection again.
            if (chosen.size() > 1)
                continue;
            alternative =
                std::make_unique<CGeoreferenceFile>(file, chosen.begin()->first, chosen.begin()->second);
            target = alternative.get();
            break;
        }
    }
}

// Writes the georeference to one or more files without changing the document's own reference file.
// All questions are asked before the first file is written, so turning back or giving up midway
// leaves none behind.
void CDocument::ExportGeoreference(QWidget& parent) const
{
    CGeoreferenceFile const& georeference = *GetGeoreference();
    CString const documentFormat = GetFileFormat();
    // A known rotation other than zero adds 0x40 to the mask, the bit SynchronizeGeoreference adds
    // after a rotation warning; 1 + 0x40 is 0x41.
    int mask = georeference.IsRotationCalculatable() && georeference.GetRotation() != 0.0 ? 0x41 : 1;
    for (;;)
    {
        std::map<Common::Geo::EGeoreferenceFormat, CString> const chosen =
            Geo::CFormatFile::GetOutputFileSelection(GetName(), parent, DocumentFormatOf(documentFormat),
                                                     true, false, mask, georeference.GetName(),
                                                     georeference.GetFolder());
        if (chosen.empty())
            return;
        Geo::EWarningPolicy const policy =
            chosen.size() > 1 ? Geo::eWarningPolicyMass : Geo::eWarningPolicySingle;
        // Each pass starts afresh: the targets of a pass the user went back from are not written.
        std::vector<std::unique_ptr<CGeoreferenceFile>> files;
        int collected = 0;
        bool abandoned = false;
        for (auto const& [format, path] : chosen)
        {
            auto target = std::make_unique<CGeoreferenceFile>(georeference, format, path);
            int const flags = target->ValidateDataFormat(documentFormat, GetFilePath());
            // The warnings within 0x3f1 are put for each file with its path. The remaining bits
            // are gathered over the accepted files and asked once for the whole export.
            int const result = target->GetUserResponse(static_cast<EFormatWarningsFlags>(flags & 0x3f1),
                                                       policy, path, nullptr);
            // 2 leads back to the selection, 0 accepts the file, and any other result leaves out
            // just this file.
            if (result == 2)
            {
                abandoned = true;
                break;
            }
            if (result == 0)
            {
                collected |= flags & ~0x3f1;
                files.push_back(std::move(target));
            }
        }
        if (abandoned)
            continue;
        if (files.empty())
            return;
        EFormatWarningsFlags decisive = Geo::eFormatWarningNone;
        int const result = files.front()->GetUserResponse(static_cast<EFormatWarningsFlags>(collected),
                                                          policy, CString(), &decisive);
        if (result == 1)
            return;
        if (result == 2)
        {
            // Going back because of the points narrows the next selection through the mask.
            if (decisive == Geo::eFormatWarningPointsNotSupported)
                mask |= 4;
            continue;
        }
        for (auto const& file : files)
            file->Store(GetFilePath(), GetGeometry(), GetColorInfo(), parent, false);
        return;
    }
}

// Saves the document as a TIFF and stores its georeference inside it. Returns false for any other
// format, before touching anything; a failure after that leaves by exception.
bool CDocument::ConvertToInternalReferenceFormat(CString const& path, CString const& format)
{
    if (format != CString(kFormatTiff))
        return false;
    // The TIFF and the georeferencing inside it replace the file there together: the old file is
    // kept until both are written and put back when the georeferencing cannot be.
    RezIvur::BFileBackup kept(path.toStdString());
    std::string refused;
    // The old file has to be secured before the editor overwrites it, so without a backup the
    // conversion does not start.
    if (!kept.Keep(refused))
        throw Common::CException(CString(kErrorConversionNotStartedTemplate().arg(path, QString::fromStdString(refused))),
                                 Common::CException::eNormal, CEXCEPTION_LOCATION);
    // Taken before the format is switched, so that UndoConversion can give the document back its
    // former reference file.
    std::unique_ptr<CGeoreferenceFile> const previous = CopyOfGeoreference();
    CDocumentDesc::SaveAsTif(path);
    CGeoreferenceFile copy(*previous);
    // The format has to be changed before FollowSavedAs, which stores in whatever format the
    // document's reference file has.
    copy.SetFormat(Common::Geo::eGeoreferenceFormatGeoTIFF);
    SetGeoreferenceFile(copy, false);
    CString failure;
    bool stored = false;
    try
    {
        stored = FollowSavedAs(&failure);
    }
    catch (std::exception const& error)
    {
        // Turns an exception into a failure text, so that a store that throws is undone just like
        // one that returns false.
        failure = CString(error.what());
    }
    // UndoConversion always throws, so the lines below run only after a successful store.
    if (!stored)
        UndoConversion(kept, *previous, path, failure);
    kept.Drop();
    // Comes last because storing into the TIFF changes its time, and the record must match the
    // file as the editor's save report will find it.
    RecordConversion(path);
    return true;
}

// Puts back the old file and the old georeference, then always throws with the reason. Everything
// the document must keep is therefore set before the throw.
void CDocument::UndoConversion(RezIvur::BFileBackup& kept, CGeoreferenceFile const& previous, CString const& path,
                               CString failure)
{
    // The text is empty when the store was given up without a failing write, for instance because
    // the georeference is invalid.
    if (failure.isEmpty())
        failure = Tr("the georeference was not stored");
    std::string notRestored;
    bool const restored = kept.Restore(notRestored);
    // The file there is the old one again: the georeference stays with the reference file it came
    // from, so that no later store writes it into an image it does not describe.
    SetGeoreferenceFile(previous, false);
    UpdateLastRecordedTimeData();
    // The editor's report of this save may still come. With the record it is recognised, and
    // OnSavedAs does not start the store that has just been undone.
    RecordConversion(path);
    QString const text = restored ? kErrorConversionUndoneTemplate().arg(path, failure)
                                  : kErrorConversionNotUndoneTemplate().arg(path, failure, QString::fromStdString(notRestored));
    throw Common::CException(CString(text), Common::CException::eNormal, CEXCEPTION_LOCATION);
}

bool CDocument::VerifyOverrideCoordinateSystem(QWidget* /*parent*/) const
{
    static CString const kMessageOverrideCoordinateSystem = Tr(
        "<qt>This image already has a coordinate system. Overwriting the source coordinate system may damage "
        "georeferencing.<br><br><i>Hint:</i> If you intended to perform a transformation, click the "
        "Transform button in "
        "the palette instead.<br><br>Are you sure you want to proceed?</qt>");
    static CString const kCaption = Tr("Image Already Has Coordinate System");
    // Nothing would be overwritten without a coordinate system, so no question is asked.
    if (!HasCoordinateSystem())
        return true;
    int const answer = Common::GUI::CSafeMessageBox::question(kCaption, kMessageOverrideCoordinateSystem,
                                                              CMessageBox::Yes, CMessageBox::No);
    // Any answer but No counts as consent; the mask leaves only the button code in the low byte.
    return (answer & 0xff) != CMessageBox::No;
}

} // namespace ORV::Core
