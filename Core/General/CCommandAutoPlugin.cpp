/*
 * Supplies two translated error texts for the commands and the warning box that reports an aborted
 * command.
 */
#include "Core/General/CCommandAutoPlugin.h"

#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CSafeMessageBox.h"
#include "Common/Code/Utilities/CommonConstants.h"

namespace ORV::Core
{

Common::CString const& kErrorNoOpenDocument()
{
    // Translated on the first call and kept, so a later change of language does not alter it and
    // the returned reference stays valid.
    static Common::CString const text(QObject::tr("You must have at least one open document."));
    return text;
}

Common::CString const& kErrorFailedToExecuteCommand()
{
    static Common::CString const text(QObject::tr("Failed to execute command."));
    return text;
}

void ShowCommandAbortedWarning(Common::CString const& summary, Common::CString const& detail,
                               Common::CString const& command, Common::CString const& about)
{
    // No punctuation is added between the parts, so summary and detail bring their own full stops.
    Common::CString const text(summary + QObject::tr(" ") + detail + QObject::tr(" The command ") + command +
                               QObject::tr(" has been aborted."));
    Common::GUI::CSafeMessageBox::WarningWithDetail(Common::kProductName(), text, about, Common::GUI::CMessageBox::Ok);
}

} // namespace ORV::Core
