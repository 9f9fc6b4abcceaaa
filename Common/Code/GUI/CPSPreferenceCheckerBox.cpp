/*
 * Reads and writes one choice in the shared preference store, inverted on the way: show false is
 * saved as true, and a stored true reads back as show false. Without a key the store is not
 * touched and the answer is to show.
 */
#include "Common/Code/GUI/CPSPreferenceCheckerBox.h"

#include "Common/Code/GUI/CShowPreferenceStore.h"

namespace Common::Photoshop
{

using GUI::CShowPreferenceStore;

CPSPreferenceCheckerBox::CPSPreferenceCheckerBox(PreferenceKey key, CString const&) : m_key(key) {}

CPSPreferenceCheckerBox::~CPSPreferenceCheckerBox() = default;

bool CPSPreferenceCheckerBox::HasShowPreference() const
{
    return m_key != kNoPreference;
}

// A failure of the store reading the choice reaches the caller.
bool CPSPreferenceCheckerBox::GetShowPreference() const
{
    if (!HasShowPreference())
        return true;
    // This start value means show, and it stands if the store leaves the variable unchanged.
    bool dontShow = false;
    CShowPreferenceStore::Get().GetBoolean(CShowPreferenceStore::EKeyKind::eHost, m_key, dontShow,
                                           CShowPreferenceStore::kDontShowPreferenceGroup());
    return !dontShow;
}

void CPSPreferenceCheckerBox::SaveShowPreference(bool show)
{
    if (!HasShowPreference())
        return;
    CShowPreferenceStore::Get().SetBoolean(CShowPreferenceStore::EKeyKind::eHost, m_key, !show,
                                           CShowPreferenceStore::kDontShowPreferenceGroup());
}

} // namespace Common::Photoshop
