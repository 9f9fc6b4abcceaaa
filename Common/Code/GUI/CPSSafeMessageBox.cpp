/*
 * Gives the safe message box a host-layer don't-show choice by forwarding its preference virtuals
 * to CPSPreferenceCheckerBox, which holds the key and talks to the store.
 */
#include "Common/Code/GUI/CPSSafeMessageBox.h"

namespace Common::Photoshop
{

// There is no parent argument. The key goes only to the virtual base, which is built before the
// box, so CSafeMessageBox is not told of it.
CPSSafeMessageBox::CPSSafeMessageBox(CString const& caption, CString const& text, CMessageBoxBase::Icon icon,
                                     int button0, int button1, int button2,
                                     CPSPreferenceCheckerBox::PreferenceKey key, CString const& checkBoxText,
                                     char const* name, bool modal, unsigned int flags)
    : CPSPreferenceCheckerBox(key, checkBoxText), GUI::CSafeMessageBox(caption, text, icon, button0, button1,
                                                                       button2, name, modal, flags)
{
    // The checker box discards the text it is given, so the box needs its own copy here.
    SetCheckBoxText(checkBoxText);
}

// Delegates with the key that means none, so reads answer show and saves do nothing.
CPSSafeMessageBox::CPSSafeMessageBox(CString const& caption, CString const& text, CMessageBoxBase::Icon icon,
                                     int button0, int button1, int button2, char const* name, bool modal,
                                     unsigned int flags)
    : CPSSafeMessageBox(caption, text, icon, button0, button1, button2,
                        CPSPreferenceCheckerBox::kNoPreference, CString(), name, modal, flags)
{
}

CPSSafeMessageBox::~CPSSafeMessageBox() = default;

bool CPSSafeMessageBox::HasShowPreference() const
{
    return CPSPreferenceCheckerBox::HasShowPreference();
}

void CPSSafeMessageBox::SaveShowPreference(bool show)
{
    CPSPreferenceCheckerBox::SaveShowPreference(show);
}

bool CPSSafeMessageBox::GetShowPreference() const
{
    return CPSPreferenceCheckerBox::GetShowPreference();
}

} // namespace Common::Photoshop
