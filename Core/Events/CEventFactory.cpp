/*
 * Turns an editor event, or one of the program's own codes, into the event object that is later
 * dispatched to handlers. Create settles the code and wraps the descriptor, MakeEvent picks the
 * class, and the Make helpers read paths, formats and offsets where a constructor call isn't
 * enough. Null means there is nothing to dispatch. Much of the data comes from the editor's
 * current state, not the descriptor, so an event must be built before the current document or
 * history entry changes.
 */
#include "Core/Events/CEventFactory.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/General/CExceptionDocumentNotFound.h"
#include "Common/Code/General/CExceptionNotImplemented.h"
#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Common/Code/Photoshop/CHistoryPalette.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CUtilsDesc.h"
#include "Common/Code/Utilities/CFilePathUtils.h"
#include "Common/Code/Utilities/FileConstants.h"
#include "Core/Events/CActionPlayedEvent.h"
#include "Core/Events/CAllPurgedEvent.h"
#include "Core/Events/CApplicationEventsDataParser.h"
#include "Core/Events/CBatchEvent.h"
#include "Core/Events/CContractSheetIIEvent.h"
#include "Core/Events/CCropStraightenPhotosEvent.h"
#include "Core/Events/CDocumentClosedEvent.h"
#include "Core/Events/CDocumentFromCalculationsEvent.h"
#include "Core/Events/CDocumentFromChannelEvent.h"
#include "Core/Events/CDocumentFromImageEvent.h"
#include "Core/Events/CDocumentFromLayerEvent.h"
#include "Core/Events/CDocumentFromSelectionEvent.h"
#include "Core/Events/CDocumentFromSmartObject.h"
#include "Core/Events/CDocumentNewEvent.h"
#include "Core/Events/CDocumentNewFromCurrentStateEvent.h"
#include "Core/Events/CDocumentOpenedEvent.h"
#include "Core/Events/CDocumentSavedACopyEvent.h"
#include "Core/Events/CDocumentSavedAsEvent.h"
#include "Core/Events/CDocumentSavedEvent.h"
#include "Core/Events/CEditImageReadyEvent.h"
#include "Core/Events/CEventsTypeParser.h"
#include "Core/Events/CFrontDocumentChangedEvent.h"
#include "Core/Events/CGCPEvent.h"
#include "Core/Events/CHistoriesClearEvent.h"
#include "Core/Events/CHistoriesPurgedEvent.h"
#include "Core/Events/CHistoryStateDeletedEvent.h"
#include "Core/Events/CHistoryStateSelectedEvent.h"
#include "Core/Events/CIdleEvent.h"
#include "Core/Events/CImportAntiAliasedPICTEvent.h"
#include "Core/Events/CImportPICTResourceEvent.h"
#include "Core/Events/CMosaicEvent.h"
#include "Core/Events/CNotifyEvent.h"
#include "Core/Events/CPaletteTabEvent.h"
#include "Core/Events/CPicturePackageEvent.h"
#include "Core/Events/CScriptPlayedEvent.h"
#include "Core/Events/CSnapshotNewEvent.h"
#include "Core/Events/CSnapshotSelectedEvent.h"
#include "Core/Events/CSplitChannelsEvent.h"
#include "Core/Events/CTilingEvent.h"
#include "Core/Events/DocumentEvents/CCanvasSizeChangedEvent.h"
#include "Core/Events/DocumentEvents/CChangeColorModeEvent.h"
#include "Core/Events/DocumentEvents/CChangePixelsDepthEvent.h"
#include "Core/Events/DocumentEvents/CChannelDeletedEvent.h"
#include "Core/Events/DocumentEvents/CChannelNewEvent.h"
#include "Core/Events/DocumentEvents/CConditionalModeChangeEvent.h"
#include "Core/Events/DocumentEvents/CCropNonPerspectiveEvent.h"
#include "Core/Events/DocumentEvents/CCropPerspectiveEvent.h"
#include "Core/Events/DocumentEvents/CCropSelectionEvent.h"
#include "Core/Events/DocumentEvents/CCutMoveSelectionEvent.h"
#include "Core/Events/DocumentEvents/CDocumentEventsDataParser.h"
#include "Core/Events/DocumentEvents/CFitImageEvent.h"
#include "Core/Events/DocumentEvents/CFlipCanvasEvent.h"
#include "Core/Events/DocumentEvents/CImageSizeChangedEvent.h"
#include "Core/Events/DocumentEvents/CMoveLayerEvent.h"
#include "Core/Events/DocumentEvents/CMoveSelectionEvent.h"
#include "Core/Events/DocumentEvents/CPixelAspectRatioChangedEvent.h"
#include "Core/Events/DocumentEvents/CResetSelectionEvent.h"
#include "Core/Events/DocumentEvents/CRevealAllEvent.h"
#include "Core/Events/DocumentEvents/CRevertEvent.h"
#include "Core/Events/DocumentEvents/CRotateCanvasEvent.h"
#include "Core/Events/DocumentEvents/CSetSelectionEvent.h"
#include "Core/Events/DocumentEvents/CTransformSelectionEvent.h"
#include "Core/Events/DocumentEvents/CTrimEvent.h"
#include "Core/Events/DocumentEvents/CUnprocessingEvent.h"
#include "Core/General/CDocumentList.h"

