#pragma once

#include "Common/Code/General/CString.h"

namespace Common::GUI
{

// Where the message boxes keep their don't-show choices. The preference layer plugs the host's
// registry in with Install(); until then an in-memory store answers. A stored true means "do not
// show this message again".
class CShowPreferenceStore
{
public:
    // Common keys are the shared library's preference keys, host keys the host layer's own; the
    // two numberings overlap and are kept apart.
    enum class EKeyKind
    {
        eCommon,
        eHost
    };

    // Key 1 of either numbering means "no preference".
    static constexpr int kNoPreference = 1;

    virtual ~CShowPreferenceStore();

    // True and the value set when the group holds the key; otherwise false and value unchanged.
    virtual bool GetBoolean(EKeyKind kind, int key, bool& value, CString const& group) const = 0;
    virtual void SetBoolean(EKeyKind kind, int key, bool value, CString const& group) = 0;
    // Forgets every choice kept in the group.
    virtual void Purge(CString const& group) = 0;

    // The store in use. Install() does not take ownership; null returns to the in-memory store.
    static CShowPreferenceStore& Get();
    static void Install(CShowPreferenceStore* store);

    // The group of the shared-library boxes' choices (the preferences' default group) and the
    // group of the host-layer boxes' choices.
    static CString const& kDefaultPreferenceGroup();
    static CString const& kDontShowPreferenceGroup();

private:
    static CShowPreferenceStore*& Installed();
};

} // namespace Common::GUI
