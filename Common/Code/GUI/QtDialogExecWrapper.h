#pragma once

#include <functional>

class QDialog;

// Runs product dialogs with the host's menu bar held modal, and counts the modal state that the
// progress dialog holds for its lifetime. Nested modal states change the menu bar once on entry
// and once on exit, and the exit puts back what was enabled before (Preferences and Quit stay
// disabled throughout).
class QtDialogExecWrapper
{
public:
    static void mac_command_set_enabled(int command, bool enabled);
    static void mac_set_modal_state(bool modal);
    // Runs the dialog through the responder with the menus modal; returns the dialog's result.
    static int exec(QDialog* dialog);

    static int ModalStateCount() { return modal_state_count; }
    static bool IsMenuBarModal() { return menubar_modal_state; }

    // What selects the host's front document window after a dialog run; SelectFrontDocumentWindow
    // unless a test puts something else in.
    static void SetFrontDocumentWindowSelector(std::function<void()> selector);

private:
    static inline int modal_state_count = 0;
    static inline bool menubar_modal_state = false;
};