#include <QObject>

#include <cstring>
#include <memory>

namespace ORV::Core::Events
{

using Common::CString;
using Common::Events::CEvent;
using Common::Photoshop::CDocumentDesc;
using Common::Photoshop::CPIActionDesc;
using Common::Utilities::CFilePathUtils;

namespace
{

// GetFormatDescription fills this many bytes in both of its output buffers, so its callers must
// size them with this constant.
constexpr std::size_t kBufferSize = 256;

int CurrentDocumentID()
{
    return CDocumentDesc::GetCurrentDocumentID();
}

long CurrentEntryID()
{
    return Common::Photoshop::CHistoryPalette::FindCurrentEntryID();
}

// A document title as one file name: separators go, and "." or ".." is refused (empty), so a
// title cannot move the target out of the folder it was saved into.
CString TitleAsFileName(CString const& title)
{
    // Separators go before the name check, so "Maps/Draft" becomes the single name "MapsDraft".
    return CFilePathUtils::GetValidFileName(CString(QString(title).remove(QLatin1Char('/')).remove(QLatin1Char('\\'))));
}

// Gets the save target from the 'In  ' alias. When isFolder comes back true the path names only
// the folder, and the caller must add a file name.
CString ReadTargetPath(CPIActionDesc const& descriptor, bool& isFolder)
{
    char** alias = nullptr;
    descriptor.GetAlias(FourCharCode("In  "), &alias);
    isFolder = false;
    CString const path = Common::Photoshop::CUtilsDesc::AliasToPath(alias, &isFolder);
    Common::Photoshop::CUtilsDesc::ReleaseAlias(alias);
    return path;
}

// Finds the opened document by the path in the descriptor and returns null when there is no such
// document. The parameters are read outside the try, so a failure there goes on to Create's
// caller.
CEvent* MakeOpenedDocumentEvent(_ADsc* descriptor)
{
    OpenDocumentEventParams params;
    GetOpenDocumentEventParameters(descriptor, params);
    try
    {
        int const id = CDocumentDesc::FindDocumentIDByPath(params.path, 1);
        // ID 0 means no match; throwing puts it on the same path as a lookup that throws.
        if (id == 0)
            throw Common::CExceptionDocumentNotFound(__FILE__, __LINE__);
        return new CDocumentOpenedEvent(id);
    }
    catch (Common::CExceptionDocumentNotFound const&)
    {
        return nullptr;
    }
}

// The destination key 'T   ' is optional: without it the event is still made, with an empty path.
CEvent* MakeBatchEvent(CPIActionDesc const& descriptor)
{
    CString path;
    if (descriptor.HasKey(FourCharCode("T   ")))
    {
        char** alias = nullptr;
        descriptor.GetAlias(FourCharCode("T   "), &alias);
        path = Common::Photoshop::CUtilsDesc::AliasToPath(alias, nullptr);
        Common::Photoshop::CUtilsDesc::ReleaseAlias(alias);
    }
    return new CBatchEvent(CurrentDocumentID(), path);
}

// True only when 'Svng' holds 'Ys  '. An empty descriptor, a missing key or another value all
// count as not saved.
bool WasSavedWhileClosing(CPIActionDesc const& descriptor)
{
    uint32_t count = 0;
    descriptor.GetCount(&count);
    if (count == 0 || !descriptor.HasKey(FourCharCode("Svng")))
        return false;
    uint32_t type = 0;
    uint32_t value = 0;
    descriptor.GetEnumerated(FourCharCode("Svng"), &type, &value);
    return value == FourCharCode("Ys  ");
}

// Builds the closing event with the target worked out from the descriptor. Empty path and format
// mean not saved, which is also the answer when the target is a folder and no usable file name can
// be found.
CEvent* ComposeClosedDocumentEvent(CPIActionDesc& descriptor)
{
    CDocumentList* const list = CDocumentList::Get();
    // Taken from the document list, not from the editor's current document as in most other events
    // here.
    int const id = list->GetClosedDocumentID();
    CDocument const* const document = list->FindDocument(id);
    if (!WasSavedWhileClosing(descriptor))
        return new CDocumentClosedEvent(id, CString(), CString(), false);
    char format[kBufferSize] = {};
    char extension[kBufferSize] = {};
    CEventFactory::GetFormatDescription(descriptor, format, extension);
    // The comparison is exact: "tif" gives the TIFF format, anything else, "tiff" included, gives
    // the unknown one.
    CString const formatName(std::strcmp(extension, "tif") == 0 ? CDocument::kFormatTiff : CDocument::kFormatUnknown);
    bool isFolder = false;
    CString path = ReadTargetPath(descriptor, isFolder);
    if (isFolder)
    {
        // Without a product document there is no name to save under: the list ignores the ID.
        if (document == nullptr)
            return new CDocumentClosedEvent(id, CString(), CString(), false);
        // The document's own file name comes first; the title is used only when it has no file
        // path to take a name from.
        CString fileName = CFilePathUtils::GetFileName(document->GetFilePath());
        if (fileName.isEmpty())
            fileName = TitleAsFileName(document->GetName());
        if (fileName.isEmpty())
            return new CDocumentClosedEvent(id, CString(), CString(), false);
        path = CString(path + QLatin1Char('/') + fileName);
        // The format's extension is added after the whole name, not swapped in: "map.psd" saved as
        // "tif" keeps its psd and gains tif, while a name already ending in the right extension
        // stays as it is.
        if (CFilePathUtils::GetFileExtension(fileName) != CString(extension))
            path = CString(path + QLatin1Char(Common::Utilities::kExtensionSeparator) + QString::fromLatin1(extension));
    }
    return new CDocumentClosedEvent(id, path, formatName, false);
}

// A CException while reading the closing data means no event at all, so Create's caller sees null
// instead of the exception.
CEvent* MakeClosedDocumentEvent(CPIActionDesc& descriptor)
{
    try
    {
        return ComposeClosedDocumentEvent(descriptor);
    }
    catch (Common::CException const&)
    {
        return nullptr;
    }
}

// Works out where the editor wrote the copy. For a folder target the name is rebuilt by the
// editor's naming: copying "/maps/a.tif", titled "a.tif", into "/maps" in the same format gives
// "/maps/a copy.tif"; into another folder, or in another format, the word copy is left out.
CEvent* MakeSavedACopyEvent(CPIActionDesc& descriptor)
{
    int const id = CurrentDocumentID();
    char format[kBufferSize] = {};
    char extension[kBufferSize] = {};
    CEventFactory::GetFormatDescription(descriptor, format, extension);
    bool isFolder = false;
    CString path = ReadTargetPath(descriptor, isFolder);
    if (isFolder)
    {
        path = CString(path + QLatin1Char('/'));
        QString documentFolder = CDocumentDesc::GetDocumentPathByID(id);
        // Keeps the closing slash so it can match path, which has just been given one. With no
        // slash lastIndexOf returns -1, the folder becomes empty, and sameFolder is false.
        documentFolder.truncate(documentFolder.lastIndexOf(QLatin1Char('/')) + 1);
        bool const sameFolder = path == CString(documentFolder);
        QString title = CDocumentDesc::GetDocumentTitleByID(id);
        // Cuts at the last dot only: "a.b.tif" becomes "a.b", and a title with no dot stays whole.
        // A dot at index 0 counts too, so ".tif" leaves nothing.
        if (int const dot = title.lastIndexOf(QLatin1Char('.')); dot >= 0)
            title.truncate(dot);
        CString const name = TitleAsFileName(CString(title));
        // Unlike the closing event, this failure is not caught here and reaches Create's caller.
        if (name.isEmpty())
            throw Common::CException(QObject::tr("The document's title cannot be used as a file name."), Common::CException::eNormal, __FILE__, __LINE__);
        path = CString(path + name);
        // Must come before the extension is added, so that the suffix lands in the name and not
        // after "tif".
        if (sameFolder && CString(format) == CDocumentDesc::GetDocumentFormatByID(id))
            path = CString(path + QObject::tr(" copy"));
        path = CString(path + QLatin1Char('.') + QString::fromLatin1(extension));
    }
    return new CDocumentSavedACopyEvent(id, path, CString(format));
}

// Makes an event for one notification only, 'FrId' of type 'Ntfy' under 'What'; every other one
// gives null. The wrapper is told not to own the handle, which Create's caller passed in.
CEvent* MakeNotifyEvent(_ADsc* handle)
{
    CPIActionDesc const descriptor(handle, false);
    if (!descriptor.HasKey(FourCharCode("What")))
        return nullptr;
    uint32_t type = 0;
    uint32_t value = 0;
    descriptor.GetEnumerated(FourCharCode("What"), &type, &value);
    return value == FourCharCode("FrId") && type == FourCharCode("Ntfy") ? new CNotifyEvent() : nullptr;
}

// Shared by layer and selection moves; TMoveEvent needs a constructor taking dx and dy. Offsets
// that can't be read, signalled by a CException, give null instead of a move by zero.
template <typename TMoveEvent>
CEvent* MakeMoveEvent(CPIActionDesc& descriptor)
{
    try
    {
        int dx = 0;
        int dy = 0;
        GetMoveSelectionEventParameters(descriptor, dx, dy);
        return new TMoveEvent(dx, dy);
    }
    catch (Common::CException const&)
    {
        return nullptr;
    }
}

// The constructor takes left, right, top, bottom in that order, so keep the pairs together when
// changing this call.
CEvent* MakeTrimEvent(CPIActionDesc& descriptor)
{
    TrimEventParams params;
    GetTrimEventParameters(descriptor, params);
    return new CTrimEvent(params.left, params.right, params.top, params.bottom);
}

// A current document in the list that isn't georeferenced is reported as a front document change.
// A georeferenced one, and also no current document at all, gives the colour mode event.
CEvent* MakeColorModeEvent()
{
    CDocument const* const current = CDocumentList::Get()->GetCurrentDocument();
    if (current != nullptr && !current->IsGeoreferenced())
        return new CFrontDocumentChangedEvent();
    return new CChangeColorModeEvent();
}

// Asks the program's own document list, not the editor, so a document the list doesn't hold as
// current gives null.
CEvent* MakeEditImageReadyEvent()
{
    CDocument const* const current = CDocumentList::Get()->GetCurrentDocument();
    return current != nullptr ? new CEditImageReadyEvent(current->GetDocumentID()) : nullptr;
}

// Maps each code to a newly allocated event, or null when nothing is to be dispatched. Nothing
// here keeps the pointer, so it passes through Create to the caller. Exceptions from the helpers
// and constructors pass through as well, except where a helper catches them.
CEvent* MakeEvent(EPSEventID code, _ADsc* handle, CPIActionDesc& descriptor)
{
    switch (code)
    {
    case eNotifyEvent:
        return MakeNotifyEvent(handle);
    case eGCPEvent:
        return new CGCPEvent();
    case eMosaicEvent:
        return new CMosaicEvent();
    case eFrontDocumentChangedEvent:
        return new CFrontDocumentChangedEvent();
    case ePaletteTabEvent:
        return new CPaletteTabEvent();
    case eIdleEvent:
        return new CIdleEvent();
    case eActionPlayEvent:
        // An action can be played with no document open; the count is checked first and 0 stands
        // for no document.
        return new CActionPlayedEvent(CDocumentDesc::GetDocumentsCount() > 0 ? CurrentDocumentID() : 0);
    case eNewDocumentEvent:
        return new CDocumentNewEvent(CurrentDocumentID());
    case eOpenDocumentEvent:
        return MakeOpenedDocumentEvent(handle);
    case eEditImageReadyEvent:
        return MakeEditImageReadyEvent();
    case eCloseDocumentEvent:
        return MakeClosedDocumentEvent(descriptor);
    case eSaveDocumentEvent:
        return new CDocumentSavedEvent(CurrentDocumentID());
    case eSaveAsDocumentEvent:
        return new CDocumentSavedAsEvent(CurrentDocumentID());
    case eSaveACopyEvent:
        return MakeSavedACopyEvent(descriptor);
    case eImportAntiAliasedPICTEvent:
        return new CImportAntiAliasedPICTEvent(CurrentDocumentID());
    case eImportPICTResourceEvent:
        return new CImportPICTResourceEvent(CurrentDocumentID());
    case eBatchEvent:
        return MakeBatchEvent(descriptor);
    case eContractSheetIIEvent:
        return new CContractSheetIIEvent(CurrentDocumentID());
    case eCropStraightenPhotosEvent:
        return new CCropStraightenPhotosEvent(CurrentDocumentID());
    case ePicturePackageEvent:
        return new CPicturePackageEvent(CurrentDocumentID());
    case eScriptPlayEvent:
        // Passes 0 rather than the current document's ID, so this event names no document.
        return new CScriptPlayedEvent(0);
    case eDocumentFromImageEvent:
        return new CDocumentFromImageEvent(CurrentDocumentID());
    case eDocumentFromCalculations:
        return new CDocumentFromCalculationsEvent(CurrentDocumentID());
    case eSmartObjectsEditContents:
        return new CDocumentFromSmartObject();
    case eDocumentFromSelectionEvent:
        return new CDocumentFromSelectionEvent(CurrentDocumentID());
    case eDocumentFromLayerEvent:
        return new CDocumentFromLayerEvent(CurrentDocumentID());
    case eDocumentFromChannelEvent:
        return new CDocumentFromChannelEvent(CurrentDocumentID());
    case eSplitChannelsEvent:
        return new CSplitChannelsEvent();
    // Sets a flag and returns null: the selection isn't reported from here, and whoever reads the
    // flag must act on it later.
    case eSelectDocumentsEvent:
        CEventFactory::SetDocumentSelectedPending(true);
        return nullptr;
    case eTilingEvent:
        return new CTilingEvent();
    case eFitImageEvent:
        return new CFitImageEvent(descriptor);
    case eRevertEvent:
        return new CRevertEvent();
    case eConditionalModeChangeEvent:
        return new CConditionalModeChangeEvent();
    // All transforms of the selection end in one event without arguments, so handlers can't tell
    // scaling from rotating or flipping.
    case eTransformSelectionEvent:
    case eTransformScaleRotateSelectionEvent:
    case eTransformScaleSelectionEvent:
    case eTransformRotateSelectionEvent:
    case eTransformFlipSelectionEvent:
        return new CTransformSelectionEvent();
    case eColorModeEvent:
        return MakeColorModeEvent();
    case ePixelsDepthEvent:
        return new CChangePixelsDepthEvent();
    case eSizeImageEvent:
        return new CImageSizeChangedEvent(descriptor);
    case eSizeCanvasEvent:
        return new CCanvasSizeChangedEvent(descriptor);
    case ePixelAspectRatioEvent:
    {
        PixelAspectRatioEventParams params;
        GetPixelAspectRatioEventParameters(descriptor, params);
        return new CPixelAspectRatioChangedEvent();
    }
    case eRotateCanvasEvent:
        return new CRotateCanvasEvent(descriptor);
    case eFlipCanvasEvent:
        return new CFlipCanvasEvent(descriptor);
    case eCropSelectionEvent:
        return new CCropSelectionEvent();
    case eTrimEvent:
        return MakeTrimEvent(descriptor);
    case eRevealAllEvent:
        return new CRevealAllEvent();
    // Whatever way the selection was made or changed, handlers get the same event and must read
    // the new selection themselves. Clearing it has its own event below.
    case eSetAllSelectionEvent:
    case eInverseSelectionEvent:
    case eColorRangeSelectionEvent:
    case eFeatherSelectionEvent:
    case eBorderSelectionEvent:
    case eSmoothSelectionEvent:
    case eExpandSelectionEvent:
    case eContractSelectionEvent:
    case eGrowSelectionEvent:
    case eSimilarSelectionEvent:
    case eLoadNewSelectionEvent:
    case eLoadAddSelectionEvent:
    case eLoadSubtractSelectionEvent:
    case eLoadIntersectSelectionEvent:
    case eSetSelectionEvent:
    case eSelectAllOnLayerEvent:
    case ePathToSelectionEvent:
        return new CSetSelectionEvent();
    case eResetSelectionEvent:
        return new CResetSelectionEvent();
    case eCropPerspectiveEvent:
        return new CCropPerspectiveEvent();
    case eCropNonPerspectiveEvent:
        return new CCropNonPerspectiveEvent(descriptor);
    case eMoveLayerEvent:
        return MakeMoveEvent<CMoveLayerEvent>(descriptor);
    case eMoveSelectionEvent:
        return MakeMoveEvent<CMoveSelectionEvent>(descriptor);
    case eCutMoveSelectionEvent:
        return new CCutMoveSelectionEvent();
    // Opacity changes get an event object of their own, unlike the codes under default, which give
    // null.
    case eSetOpacity:
    case eFillOpacity:
        return new CUnprocessingEvent();
    case eNewChannelEvent:
        return new CChannelNewEvent();
    case eDeleteChannelEvent:
        return new CChannelDeletedEvent();
    case eNewDocFromCurrentStateEvent:
        return new CDocumentNewFromCurrentStateEvent(CurrentDocumentID());
    // These history events carry the entry that is current while the event is built, not one named
    // by the descriptor. After a deletion that is the entry the editor now stands on.
    case eNewSnapshotEvent:
        return new CSnapshotNewEvent(CurrentEntryID());
    case eDeleteHistoryStateEvent:
        return new CHistoryStateDeletedEvent(CurrentEntryID());
    case eClearHistory:
        return new CHistoriesClearEvent(CurrentEntryID());
    case eSelectHistoryStateEvent:
        return new CHistoryStateSelectedEvent(CurrentEntryID());
    case eSelectSnapshotEvent:
        return new CSnapshotSelectedEvent(CurrentEntryID());
    case ePurgeHistoriesEvent:
        return new CHistoriesPurgedEvent(CurrentEntryID());
    case ePurgeAllEvent:
        return new CAllPurgedEvent(CurrentEntryID());
    default:
        // Unprocessed and unknown events, the commands' own codes, new layers, and codes that
        // are none of ours.
        return nullptr;
    }
}

} // namespace

// Entry point for both sources of events. With a nonzero hostEventID the code argument is ignored
// and worked out from the ID and descriptor; with 0 the given code is used as it is. The caller
// receives the new event, or null.
CEvent* CEventFactory::Create(unsigned long hostEventID, _ADsc* descriptor, EPSEventID code)
{
    // Borrows the caller's descriptor: the false flag keeps the wrapper from freeing it on return.
    CPIActionDesc wrapper(descriptor, false);
    if (hostEventID != 0)
        code = CEventsTypeParser::GetEventID(hostEventID, descriptor);
    return MakeEvent(code, descriptor, wrapper);
}

// Reads the save format under 'As  ' and writes its name and extension. The key may hold an
// object, a class or plain text, so its type is asked first. Both buffers must have kBufferSize
// bytes, and they are left untouched when the type is none of these and the call throws.
void CEventFactory::GetFormatDescription(CPIActionDesc& descriptor, char* format, char* extension)
{
    uint32_t const as = FourCharCode("As  ");
    uint32_t type = 0;
    descriptor.GetType(as, &type);
    char description[CDocumentDesc::kDescriptionSize] = {};
    char shortExtension[CDocumentDesc::kExtensionSize] = {};
    uint32_t cls = 0;
    switch (type)
    {
    case FourCharCode("Objc"):
    case FourCharCode("GlbO"):
    {
        _ADsc* object = nullptr;
        if (type == FourCharCode("Objc"))
            descriptor.GetObject(as, &cls, &object);
        else
            descriptor.GetGlobalObject(as, &cls, &object);
        // Only the object's class matters; this wrapper owns the handle and frees it at the end of
        // the block.
        CPIActionDesc const owned(object, true);
        CDocumentDesc::FormatClassToFormat(cls, description, shortExtension);
        break;
    }
    case FourCharCode("GlbC"):
    case FourCharCode("type"):
        // Here the key holds the class itself, so there is no handle to free.
        descriptor.GetClass(as, &cls);
        CDocumentDesc::FormatClassToFormat(cls, description, shortExtension);
        break;
    case FourCharCode("TEXT"):
    {
        char text[kBufferSize] = {};
        descriptor.GetString(as, text, kBufferSize);
        // The text is already the format's name, so only the extension has to be looked up.
        CDocumentDesc::FormatDescriptionToFormat(text, cls, shortExtension);
        std::strncpy(format, text, kBufferSize - 1);
        format[kBufferSize - 1] = '\0';
        std::strncpy(extension, shortExtension, kBufferSize - 1);
        extension[kBufferSize - 1] = '\0';
        // Returns early because the copy after the switch would overwrite format with the empty
        // description.
        return;
    }
    default:
        throw Common::CExceptionNotImplemented(__FILE__, __LINE__);
    }
    // strncpy adds no terminator when the source fills the limit, so the last byte is set by hand.
    // It also pads a short source with zeros: "tif" still writes 255 bytes, which is why smaller
    // buffers would overflow.
    std::strncpy(format, description, kBufferSize - 1);
    format[kBufferSize - 1] = '\0';
    std::strncpy(extension, shortExtension, kBufferSize - 1);
    extension[kBufferSize - 1] = '\0';
}

} // namespace ORV::Core::Events
