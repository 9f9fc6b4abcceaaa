/*
 * Carries out the product's menu operations: most open a dialog, and many answer kCancelled even
 * when the work succeeded, so the answer is no proof of the outcome. Georeferencing, tiling and
 * mosaicking take two steps: the first runs inside the editor and remembers the document that is
 * current afterwards, the second, an UpdateHP method, completes or drops the matter once that
 * document is current again. Georeferencing and mosaicking run under a suspended History through a
 * static callback, so their results travel through the filter objects and static variables instead
 * of arguments. An imported coordinate system reaches the document as a request event.
 */
#include "Plugins/General/CMenuLauncher.h"

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/GUI/CApplicationWrapper.h"
#include "Common/Code/GUI/CDisableHostAppMenuBar.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CParentWindow.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/GUI/CSafeMessageBox.h"
#include "Common/Code/GUI/CWindowFlags.h"
#include "Common/Code/GUI/QtDialogExecWrapper.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/Geo/CGeoBaseCommon.h"
#include "Common/Code/Photoshop/CBackgroundLayerDesc.h"
#include "Common/Code/Photoshop/CChannelDesc.h"
#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Common/Code/Photoshop/CHistoryPalette.h"
#include "Common/Code/Photoshop/CInstallation.h"
#include "Common/Code/Photoshop/CLayerDesc.h"
#include "Common/Code/Photoshop/CLayerPropertyDesc.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPIActionRef.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPSPlugin.h"
#include "Common/Code/Photoshop/CPreferences.h"
#include "Common/Code/Utilities/CBrowseToURL.h"
#include "Common/Code/Utilities/CFilePathUtils.h"
#include "Common/Code/Utilities/CMiscUtils.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Common/Code/Utilities/FileConstants.h"
#include "Common/Code/Utilities/MacLaunchFunctions.h"
#include "Core/Events/CEventFactory.h"
#include "Core/Events/CGCPEvent.h"
#include "Core/Events/EPSEventID.h"
#include "Core/Events/Requests/CSpecifyCoordinateSystemRequestEvent.h"
#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CErrorReport.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BIdentifier.h"
#include "Plugins/About/CAboutDialog.h"
#include "Plugins/GCP/CGCPFilter.h"
#include "Plugins/MainPalette/CMainPaletteDialog.h"
#include "Plugins/MainPalette/CPreferencesDialog.h"
#include "Plugins/Mosaic/CMosaicingFilter.h"
#include "Plugins/Tiling/CTiling.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>

#include <exception>
#include <memory>


