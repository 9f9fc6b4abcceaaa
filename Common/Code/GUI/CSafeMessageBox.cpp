/*
 * Shows message boxes whether or not an application is already running, by holding an application
 * scope for as long as the box needs one. An instance carries the scope as its first base class,
 * while the static functions hold it as a local in ShowInOwnScope(). Both ways hand the focus back
 * to the application's parent window once the box has closed, except critical(), which leaves it
 * alone.
 */
#include "Common/Code/GUI/CSafeMessageBox.h"

#include "Common/Code/GUI/CApplication.h"
#include "Common/Code/GUI/CParentWindow.h"
#include "Common/Code/GUI/CWindowFlags.h"

namespace Common::GUI
{

// The application scope is built first, so ParentWindow() already runs inside it. Whether the
// scope created the application is recorded here for the destructor.
CSafeMessageBox::CSafeMessageBox(CString const& caption, CString const& text, CMessageBoxBase::Icon icon,
                                 int button0, int button1, int button2, PreferenceKey key,
                                 CString const& checkBoxText, char const* name, bool modal,
                                 unsigned int flags)
    : CApplicationWrapper(), CMessageBox(ParentWindow(), caption, text, icon, button0, button1, button2, key,
                                         checkBoxText, name, modal, flags),
      m_ownsApplication(CreatedApplication())
{
}

CSafeMessageBox::CSafeMessageBox(CString const& caption, CString const& text, CMessageBoxBase::Icon icon,
                                 int button0, int button1, int button2, char const* name, bool modal,
                                 unsigned int flags)
    : CSafeMessageBox(caption, text, icon, button0, button1, button2, kNoPreference, CString(), name, modal,
                      flags)
{
}

// This body runs before the base destructors, so the box leaves its parent first, then the box
// itself goes, and the application scope ends last.
CSafeMessageBox::~CSafeMessageBox()
{
    if (m_ownsApplication)
    {
        // Changing the parent moves a Qt widget, so the position is saved and put back afterwards.
        QPoint const position = pos();
        // Of 0x40000d2, ToQt() turns 0x02, 0x10 and 0x80 into a dialog with the customise and
        // title hints; the border and modal bits have no counterpart there.
        setParent(nullptr, CWindowFlags::ToQt(kDetachedWindowFlags));
        move(position);
    }
}

int CSafeMessageBox::exec()
{
    int const result = CMessageBox::exec();
    FocusParentWindow();
    return result;
}

// Static because the constructor calls it before the box exists. Without an application the result
// is null, which makes the box a window without a parent.
QWidget* CSafeMessageBox::ParentWindow()
{
    CApplication const* const application = CApplication::Get();
    return application ? application->GetParentWindow()->AsDialogParent() : nullptr;
}

// Does nothing when there is no application, so callers need no check of their own.
void CSafeMessageBox::FocusParentWindow()
{
    if (CApplication::Exists())
    {
        if (CApplication const* const application = CApplication::Get())
            application->GetParentWindow()->SetFocus();
    }
}

template <class Show>
int CSafeMessageBox::ShowInOwnScope(CString const& caption, CString const& text, int button0, int button1,
                                    int button2, bool focusAfter, Show show)
{
    // Declared first so that it outlives the parent window and the focus change below.
    CApplicationWrapper const scope;
    int result = 0;
    {
        // The inner block destroys this window before the focus moves and before the application
        // scope can end.
        CParentWindow parentWindow;
        result = show(&parentWindow, caption, text, button0, button1, button2);
    }
    if (focusAfter)
        FocusParentWindow();
    return result;
}

int CSafeMessageBox::critical(CString const& caption, CString const& text, int button0, int button1,
                              int button2)
{
    // The only caller that passes false, so the focus stays where closing the box left it.
    return ShowInOwnScope(caption, text, button0, button1, button2, false, &CMessageBox::critical);
}

int CSafeMessageBox::information(CString const& caption, CString const& text, int button0, int button1,
                                 int button2)
{
    return ShowInOwnScope(caption, text, button0, button1, button2, true, &CMessageBox::information);
}

int CSafeMessageBox::question(CString const& caption, CString const& text, int button0, int button1,
                              int button2)
{
    return ShowInOwnScope(caption, text, button0, button1, button2, true, &CMessageBox::question);
}

int CSafeMessageBox::warning(CString const& caption, CString const& text, int button0, int button1,
                             int button2)
{
    return ShowInOwnScope(caption, text, button0, button1, button2, true, &CMessageBox::warning);
}

int CSafeMessageBox::WarningWithDetail(CString const& caption, CString const& text, CString const& detail, int button0,
                                       int button1, int button2)
{
    // Adapts the argument order by inserting the icon and the detail. Capturing by reference is
    // enough, as the call finishes before ShowInOwnScope() returns.
    return ShowInOwnScope(caption, text, button0, button1, button2, true,
                          [&detail](QWidget* parent, CString const& boxCaption, CString const& boxText, int first, int second, int third) {
                              return CMessageBox::ShowMessageWithDetail(parent, boxCaption, CMessageBoxBase::Warning, boxText, detail, first,
                                                                        second, third);
                          });
}

} // namespace Common::GUI
