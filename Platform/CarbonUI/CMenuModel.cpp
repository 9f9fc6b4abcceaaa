/*
 * Holds menus in memory and turns a chosen item into a command event. m_menus owns the menus, and
 * methods given a MenuRef check it with Owns before reading through it. Items are numbered from 1,
 * hence the item - 1u at lookups. The menu bar is itself a menu whose items carry the others as
 * submenus; FindItem searches it, as do the command lookups when given no menu. PopUp takes the
 * choice stored beforehand and passes it to DeliverCommand, which sends the event.
 */
#include "Platform/CarbonUI/CMenuModel.h"

#include "Platform/CarbonUI/CEventModel.h"
#include "Platform/CarbonUI/CarbonEvents.h"
#include "Platform/Carbon/MenuResources.h"
#include "Platform/Carbon/Resources.h"

#include <algorithm>

namespace CarbonUI
{

CMenuModel& CMenuModel::Instance()
{
    static CMenuModel model;
    return model;
}

void CMenuModel::Reset()
{
    // Menu targets go first, since the event model keys them by menu pointer and the menus are
    // freed next.
    CEventModel::Instance().ForgetMenus();
    m_menus.clear();
    m_root = nullptr;
    m_dock = nullptr;
    m_hilited = 0;
    m_menuBarVisible = true;
    // The cache holds plain pointers into m_menus, so it must be emptied too, or LoadMenuResource
    // would return freed menus.
    m_resourceMenus.clear();
    m_popUpChoice = 0;
    m_popUps.clear();
}

MenuRef CMenuModel::NewMenu(std::string const& title, MenuID id)
{
    // The menu sits behind a unique_ptr, so its address stays good while m_menus grows.
    auto menu = std::make_unique<OpaqueMenuRef>();
    menu->title = title;
    menu->id = id;
    menu->retainCount = 1;
    m_menus.push_back(std::move(menu));
    return m_menus.back().get();
}

MenuItemIndex CMenuModel::AppendItem(MenuRef menu, std::string const& text, MenuCommand command)
{
    if (!Owns(menu))
        return 0;
    OpaqueMenuRef::Item item;
    item.text = text;
    item.command = command;
    menu->items.push_back(item);
    return static_cast<MenuItemIndex>(menu->items.size());
}

void CMenuModel::SetSubmenu(MenuRef menu, MenuItemIndex item, MenuRef submenu)
{
    // A null submenu detaches the present one. Item 0, which AppendItem returns on failure, is
    // ignored.
    if (Owns(menu) && item >= 1 && item <= menu->items.size() && (submenu == nullptr || Owns(submenu)))
        menu->items[item - 1u].submenu = submenu;
}

void CMenuModel::SetRootMenu(MenuRef menu)
{
    m_root = Owns(menu) ? menu : nullptr;
}

void CMenuModel::SetDockTileMenu(MenuRef menu)
{
    m_dock = Owns(menu) ? menu : nullptr;
}

MenuRef CMenuModel::BuildMenuBar(std::vector<std::string> const& titles, UInt16 itemsPerMenu)
{
    // With titles App and File and two items each, App gets ID 128 with items "App 1" and "App 2",
    // File gets 129, and they hang from items 1 and 2 of the root.
    MenuRef const root = NewMenu("", 0);
    MenuID id = 128;
    for (std::string const& title : titles)
    {
        MenuRef const menu = NewMenu(title, id++);
        for (UInt16 i = 1; i <= itemsPerMenu; ++i)
            AppendItem(menu, title + " " + std::to_string(i));
        SetSubmenu(root, AppendItem(root, title), menu);
    }
    SetRootMenu(root);
    return root;
}

MenuRef CMenuModel::Parent(MenuRef menu) const
{
    if (!Owns(menu))
        return nullptr;
    for (auto const& candidate : m_menus)
        for (OpaqueMenuRef::Item const& item : candidate->items)
            if (item.submenu == menu)
                return candidate.get();
    return nullptr;
}

MenuRef CMenuModel::AcquireRoot()
{
    if (m_root)
        ++m_root->retainCount;
    return m_root;
}

OSStatus CMenuModel::Retain(MenuRef menu)
{
    if (!Owns(menu))
        return menuInvalidErr;
    ++menu->retainCount;
    return noErr;
}

// The count only limits how often a menu can be released: at 0 the menu stays in m_menus until
// Reset, and one more Release fails.
OSStatus CMenuModel::Release(MenuRef menu)
{
    if (!Owns(menu) || menu->retainCount <= 0)
        return menuInvalidErr;
    --menu->retainCount;
    return noErr;
}

UInt16 CMenuModel::CountItems(MenuRef menu) const
{
    return Owns(menu) ? static_cast<UInt16>(menu->items.size()) : 0;
}

OSStatus CMenuModel::Submenu(MenuRef menu, MenuItemIndex item, MenuRef* submenu) const
{
    // Cleared first, so the caller reads null on failure; an item without a submenu also gives
    // null, but with noErr.
    if (submenu)
        *submenu = nullptr;
    if (!Owns(menu))
        return menuInvalidErr;
    if (item < 1 || item > menu->items.size())
        return menuItemNotFoundErr;
    if (submenu)
        *submenu = menu->items[item - 1u].submenu;
    return noErr;
}

MenuID CMenuModel::Id(MenuRef menu) const
{
    return Owns(menu) ? menu->id : 0;
}

OSStatus CMenuModel::ItemText(MenuRef menu, MenuItemIndex item, std::string& text) const
{
    if (!Owns(menu))
        return menuInvalidErr;
    if (item < 1 || item > menu->items.size())
        return menuItemNotFoundErr;
    text = menu->items[item - 1u].text;
    return noErr;
}

OSStatus CMenuModel::Title(MenuRef menu, std::string& title) const
{
    if (!Owns(menu))
        return menuInvalidErr;
    title = menu->title;
    return noErr;
}

MenuItemIndex CMenuModel::FindItem(std::string const& menuTitle, std::string const& itemText, MenuRef* menu) const
{
    if (menu)
        *menu = nullptr;
    if (!Owns(m_root))
        return 0;
    for (auto const& bar : m_root->items)
    {
        if (!Owns(bar.submenu) || bar.submenu->title != menuTitle)
            continue;
        for (std::size_t index = 0; index < bar.submenu->items.size(); ++index)
            if (bar.submenu->items[index].text == itemText)
            {
                if (menu)
                    *menu = bar.submenu;
                return static_cast<MenuItemIndex>(index + 1);
            }
    }
    return 0;
}

// Item 0 stands for the menu itself. The two flags are separate: an enabled item reports true even
// in a disabled menu, and PopUp combines them.
bool CMenuModel::IsItemEnabled(MenuRef menu, MenuItemIndex item) const
{
    if (!Owns(menu))
        return false;
    if (item == 0)
        return menu->enabled;
    return item <= menu->items.size() && menu->items[item - 1u].enabled;
}

void CMenuModel::SetItemEnabled(MenuRef menu, MenuItemIndex item, bool enabled)
{
    if (!Owns(menu))
        return;
    if (item == 0)
        menu->enabled = enabled;
    else if (item <= menu->items.size())
        menu->items[item - 1u].enabled = enabled;
}

// A null menu means the menu bar, and only the first item FindCommand meets is changed.
void CMenuModel::SetCommandEnabled(MenuRef menu, MenuCommand command, bool enabled)
{
    if (OpaqueMenuRef::Item* const item = FindCommand(menu ? menu : m_root, command, 0))
        item->enabled = enabled;
}

bool CMenuModel::IsCommandEnabled(MenuRef menu, MenuCommand command) const
{
    OpaqueMenuRef::Item const* const item = FindCommand(menu ? menu : m_root, command, 0);
    return item && item->enabled;
}

bool CMenuModel::Owns(MenuRef menu) const
{
    // Compares addresses without reading through the pointer, so a stale or foreign reference can
    // be asked about.
    return menu && std::any_of(m_menus.begin(), m_menus.end(),
                               [menu](std::unique_ptr<OpaqueMenuRef> const& m) { return m.get() == menu; });
}

// Checks all items of this menu before going into submenus, so a match here wins over one nested
// under an earlier item. Command 0 marks an item without a command and never matches. The depth
// limit ends walks through menus attached in a loop.
OpaqueMenuRef::Item* CMenuModel::FindCommand(MenuRef menu, MenuCommand command, int depth) const
{
    if (command == 0 || depth > kMaxSubmenuDepth || !Owns(menu))
        return nullptr;
    for (OpaqueMenuRef::Item& item : menu->items)
    {
        if (item.command == command)
            return &item;
    }
    for (OpaqueMenuRef::Item& item : menu->items)
    {
        if (OpaqueMenuRef::Item* const found = FindCommand(item.submenu, command, depth + 1))
            return found;
    }
    return nullptr;
}

// The first file in the search chain that has the menu wins. Each file and ID pair is built once,
// so a second load returns the same menu, with any changes made to it since.
MenuRef CMenuModel::LoadMenuResource(MenuID id)
{
    for (ResFileRefNum const file : Carbon::ResourceSearchChain())
    {
        auto const known = m_resourceMenus.find({file, id});
        if (known != m_resourceMenus.end())
        {
            Carbon::SetResourceError(noErr);
            return known->second;
        }
        Carbon::SMenuResource resource;
        std::string const folder = Carbon::ResourceFileFolder(file);
        if (folder.empty() || !Carbon::CMenuResources::Read(folder, id, resource))
            continue;
        MenuRef const menu = NewMenu(resource.title, id);
        for (Carbon::SMenuResourceEntry const& entry : resource.entries)
            menu->items.push_back({entry.text, 0, entry.enabled, nullptr});
        m_resourceMenus[{file, id}] = menu;
        Carbon::SetResourceError(noErr);
        return menu;
    }
    Carbon::SetResourceError(resNotFound);
    return nullptr;
}

// Does not look at the enabled flags; PopUp does that before it calls.
OSStatus CMenuModel::DeliverCommand(MenuRef menu, MenuItemIndex item)
{
    if (!Owns(menu) || item < 1 || item > menu->items.size())
        return menuItemNotFoundErr;
    HICommand command{};
    command.attributes = kHICommandFromMenu;
    command.commandID = menu->items[item - 1u].command;
    command.menu.menuRef = menu;
    command.menu.menuItemIndex = item;
    EventRef event = nullptr;
    CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, 0, 0, &event);
    SetEventParameter(event, kEventParamDirectObject, typeHICommand, sizeof command, &command);
    OSStatus const result = SendEventToEventTarget(event, GetMenuEventTarget(menu));
    ReleaseEvent(event);
    return result;
}

