/*
 * Declares a message box that inherits its window from CMessageBox and its stored choice from
 * CPSPreferenceCheckerBox.
 */
#pragma once

#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CPSPreferenceCheckerBox.h"

namespace Common::Photoshop
{

// A message box whose don't-show choice is a host-layer preference.
class CPSMessageBox : public GUI::CMessageBox, public virtual CPSPreferenceCheckerBox
{
public:
    // The parent follows the button and preference arguments here, whereas CMessageBox takes it
    // first.
    CPSMessageBox(CString const& caption, CString const& text, CMessageBoxBase::Icon icon, int button0,
                  int button1, int button2, CPSPreferenceCheckerBox::PreferenceKey key,
                  CString const& checkBoxText, QWidget* parent = nullptr, char const* name = nullptr,
                  bool modal = true, unsigned int flags = 0);
    // Without a key, HasShowPreference answers false and GetShowPreference true.
    CPSMessageBox(CString const& caption, CString const& text, CMessageBoxBase::Icon icon, int button0,
                  int button1, int button2, QWidget* parent = nullptr, char const* name = nullptr,
                  bool modal = true, unsigned int flags = 0);
    ~CPSMessageBox() override;

    // Both bases declare these three virtuals; one override serves calls made through either.
    bool HasShowPreference() const override;
    void SaveShowPreference(bool show) override;
    bool GetShowPreference() const override;
};

} // namespace Common::Photoshop
