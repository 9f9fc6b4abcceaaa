// The user-facing half of the system's exception: showing an error in a message box. It lives with
// the message boxes because it needs them; the class itself is declared with the exceptions.
#include "Common/Code/General/CException.h"

#include <QApplication>

#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CSafeMessageBox.h"
#include "Common/Code/Utilities/CommonConstants.h"

namespace Common
{

// Every box is captioned with the product name, whatever caption the caller gives.
void CException::ErrorMsg(CString const& message, CString const&, ESeverity severity)
{
    CString text(message);
    if (severity != eNormal)
        text += kCriticalErrorMessagePostix();
    CString const& caption = kProductName();
    if (QApplication::instance())
    {
        if (QWidget* const modal = QApplication::activeModalWidget())
        {
            GUI::CMessageBox::warning(modal, caption, text, GUI::CMessageBox::Ok, 0, 0);
            return;
        }
    }
    GUI::CSafeMessageBox::warning(caption, text, GUI::CMessageBox::Ok, 0, 0);
}

void CException::ReportError(CString const& caption) const
{
    ErrorMsg(GetString(), caption, eNormal);
}

} // namespace Common
