#include "Core/General/CDocumentList.h"

#include "Common/Code/Photoshop/CDocumentDesc.h"

namespace ORV::Core
{

using Common::Photoshop::CDocumentDesc;

CDocumentList::~CDocumentList() = default;

CDocument* CDocumentList::FindDocument(int const& documentID) const
{
    auto const found = m_documents.find(documentID);
    return found == m_documents.end() ? nullptr : found->second.get();
}

std::vector<int> CDocumentList::GetDocumentIDs() const
{
    std::vector<int> ids;
    for (auto const& entry : m_documents)
        ids.push_back(entry.first);
    return ids;
}

void CDocumentList::AddDocument(std::unique_ptr<CDocument> document)
{
    int const id = document->GetDocumentID();
    m_current = document.get();
    m_lastCurrentID = id;
    m_documents[id] = std::move(document);
}

int CDocumentList::GetClosedDocumentID() const
{
    if (CDocumentDesc::GetDocumentsCount() == 0)
        return m_documents.empty() ? 0 : m_lastCurrentID;
    int const hostCurrent = CDocumentDesc::GetCurrentDocumentID();
    if (m_current != nullptr && m_current->GetDocumentID() != hostCurrent)
        return m_current->GetDocumentID();
    for (auto const& [id, document] : m_documents)
        if (!CDocumentDesc::IsThereDocumentID(id))
            return id;
    return 0;
}

void CDocumentList::OnDocumentClosed(int const& documentID, Common::CString const& /*path*/, Common::CString const& /*format*/, bool /*flag*/)
{
    auto const found = m_documents.find(documentID);
    if (found == m_documents.end())
        return;
    if (m_current == found->second.get())
        m_current = nullptr;
    m_documents.erase(found);
    if (CDocumentDesc::GetDocumentsCount() == 0)
        return;
    m_current = FindDocument(CDocumentDesc::GetCurrentDocumentID());
    if (m_current != nullptr)
        m_lastCurrentID = m_current->GetDocumentID();
}

} // namespace ORV::Core
