/*
 * Switches the menu bar between its normal and modal state by recording what is enabled, disabling
 * it, and later enabling only what was recorded as enabled. SetModalState() is the single entry
 * and ignores a repeated request. The record lives in the object, so the same object that entered
 * the modal state must also leave it. Menus are addressed by position, which ties the record to
 * the order of the menu bar at entry.
 */
#include "Common/Code/GUI/CHostAppMenuBar.h"

#include "Platform/CarbonUI/Menus.h"

namespace
{
MenuRef SubmenuOf(MenuRef menu, int item)
{
    // Stays null when the item has no submenu or the lookup fails.
    MenuRef submenu = nullptr;
    GetMenuItemHierarchicalMenu(menu, static_cast<MenuItemIndex>(item), &submenu);
    return submenu;
}

void SetItemEnabled(MenuRef menu, int item, bool enabled)
{
    if (enabled)
        EnableMenuItem(menu, static_cast<MenuItemIndex>(item));
    else
        DisableMenuItem(menu, static_cast<MenuItemIndex>(item));
}

void SetCommandEnabledIn(MenuRef menu, unsigned long command, bool enabled)
{
    if (enabled)
        EnableMenuCommand(menu, static_cast<MenuCommand>(command));
    else
        DisableMenuCommand(menu, static_cast<MenuCommand>(command));
}
} // namespace

CHostAppMenuBar::CHostAppMenuBar() = default;

CHostAppMenuBar::~CHostAppMenuBar() = default;

void CHostAppMenuBar::SetModalState(bool modal)
{
    // Entering twice would remember the modal state itself as the state to go back to.
    if (modal == m_modal)
        return;
    if (modal)
        EnterModalState();
    else
        LeaveModalState();
    m_modal = modal;
}

void CHostAppMenuBar::EnterModalState()
{
    MenuRef const root = AcquireRootMenu();
    int const rootItems = CountMenuItems(root);
    m_menuEnabled.clear();
    // Position n stands for root item n + 1, because item 1 is the application menu. With five
    // root items, n runs from 1 to 4 and covers items 2 to 5.
    for (int n = 1; n < rootItems; ++n)
    {
        MenuRef const menu = SubmenuOf(root, n + 1);
        // Item 0 addresses the menu as a whole. The state must be read before the next line
        // disables it.
        m_menuEnabled[n] = IsMenuItemEnabled(menu, 0) != 0;
        DisableMenuItem(menu, 0);
    }
    m_applicationItemEnabled.clear();
    if (MenuRef const applicationMenu = SubmenuOf(root, 1))
    {
        int const applicationItems = CountMenuItems(applicationMenu);
        // The application menu is handled item by item, from 1 up to and including the count, so
        // each item gets its own record.
        for (int item = 1; item <= applicationItems; ++item)
        {
            m_applicationItemEnabled[item] =
                IsMenuItemEnabled(applicationMenu, static_cast<MenuItemIndex>(item)) != 0;
            DisableMenuItem(applicationMenu, static_cast<MenuItemIndex>(item));
        }
    }
    HiliteMenu(0);
    // Balances AcquireRootMenu(), which hands out a retained reference.
    if (root)
        ReleaseMenu(root);
    m_preferencesEnabled = IsCommandEnabled(kPreferencesCommand);
    m_quitEnabled = IsCommandEnabled(kQuitCommand);
    SetCommandEnabled(kPreferencesCommand, false);
    SetCommandEnabled(kQuitCommand, false);
}

void CHostAppMenuBar::LeaveModalState()
{
    MenuRef const root = AcquireRootMenu();
    int const rootItems = CountMenuItems(root);
    for (int n = 1; n < rootItems; ++n)
    {
        // A position without a record, such as a menu added during the modal state, is left as it
        // is.
        auto const remembered = m_menuEnabled.find(n);
        if (remembered != m_menuEnabled.end() && remembered->second)
            EnableMenuItem(SubmenuOf(root, n + 1), 0);
    }
    if (MenuRef const applicationMenu = SubmenuOf(root, 1))
    {
        for (auto const& [item, enabled] : m_applicationItemEnabled)
        {
            // Items that were disabled at entry are skipped and so stay disabled.
            if (enabled)
                SetItemEnabled(applicationMenu, item, true);
        }
    }
    HiliteMenu(0);
    if (root)
        ReleaseMenu(root);
    if (m_preferencesEnabled)
        SetCommandEnabled(kPreferencesCommand, true);
    if (m_quitEnabled)
        SetCommandEnabled(kQuitCommand, true);
    m_menuEnabled.clear();
    m_applicationItemEnabled.clear();
}

void CHostAppMenuBar::SetCommandEnabled(unsigned long command, bool enabled)
{
    // A null menu makes the Menu Manager search from the root menu. The dock menu is not part of
    // that hierarchy and needs its own call.
    SetCommandEnabledIn(nullptr, command, enabled);
    if (MenuRef const dockMenu = GetApplicationDockTileMenu())
        SetCommandEnabledIn(dockMenu, command, enabled);
}

bool CHostAppMenuBar::IsCommandEnabled(unsigned long command)
{
    return IsMenuCommandEnabled(nullptr, static_cast<MenuCommand>(command)) != 0;
}
