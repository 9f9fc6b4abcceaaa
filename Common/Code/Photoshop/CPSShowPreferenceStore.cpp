/*
 * Routes the message boxes' show flags to one of two preference classes, chosen by key kind, and
 * plugs a single process-wide store into the GUI layer.
 */
#include "Common/Code/Photoshop/CPSShowPreferenceStore.h"

#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Photoshop/CPreferences.h"

namespace Common::Photoshop
{

using Preferences::CPreferences;
using Preferences::ECommonPreferenceKey;

bool CPSShowPreferenceStore::GetBoolean(EKeyKind kind, int key, bool& value, CString const& group) const
{
    if (kind == EKeyKind::eCommon)
        return CPreferences::GetBoolean(static_cast<ECommonPreferenceKey>(key), value, group);
    return CPSPreferences::GetBoolean(static_cast<EPSPreferenceKey>(key), value, group);
}

void CPSShowPreferenceStore::SetBoolean(EKeyKind kind, int key, bool value, CString const& group)
{
    if (kind == EKeyKind::eCommon)
        CPreferences::SetBoolean(static_cast<ECommonPreferenceKey>(key), value, group);
    else
        CPSPreferences::SetBoolean(static_cast<EPSPreferenceKey>(key), value, group);
}

// One purge covers both key kinds, since CPreferences also writes its shifted keys through
// CPSPreferences under the same group.
void CPSShowPreferenceStore::Purge(CString const& group)
{
    CPSPreferences::Purge(group);
}

CPSShowPreferenceStore& CPSShowPreferenceStore::Instance()
{
    // Built on the first call and kept until the process ends, so the pointer given to the GUI
    // layer stays valid between Install and Uninstall.
    static CPSShowPreferenceStore store;
    return store;
}

void CPSShowPreferenceStore::Install()
{
    GUI::CShowPreferenceStore::Install(&Instance());
}

void CPSShowPreferenceStore::Uninstall()
{
    GUI::CShowPreferenceStore::Install(nullptr);
}

} // namespace Common::Photoshop
