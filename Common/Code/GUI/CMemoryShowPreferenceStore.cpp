/*
 * Looks up, stores and removes choices in one map keyed by group, kind and key number, so the same
 * number in another group is a separate choice.
 */
#include "Common/Code/GUI/CMemoryShowPreferenceStore.h"

namespace Common::GUI
{

bool CMemoryShowPreferenceStore::GetBoolean(EKeyKind kind, int key, bool& value, CString const& group) const
{
    auto const found = m_values.find(Key(group, kind, key));
    if (found == m_values.end())
        return false;
    // Reached only on a hit; otherwise the caller's value stays untouched.
    value = found->second;
    return true;
}

void CMemoryShowPreferenceStore::SetBoolean(EKeyKind kind, int key, bool value, CString const& group)
{
    m_values[Key(group, kind, key)] = value;
}

void CMemoryShowPreferenceStore::Purge(CString const& group)
{
    for (auto it = m_values.begin(); it != m_values.end();)
    {
        // erase() returns the following element, so the iterator advances by hand only when the
        // entry is kept.
        if (std::get<0>(it->first) == group)
            it = m_values.erase(it);
        else
            ++it;
    }
}

} // namespace Common::GUI
