#pragma once

#include "Common/Code/GUI/CApplicationWrapper.h"
#include "Common/Code/GUI/CMessageBox.h"

namespace Common::GUI
{

// A message box for code that runs in a host callback, where no Qt application may exist yet: when
// none exists the box creates one for its own lifetime and kills it after the box itself is gone.
// The box is a top-level window.
//
// The application scope is the first base, so it is built before the box and ends after it.
class CSafeMessageBox : private CApplicationWrapper, public CMessageBox
{
public:
    CSafeMessageBox(CString const& caption, CString const& text, CMessageBoxBase::Icon icon, int button0,
                    int button1, int button2, PreferenceKey key, CString const& checkBoxText,
                    char const* name = nullptr, bool modal = true, unsigned int flags = 0);
    CSafeMessageBox(CString const& caption, CString const& text, CMessageBoxBase::Icon icon, int button0,
                    int button1, int button2, char const* name = nullptr, bool modal = true,
                    unsigned int flags = 0);
    ~CSafeMessageBox() override;

    int exec() override;

    bool OwnsApplication() const { return m_ownsApplication; }

    static int critical(CString const& caption, CString const& text, int button0, int button1 = 0,
                        int button2 = 0);
    static int information(CString const& caption, CString const& text, int button0, int button1 = 0,
                           int button2 = 0);
    static int question(CString const& caption, CString const& text, int button0, int button1 = 0,
                        int button2 = 0);
    static int warning(CString const& caption, CString const& text, int button0, int button1 = 0,
                       int button2 = 0);
    // The warning with a detail line below its text (CMessageBoxBase::SetDetail).
    static int WarningWithDetail(CString const& caption, CString const& text, CString const& detail, int button0,
                                 int button1 = 0, int button2 = 0);

    // Window flags the box takes when it gives up its parent before the application goes: dialog
    // type, customised style, dialog border, title, shown modal.
    static constexpr unsigned int kDetachedWindowFlags = 0x40000d2;

private:
    // The parent a box takes: the application's parent window as a dialog parent (a null widget).
    static QWidget* ParentWindow();
    static void FocusParentWindow();
    template <class Show>
    static int ShowInOwnScope(CString const& caption, CString const& text, int button0, int button1,
                              int button2, bool focusAfter, Show show);

    bool m_ownsApplication;
};

} // namespace Common::GUI
