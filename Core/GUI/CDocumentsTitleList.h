#pragma once

#include "Common/Code/General/CString.h"

#include <QStringList>

#include <list>
#include <vector>

namespace ORV::Core
{
class CDocument;
}

namespace ORV::Core::GUI
{

// True when the first document's title sorts before the second's.
bool DocumentNameLess(CDocument const* first, CDocument const* second);

// The entries of a combo box that offers open georeferenced documents: each title followed by the
// name of its coordinate system in brackets, sorted by title, optionally after a first entry that
// stands for no document. The documents stay the caller's.
class CDocumentsTitleList
{
public:
    // An entry takes at most maximumLength characters; firstEntry may be null.
    CDocumentsTitleList(std::list<CDocument*> const& documents, unsigned long maximumLength,
                        Common::CString const* firstEntry);

    QStringList const& GetStringList() const { return m_titles; }
    // The documents listed, without the first entry.
    unsigned long GetCount() const { return static_cast<unsigned long>(m_documents.size()); }
    // Null for the first entry and past the end.
    CDocument const* GetDocumentByIndex(unsigned long index) const;
    // The combo-box index of the document with the same editor ID; throws CExceptionDocumentNotFound
    // for one not listed.
    unsigned long GetIndexByDocument(CDocument const& document) const;

private:
    QString EntryOf(CDocument const& document) const;

    std::vector<CDocument const*> m_documents;
    QStringList m_titles;
    bool m_hasFirstEntry;
    unsigned long m_maximumLength;
};

} // namespace ORV::Core::GUI
