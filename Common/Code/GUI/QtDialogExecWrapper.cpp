/*
 * Brackets each dialog run with a counted modal state, then selects the front document window. The
 * count is shared with direct callers of mac_set_modal_state(), so each entry needs a matching
 * exit.
 */
#include "Common/Code/GUI/QtDialogExecWrapper.h"

#include <QDialog>

#include "Common/Code/GUI/CHostAppMenuBar.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/Utilities/MacWindowFunctions.h"

namespace
{
CHostAppMenuBar& ModalMenuBar()
{
    static CHostAppMenuBar menuBar;
    return menuBar;
}

std::function<void()>& FrontDocumentWindowSelector()
{
    static std::function<void()> selector = &SelectFrontDocumentWindow;
    return selector;
}
} // namespace

void QtDialogExecWrapper::mac_command_set_enabled(int command, bool enabled)
{
    CHostAppMenuBar::SetCommandEnabled(static_cast<unsigned long>(static_cast<unsigned int>(command)),
                                       enabled);
}

void QtDialogExecWrapper::mac_set_modal_state(bool modal)
{
    if (modal)
    {
        // Only the step from 0 to 1 reaches the menu bar; a nested entry just counts.
        if (modal_state_count++ != 0)
            return;
    }
    else
    {
        // An exit without an entry is ignored, so the count never drops below zero. From 2 to 1
        // nothing changes; from 1 to 0 the menus are released.
        if (modal_state_count <= 0 || --modal_state_count != 0)
            return;
    }
    menubar_modal_state = modal;
    ModalMenuBar().SetModalState(modal);
}

int QtDialogExecWrapper::exec(QDialog* dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    mac_set_modal_state(true);
    int result = QDialog::Rejected;
    try
    {
        result = Common::GUI::CResponder::Get().Exec(*dialog);
    }
    catch (...)
    {
        // Keeps the count balanced when the dialog throws; the window selection is then skipped.
        mac_set_modal_state(false);
        throw;
    }
    mac_set_modal_state(false);
    // An empty selector turns the selection off.
    if (std::function<void()> const& select = FrontDocumentWindowSelector())
        select();
    return result;
}

void QtDialogExecWrapper::SetFrontDocumentWindowSelector(std::function<void()> selector)
{
    FrontDocumentWindowSelector() = std::move(selector);
}
