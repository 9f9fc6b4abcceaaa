// The commands' requests to the current document.

#include "Core/General/CDocument.h"

#include "Common/Code/GUI/CApplicationWrapper.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CParentWindow.h"
#include "Common/Code/GUI/CSafeMessageBox.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Photoshop/CUtilsDesc.h"
#include "Common/Code/Utilities/CFilePathUtils.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Core/DocumentStateManager/CDocumentStateManager.h"
#include "Core/Events/Requests/CConvertToGeoTiffRequestEvent.h"
#include "Core/Events/Requests/CGeoCropRequestEvent.h"
#include "Core/Events/Requests/CSpecifyCoordinateSystemRequestEvent.h"
#include "Core/Events/Requests/CSpecifyReferenceFileRequestEvent.h"
#include "Core/Events/Requests/CTransformRequestEvent.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CFileFormatInfo.h"
#include "Core/General/CFormatsDB.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Core/General/CScriptablePlugin.h"
#include "Core/General/IRequestTools.h"
#include "Platform/RezIvur/BRect.h"

#include <QCoreApplication>

#include <memory>

namespace ORV::Core
{

namespace
{

using Common::CString;
using Common::GUI::CMessageBox;

// Every text here is looked up in the translation context "CDocument"; a text filed under another
// context would show untranslated.
CString Tr(char const* text)
{
    return QCoreApplication::translate("CDocument", text);
}

// "The document is not georeferenced. The command %1 has been aborted."
QString kDocumentNotGeoreferencedTemplate()
{
    return Tr("The document is not georeferenced. The command %1 has been aborted.");
}

// A History state around no change: the named step of a command that changes only the georeference.
class CNamedHistoryStep : public CScriptablePlugin
{
public:
    // Both factories return null because this step never carries a request; it is used only for
    // its AddHistoryPaletteEntry.
    Events::CRequestEvent* CreateEventFromScript(CScriptData const&) override { return nullptr; }
    Events::CRequestEvent* CreateEventFromGUI(QWidget*, CPluginData const*) override { return nullptr; }
};

// Never returns null: with no tools installed it throws, so a request that needs them ends before
// it is marked done or the georeference is changed.
IRequestTools& Tools()
{
    IRequestTools* const tools = IRequestTools::Installed();
    if (tools == nullptr)
        throw Common::CException(Tr("The command is not available."), Common::CException::eNormal,
                                 CEXCEPTION_LOCATION);
    return *tools;
}

void Warn(CString const& text)
{
    Common::GUI::CSafeMessageBox::warning(Common::kProductName(), text, CMessageBox::Ok);
}

} // namespace

// The event is marked done only when the conversion reports success; otherwise it is left as it
// came.
void CDocument::OnConvertToGeoTiffRequest(Events::CConvertToGeoTiffRequestEvent const& event)
{
    ORV::CConvertToGeoTiffData const data(event.GetData());
    if (ConvertToInternalReferenceFormat(data.destinationPath, CString(kFormatTiff)))
        event.SetDone();
}

void CDocument::OnSpecifyCoordinateSystemRequest(Events::CSpecifyCoordinateSystemRequestEvent const& event)
{
    if (!IsGeoreferenced())
    {
        Warn(CString(kDocumentNotGeoreferencedTemplate().arg(Tr("SpecifyCoordinateSystem"))));
        return;
    }
    ORV::CSpecifyCoordinateSystemData const data(event.GetData());
    // The change is made on a copy, so an unknown selection mode or a failed History step leaves
    // the document's own georeference untouched.
    Geo::CGeoreferenceInfo copy(*GetGeoreference());
    switch (data.selectionMode)
    {
    // Mode 0 takes the coordinate system from the request, mode 1 takes it from the document with
    // the given ID. Any other value throws before a History state is added.
    case 0:
        copy.SetCoordinateSystem(data.coordinateSystem);
        break;
    case 1:
        copy.SetCoordinateSystemByDocument(data.referenceDocumentID);
        break;
    default:
        throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
    }
    // Without its History state the new system would be tied to the state before the command.
    if (!CNamedHistoryStep().AddHistoryPaletteEntry(event.GetName()))
        return;
    // The order matters: the new History state is picked up first, then the state manager is told,
    // and only then is the georeference set, so that it belongs to the new state.
    SynchronizeHistoryPalette();
    m_stateManager->OnDocumentEvent(0);
    SetGeoreference(copy);
    event.SetDone();
}

void CDocument::OnSpecifyReferenceFileRequest(Events::CSpecifyReferenceFileRequestEvent const& event)
{
    Common::GUI::CApplicationWrapper const application;
    Common::GUI::CParentWindow parent;
    ORV::CSpecifyReferenceFileData const data(event.GetData());
    CFileFormatInfo const* const format = CFormatsDB::Get()->GetFormatByID(data.format);
    // A format that is not a side-car keeps the georeference in the image file itself, so a path
    // other than this document's needs the user's consent. Side-car formats, and IDs the formats
    // database does not know, skip the question.
    if (format != nullptr && !format->IsSideCar() &&
        !Common::Utilities::CFilePathUtils::ArePathsEqual(data.referenceFilePath, GetFilePath()))
    {
        int const answer = Common::GUI::CSafeMessageBox::question(
            Common::kProductName(),
            Tr("The image file selected as a reference does not match the current image file. Do you want to "
               "proceed?"),
            CMessageBox::Yes | CMessageBox::Default, CMessageBox::No | CMessageBox::Escape);
        // Only the low byte of the answer is compared, and only No stops the command.
        if ((answer & 0xff) == CMessageBox::No)
            return;
    }
    std::unique_ptr<Geo::CFormatFile> const made(
        Geo::CFormatFile::Create(data.format, data.referenceFilePath));
    // The object stays owned by the unique pointer; this is just a view of it. The cast gives null
    // both when nothing was created and when the format file is not a georeference file, so one
    // test covers both.
    auto* const file = dynamic_cast<Geo::CGeoreferenceFile*>(made.get());
    if (file == nullptr)
        throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
    if (!file->Load(GetGeometry(), parent, false, false))
        return;
    // This document is excluded from the search, so choosing the reference file it already uses is
    // accepted.
    if (!CDocumentList::Get()->IsUniqueReferenceName(data.referenceFilePath, this))
    {
        Warn(Tr("The selected reference file is already in use by another open document."));
        return;
    }
    SetGeoreferenceFile(*file, false);
    event.SetDone();
}

void CDocument::OnGeoCropRequest(Events::CGeoCropRequestEvent const& event)
{
    ORV::CGeoCropData const data(event.GetData());
    Common::CVertex<double> const upperLeft = data.GetPixelUpperLeft();
    Common::CVertex<double> const lowerRight = data.GetPixelLowerRight();
    // The rectangle takes both x values first, then both y values: corners (100, 50) and (400,
    // 250) give 100, 400, 50, 250.
    RezIvur::BRect const rectangle(upperLeft.GetX(), lowerRight.GetX(), upperLeft.GetY(), lowerRight.GetY());
    if (!IsGeoreferenced())
    {
        if (Tools().GeoCrop(event.GetName(), rectangle))
            event.SetDone();
        return;
    }
    // Copied before the crop, so the translation below starts from the georeference of the
    // uncropped image.
    Geo::CGeoreferenceInfo copy(*GetGeoreference());
    if (!Tools().GeoCrop(event.GetName(), rectangle))
        return;
    SynchronizeHistoryPalette();
    // The crop's upper-left corner becomes the new pixel origin. With a corner at (100, 50), the
    // old pixel (100, 50) is now (0, 0), and the georeference is moved by the same 100 and 50.
    copy.Translate(upperLeft.GetX(), upperLeft.GetY());
    m_stateManager->OnDocumentEvent(1);
    SetGeoreference(copy);
    event.SetDone();
}

void CDocument::OnReprojectionRequest(Events::CTransformRequestEvent const& event)
{
    struct RestoreKeys
    {
        // Runs on every way out, including a throw from the tools. It swallows its own errors
        // because an exception leaving a destructor would end the program.
        ~RestoreKeys()
        {
            try
            {
                Common::Photoshop::CUtilsDesc::RestoreKeyEventsSupport();
            }
            catch (...)
            {
            }
        }
    } const restore;
    ORV::CTransformationData const data(event.GetData());
    // Starts empty and is filled by the reprojection; when that returns false it is dropped and
    // the document keeps its georeference.
    Geo::CGeoreferenceInfo destination;
    if (!Tools().Reproject(data, destination))
        return;
    // Looked up after the reprojection, so the History is synchronized on whichever document is
    // current by then, or on this one when the list has none.
    CDocument* const current = CDocumentList::Get()->GetCurrentDocument();
    (current != nullptr ? current : this)->SynchronizeHistoryPalette();
    m_stateManager->OnDocumentEvent(3);
    SetGeoreference(destination);
    event.SetDone();
}

} // namespace ORV::Core
