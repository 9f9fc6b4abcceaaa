#pragma once

#include "Common/Code/GUI/CPSPreferenceCheckerBox.h"
#include "Common/Code/GUI/CSafeMessageBox.h"

namespace Common::Photoshop
{

// A safe message box (it creates the Qt application when none exists) whose don't-show choice is
// a host-layer preference.
class CPSSafeMessageBox : public GUI::CSafeMessageBox, public virtual CPSPreferenceCheckerBox
{
public:
    CPSSafeMessageBox(CString const& caption, CString const& text, CMessageBoxBase::Icon icon, int button0,
                      int button1, int button2, CPSPreferenceCheckerBox::PreferenceKey key,
                      CString const& checkBoxText, char const* name = nullptr, bool modal = true,
                      unsigned int flags = 0);
    CPSSafeMessageBox(CString const& caption, CString const& text, CMessageBoxBase::Icon icon, int button0,
                      int button1, int button2, char const* name = nullptr, bool modal = true,
                      unsigned int flags = 0);
    ~CPSSafeMessageBox() override;

    bool HasShowPreference() const override;
    void SaveShowPreference(bool show) override;
    bool GetShowPreference() const override;
};

} // namespace Common::Photoshop
