/*
 * Implements the preference store interface on an in-memory map.
 */
#pragma once

#include <map>
#include <tuple>

#include "Common/Code/GUI/CShowPreferenceStore.h"

namespace Common::GUI
{

// Don't-show choices kept for the life of the process.
class CMemoryShowPreferenceStore : public CShowPreferenceStore
{
public:
    bool GetBoolean(EKeyKind kind, int key, bool& value, CString const& group) const override;
    // Replaces an earlier choice with the same group, kind and key.
    void SetBoolean(EKeyKind kind, int key, bool value, CString const& group) override;
    void Purge(CString const& group) override;
    // Empties all groups at once, where Purge() removes one.
    void Clear() { m_values.clear(); }

private:
    using Key = std::tuple<QString, EKeyKind, int>;
    // The group is the tuple's first element, which Purge() compares.
    std::map<Key, bool> m_values;
};

} // namespace Common::GUI
