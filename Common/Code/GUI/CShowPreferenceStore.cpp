/*
 * Selects the store that answers for the don't-show choices: the installed one if there is one,
 * otherwise a single in-memory store.
 */
#include "Common/Code/GUI/CShowPreferenceStore.h"

#include "Common/Code/GUI/CMemoryShowPreferenceStore.h"

namespace Common::GUI
{

CShowPreferenceStore::~CShowPreferenceStore() = default;

CShowPreferenceStore& CShowPreferenceStore::Get()
{
    // Static, so choices made here last as long as the program and are found again after
    // Install(nullptr).
    static CMemoryShowPreferenceStore memoryStore;
    CShowPreferenceStore* const installed = Installed();
    return installed ? *installed : memoryStore;
}

void CShowPreferenceStore::Install(CShowPreferenceStore* store)
{
    Installed() = store;
}

// Returns a reference so that Install() can assign through it.
CShowPreferenceStore*& CShowPreferenceStore::Installed()
{
    static CShowPreferenceStore* store = nullptr;
    return store;
}

CString const& CShowPreferenceStore::kDefaultPreferenceGroup()
{
    static CString const group("ORVPrefs2.0");
    return group;
}

CString const& CShowPreferenceStore::kDontShowPreferenceGroup()
{
    static CString const group("ORVDontShowPrefs2.0");
    return group;
}

} // namespace Common::GUI
