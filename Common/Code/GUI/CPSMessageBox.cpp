/*
 * Joins the message box to the host-layer preference: the overrides forward its virtual preference
 * calls to CPSPreferenceCheckerBox, and without them calls made through CMessageBox would reach
 * its own versions.
 */
#include "Common/Code/GUI/CPSMessageBox.h"

namespace Common::Photoshop
{

CPSMessageBox::CPSMessageBox(CString const& caption, CString const& text, CMessageBoxBase::Icon icon,
                             int button0, int button1, int button2,
                             CPSPreferenceCheckerBox::PreferenceKey key, CString const& checkBoxText,
                             QWidget* parent, char const* name, bool modal, unsigned int flags)
    : CPSPreferenceCheckerBox(key, checkBoxText), GUI::CMessageBox(parent, caption, text, icon, button0,
                                                                   button1, button2, name, modal, flags)
{
    // The CMessageBox constructor used above takes no check-box text, so it is set afterwards.
    SetCheckBoxText(checkBoxText);
}

CPSMessageBox::CPSMessageBox(CString const& caption, CString const& text, CMessageBoxBase::Icon icon,
                             int button0, int button1, int button2, QWidget* parent, char const* name,
                             bool modal, unsigned int flags)
    : CPSMessageBox(caption, text, icon, button0, button1, button2, CPSPreferenceCheckerBox::kNoPreference,
                    CString(), parent, name, modal, flags)
{
}

CPSMessageBox::~CPSMessageBox() = default;

bool CPSMessageBox::HasShowPreference() const
{
    return CPSPreferenceCheckerBox::HasShowPreference();
}

void CPSMessageBox::SaveShowPreference(bool show)
{
    CPSPreferenceCheckerBox::SaveShowPreference(show);
}

bool CPSMessageBox::GetShowPreference() const
{
    return CPSPreferenceCheckerBox::GetShowPreference();
}

} // namespace Common::Photoshop
