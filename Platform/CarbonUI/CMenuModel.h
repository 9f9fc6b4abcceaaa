#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/CarbonUI/Menus.h"

struct OpaqueMenuRef
{
    struct Item
    {
        std::string text;
        MenuCommand command = 0;
        bool enabled = true;
        MenuRef submenu = nullptr;
    };

    std::string title;
    MenuID id = 0;
    bool enabled = true;
    int retainCount = 0;
    std::vector<Item> items;
};

namespace CarbonUI
{

// The in-memory menus behind the Menu Manager calls. Main thread only.
// The test API builds a menu bar; the editor fills it the same way.
class CMenuModel
{
public:
    // Menus may be attached to each other in a loop; walks over submenus stop this deep.
    static constexpr int kMaxSubmenuDepth = 16;

    static CMenuModel& Instance();

    // Test API. Reset also drops the handlers installed on the menus.
    void Reset();
    MenuRef NewMenu(std::string const& title, MenuID id);
    // Returns the new item's number (from 1).
    MenuItemIndex AppendItem(MenuRef menu, std::string const& text, MenuCommand command = 0);
    void SetSubmenu(MenuRef menu, MenuItemIndex item, MenuRef submenu);
    void SetRootMenu(MenuRef menu);
    void SetDockTileMenu(MenuRef menu);
    MenuRef RootMenu() const { return m_root; }
    MenuRef DockTileMenu() const { return m_dock; }
    MenuID HilitedMenu() const { return m_hilited; }
    bool IsMenuBarVisible() const { return m_menuBarVisible; }
    void SetMenuBarVisible(bool visible) { m_menuBarVisible = visible; }
    // A menu bar of the given titles, each title becoming a menu with the given number of items;
    // the first one is the application menu. Replaces the current menu bar.
    MenuRef BuildMenuBar(std::vector<std::string> const& titles, UInt16 itemsPerMenu);

    // What one PopUpMenuSelect showed.
    struct SPopUp
    {
        MenuRef menu = nullptr;
        MenuID id = 0;
        short top = 0;
        short left = 0;
        short popUpItem = 0;
        std::vector<bool> enabled; // by item, from item 1
        MenuItemIndex chosen = 0;
    };
    // The item the user chooses in the next pop-up (0: none; consumed by it).
    void SetPopUpChoice(MenuItemIndex item) { m_popUpChoice = item; }
    std::vector<SPopUp> const& PopUps() const { return m_popUps; }

    // Menu Manager operations.
    bool IsMenu(MenuRef menu) const { return Owns(menu); }
    // The first menu that has this one as an item's submenu; null for none.
    MenuRef Parent(MenuRef menu) const;
    MenuRef AcquireRoot();
    OSStatus Retain(MenuRef menu);
    OSStatus Release(MenuRef menu);
    UInt16 CountItems(MenuRef menu) const;
    OSStatus Submenu(MenuRef menu, MenuItemIndex item, MenuRef* submenu) const;
    MenuID Id(MenuRef menu) const;
    OSStatus ItemText(MenuRef menu, MenuItemIndex item, std::string& text) const;
    OSStatus Title(MenuRef menu, std::string& title) const;
    // The menu and item (0 when none) of the first item with the text in the titled menu of the
    // menu bar.
    MenuItemIndex FindItem(std::string const& menuTitle, std::string const& itemText, MenuRef* menu) const;
    bool IsItemEnabled(MenuRef menu, MenuItemIndex item) const;
    void SetItemEnabled(MenuRef menu, MenuItemIndex item, bool enabled);
    void SetCommandEnabled(MenuRef menu, MenuCommand command, bool enabled);
    bool IsCommandEnabled(MenuRef menu, MenuCommand command) const;
    void Hilite(MenuID id) { m_hilited = id; }
    MenuRef LoadMenuResource(MenuID id);
    // The user picked the item: a menu command ('cmds' kEventCommandProcess, from the menu, with
    // the item's command) goes to the menu's event target and from there on to the application's.
    OSStatus DeliverCommand(MenuRef menu, MenuItemIndex item);
    SInt32 PopUp(MenuRef menu, short top, short left, short popUpItem);

private:
    CMenuModel() = default;

    bool Owns(MenuRef menu) const;
    OpaqueMenuRef::Item* FindCommand(MenuRef menu, MenuCommand command, int depth) const;

    std::vector<std::unique_ptr<OpaqueMenuRef>> m_menus;
    MenuRef m_root = nullptr;
    MenuRef m_dock = nullptr;
    MenuID m_hilited = 0;
    bool m_menuBarVisible = true;
    std::map<std::pair<SInt16, MenuID>, MenuRef> m_resourceMenus; // by resource file and ID
    MenuItemIndex m_popUpChoice = 0;
    std::vector<SPopUp> m_popUps;
};

} // namespace CarbonUI
