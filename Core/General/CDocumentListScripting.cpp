// The document list's handlers of played actions, batches and scripts.

#include "Core/General/CDocumentList.h"

#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CPSSafeMessageBox.h"
#include "Common/Code/GUI/CSafeMessageBox.h"
#include "Common/Code/GUI/CShowPreferenceStore.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Photoshop/CUtilsDesc.h"
#include "Common/Code/Photoshop/EPSPreferenceKey.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Core/General/IScriptingSupport.h"

#include <QCoreApplication>

namespace ORV::Core
{

using Common::CString;
using Common::Photoshop::EPSPreferenceKey;

namespace
{

// The text is translated on the first call and then kept, so it stays in the language in force at
// that moment. Its %1 is left open here; ShowForThisSession fills in the product name.
CString const& kUnsupportedGeoEventActionWarning()
{
    static CString const text(QCoreApplication::translate(
        "CDocumentList",
        "Warning: since scripting/actions support is currently disabled, Actions cannot be used for georeferenced "
        "files and in many cases may damage georeferencing information if, for instance, the image geometry has "
        "been affected. We recommend that you roll back all the changes performed by the action to ensure accurate "
        "georeferencing is restored.\n\nYou may consider enabling scripting/actions support through %1 "
        "Preferences dialog. Please refer to the User Guide for more information."));
    return text;
}

CString const& kUnsupportedGeoEventScriptWarning()
{
    static CString const text(QCoreApplication::translate(
        "CDocumentList",
        "Warning: since scripting/actions support is currently disabled, Scripts cannot be used for georeferenced "
        "files and in many cases may damage georeferencing information if, for instance, the image geometry has "
        "been affected. We recommend that you roll back all the changes performed by the script to ensure that "
        "accurate georeferencing is restored.\n\nYou may consider enabling scripting/actions support through %1 "
        "Preferences dialog. Please refer to the User Guide for more information."));
    return text;
}

CString const& kBatchDestinationWarning()
{
    // Two texts translated separately and joined. There is no %1 in either, so this one goes to
    // the message box as it is, without the arg step the other two warnings need.
    static CString const text(
        QCoreApplication::translate(
            "CDocumentList",
            "Due to Adobe Photoshop API limitations, batch processing a georeferenced file into a folder different "
            "than original is not supported by Orvella and the files saved into such folder will NOT be "
            "georeferenced.") +
        QCoreApplication::translate("CDocumentList",
                                    "\nWe recommend changing the Destination setting in the Batch dialog and "
                                    "re-running the command again. Please refer to the User Guide for supported use "
                                    "of actions and scripts."));
    return text;
}

// The warning with its "this session" check box. A tick silences it until the editor quits: the
// flag keeps the choice and the preference goes back to false, so the next session shows it again.
void ShowForThisSession(CString const& text, EPSPreferenceKey key, bool& dontShow, bool restoreKeyboard)
{
    // The flag belongs to the calling handler, which keeps it in a static of its own. Actions and
    // batches share one preference key but not the flag, so a tick in the action warning leaves
    // the batch warning on.
    if (dontShow)
        return;
    Common::Photoshop::CPSSafeMessageBox box(Common::kProductName(), CString(text.arg(Common::kProductName())),
                                             CMessageBoxBase::Warning, Common::GUI::CMessageBox::Ok, 0, 0, key,
                                             Common::GUI::CMessageBox::kDontShowThisSessionMessage());
    box.exec();
    // The action and script handlers ask for this, the batch handler does not. It comes right
    // after the box has closed, before the preference is read.
    if (restoreKeyboard)
        Common::Photoshop::CUtilsDesc::RestoreKeyEventsSupport();
    CString const& group = Common::GUI::CShowPreferenceStore::kDontShowPreferenceGroup();
    bool silenced = false;
    Common::Photoshop::CPSPreferences::GetBoolean(key, silenced, group);
    // The choice is kept in the flag before the preference is cleared, so it holds for this
    // session even if the write below fails.
    dontShow = silenced;
    if (silenced)
        Common::Photoshop::CPSPreferences::SetBoolean(key, false, group);
}

} // namespace

// Brings the list up to date first, even with scripting support on, so that the lookup and the
// count below work on the documents now open. An ID the list does not know leaves the current
// document as it was.
void CDocumentList::WarnOfUnsupportedAction(int documentID, bool& dontShow, bool restoreKeyboard)
{
    ConditionalSynchronizeDocumentList();
    if (IScriptingSupport::IsRegistered())
        return;
    if (CDocument* const played = FindDocument(documentID))
        SetCurrentDocument(played);
    // The count covers the whole list, not just the played document: with three documents open and
    // one georeferenced, the warning appears whichever of them the action ran on.
    if (GetDocumentCount(eDocumentSearchGeoreferenced) > 0)
        ShowForThisSession(kUnsupportedGeoEventActionWarning(), Common::Photoshop::kPSPrefDontShowActionWarning,
                           dontShow, restoreKeyboard);
}

void CDocumentList::OnActionPlayed(int const& documentID)
{
    static bool dontShow = false;
    WarnOfUnsupportedAction(documentID, dontShow, true);
}

void CDocumentList::OnBatchCompleted(int documentID, CString const& destination)
{
    static bool dontShow = false;
    // Whatever happens, the next batch starts from a closing of its own.
    struct SClearClosing
    {
        // A reference to the list's own member, so the destructor resets the real flag. The object
        // is made before the warning is shown and has a name, so it lives to the end of the
        // handler and also clears the flag when a call below throws.
        bool& closedWithoutSaving;
        ~SClearClosing() { closedWithoutSaving = false; }
    } const clear{m_closedWithoutSaving};
    WarnOfUnsupportedAction(documentID, dontShow, false);
    // Tested apart from scripting support, since the early return in WarnOfUnsupportedAction ends
    // only that method. Both conditions must hold: an empty destination gives no warning, and
    // neither does a batch whose last closing left the flag false.
    if (!destination.isEmpty() && m_closedWithoutSaving)
        Common::GUI::CSafeMessageBox::warning(Common::kProductName(), kBatchDestinationWarning(),
                                              Common::GUI::CMessageBox::Ok);
}

void CDocumentList::OnScriptPlayed(int const& /*documentID*/)
{
    static bool dontShow = false;
    ConditionalSynchronizeDocumentList();
    // Unlike the action path, this one also stays silent while registration is still under way.
    // The document ID is not used, so a script never changes which document is current.
    if (IScriptingSupport::IsRegistrationInProgress() || IScriptingSupport::IsRegistered())
        return;
    if (GetDocumentCount(eDocumentSearchGeoreferenced) == 0)
        return;
    ShowForThisSession(kUnsupportedGeoEventScriptWarning(), Common::Photoshop::kPSPrefDontShowScriptWarning, dontShow,
                       true);
}

} // namespace ORV::Core
