#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Common/Code/General/CString.h"
#include "Core/Events/CApplicationEventHandler.h"
#include "Core/General/CDocument.h"
#include "Core/Geo/IDocumentGeoreferenceLookup.h"

#include <QStringList>

#include <list>
#include <map>
#include <vector>

namespace RezIvur
{
class BCoordSys;
}

namespace ORV::Core
{

// What a search of the document list matches.
enum EDocumentSearchType : int
{
    eDocumentSearchAll = 0,
    eDocumentSearchGeoreferenced = 1,
    eDocumentSearchWithCoordinateSystem = 2,
    eDocumentSearchWithoutCoordinateSystem = 3,
    eDocumentSearchSameCoordinateSystem = 4,  // value: the coordinate system
    eDocumentSearchOtherCoordinateSystem = 5, // value: the coordinate system
    eDocumentSearchInImageReady = 6,
    eDocumentSearchNotInImageReady = 7,
    eDocumentSearchReferencePath = 8, // value: the reference-file path
    eDocumentSearchTitle = 9          // value: the title
};

// The product's documents, one for each open editor document it knows, owned here and keyed by
// the editor's document ID, with the order in which they were current. Only the current
// document's handlers are registered with the event dispatcher. The list follows the editor's
// application events and, since the editor does not report everything, can re-read the editor's
// documents. Made on first use and never deleted by the product.
class CDocumentList : public Common::CSingleton<CDocumentList>,
                      public Events::CApplicationEventHandler,
                      public Geo::IDocumentGeoreferenceLookup
{
public:
    using DocumentList = std::list<CDocument*>;

    CDocumentList();
    ~CDocumentList() override;
    CDocumentList(CDocumentList const&) = delete;
    CDocumentList& operator=(CDocumentList const&) = delete;

    bool IsOpenDocument() const { return m_currentDocument != nullptr; }
    CDocument* GetCurrentDocument() const { return m_currentDocument; }
    CDocument* FindDocument(int const& documentID) const;
    // The host document IDs of every document, ascending.
    std::vector<int> GetDocumentIDs() const;
    DocumentList const& GetRecentDocuments() const { return m_recentDocuments; }

    // A new document for the ID, registered and at the front of the recent ones.
    CDocument* AddDocument(int documentID);
    // Unregisters, removes and deletes the document; the pointer becomes null.
    void DeleteDocument(CDocument*& document);
    // Only that document's handlers stay registered; the front-document-changed event goes out
    // every time.
    void SetCurrentDocument(CDocument* document);

    // Brings the list in line with the editor's open documents.
    void CoreSynchronizeDocumentList();
    // The same, when the editor's document windows changed since the last time.
    void ConditionalSynchronizeDocumentList();

    // The matches in ascending ID order, the excluded document left out; a type outside 0 to 9
    // throws CExceptionUnknownEnum when there is a document to test. Types 4 and 5 take a
    // coordinate system and 8 and 9 a text; without their value they match nothing.
    long GetDocumentListEx(DocumentList* out, EDocumentSearchType type, CDocument const* exclude) const;
    long GetDocumentListEx(DocumentList* out, EDocumentSearchType type, RezIvur::BCoordSys const& value,
                           CDocument const* exclude) const;
    long GetDocumentListEx(DocumentList* out, EDocumentSearchType type, Common::CString const& value,
                           CDocument const* exclude) const;
    DocumentList GetDocumentList(EDocumentSearchType type, CDocument const* exclude = nullptr) const;
    DocumentList GetDocumentList(EDocumentSearchType type, RezIvur::BCoordSys const& value,
                                 CDocument const* exclude = nullptr) const;
    DocumentList GetDocumentList(EDocumentSearchType type, Common::CString const& value,
                                 CDocument const* exclude = nullptr) const;
    long GetDocumentCount(EDocumentSearchType type) const;
    long GetDocumentCount(EDocumentSearchType type, RezIvur::BCoordSys const& value) const;
    long GetDocumentCount(EDocumentSearchType type, Common::CString const& value) const;
    // No georeferenced document but the excluded one has its reference file at the path.
    bool IsUniqueReferenceName(Common::CString const& path, CDocument const* exclude) const;

    // The ID of the document the editor has just closed (its close notification names none); 0
    // when it cannot be told.
    static int GetClosedDocumentID();
    static void DocumentList2StringList(DocumentList const& documents, QStringList& titles);
    void PrintDocumentListToLog() {}
    // With tracing on, one line per document: ID, title, reference file, format, mode and whether
    // the file holds the georeference.
    void TraceDocumentList() const;
    static QStringList DescribeDocuments();

    // Opened documents are followed once the Listener has handled the editor's first notification.
    static void SetNotifyEventProcessed(bool processed) { s_notifyEventProcessed = processed; }
    static bool IsNotifyEventProcessed() { return s_notifyEventProcessed; }
    bool IsClosedWithoutSaving() const { return m_closedWithoutSaving; }

    // The application events.
    void OnDocumentCreated(int const& documentID) override;
    void OnDocumentOpened(int const& documentID) override;
    void OnDocumentClosed(int const& documentID, Common::CString const& path, Common::CString const& format,
                          bool flag) override;
    void OnDocumentSaved(int const& documentID) override;
    void OnDocumentSavedAs(int const& documentID) override;
    void OnDocumentSavedACopy(int const& documentID, Common::CString const& path,
                              Common::CString const& format) override;
    void OnDocumentSelected(int const& documentID) override;
    // Documents the editor made from others: a duplicate takes the georeference of the document
    // it was made from; the rest join the list as they are.
    void OnDocumentFromImage(int const& documentID) override;
    void OnDocumentFromCalculations(int const& documentID) override;
    void OnDocumentFromChannel(int const& documentID) override;
    void OnDocumentFromLayer(int const& documentID) override;
    void OnDocumentFromSelection(int const& documentID) override;
    void OnAntiAliasedPICTImported(int const& documentID) override;
    void OnPICTResourceImported(int const& documentID) override;
    void OnContractSheetIIComplited(int const& documentID) override;
    void OnPicturePackageComplited(int const& documentID) override;
    void OnDocumentEditInImageReady(int const& documentID) override;
    // Every editor document the list does not know is created in it.
    void OnCropStraightenPhotosComplited(int const& documentID) override;
    // The channel documents join the list and the split document leaves it.
    void OnChannelsSplit() override;
    // A saved tile gets the source's georeference, moved to the tile, in its own reference file.
    void OnTiling(Events::CTilingEvent const& event) override;
    // Actions, batches and scripts the editor played: while scripting support is off, a warning
    // that they may damage georeferenced documents; a batch into another folder also warns that
    // the files saved there are not georeferenced.
    void OnActionPlayed(int const& documentID) override;
    void OnBatchCompleted(int documentID, Common::CString const& destination) override;
    void OnScriptPlayed(int const& documentID) override;

    // What a georeference asks of the open documents.
    bool IsDocumentOpen(int documentID) const override;
    Geo::CGeoreferenceInfo const* FindDocumentGeoreference(int documentID) const override;

private:
    struct SSearchValue
    {
        RezIvur::BCoordSys const* coordinateSystem = nullptr;
        Common::CString const* text = nullptr;
    };

    long Search(DocumentList* out, EDocumentSearchType type, SSearchValue const& value,
                CDocument const* exclude) const;
    static bool Matches(CDocument const& document, EDocumentSearchType type, SSearchValue const& value);
    // Adds the document and makes it current and the editor's current one.
    CDocument* AddAsCurrent(int documentID);
    // Finds the document's reference file with the editor's menu bar disabled; the initial
    // snapshot then takes the opening state with it.
    static void Locate(CDocument& document);
    // The document the editor saved: the one the event names (none when the list does not know
    // it), or the current one when the event names none.
    CDocument* SavedDocument(int documentID) const;
    // An ID the list does not know joins it as the current document; a known one is left alone.
    void AddUnknownAsCurrent(int documentID);
    // Creates every editor document the list does not know, each made the editor's current first.
    void CreateUnknownEditorDocuments();
    void StoreClosingGeoreference(CDocument& document, Common::CString const& path,
                                  Common::CString const& format);
    // The action warning of an action or a batch while scripting support is off: the played
    // document becomes current first.
    void WarnOfUnsupportedAction(int documentID, bool& dontShow, bool restoreKeyboard);

    std::map<int, CDocument*> m_documents;
    DocumentList m_recentDocuments;
    CDocument* m_currentDocument = nullptr;
    bool m_closedWithoutSaving = false;

    static inline bool s_notifyEventProcessed = false;
};

} // namespace ORV::Core
