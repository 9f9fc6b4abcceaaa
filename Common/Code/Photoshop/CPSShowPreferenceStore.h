#pragma once

#include "Common/Code/GUI/CShowPreferenceStore.h"

namespace Common::Photoshop
{

// The message boxes' don't-show choices kept in the editor's registry: common keys through
// CPreferences (stored at key + 0x2000), host-layer keys through CPSPreferences. Registry errors
// reach the boxes as CPSException, as the preferences throw them.
class CPSShowPreferenceStore : public GUI::CShowPreferenceStore
{
public:
    bool GetBoolean(EKeyKind kind, int key, bool& value, CString const& group) const override;
    void SetBoolean(EKeyKind kind, int key, bool value, CString const& group) override;
    void Purge(CString const& group) override;

    // Plugs the process's one store into the message boxes; call at plug-in start-up, once the
    // editor's suites are acquired. Uninstall() returns the boxes to their in-memory store (call
    // it before the suites are released).
    static void Install();
    static void Uninstall();

private:
    static CPSShowPreferenceStore& Instance();
};

} // namespace Common::Photoshop
