/*
 * Keeps the plug-in's own list of documents in step with those open in Photoshop. The map
 * m_documents owns the documents, m_recentDocuments orders the same pointers by last use, and
 * m_currentDocument points to one of them or is null. Event handlers add, close and select
 * documents, and SetCurrentDocument is where a change of the current one is made and announced.
 * When the windows no longer match the list, the synchronizing code compares it with the editor
 * and runs the same handlers for what was missed. Lookups by georeferencing, title or path share
 * one search over the map.
 */
#include "Core/General/CDocumentList.h"

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/GUI/CDisableHostAppMenuBar.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CSafeMessageBox.h"
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Common/Code/Photoshop/PhotoshopDocumentWindows.h"
#include "Common/Code/Utilities/CFilePathUtils.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Core/DocumentStateManager/CDocumentStateManager.h"
#include "Core/Events/CEventFactory.h"
#include "Core/Events/CFrontDocumentChangedEvent.h"
#include "Core/Events/CTilingEvent.h"
#include "Core/Events/EPSEventID.h"
#include "Core/General/CFileFormatInfo.h"
#include "Core/General/CFormatFile.h"
#include "Core/General/CFormatsDB.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Core/General/CPSAutoPlugin.h"
#include "Core/General/CScriptSuiteBridge.h"
#include "Core/Geo/CGeoBase.h"
#include "Platform/RezIvur/BCoordSys.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace ORV::Core
{

namespace
{

using Common::CString;
using Common::Photoshop::CDocumentDesc;

// The text is translated at the first call, not at program start, so the translators must be
// installed by then. The static keeps that first translation afterwards. StoreClosingGeoreference
// fills in %1 with the document title.
CString const& kWarningSaveGeoreference()
{
    static CString const text = QCoreApplication::translate(
        "CDocumentList", "Georeferencing has been modified for the closed document '%1'. Do you want to save "
                         "the referencing information?");
    return text;
}

void SendFrontDocumentChanged()
{
    Events::CFrontDocumentChangedEvent::Send();
}

// Asks the editor and not the list. The editor's indexes start at 1, so the loop runs up to and
// including the count.
bool IsOpenInEditor(int documentID)
{
    int32_t const count = CDocumentDesc::GetDocumentsCount();
    for (int32_t index = 1; index <= count; ++index)
        if (CDocumentDesc::GetDocumentIDByIndex(index) == documentID)
            return true;
    return false;
}

} // namespace

// Hands the list to the georeferencing code as its document lookup. The destructor takes it back
// first, so that nothing looks up a document in a list being torn down.
CDocumentList::CDocumentList()
{
    Geo::CGeoreferenceInfo::SetDocumentLookup(this);
}

CDocumentList::~CDocumentList()
{
    Geo::CGeoreferenceInfo::SetDocumentLookup(nullptr);
    // The product keeps the list to the end of the process; a list that goes earlier takes its
    // documents with it.
    bool const registered = Common::Events::CEventDispatcher::Exists();
    // Events sent after the list is gone (the Listener's shut-down sends some) must not reach it.
    if (registered)
        Common::Events::CEventDispatcher::UnregisterEventHandler(static_cast<Events::CApplicationEventHandler*>(this));
    // The map is the owner, so deleting through it frees each document once; the recent list and
    // the current pointer only refer to the same objects. Each document leaves the dispatcher
    // before it is deleted, unless the dispatcher is already gone.
    for (auto const& entry : m_documents)
    {
        if (registered)
            entry.second->UnregisterEventHandler();
        delete entry.second;
    }
}

// Returns null for an ID that is not listed. The handlers rely on this to tell new documents from
// known ones, so it must not add an entry as operator[] would.
CDocument* CDocumentList::FindDocument(int const& documentID) const
{
    auto const found = m_documents.find(documentID);
    return found == m_documents.end() ? nullptr : found->second;
}

std::vector<int> CDocumentList::GetDocumentIDs() const
{
    std::vector<int> ids;
    for (auto const& entry : m_documents)
        ids.push_back(entry.first);
    return ids;
}

// Takes an ID that is not listed yet, since the assignment to the map would replace the pointer
// already there; the handlers check with FindDocument before they come here. The map becomes the
// owner of the new document.
CDocument* CDocumentList::AddDocument(int documentID)
{
    auto* const document = new CDocument(documentID);
    m_documents[documentID] = document;
    m_recentDocuments.push_front(document);
    document->RegisterEventHandler();
    // Records the present window hierarchy as known, so that ConditionalSynchronizeDocumentList
    // does not take the new document's window for a change it has still to deal with.
    GrafPort* window = nullptr;
    int count = 0;
    Common::Photoshop::GetPSDocViewWndHierarchy(window, count);
    Common::Photoshop::UpdatePSDocViewWndHierarchy(window, count);
    return document;
}

// Removes every reference the list holds before the object is freed: the event registration, the
// place in the recent list and the current pointer. The caller's pointer is set to null after the
// deletion. A document that is not in the map is not deleted, and the caller's pointer then keeps
// its value. No successor is chosen here; OnDocumentClosed does that.
void CDocumentList::DeleteDocument(CDocument*& document)
{
    if (document == nullptr)
        return;
    document->UnregisterEventHandler();
    auto const recent = std::find(m_recentDocuments.begin(), m_recentDocuments.end(), document);
    if (recent != m_recentDocuments.end())
        m_recentDocuments.erase(recent);
    if (m_currentDocument == document)
        m_currentDocument = nullptr;
    auto const found = m_documents.find(document->GetID());
    if (found == m_documents.end())
        return;
    delete found->second;
    document = nullptr;
    m_documents.erase(found);
}

// Makes the document current, or leaves none current when given null. All documents are
// unregistered first, so that afterwards the current one alone receives events, even if
// AddDocument has just registered another. The call does not add the document to the list, and it
// does not switch the editor to it; AddAsCurrent and the synchronizing code do that themselves.
void CDocumentList::SetCurrentDocument(CDocument* document)
{
    for (auto const& entry : m_documents)
        entry.second->UnregisterEventHandler();
    m_currentDocument = nullptr;
    if (document != nullptr)
    {
        // A document that becomes current here is back in the editor, so its ImageReady mark goes.
        // Otherwise the synchronization would keep passing it over when looking for closed
        // documents.
        document->SetInImageReady(false);
        document->RegisterEventHandler();
        m_currentDocument = document;
        // Splicing moves the existing node to the front without copying it, so the list keeps one
        // entry for the document. With A, B, C and C made current, the order becomes C, A, B.
        auto const recent = std::find(m_recentDocuments.begin(), m_recentDocuments.end(), document);
        if (recent != m_recentDocuments.end())
            m_recentDocuments.splice(m_recentDocuments.begin(), m_recentDocuments, recent);
    }
    // Sent last, when m_currentDocument and the recent order already have their new values. It
    // goes out for null too, and also when the same document is set again.
    SendFrontDocumentChanged();
}

// Brings the list in line with the editor in three steps: add what the editor has and the list
// lacks, take back documents returned from ImageReady, and close what the editor no longer has.
// Each step uses the ordinary handlers, so a document found here gets the same treatment as one
// announced by an event.
void CDocumentList::CoreSynchronizeDocumentList()
{
    std::vector<int32_t> hostIDs;
    CDocumentDesc::GetDocumentIDList(hostIDs);
    bool changed = false;
    int32_t hostCurrent = 0;
    if (!hostIDs.empty())
    {
        // Read before the loops below, because they switch the editor from document to document.
        // Zero is kept for an editor with no documents.
        hostCurrent = CDocumentDesc::GetCurrentDocumentID();
        if (FindDocument(hostCurrent) == nullptr)
        {
            OnDocumentCreated(hostCurrent);
            changed = true;
        }
    }
    for (int32_t const id : hostIDs)
    {
        CDocument* const known = FindDocument(id);
        if (known == nullptr && id != hostCurrent)
        {
            // The editor is switched to the document before its handler runs. This disturbs what
            // the user had in front, which is why hostCurrent is restored at the end.
            CDocumentDesc::SetDocumentCurrent(id);
            OnDocumentCreated(id);
            changed = true;
        }
        else if (known != nullptr && known->IsInImageReady())
        {
            known->SetInImageReady(false);
            CDocumentDesc::SetDocumentCurrent(id);
            SetCurrentDocument(known);
            changed = true;
        }
    }
    // OnDocumentClosed erases from m_documents and so invalidates the iterator of the inner loop;
    // the search therefore starts again after each closing. With 3, 5, 8 listed and only 5 in the
    // editor, the first pass closes 3, the second closes 8, and the third finds nothing and ends
    // the loop.
    for (bool closedOne = true; closedOne;)
    {
        closedOne = false;
        for (auto const& [id, document] : m_documents)
        {
            // A document being edited in ImageReady is expected to be missing from the editor's
            // list, so its absence does not count as closing.
            if (document->IsInImageReady() || std::find(hostIDs.begin(), hostIDs.end(), id) != hostIDs.end())
                continue;
            // The id refers to the key inside the map entry that this call erases.
            // OnDocumentClosed reads it only for its first lookup, while the entry still exists,
            // and must stay that way or take a copy.
            OnDocumentClosed(id, CString(), document->GetFileFormat(), true);
            changed = true;
            closedOne = true;
            break;
        }
    }
    if (hostCurrent != 0 && changed)
        CDocumentDesc::SetDocumentCurrent(hostCurrent);
    // The handlers above may have left another document current. Comparing first avoids a
    // front-document event when nothing has moved; with an empty editor the lookup is made with 0.
    CDocument* const current = FindDocument(hostCurrent);
    if (current != m_currentDocument)
        SetCurrentDocument(current);
}

// The two values are passed in one arg() call, which replaces every %1 with the product name and
// %2 with the host's name, and does not search the inserted names for further place marks.
CString CDocumentList::kErrorDocumentsNotFollowed()
{
    return CString(QCoreApplication::translate("CDocumentList", "The %1 Listener plug-in is not loaded, so %1 does not "
                                                                "follow the documents open in %2. Please reinstall %1.")
                       .arg(Common::kProductName(), Common::kHostApplicationName()));
}

// Throws only when four things hold together: the Listener does not follow the documents, the
// plug-in is set up, the list has no current document, and the editor has at least one open. An
// empty editor is no error, since there is nothing to follow.
void CDocumentList::RefuseUnfollowedDocuments() const
{
    if (s_followedByListener || !CPSAutoPlugin::IsSetUp() || m_currentDocument != nullptr)
        return;
    std::vector<int32_t> hostIDs;
    CDocumentDesc::GetDocumentIDList(hostIDs);
    if (!hostIDs.empty())
        throw Common::CException(kErrorDocumentsNotFollowed(), Common::CException::eNormal, CEXCEPTION_LOCATION);
}

// A cheap check that avoids a full synchronization when nothing has changed. Both signs must agree
// before it is skipped: an unchanged window hierarchy and as many listed documents as the count
// returned with it. With two documents listed and a count of 3 the list is synchronized even if
// the hierarchy is reported unchanged. The hierarchy is recorded only afterwards, so a
// synchronization that throws is tried again.
void CDocumentList::ConditionalSynchronizeDocumentList()
{
    RefuseUnfollowedDocuments();
    GrafPort* window = nullptr;
    int count = 0;
    bool const changed = Common::Photoshop::IsPSDocViewWndHierarchyChanged(window, count);
    if (!changed && static_cast<int>(m_recentDocuments.size()) == count)
        return;
    Get()->CoreSynchronizeDocumentList();
    Common::Photoshop::UpdatePSDocViewWndHierarchy(window, count);
}

// Decides for one document whether it meets a search. Types that need a value match nothing when
// the matching field of SSearchValue is null, so calling the wrong overload yields an empty result
// and no exception.
bool CDocumentList::Matches(CDocument const& document, EDocumentSearchType type, SSearchValue const& value)
{
    // A lambda, so that the georeference is only followed once the conditions before it in the &&
    // chain have held.
    auto const coordinateSystem = [&document] { return document.GetGeoreference()->GetCoordinateSystem(); };
    switch (type)
    {
    case eDocumentSearchAll:
        return true;
    case eDocumentSearchGeoreferenced:
        return document.IsGeoreferenced();
    case eDocumentSearchWithCoordinateSystem:
        return document.HasCoordinateSystem();
    // Only georeferenced documents can match; one without any georeferencing is not reported as
    // lacking a coordinate system.
    case eDocumentSearchWithoutCoordinateSystem:
        return document.IsGeoreferenced() && !document.HasCoordinateSystem();
    case eDocumentSearchSameCoordinateSystem:
        return value.coordinateSystem != nullptr && document.HasCoordinateSystem() &&
               document.GetGeoreference()->HasBGeoreference() &&
               *coordinateSystem() == *value.coordinateSystem;
    // Not the exact opposite of the case above, which also asks for HasBGeoreference. A document
    // with an equal coordinate system but without that falls under neither.
    case eDocumentSearchOtherCoordinateSystem:
        return value.coordinateSystem != nullptr && document.HasCoordinateSystem() &&
               !(*coordinateSystem() == *value.coordinateSystem);
    case eDocumentSearchInImageReady:
        return document.IsInImageReady();
    case eDocumentSearchNotInImageReady:
        return !document.IsInImageReady();
    case eDocumentSearchReferencePath:
        return value.text != nullptr && document.IsGeoreferenced() &&
               Common::Utilities::CFilePathUtils::ArePathsEqual(document.GetGeoreference()->GetPath(),
                                                                *value.text);
    case eDocumentSearchTitle:
        return value.text != nullptr && document.GetName() == *value.text;
    // Reached only when there is a document to test: an unknown type searched in an empty list
    // gives 0 and does not throw.
    default:
        throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
    }
}

// Common end of all the list and count calls. With a null out it only counts; otherwise out is
// emptied first, so on return its size equals the result. The document to leave out is recognized
// by its ID, not by its address. The pointers handed out still belong to the list.
long CDocumentList::Search(DocumentList* out, EDocumentSearchType type, SSearchValue const& value,
                           CDocument const* exclude) const
{
    if (out != nullptr)
        out->clear();
    long count = 0;
    for (auto const& [id, document] : m_documents)
    {
        if (exclude != nullptr && id == exclude->GetID())
            continue;
        if (!Matches(*document, type, value))
            continue;
        if (out != nullptr)
            out->push_back(document);
        ++count;
    }
    return count;
}

// Passes no value, so it suits the types that need none; eDocumentSearchTitle, for instance, would
// find nothing through this overload.
long CDocumentList::GetDocumentListEx(DocumentList* out, EDocumentSearchType type,
                                      CDocument const* exclude) const
{
    return Search(out, type, SSearchValue{}, exclude);
}

long CDocumentList::GetDocumentListEx(DocumentList* out, EDocumentSearchType type,
                                      RezIvur::BCoordSys const& value, CDocument const* exclude) const
{
    // The search value holds only the address of the caller's object. That is enough because it is
    // used during this call and not kept.
    return Search(out, type, SSearchValue{&value, nullptr}, exclude);
}

long CDocumentList::GetDocumentListEx(DocumentList* out, EDocumentSearchType type, CString const& value,
                                      CDocument const* exclude) const
{
    return Search(out, type, SSearchValue{nullptr, &value}, exclude);
}

// The vector of results is the caller's own, but the documents in it are not: a pointer becomes
// invalid once DeleteDocument removes that document.
CDocumentList::DocumentList CDocumentList::GetDocumentList(EDocumentSearchType type,
                                                           CDocument const* exclude) const
{
    DocumentList found;
    GetDocumentListEx(&found, type, exclude);
    return found;
}

CDocumentList::DocumentList CDocumentList::GetDocumentList(EDocumentSearchType type,
                                                           RezIvur::BCoordSys const& value,
                                                           CDocument const* exclude) const
{
    DocumentList found;
    GetDocumentListEx(&found, type, value, exclude);
    return found;
}

CDocumentList::DocumentList CDocumentList::GetDocumentList(EDocumentSearchType type, CString const& value,
                                                           CDocument const* exclude) const
{
    DocumentList found;
    GetDocumentListEx(&found, type, value, exclude);
    return found;
}

long CDocumentList::GetDocumentCount(EDocumentSearchType type) const
{
    // Gives the same number as the search would, since every document matches this type and none
    // is left out here.
    if (type == eDocumentSearchAll)
        return static_cast<long>(m_documents.size());
    return GetDocumentListEx(nullptr, type, nullptr);
}

long CDocumentList::GetDocumentCount(EDocumentSearchType type, RezIvur::BCoordSys const& value) const
{
    return GetDocumentListEx(nullptr, type, value, nullptr);
}

long CDocumentList::GetDocumentCount(EDocumentSearchType type, CString const& value) const
{
    return GetDocumentListEx(nullptr, type, value, nullptr);
}

// Passing a document as exclude lets it keep its own reference path: if it alone uses the path,
// the answer is true. Documents that are not georeferenced are not considered.
bool CDocumentList::IsUniqueReferenceName(CString const& path, CDocument const* exclude) const
{
    return GetDocumentListEx(nullptr, eDocumentSearchReferencePath, path, exclude) == 0;
}

// Works out which document a closing notice is about by comparing the list with the editor, and
// returns 0 if none can be named. With no documents left in the editor it takes the most recently
// used one. Otherwise, with 4 and 7 listed and only 7 still open, it returns 4, unless 4 is in
// ImageReady.
int CDocumentList::GetClosedDocumentID()
{
    CDocumentList const& list = *Get();
    if (CDocumentDesc::GetDocumentsCount() == 0)
        return list.m_recentDocuments.empty() ? 0 : list.m_recentDocuments.front()->GetID();
    // The editor notifies after it has closed the document: a listed one it no longer has is the
    // one that went, whatever the current document.
    for (auto const& [id, document] : list.m_documents)
        if (!document->IsInImageReady() && !CDocumentDesc::IsThereDocumentID(id))
            return id;
    if (list.m_currentDocument == nullptr)
        return 0;
    if (CDocumentDesc::GetCurrentDocumentID() != list.m_currentDocument->GetID())
        return list.m_currentDocument->GetID();
    return 0;
}

// Appends to titles without clearing it, so a caller can collect from several lists.
void CDocumentList::DocumentList2StringList(DocumentList const& documents, QStringList& titles)
{
    for (CDocument const* document : documents)
        titles.append(document->GetName());
}

// Builds one readable line for each document. No lines at all means that there is no list object;
// a list without documents gives the single line "no documents".
QStringList CDocumentList::DescribeDocuments()
{
    QStringList lines;
    if (!Exists())
        return lines;
    CDocumentList const& list = *Get();
    for (auto const& [id, document] : list.m_documents)
    {
        // The ID fills %1 first, then name and mark fill %2 and %3 together, so a percent sign in
        // a document name is not taken for a place mark. A current document 7 gives: document 7
        // "map.tif" (current).
        QString line =
            QStringLiteral("document %1 \"%2\"%3")
                .arg(id)
                .arg(document->GetName(),
                     document == list.m_currentDocument ? QStringLiteral(" (current)") : QString());
        if (!document->IsGeoreferenced())
        {
            lines.append(line + QStringLiteral(": not georeferenced"));
            continue;
        }
        Geo::CGeoreferenceFile const& file = *document->GetGeoreference();
        // The number stands in for the name when the format lookup throws, so one unknown format
        // does not cost the rest of the description.
        QString format = QString::number(file.GetFormat());
        try
        {
            format = CFormatsDB::Get()->GetFormatByID(file.GetFormat())->GetName();
        }
        catch (Common::CException const&)
        {
        }
        lines.append(line + QStringLiteral(": reference file %1, format %2, mode %3, %4")
                                .arg(file.GetPath(), format,
                                     Geo::CGeoBase::GetModeName(file.GetMaintenanceMode()),
                                     file.IsSynchronized() ? QStringLiteral("synchronized")
                                                           : QStringLiteral("not synchronized")));
    }
    if (lines.isEmpty())
        lines.append(QStringLiteral("no documents"));
    return lines;
}

// Asks about tracing before anything else, so that the lines are not built when nobody would get
// them.
void CDocumentList::TraceDocumentList() const
{
    if (!CScriptSuiteBridge::IsTracing())
        return;
    for (QString const& line : DescribeDocuments())
        CScriptSuiteBridge::Trace(("list: " + line).toUtf8().constData());
}

// Makes a new document current in the list and in the editor. It does not look for georeferencing;
// callers that want it call Locate or copy it afterwards. The ID must not be listed yet.
CDocument* CDocumentList::AddAsCurrent(int documentID)
{
    CDocument* const document = AddDocument(documentID);
    SetCurrentDocument(document);
    CDocumentDesc::SetDocumentCurrent(documentID);
    return document;
}

// Looks for the document's georeferencing and, only if some was found, assigns the initial
// snapshot state as the document's opening state.
void CDocumentList::Locate(CDocument& document)
{
    {
        // The inner braces limit this object's life to the search, so it is destroyed before the
        // state is assigned, and also when the search throws.
        CDisableHostAppMenuBar const menuBar;
        document.LocateGeoreferencing();
    }
    if (document.IsGeoreferenced())
        document.AssignDocumentState(DocumentStateManager::CDocumentStateManager::kInitialSnapshotStateID,
                                     DocumentStateManager::CDocumentStateManager::kOpeningStateID);
}

// Does nothing while s_notifyEventProcessed is false, or when the document is known already, for
// instance because a synchronization came before the event. Unlike OnDocumentCreated it looks for
// georeferencing without first checking for a file path.
void CDocumentList::OnDocumentOpened(int const& documentID)
{
    if (!s_notifyEventProcessed || FindDocument(documentID) != nullptr)
        return;
    Locate(*AddAsCurrent(documentID));
}

// Serves the synchronization and CreateUnknownEditorDocuments as well as the event itself, so the
// document may well have a file already.
void CDocumentList::OnDocumentCreated(int const& documentID)
{
    if (FindDocument(documentID) != nullptr)
        return;
    CDocument* const document = AddAsCurrent(documentID);
    // A new untitled document has no file to find a reference file beside.
    if (!document->GetFilePath().isEmpty())
        Locate(*document);
}

// Shared by the events whose new documents take over no georeferencing. A document already listed
// is not made current either.
void CDocumentList::AddUnknownAsCurrent(int documentID)
{
    if (FindDocument(documentID) == nullptr)
        AddAsCurrent(documentID);
}

void CDocumentList::OnDocumentFromImage(int const& documentID)
{
    // A duplicate the editor has closed again before its event arrives (a tile of a tiling) joins
    // no list.
    if (FindDocument(documentID) != nullptr || !IsOpenInEditor(documentID))
        return;
    // Must be read before AddAsCurrent, which makes the duplicate current. The document that was
    // current until then is taken as the one duplicated, and its georeferencing is passed on.
    CDocument* const source = m_currentDocument;
    CDocument* const duplicate = AddAsCurrent(documentID);
    if (source != nullptr && source->IsGeoreferenced())
        duplicate->SetGeoreference(*source->GetGeoreference());
}

void CDocumentList::OnDocumentFromCalculations(int const& documentID)
{
    // A known document is left alone, current or not: adding it again would fail.
    AddUnknownAsCurrent(documentID);
}

void CDocumentList::OnDocumentFromChannel(int const& documentID)
{
    AddUnknownAsCurrent(documentID);
}

void CDocumentList::OnDocumentFromLayer(int const& documentID)
{
    AddUnknownAsCurrent(documentID);
}

void CDocumentList::OnDocumentFromSelection(int const& documentID)
{
    AddUnknownAsCurrent(documentID);
}

void CDocumentList::OnAntiAliasedPICTImported(int const& documentID)
{
    AddUnknownAsCurrent(documentID);
}

void CDocumentList::OnPICTResourceImported(int const& documentID)
{
    AddUnknownAsCurrent(documentID);
}

void CDocumentList::OnContractSheetIIComplited(int const& documentID)
{
    AddUnknownAsCurrent(documentID);
}

void CDocumentList::OnPicturePackageComplited(int const& documentID)
{
    AddUnknownAsCurrent(documentID);
}

// The document leaves the editor but stays listed with a mark, at the back of the recent order.
// With A, B, C and A handed over, the order becomes B, C, A and B is made current. The mark is set
// before the front is examined, so a sole document, which is still at the front, leaves none
// current.
void CDocumentList::OnDocumentEditInImageReady(int const& documentID)
{
    CDocument* const document = FindDocument(documentID);
    if (document == nullptr)
        return;
    document->SetInImageReady(true);
    auto const found = std::find(m_recentDocuments.begin(), m_recentDocuments.end(), document);
    if (found != m_recentDocuments.end())
        m_recentDocuments.splice(m_recentDocuments.end(), m_recentDocuments, found);
    CDocument* const first = m_recentDocuments.empty() ? nullptr : m_recentDocuments.front();
    SetCurrentDocument(first != nullptr && !first->IsInImageReady() ? first : nullptr);
}

// Adds each document the editor has and the list lacks, switching the editor to it first. The last
// one added stays current; the earlier current document is not restored here.
void CDocumentList::CreateUnknownEditorDocuments()
{
    int32_t const count = CDocumentDesc::GetDocumentsCount();
    for (int32_t index = 1; index <= count; ++index)
    {
        int32_t const id = CDocumentDesc::GetDocumentIDByIndex(index);
        if (FindDocument(id) != nullptr)
            continue;
        CDocumentDesc::SetDocumentCurrent(id);
        OnDocumentCreated(id);
    }
}

// The ID is ignored because the command can leave several new documents, and the scan of the
// editor finds them all.
void CDocumentList::OnCropStraightenPhotosComplited(int const& /*documentID*/)
{
    CreateUnknownEditorDocuments();
}

void CDocumentList::OnChannelsSplit()
{
    if (m_currentDocument == nullptr)
        return;
    // Saved beforehand because adding the channel documents changes m_currentDocument. The split
    // document is closed last, with an empty path and an unknown format, since the event supplies
    // neither.
    int const splitID = m_currentDocument->GetID();
    CreateUnknownEditorDocuments();
    OnDocumentClosed(splitID, CString(), CString(CDocument::kFormatUnknown), true);
}

// Gives a saved tile its own georeferencing, derived from that of the source. A tile without a
// file, an unlisted document, a source without georeferencing or an unknown format ends the work
// quietly.
void CDocumentList::OnTiling(Events::CTilingEvent const& event)
{
    CString const tilePath = CDocumentDesc::GetDocumentPathByID(event.tileDocumentID);
    if (tilePath.isEmpty())
        return;
    CDocument* const source = FindDocument(event.sourceDocumentID);
    CDocument* const tile = FindDocument(event.tileDocumentID);
    if (source == nullptr || !source->IsGeoreferenced() || tile == nullptr)
        return;
    auto const format = static_cast<Common::Geo::EGeoreferenceFormat>(event.referenceFormat);
    CFileFormatInfo const* const info = CFormatsDB::Get()->GetFormatByID(format);
    if (info == nullptr)
        return;
    // The reference file lies beside the tile and shares its name up to the last dot. With the
    // extension "tab", D:/out/map.v2.tif leads to D:/out/map.v2.tab.
    QFileInfo const file(tilePath);
    CString const referencePath(file.path() + QLatin1Char('/') + file.completeBaseName() + QLatin1Char('.') +
                                info->GetFirstExtension(eIODirectionInput, true));
    // The tile was saved before the list heard of the save (that news waits until the run is
    // over): its file is taken now, so that a georeference stored in it is stored in a TIFF, and
    // closing the tile finds it stored there.
    tile->UpdateLastRecordedFilePath();
    tile->UpdateLastRecoredFormat();
    // Works on a copy, so the source keeps its own georeference. The copy is moved by the tile's
    // left and top offset and given its format and path before the tile receives it, because the
    // synchronization below writes what the tile then holds.
    Geo::CGeoreferenceFile copy(*source->GetGeoreference());
    copy.Translate(event.left, event.top);
    copy.SetFormat(format);
    copy.SetPath(referencePath);
    tile->SetGeoreferenceFile(copy, true);
    // The first tile, index 0, opens the series for the warning policy and the later ones continue
    // it. The recorded time data is refreshed only after a successful write.
    if (tile->SynchronizeGeoreference(true, event.tileIndex == 0 ? Geo::eWarningPolicySeriesFirst
                                                                 : Geo::eWarningPolicySeriesNext))
        tile->UpdateLastRecordedTimeData();
}

// Stores the georeference of a document being closed; the caller ensures that it has one. A
// side-car file already synchronized needs nothing. With a path, the data is written for that
// file. Without one, a modified document is synchronized, and the user is asked only if that
// throws; an unmodified one is just noted in m_closedWithoutSaving.
void CDocumentList::StoreClosingGeoreference(CDocument& document, CString const& path, CString const& format)
{
    document.SetClosed(format, path);
    Geo::CGeoreferenceFile const& file = *document.GetGeoreference();
    if (CFormatsDB::Get()->GetFormatByID(file.GetFormat())->IsSideCar() && file.IsSynchronized())
        return;
    if (!path.isEmpty())
    {
        CDocument::SynchronizeGeoreference(true, file, format, path, document.GetName(),
                                           document.GetGeometry(), document.GetColorInfo(), nullptr,
                                           Geo::eWarningPolicySingle, true);
        return;
    }
    try
    {
        if (document.WasModified())
            document.SynchronizeGeoreference(true, Geo::eWarningPolicySingle, true);
        else
            m_closedWithoutSaving = true;
        return;
    }
    catch (std::exception const&)
    {
        m_closedWithoutSaving = true;
    }
    // Long titles are shortened in the middle, which keeps the beginning and the end recognizable
    // and the message box to a reasonable width.
    CString const title = document.GetName().GetClipped(Geo::CFormatFile::kNameClippedLength,
                                                        CString::eClipMiddle, CString("..."));
    int const answer = Common::GUI::CSafeMessageBox::warning(
        Common::kProductName(), CString(kWarningSaveGeoreference().arg(title)),
        Common::GUI::CMessageBox::Yes | Common::GUI::CMessageBox::Default,
        Common::GUI::CMessageBox::No | Common::GUI::CMessageBox::Escape);
    // Only the low eight bits of the answer are compared, so flags above them, such as those
    // combined with the buttons, do not disturb the test.
    if ((answer & 0xff) == Common::GUI::CMessageBox::Yes)
        document.SynchronizeGeoreference(true, Geo::eWarningPolicySingle);
}

// The georeference is stored first, because that needs the document, which DeleteDocument then
// frees. The flag m_closedWithoutSaving is reset for each known document, so it describes the
// latest closing only.
void CDocumentList::OnDocumentClosed(int const& documentID, CString const& path, CString const& format,
                                     bool /*flag*/)
{
    CDocument* document = FindDocument(documentID);
    if (document == nullptr)
        return;
    m_closedWithoutSaving = false;
    if (document->IsGeoreferenced())
        StoreClosingGeoreference(*document, path, format);
    DeleteDocument(document);
    CDocument* next = nullptr;
    // The editor is asked for its current document only when it has one and the plug-in is not
    // shutting down. If that document is not listed, the list is left without a current one.
    if (!CPSAutoPlugin::IsCurrentPluginShuttingDown() && CDocumentDesc::GetDocumentsCount() > 0)
        next = FindDocument(CDocumentDesc::GetCurrentDocumentID());
    SetCurrentDocument(next);
}

// An ID of 0 means that the event named no document, and the current one is taken, which may be
// null. OnDocumentSaved does not use this and looks up its ID directly.
CDocument* CDocumentList::SavedDocument(int documentID) const
{
    // A save the editor reports late, of a document closed since, is no save of the current one.
    if (documentID != 0)
        return FindDocument(documentID);
    return m_currentDocument;
}

void CDocumentList::OnDocumentSaved(int const& documentID)
{
    if (CDocument* const document = FindDocument(documentID))
        document->OnSaved();
}

void CDocumentList::OnDocumentSavedAs(int const& documentID)
{
    if (CDocument* const document = SavedDocument(documentID))
        document->OnSavedAs();
}

void CDocumentList::OnDocumentSavedACopy(int const& documentID, CString const& path, CString const& format)
{
    if (CDocument* const document = SavedDocument(documentID))
        document->OnSavedACopy(path, format);
}

// An ID that is not listed leaves no document current. The state manager is told after the switch,
// so the newly selected document gets the event.
void CDocumentList::OnDocumentSelected(int const& documentID)
{
    SetCurrentDocument(FindDocument(documentID));
    if (m_currentDocument != nullptr && m_currentDocument->IsGeoreferenced())
        m_currentDocument->GetStateManager().OnDocumentEvent(2);
}

// Answers from the list and not from the editor, so a document handed to ImageReady still counts
// as open.
bool CDocumentList::IsDocumentOpen(int documentID) const
{
    return FindDocument(documentID) != nullptr;
}

// Null covers both an unknown document and one without georeferencing. The result is reached
// through the listed document and must not be kept beyond its closing.
Geo::CGeoreferenceInfo const* CDocumentList::FindDocumentGeoreference(int documentID) const
{
    CDocument const* const document = FindDocument(documentID);
    return document != nullptr && document->IsGeoreferenced() ? document->GetGeoreference() : nullptr;
}

} // namespace ORV::Core
