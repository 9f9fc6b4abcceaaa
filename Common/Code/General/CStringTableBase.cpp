/*
 * Keeps texts in a map by id and answers unknown ids with a translated fallback text.
 */
#include "Common/Code/General/CStringTableBase.h"

#include <QObject>

namespace Common
{

CStringTableBase::CStringTableBase() = default;
CStringTableBase::~CStringTableBase() = default;

bool CStringTableBase::HasString(int id) const { return m_strings.count(id) != 0; }

void CStringTableBase::AddString(int id, CString const& text) { m_strings[id] = text; }

CString CStringTableBase::GetString(int id) const
{
    // Uses find() because operator[] would insert an empty entry and isn't available on a const
    // map.
    auto const found = m_strings.find(id);
    if (found == m_strings.end())
        return CString(QObject::tr("Error string not found."));
    return found->second;
}

} // namespace Common
