#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Common/Code/General/CString.h"
#include "Core/Events/CApplicationEventHandler.h"
#include "Core/General/CDocument.h"

#include <map>
#include <memory>
#include <vector>

namespace ORV::Core
{

// The product's documents, one per open editor document, owned here; registered with the event
// dispatcher by the set-up. The documents are read from the editor with the document model; until
// then the list holds what is added to it.
class CDocumentList : public Common::CSingleton<CDocumentList>, public Events::CApplicationEventHandler
{
public:
    CDocumentList() = default;
    ~CDocumentList() override;

    // Null when there is none.
    CDocument* GetCurrentDocument() const { return m_current; }
    bool IsOpenDocument() const { return m_current != nullptr; }
    CDocument* FindDocument(int const& documentID) const;
    // The host document IDs of every product document, in ID order.
    std::vector<int> GetDocumentIDs() const;
    // Takes the document over and makes it current.
    void AddDocument(std::unique_ptr<CDocument> document);

    // The host document ID of the product document the editor has just closed; 0 when none.
    int GetClosedDocumentID() const;
    // Re-reads the editor's documents when they changed; the document model does the reading.
    void ConditionalSynchronizeDocumentList() {}

    // An unknown ID changes nothing; otherwise the document is dropped and the editor's current
    // document becomes the current one.
    void OnDocumentClosed(int const& documentID, Common::CString const& path, Common::CString const& format, bool flag) override;

private:
    std::map<int, std::unique_ptr<CDocument>> m_documents;
    CDocument* m_current = nullptr;
    int m_lastCurrentID = 0;
};

} // namespace ORV::Core
