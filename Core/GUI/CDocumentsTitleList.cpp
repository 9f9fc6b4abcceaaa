/*
 * Builds the combo-box texts for a set of documents and translates between combo-box indices and
 * documents. The constructor sorts its own copy of the pointers and then appends one title per
 * document in that order, so titles and documents run in parallel. An optional first entry shifts
 * the combo-box indices by one, which both lookups allow for. Only pointers are held, so the
 * documents must still exist when a lookup is made.
 */
#include "Core/GUI/CDocumentsTitleList.h"

#include "Common/Code/General/CExceptionDocumentNotFound.h"
#include "Core/General/CDocument.h"
#include "Core/General/CGeoreferenceFile.h"

#include <algorithm>

namespace ORV::Core::GUI
{

namespace
{
char const* const kDescriptionPrefix = " (";
char const* const kDescriptionPostfix = ")";
// An entry shows its coordinate system only when at least this many characters are left for it.
constexpr long kLeastDescriptionLength = 6;
} // namespace

bool DocumentNameLess(CDocument const* first, CDocument const* second)
{
    return first->GetName() < second->GetName();
}

CDocumentsTitleList::CDocumentsTitleList(std::list<CDocument*> const& documents, unsigned long maximumLength,
                                         Common::CString const* firstEntry)
    : m_documents(documents.begin(), documents.end()), m_hasFirstEntry(firstEntry != nullptr),
      m_maximumLength(maximumLength)
{
    std::sort(m_documents.begin(), m_documents.end(), DocumentNameLess);
    // Without documents the string list stays empty, even when a first entry was given.
    if (m_documents.empty())
        return;
    if (firstEntry != nullptr)
        m_titles.append(*firstEntry);
    for (CDocument const* document : m_documents)
        m_titles.append(EntryOf(*document));
}

QString CDocumentsTitleList::EntryOf(CDocument const& document) const
{
    Common::CString const title = document.GetName();
    long const used = title.length() + Common::CString(kDescriptionPrefix).length() +
                      Common::CString(kDescriptionPostfix).length();
    // Signed arithmetic lets a title longer than the maximum give a negative room rather than wrap
    // to a huge one. With a maximum of 20, a 7-character title uses 10 and leaves 10 for the
    // description; a 12-character title uses 15, leaves 5 and is shown alone.
    long const room = static_cast<long>(m_maximumLength) - used;
    if (room < kLeastDescriptionLength)
        return title;
    Geo::CGeoreferenceFile const* const georeference = document.GetGeoreference();
    Common::CString description;
    if (georeference->HasCoordinateSystem())
        description = QString::fromStdWString(georeference->GetCoordinateSystem()->GetName().ToWString());
    return title + kDescriptionPrefix +
           description.GetClipped(static_cast<int>(room), Common::CString::eClipMiddle,
                                  Common::CString::kEllipse()) +
           kDescriptionPostfix;
}

CDocument const* CDocumentsTitleList::GetDocumentByIndex(unsigned long index) const
{
    if (m_hasFirstEntry)
    {
        // With a first entry and two documents, index 0 gives null, 1 and 2 give the documents and
        // 3 gives null.
        if (index == 0)
            return nullptr;
        --index;
    }
    return index < m_documents.size() ? m_documents[index] : nullptr;
}

unsigned long CDocumentsTitleList::GetIndexByDocument(CDocument const& document) const
{
    // Matches by ID, so another CDocument object with the same ID is found too.
    auto const found = std::find_if(m_documents.begin(), m_documents.end(),
                                    [&](CDocument const* listed)
                                    { return listed->GetDocumentID() == document.GetDocumentID(); });
    if (found == m_documents.end())
        throw Common::CExceptionDocumentNotFound(CEXCEPTION_LOCATION);
    return static_cast<unsigned long>(found - m_documents.begin()) + (m_hasFirstEntry ? 1 : 0);
}

} // namespace ORV::Core::GUI