namespace ORV::Core
{

using Common::CString;
using Common::Photoshop::CLayerDesc;
using Common::Photoshop::CLayerPropertyDesc;
using Common::Preferences::CPreferences;

// The text is built on the first call and kept until the process ends, so tr() runs at first use
// and not during static initialisation; a later change of language does not reach it. The other
// text functions here work the same way.
CString const& kWarningCannotRunDialog()
{
    static CString const text(QObject::tr("Cannot open dialog."));
    return text;
}

CString const& kMessageCoordinateSystemLoadFailed()
{
    static CString const text(QObject::tr("Cannot load coordinate system definitions file."));
    return text;
}

CString const& kMessageCoordinateSystemWriteFailed()
{
    static CString const text(QObject::tr("Cannot write the coordinate system file."));
    return text;
}

namespace
{

constexpr uint32_t kDocumentClass = 'Dcmn';
// Holds no dot: the export adds one, and compares this bare form with the extension of the chosen
// file.
constexpr char const kCoordinateSystemExtension[] = "wkt";
constexpr char const kImportFileDialogName[] = "ImportFileDialogName";
constexpr char const kExportFileDialogName[] = "ExportFileDialogName";
// The dialogs' window flags: customised, with a title bar.
constexpr unsigned int kTitledDialogFlags = static_cast<unsigned int>(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
constexpr unsigned int kAboutWindowFlags = Common::GUI::CWindowFlags::eTypeDialog | Common::GUI::CWindowFlags::eStyleCustomize | Common::GUI::CWindowFlags::eStyleTitle;

CString const& kImportFileDialogCaption()
{
    static CString const text(QObject::tr("Import"));
    return text;
}

CString const& kExportFileDialogCaption()
{
    static CString const text(QObject::tr("Export"));
    return text;
}

CString const& kGeoreferenceStepName()
{
    static CString const text(QObject::tr("Georeference"));
    return text;
}

CString const& kImportEventName()
{
    static CString const text(QObject::tr("Import Coordinate System"));
    return text;
}

CString const& kTemporaryCoordinateSystemInformation()
{
    static CString const text(QObject::tr("Detailed information is unavailable for temporary coordinate systems."));
    return text;
}

// %1 and %3 take the product name and %2 the tutorial folder, filled in by one arg() call with
// three values; a translation has to keep the three places.
CString const& kWelcomeNote()
{
    static CString const text(QObject::tr(
        "Tip: Tutorial images that can assist you in using %1 are available at the following location:\n%2.\n\n"
        "For a quick introduction to %3, we recommend reading the tutorial and exploring the tutorial images. "
        "Would you like to open the first images after the product completes initialization (it will take just a moment)?"));
    return text;
}

// Stands in when the document's name yields no base name, so the export still proposes
// "Unknown.wkt".
constexpr char const kDefaultCoordinateSystemFileName[] = "Unknown";
constexpr char const kDefaultTutorialImage1[] = "EuropeTR.tif";
constexpr char const kDefaultTutorialImage2[] = "EuropeLL.tif";

CDocument* CurrentDocument()
{
    // Exists() is asked before Get(), so without a document list the answer is null, the same as
    // with a list that has no current document.
    return CDocumentList::Exists() ? CDocumentList::Get()->GetCurrentDocument() : nullptr;
}

// The current product document; the palette offers these commands only with one.
CDocument& RequireCurrentDocument()
{
    // Throws instead of returning null. The operations that call it do not catch the exception, so
    // it ends them before a dialog opens and goes on to their own caller.
    CDocument* const document = CurrentDocument();
    if (document == nullptr)
        throw Common::CException(CString(QObject::tr("You must have at least one open document.")),
                                 Common::CException::eNormal, CEXCEPTION_LOCATION);
    return *document;
}

// The tutorial-data folder; empty when the installation cannot tell it.
CString TutorialDataFolder()
{
    // Only the product's own exception is turned into an empty string; other exceptions pass
    // through.
    try
    {
        return Common::CInstallation::GetTutorialDataDirectory();
    }
    catch (Common::CException const&)
    {
        return CString();
    }
}

// The folder a common key remembers, else the tutorial-data folder.
CString RememberedFolder(Common::Preferences::ECommonPreferenceKey key)
{
    // A stored folder is returned as it is, without a test that it still exists; the tutorial
    // folder is asked for only when the key has no value.
    CString folder;
    if (CPreferences::GetString(key, folder, CString(CPreferences::kDefaultPreferenceGroup)))
        return folder;
    return TutorialDataFolder();
}

// Writes nothing when the user stayed in the folder the dialog started in. A fallback to the
// tutorial folder is therefore not stored, and the next dialog works it out anew.
void RememberFolderOf(Common::Preferences::ECommonPreferenceKey key, CString const& file, CString const& startFolder)
{
    CString const folder = Common::Utilities::CFilePathUtils::GetFolder(file);
    if (folder != startFolder)
        CPreferences::SetString(key, folder, CString(CPreferences::kDefaultPreferenceGroup));
}

void ShowFileFailure(CString const& summary, std::exception const& error)
{
    // what() is the fallback, read as UTF-8; a product exception carries its own string, which
    // replaces it.
    CString detail(QString::fromUtf8(error.what()));
    if (auto const* product = dynamic_cast<Common::CException const*>(&error))
        detail = product->GetString();
    Common::GUI::CMessageBox::critical(nullptr, Common::kProductName(),
                                       Common::Utilities::CMiscUtils::FormatMessage(summary, detail),
                                       CMessageBoxBase::Ok);
}

} // namespace

// --- Remembered documents --------------------------------------------------------------------

CMenuLauncher::SRememberedDocument CMenuLauncher::m_GCPDocument;
CMenuLauncher::SRememberedDocument CMenuLauncher::m_TilingDocument;

bool CMenuLauncher::SRememberedDocument::IsCurrent() const
{
    // Both the address and the ID have to match, because a new document can be allocated where a
    // closed one lay. If the remembered ID is 5 and the document now at that address has ID 7, the
    // answer is false.
    CDocument const* const current = CurrentDocument();
    return document != nullptr && current == document && current->GetID() == id;
}

void CMenuLauncher::SRememberedDocument::ForgetClosed()
{
    // The list is searched by the remembered ID and the pointer is merely compared, not followed,
    // since it may point to a document that is already gone. Without a document list the
    // remembered one counts as closed.
    if (document != nullptr && (!CDocumentList::Exists() || CDocumentList::Get()->FindDocument(id) != document))
        Forget();
}

void CMenuLauncher::SRememberedDocument::Remember(CDocument* current)
{
    // Remembering null leaves a null pointer and ID 0, for which IsCurrent() is false.
    document = current;
    id = current != nullptr ? current->GetID() : 0;
}

// --- The GCP road ----------------------------------------------------------------------------

long CMenuLauncher::OnOpenGCPDialog()
{
    try
    {
        // The filter object carries the outcome of the run: it is emptied before the suspension
        // and read after it, because the callback can answer nothing but a number.
        GCP::CGCPFilter* const filter = GCP::CGCPFilter::Create();
        Common::Photoshop::CPIActionRef const reference(true);
        reference.PutIdentifier(kDocumentClass,
                                static_cast<uint32_t>(Common::Photoshop::CDocumentDesc::GetCurrentDocumentID()));
        m_GCPDocument.Forget();
        // No run may hand over what an earlier one accepted.
        m_GeoreferenceInfo = Geo::CGeoreferenceInfo();
        filter->StoreOutcome(false, std::nullopt);
        CDisableHostAppMenuBar const menuBar;
        int32_t result = 0;
        try
        {
            result = Common::Photoshop::CPSActionControl::SuspendHistory(&CMenuLauncher::GCPSuspendHistoryCallback,
                                                                         nullptr, kGeoreferenceStepName(), reference);
        }
        catch (Common::Photoshop::CPSException const& error)
        {
            // Ends the operation after the report, so neither the transform pick nor a
            // georeference is taken from a run that failed.
            ReportGCPRunError(error.GetErrorCode());
            return kCancelled;
        }
        // Any answer but 0, a cancelled dialog included, leaves before the filter's outcome is
        // looked at.
        if (result != 0)
            return kCancelled;
        if (filter->GetTransformNow())
        {
            // The transform is not run here: it is left with the palette as its last selected
            // item, and the palette is told to process user actions again.
            MainPalette::CMainPaletteDialog* const palette = MainPalette::CMainPaletteDialog::Create();
            palette->SetLastSelectedItemID(kTransformPick);
            palette->EnableUserActionProcessing(true);
        }
        // Only a run that stored a georeference has something to hand over.
        if (filter->GetGeoreference())
        {
            // UpdateHPGCP() reads this copy later, when the filter may already hold the outcome of
            // another run; the document is remembered after the copy is in place.
            m_GeoreferenceInfo = *filter->GetGeoreference();
            m_GCPDocument.Remember(CurrentDocument());
        }
    }
    catch (...)
    {
        CErrorReport::ShowCurrent(false);
    }
    return kCancelled;
}

void CMenuLauncher::ReportGCPRunError(int32_t code)
{
    // Success and a cancelled dialog are not errors to show.
    if (code == 0 || code == kCancelled)
        return;
    try
    {
        // ShowCurrent() is given no exception, so the bare code is thrown here to become the one
        // being handled.
        throw Common::Photoshop::CPSException(code, CEXCEPTION_LOCATION);
    }
    catch (...)
    {
        CErrorReport::ShowCurrent(false);
    }
}

long CMenuLauncher::TriggerGCPFilter()
{
    // Host exceptions come back as their error codes, so callers can tell kCancelled and
    // kEventNotAvailable apart by comparing. Exceptions of other types pass through to the catch
    // of the History callback.
    Common::Photoshop::CPIActionDesc const command(true);
    command.PutEnumerated(ORV::GCP::CGCPFilter::kCommandKey, ORV::GCP::CGCPFilter::kCommandType,
                          ORV::GCP::CGCPFilter::kCommandGeoreference);
    try
    {
        GCP::CGCPFilter::Create()->Trigger(command, nullptr);
    }
    catch (Common::Photoshop::CPSException const& error)
    {
        return error.GetErrorCode();
    }
    return 0;
}

bool CMenuLauncher::TriggerOnLayer(int32_t layerIndex, int32_t& result)
{
    // The answer says whether the search for a layer is over. Only kEventNotAvailable keeps it
    // going; a cancelled dialog or another error ends it, and result carries that code out.
    CLayerDesc::SelectLayerByIndex(layerIndex);
    long const answer = TriggerGCPFilter();
    result = static_cast<int32_t>(answer);
    return answer != kEventNotAvailable;
}

int32_t CMenuLauncher::TriggerOnTemporaryLayer(int32_t result)
{
    // The last resort when no existing layer would do. TriggerGCPFilter() returns host errors as
    // codes, so DeleteLayer() is still reached after a cancelled dialog. If creating the layer
    // fails, the result passed in is returned unchanged.
    try
    {
        CLayerDesc::CreateNewLayer();
        CLayerDesc::ShowLayer(true);
        result = static_cast<int32_t>(TriggerGCPFilter());
        CLayerDesc::DeleteLayer();
    }
    catch (Common::Photoshop::CPSException const&)
    {
        Common::GUI::CMessageBox::warning(nullptr, Common::kProductName(), kWarningCannotRunDialog(),
                                          CMessageBoxBase::Ok);
    }
    return result;
}

int32_t CMenuLauncher::GCPSuspendHistoryCallback(void*)
{
    // Starts as cancelled, so an exception before the first trigger makes OnOpenGCPDialog() stop
    // without handing anything over.
    int32_t result = static_cast<int32_t>(kCancelled);
    try
    {
        // The selected layer and its visibility are read before the search selects other layers,
        // since they are put back at the end.
        int32_t const layerCount = CLayerDesc::GetLayersCount();
        int32_t const startLayer = CLayerDesc::GetLayerIndex();
        bool const startVisible = CLayerPropertyDesc::GetLayerPropertiesByIndexes(-1, startLayer).visible;
        int32_t const documentIndex = Common::Photoshop::CDocumentDesc::FindCurrentDocumentIndex();
        bool found = false;
        // The order is the selected layer, the background, layers 1 to layerCount, then a
        // temporary layer. With three layers, layer 2 selected but not accessible and no
        // background, layer 1 is tried next; if it takes the filter, layer 3 is not touched.
        if (CLayerPropertyDesc::IsLayerFilterAcessibleByIndexes(documentIndex, startLayer))
        {
            long const answer = TriggerGCPFilter();
            // Nothing has been selected or shown yet, so leaving here needs no restoring. A cancel
            // on a later layer sets found instead and goes through the restoring below.
            if (answer == kCancelled)
                return static_cast<int32_t>(kCancelled);
            result = static_cast<int32_t>(answer);
            // Other errors count as found too: the filter answered, so another layer is not tried.
            found = answer != kEventNotAvailable;
        }
        // Index 0 is the background and is tried only if there is one; the loop after it therefore
        // starts at 1.
        if (!found && Common::Photoshop::CBackgroundLayerDesc::IsThereBackgroundLayer()
            && CLayerPropertyDesc::IsLayerFilterAcessibleByIndexes(documentIndex, 0))
            found = TriggerOnLayer(0, result);
        for (int32_t index = 1; index <= layerCount && !found; ++index)
            if (CLayerPropertyDesc::IsLayerFilterAcessibleByIndexes(documentIndex, index))
                found = TriggerOnLayer(index, result);
        // The result passed in is kCancelled if no trigger ran, else kEventNotAvailable from the
        // last one.
        if (!found)
            result = TriggerOnTemporaryLayer(result);
        if (layerCount != 0)
        {
            // ShowLayer() names no layer, so the start layer has to be selected before its
            // visibility is set.
            CLayerDesc::SelectLayerByIndex(startLayer);
            CLayerDesc::ShowLayer(startVisible);
        }
    }
    catch (...)
    {
        CErrorReport::ShowCurrent(false);
    }
    return result;
}

bool CMenuLauncher::IsHPGCPUpdated()
{
    // True means that nothing waits to be handed over, which also holds before the first run.
    return !m_GCPDocument.IsSet();
}

void CMenuLauncher::UpdateHPGCP()
{
    // Closed documents are dropped first. If another document is current, the remembered one
    // stays, and a later call tries again.
    m_GCPDocument.ForgetClosed();
    if (!m_GCPDocument.IsCurrent())
        return;
    // Copied out because Forget() clears the member before the document is used.
    CDocument* const document = m_GCPDocument.document;
    // Owned here, because the event goes straight to the document and not through the dispatcher.
    std::unique_ptr<Common::Events::CEvent> made(Events::CEventFactory::Create(0, nullptr, Events::eGCPEvent));
    auto* const event = dynamic_cast<Events::CGCPEvent*>(made.get());
    // Forgotten before OnGCP() runs, so a nested call or an exception from it cannot apply the
    // same georeference twice. An event of the wrong type is not tried again either.
    m_GCPDocument.Forget();
    if (event == nullptr)
        return;
    event->SetGeoreference(m_GeoreferenceInfo);
    document->OnGCP(*event);
}

// --- Tiling ----------------------------------------------------------------------------------

long CMenuLauncher::OnTiling()
{
    Common::GUI::CApplicationWrapper const application;
    long const documentID = Common::Photoshop::CDocumentDesc::GetCurrentDocumentID();
    // Cleared before the run, so an exception from DoTiling() leaves no document remembered.
    m_TilingDocument.Forget();
    Tile::CTiling::DoTiling(documentID);
    m_TilingDocument.Remember(CurrentDocument());
    return 0;
}

bool CMenuLauncher::IsHPTilingUpdated()
{
    return !m_TilingDocument.IsSet();
}

void CMenuLauncher::UpdateHPTiling()
{
    m_TilingDocument.ForgetClosed();
    // Tiling has nothing to send: the document's return to being current is all that is waited
    // for.
    if (m_TilingDocument.IsCurrent())
        m_TilingDocument.Forget();
}

// --- Reference files and coordinate systems --------------------------------------------------

long CMenuLauncher::OnOpenExportReferenceFileDialog()
{
    // Locals are destroyed in reverse order, so the application wrapper, declared first, outlives
    // the parent window. The other dialogs here keep the same order.
    Common::GUI::CApplicationWrapper const application;
    Common::GUI::CParentWindow parent;
    RequireCurrentDocument().ExportGeoreference(parent);
    return kCancelled;
}

long CMenuLauncher::OnOpenExportCoordinateSystemDialog()
{
    Common::GUI::CApplicationWrapper const application;
    Common::GUI::CParentWindow parent;
    CDocument& document = RequireCurrentDocument();
    CString const startFolder = RememberedFolder(Common::Preferences::kCommonPrefLastCoordSysExportFolder);
    // Folder and extension are removed in two steps: a document named "Area.tif" gives "Area", and
    // the dialog proposes "Area.wkt" in the start folder.
    CString name = Common::Utilities::CFilePathUtils::GetBaseFileName(Common::Utilities::CFilePathUtils::GetFileName(document.GetName()));
    if (name.isEmpty())
        name = CString(kDefaultCoordinateSystemFileName);
    name = Common::Utilities::CFilePathUtils::GetValidFileName(name);
    QString const proposed = startFolder + QStringLiteral("/") + name + QStringLiteral(".") + kCoordinateSystemExtension;
    QString selectedFilter;
    QString chosen = Common::GUI::CResponder::Get().GetSaveFileName(
        &parent, kExportFileDialogCaption(), proposed, Common::Geo::CGeoBaseCommon::GetCoordinateSystemsExportFilter(),
        selectedFilter, QString::fromLatin1(kExportFileDialogName));
    if (chosen.isEmpty())
        return kCancelled;
    // With the coordinate-system filter "Area" becomes "Area.wkt" and "Area.txt" becomes
    // "Area.txt.wkt"; with the all-files filter the name stays as typed.
    if (selectedFilter != Common::Utilities::kAllFilesFilter()
        && Common::Utilities::CFilePathUtils::GetFileExtension(CString(chosen)) != CString(kCoordinateSystemExtension))
        chosen += QStringLiteral(".") + kCoordinateSystemExtension;
    CString const path(chosen);
    // Asked here and not left to the file dialog alone, because adding the extension can lead to a
    // different, existing file. An answer other than 0 keeps that file.
    if (QFileInfo::exists(chosen)
        && document.GetGeoreference()->GetUserResponse(Geo::eFormatWarningOverwrite, Geo::EWarningPolicy(0), path, nullptr) != 0)
        return kCancelled;
    try
    {
        RezIvur::BSharedPtr<RezIvur::BCoordSys> const system = document.GetGeoreference()->GetCoordinateSystem();
        RezIvur::BCoordSysRepository::Instance()->WriteCoordSysToFile(*system, RezIvur::BString(path.toStdWString()));
    }
    catch (std::exception const& error)
    {
        ShowFileFailure(kMessageCoordinateSystemWriteFailed(), error);
    }
    // Also reached after a failed write, so the next export starts in the folder the user chose
    // last.
    RememberFolderOf(Common::Preferences::kCommonPrefLastCoordSysExportFolder, path, startFolder);
    return kCancelled;
}

long CMenuLauncher::OnOpenImportCoordinateSystemDialog()
{
    Common::GUI::CApplicationWrapper const application;
    Common::GUI::CParentWindow parent;
    CDocument& document = RequireCurrentDocument();
    // Asked before the file dialog opens; a refusal leaves the document and the remembered folder
    // unchanged.
    if (!document.VerifyOverrideCoordinateSystem(&parent))
        return kCancelled;
    CString const startFolder = RememberedFolder(Common::Preferences::kCommonPrefLastCoordSysImportFolder);
    QString selectedFilter;
    QString const chosen = Common::GUI::CResponder::Get().GetOpenFileName(
        &parent, kImportFileDialogCaption(), startFolder, Common::Geo::CGeoBaseCommon::GetCoordinateSystemsImportFilter(),
        selectedFilter, QString::fromLatin1(kImportFileDialogName));
    if (chosen.isEmpty())
        return kCancelled;
    CString const path(chosen);
    // Stored before the file is read, so an unreadable file still moves the start folder of the
    // next import.
    RememberFolderOf(Common::Preferences::kCommonPrefLastCoordSysImportFolder, path, startFolder);
    RezIvur::BSharedPtr<RezIvur::BCoordSys> system;
    try
    {
        system = RezIvur::BSharedPtr<RezIvur::BCoordSys>(
            RezIvur::BCoordSysRepository::Instance()->ReadCoordSysFromFile(RezIvur::BString(path.toStdWString())));
        // A file without a system the platform knows is as unreadable as a missing one: it must not
        // clear the document's system.
        if (!system)
            throw Common::CException(CString(QObject::tr("The file holds no known coordinate system.")),
                                     Common::CException::eNormal, CEXCEPTION_LOCATION);
    }
    catch (std::exception const& error)
    {
        ShowFileFailure(kMessageCoordinateSystemLoadFailed(), error);
        return kCancelled;
    }
    CSpecifyCoordinateSystemData const data(system);
    // The document is not changed directly: the new system travels in a named request through the
    // dispatcher, and the event is not used here after it is sent.
    auto* const event = new Events::CSpecifyCoordinateSystemRequestEvent(data);
    event->SetName(kImportEventName());
    Common::Events::CEventDispatcher::SendEvent(event);
    // 0 tells that a request was sent; the cancelled and failed paths above answer kCancelled.
    return 0;
}

// --- Data sources and details -----------------------------------------------------------------

long CMenuLauncher::OpenDataSourceLoadDialog()
{
    Common::GUI::CApplicationWrapper const application;
    Common::Geo::CGeoBaseCommon::OpenDataSourceLoadDialog();
    return kCancelled;
}

long CMenuLauncher::OnOpenEditGeodeticDatasourceDialog()
{
    Common::GUI::CApplicationWrapper const application;
    Common::Geo::CGeoBaseCommon::OpenDataSourceEditDialog(GetCurrentCoordinateSystem());
    return kCancelled;
}

RezIvur::BSharedPtr<RezIvur::BCoordSys> CMenuLauncher::GetCurrentCoordinateSystem()
{
    CDocument const* const document = CurrentDocument();
    // The tests run from left to right, so the georeference is followed only for a georeferenced
    // document. The result is a null pointer if there is no document, no georeference or no
    // coordinate system.
    if (document == nullptr || !document->IsGeoreferenced() || !document->GetGeoreference()->HasCoordinateSystem())
        return {};
    return document->GetGeoreference()->GetCoordinateSystem();
}

long CMenuLauncher::OnOpenCoordinateSystemInfoDialog()
{
    Common::GUI::CApplicationWrapper const application;
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const system = RequireCurrentDocument().GetGeoreference()->GetCoordinateSystem();
    RezIvur::BIdentifier identifier;
    // The identifier's value is not used; having one from this issuer decides between the details
    // dialog and the message. A document without a coordinate system gets the message too.
    if (system && system->GetIdentifier(RezIvur::BString(Common::Geo::CGeoBaseCommon::kIssuerGC), identifier))
        RezIvur::BCoordSysRepository::Instance()->ShowCoordSysDetailsDialog(system, nullptr);
    else
        Common::GUI::CMessageBox::information(nullptr, Common::kProductName(), kTemporaryCoordinateSystemInformation(),
                                              CMessageBoxBase::Ok);
    return kCancelled;
}

// --- Preferences, About, the question page and the welcome -----------------------------------

long CMenuLauncher::OnOpenPreferencesDialog()
{
    Common::GUI::CApplicationWrapper const application;
    Common::GUI::CParentWindow parent;
    MainPalette::CPreferencesDialog dialog(&parent, nullptr, true, kTitledDialogFlags);
    QtDialogExecWrapper::exec(&dialog);
    return kCancelled;
}

void CMenuLauncher::OnOpenAboutDialog()
{
    // The palette window is enabled again on both ways out, and the exception is thrown on. The
    // dialog, its parent and the application wrapper live inside the try block, so they are gone
    // by then.
    MainPalette::CMainPaletteDialog::EnableWindowIfShown(false);
    try
    {
        Common::GUI::CApplicationWrapper const application;
        Common::GUI::CParentWindow const parent;
        About::CAboutDialog dialog(parent.AsDialogParent(), nullptr, true, kAboutWindowFlags);
        Common::GUI::CResponder::Get().Exec(dialog);
    }
    catch (...)
    {
        MainPalette::CMainPaletteDialog::EnableWindowIfShown(true);
        throw;
    }
    MainPalette::CMainPaletteDialog::EnableWindowIfShown(true);
    // Makes the editor's current document current once more after the dialog; with no document
    // open there is no ID to pass.
    if (Common::Photoshop::CDocumentDesc::GetDocumentsCount() > 0)
        Common::Photoshop::CDocumentDesc::SetDocumentCurrent(Common::Photoshop::CDocumentDesc::GetCurrentDocumentID());
}

CString const& CMenuLauncher::kQuestionPageURL()
{
    static CString const url(QStringLiteral("https://www.halvoren.com/orvella/ask-a-question"));
    return url;
}

long CMenuLauncher::OnAskQuestion()
{
    // Errors are shown here and do not reach the caller, unlike those of the preferences and About
    // dialogs.
    try
    {
        Common::Network::CBrowseToURL::BrowseToURL(kQuestionPageURL());
    }
    catch (...)
    {
        CErrorReport::ShowCurrent(false);
    }
    return kCancelled;
}

long CMenuLauncher::OnWelcomeFirstTimeUser()
{
    CString const folder = TutorialDataFolder();
    CString image1;
    CString image2;
    // Stays false if the folder or either image is missing: the tip is then not shown and nothing
    // is opened.
    bool open = false;
    if (!folder.isEmpty() && QDir(folder).exists())
    {
        image1 = CString(folder + QStringLiteral("/") + kDefaultTutorialImage1);
        image2 = CString(folder + QStringLiteral("/") + kDefaultTutorialImage2);
        if (QFileInfo::exists(image1) && QFileInfo::exists(image2))
        {
            // Lives only as long as the question, so the menu bar is released before the editor is
            // asked to open the images.
            CDisableHostAppMenuBar const menuBar;
            Common::GUI::CApplicationWrapper const application;
            CString const text(kWelcomeNote().arg(Common::kProductName(), folder, Common::kProductName()));
            using Box = CMessageBoxBase;
            // Yes is the default button and Escape answers No.
            open = Common::GUI::CMessageBox::information(nullptr, Common::kProductName(), text, Box::Yes | Box::Default,
                                                         Box::No | Box::Escape)
                == Box::Yes;
        }
    }
    // Cleared whatever the answer, and also when the tip could not be shown, so the offer is not
    // repeated. This comes before the images are opened, so a failure there does not bring the tip
    // back.
    CPreferences::SetBoolean(Common::Preferences::kCommonPrefFirstTimeWelcomePending, false,
                             CString(CPreferences::kDefaultPreferenceGroup));
    if (open)
    {
        CString const application = Common::Photoshop::CPSPlugin::GetHostApplicationPath();
        Common::Utilities::OpenFileInApplication(application, image1);
        Common::Utilities::OpenFileInApplication(application, image2);
    }
    return kCancelled;
}

// ---- Mosaic ----

namespace
{
// The code of the error the mosaic run showed last; the suspension answers it as a host error.
int32_t s_mosaicFailure = 0;
// The editor's ID of the remembered target: a document listed later at the address of a closed
// target is not taken for it.
int s_mosaicDocumentID = 0;
} // namespace

long CMenuLauncher::OnOpenMosiacDialog()
{
    try
    {
        // The dialog and the run's progress need the Qt application.
        Common::GUI::CApplicationWrapper const application;
        Mosaic::CMosaicingFilter* const filter = Mosaic::CMosaicingFilter::Get();
        // Forgotten before the dialog, so a cancelled or failed run leaves no target behind.
        m_MosaicDocument = nullptr;
        {
            // The menu bar is blocked for the dialog only; the scope ends before the run.
            CDisableHostAppMenuBar const menuBar;
            filter->RunDialog();
        }
        if (filter->GetStatus() != 0)
            return Mosaic::CMosaicingFilter::kCancelled;
        // Sources too far apart for one canvas are refused before anything changes.
        filter->CheckCanvasSize();

        using Common::Photoshop::CDocumentDesc;
        int32_t const documentID = CDocumentDesc::GetCurrentDocumentID();
        // The mode itself selects the channel for these three; a document in another mode keeps
        // its channel selection.
        switch (uint32_t const mode = static_cast<uint32_t>(CDocumentDesc::GetDocumentColorModeByID(documentID)))
        {
        case 'LbCl':
        case 'RGBC':
        case 'ECMY':
            Common::Photoshop::CChannelDesc::SelectChannelByColorMode(mode);
            break;
        default:
            break;
        }
        Common::Photoshop::CPIActionRef const document(true);
        document.PutIdentifier('Dcmn', static_cast<uint32_t>(documentID));
        // Read after the channel selection and right before the run, so a different current entry
        // afterwards comes from the run.
        int32_t const stateBefore = Common::Photoshop::CHistoryPalette::FindCurrentEntryID();
        // Reset, or the code of an earlier run would make this one look failed.
        s_mosaicFailure = 0;
        int32_t result = 0;
        try
        {
            result = Common::Photoshop::CPSActionControl::SuspendHistory(&MosiacSuspendHistoryCallback, nullptr,
                                                                          Common::CString("Mosaic"), document.Get());
        }
        catch (Common::Photoshop::CPSException const& error)
        {
            // A failure can arrive as this exception or as a plain return, so both paths take the
            // state back. If the run showed code 5 and the suspension throws 5, nothing more is
            // shown; if it throws 7, that is. ShowCurrent() still finds this exception, since the
            // catch inside TakeBackFailedMosaic() has ended by then.
            if (s_mosaicFailure != 0)
                TakeBackFailedMosaic(stateBefore);
            // A failure the run showed itself is not shown twice.
            if (error.GetErrorCode() != 0 && error.GetErrorCode() != s_mosaicFailure)
                CErrorReport::ShowCurrent(false);
            return Mosaic::CMosaicingFilter::kCancelled;
        }
        // Covers a suspension that returned normally although the callback recorded a failure.
        if (s_mosaicFailure != 0)
            TakeBackFailedMosaic(stateBefore);
        if (result == 0 && s_mosaicFailure == 0)
        {
            m_MosaicDocument = CDocumentList::Get()->GetCurrentDocument();
            // The ID is kept beside the pointer because UpdateHPMosaic() looks the target up by
            // it.
            s_mosaicDocumentID = m_MosaicDocument != nullptr ? m_MosaicDocument->GetID() : 0;
        }
    }
    catch (...)
    {
        CErrorReport::ShowCurrent(false);
    }
    return Mosaic::CMosaicingFilter::kCancelled;
}

void CMenuLauncher::TakeBackFailedMosaic(int32_t stateBefore)
{
    // A run that failed before it made a state leaves the current entry as it was, and nothing is
    // deleted. Errors end here, because one of the callers is itself handling an exception.
    try
    {
        // The editor keeps what a failed run did as a "Mosaic" state; the target goes back to the
        // state it was in, and that state is deleted.
        if (Common::Photoshop::CHistoryPalette::FindCurrentEntryID() != stateBefore)
            Common::Photoshop::CHistoryPalette::DeleteEntry();
    }
    catch (...)
    {
        // The run's own error is the one the user was shown.
    }
}

int32_t CMenuLauncher::MosiacSuspendHistoryCallback(void*)
{
    try
    {
        // No exception leaves this callback: a failure is shown at once, and its code is both
        // stored for the launcher and returned.
        Mosaic::CMosaicingFilter::Get()->DoMosaicing();
        return 0;
    }
    catch (...)
    {
        // Answered to the editor, so that the target is not remembered with an offset the run never
        // reached; the launcher then takes back the one History state the editor made of it.
        s_mosaicFailure = CErrorReport::ShowCurrent(false);
        return s_mosaicFailure;
    }
}

void CMenuLauncher::UpdateHPMosaic()
{
    if (m_MosaicDocument == nullptr)
        return;
    CDocumentList const& list = *CDocumentList::Get();
    // A target closed before it came back is forgotten.
    if (list.FindDocument(s_mosaicDocumentID) != m_MosaicDocument)
    {
        m_MosaicDocument = nullptr;
        return;
    }
    // Another document is current, so the target stays remembered for a later call.
    if (m_MosaicDocument != list.GetCurrentDocument())
        return;
    // The event names no document, so it is sent only while the target is the current one. It goes
    // through the dispatcher, and the target is forgotten once SendEvent() has returned.
    Common::Events::CEventDispatcher::SendEvent(
        Events::CEventFactory::Create(0, nullptr, Events::eMosaicEvent));
    m_MosaicDocument = nullptr;
}

} // namespace ORV::Core
