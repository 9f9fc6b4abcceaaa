#pragma once

#include <map>

// The host's menu bar put into and out of the modal state that a product dialog needs: every
// menu after the application menu disabled as a whole, the application menu's items disabled, and
// the Preferences and Quit commands disabled. Leaving the modal state puts back exactly what was
// enabled before, so a menu, item or command that was disabled stays disabled.
class CHostAppMenuBar
{
public:
    static constexpr unsigned long kPreferencesCommand = 0x70726566; // 'pref'
    static constexpr unsigned long kQuitCommand = 0x71756974;        // 'quit'

    CHostAppMenuBar();
    virtual ~CHostAppMenuBar();

    void SetModalState(bool modal);

    // Enables or disables the command in the whole menu bar and in the dock menu.
    static void SetCommandEnabled(unsigned long command, bool enabled);
    // Whether the command is enabled in the menu bar (false when no item has it).
    static bool IsCommandEnabled(unsigned long command);

private:
    void EnterModalState();
    void LeaveModalState();

    // Per menu-bar position (from 1): whether that menu was enabled before the modal state.
    std::map<int, bool> m_menuEnabled;
    // Per application-menu item: whether it was enabled before the modal state.
    std::map<int, bool> m_applicationItemEnabled;
    bool m_preferencesEnabled = true;
    bool m_quitEnabled = true;
    bool m_modal = false;
};