SInt32 CMenuModel::PopUp(MenuRef menu, short top, short left, short popUpItem)
{
    // Taken and cleared before the check, so even a call with an unknown menu uses up the choice.
    MenuItemIndex const choice = m_popUpChoice;
    m_popUpChoice = 0;
    if (!Owns(menu))
        return 0;
    SPopUp popUp{menu, menu->id, top, left, popUpItem, {}, 0};
    for (OpaqueMenuRef::Item const& item : menu->items)
        popUp.enabled.push_back(item.enabled && menu->enabled);
    // A choice that is out of range, disabled or a "-" item counts as none, yet the pop-up is
    // still recorded.
    bool const chosen = choice >= 1 && choice <= menu->items.size() && popUp.enabled[choice - 1u] && menu->items[choice - 1u].text != "-";
    if (chosen)
        popUp.chosen = choice;
    // Recorded before the command goes out, so a handler that reads PopUps finds this one.
    m_popUps.push_back(popUp);
    if (!chosen)
        return 0;
    DeliverCommand(menu, choice);
    // Menu ID in the high word, item in the low word: ID 128 and item 3 give 128 * 65536 + 3 =
    // 8388611.
    return (static_cast<SInt32>(static_cast<UInt16>(menu->id)) << 16) | choice;
}

} // namespace CarbonUI
