/*
 * Forwards menu calls to the one CMenuModel instance, which holds the menus, their enabled states
 * and the visibility of the menu bar. The work done here is conversion at the boundary: texts
 * become new CFStrings, bool becomes Boolean, and each enable and disable pair shares one setter.
 * ShowMenuBar alone goes further and tells the application's event target about the change.
 */
#include "Platform/CarbonUI/Menus.h"

#include "Platform/CarbonUI/CMenuModel.h"
#include "Platform/CarbonUI/CarbonEvents.h"

using CarbonUI::CMenuModel;

extern "C" {

MenuRef AcquireRootMenu(void)
{
    return CMenuModel::Instance().AcquireRoot();
}

OSStatus RetainMenu(MenuRef menu)
{
    return CMenuModel::Instance().Retain(menu);
}

OSStatus ReleaseMenu(MenuRef menu)
{
    return CMenuModel::Instance().Release(menu);
}

UInt16 CountMenuItems(MenuRef menu)
{
    return CMenuModel::Instance().CountItems(menu);
}

OSStatus GetMenuItemHierarchicalMenu(MenuRef menu, MenuItemIndex item, MenuRef* outHierMenu)
{
    return CMenuModel::Instance().Submenu(menu, item, outHierMenu);
}

MenuID GetMenuID(MenuRef menu)
{
    return CMenuModel::Instance().Id(menu);
}

OSStatus CopyMenuItemTextAsCFString(MenuRef menu, MenuItemIndex item, CFStringRef* outString)
{
    if (outString == nullptr)
        return paramErr;
    std::string text;
    // The text is fetched before the string is made, so on failure the model's status is answered,
    // *outString stays unwritten and there is nothing to release.
    OSStatus const status = CMenuModel::Instance().ItemText(menu, item, text);
    if (status != noErr)
        return status;
    *outString = CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
    return noErr;
}

OSStatus CopyMenuTitleAsCFString(MenuRef menu, CFStringRef* outString)
{
    if (outString == nullptr)
        return paramErr;
    std::string title;
    // Same order as for an item's text: *outString is written only once the title is found, and
    // the caller owns the new string.
    OSStatus const status = CMenuModel::Instance().Title(menu, title);
    if (status != noErr)
        return status;
    *outString = CFStringCreateWithCString(nullptr, title.c_str(), kCFStringEncodingUTF8);
    return noErr;
}

Boolean IsMenuItemEnabled(MenuRef menu, MenuItemIndex item)
{
    return CMenuModel::Instance().IsItemEnabled(menu, item) ? 1 : 0;
}

void EnableMenuItem(MenuRef menu, MenuItemIndex item)
{
    CMenuModel::Instance().SetItemEnabled(menu, item, true);
}

void DisableMenuItem(MenuRef menu, MenuItemIndex item)
{
    CMenuModel::Instance().SetItemEnabled(menu, item, false);
}

void EnableMenuCommand(MenuRef menu, MenuCommand command)
{
    CMenuModel::Instance().SetCommandEnabled(menu, command, true);
}

void DisableMenuCommand(MenuRef menu, MenuCommand command)
{
    CMenuModel::Instance().SetCommandEnabled(menu, command, false);
}

Boolean IsMenuCommandEnabled(MenuRef menu, MenuCommand command)
{
    return CMenuModel::Instance().IsCommandEnabled(menu, command) ? 1 : 0;
}

void HiliteMenu(MenuID menuID)
{
    CMenuModel::Instance().Hilite(menuID);
}

void HideMenuBar(void)
{
    CMenuModel::Instance().SetMenuBarVisible(false);
}

void ShowMenuBar(void)
{
    // A bar already shown sends nothing, so two calls in a row after one HideMenuBar give one
    // event.
    if (CMenuModel::Instance().IsMenuBarVisible())
        return;
    // The state changes before the event goes out: a handler that asks IsMenuBarVisible gets true,
    // and one that calls ShowMenuBar returns at once instead of sending again.
    CMenuModel::Instance().SetMenuBarVisible(true);
    EventRef event = nullptr;
    // Without an event the bar still stays shown; only the notice is lost.
    if (CreateEvent(nullptr, kEventClassMenu, kEventMenuBarShown, 0, 0, &event) != noErr)
        return;
    SendEventToEventTarget(event, GetApplicationEventTarget());
    ReleaseEvent(event);
}

Boolean IsMenuBarVisible(void)
{
    return CMenuModel::Instance().IsMenuBarVisible() ? 1 : 0;
}

MenuRef GetApplicationDockTileMenu(void)
{
    return CMenuModel::Instance().DockTileMenu();
}

MenuRef GetMenu(MenuID resourceID)
{
    return CMenuModel::Instance().LoadMenuResource(resourceID);
}

SInt32 PopUpMenuSelect(MenuRef menu, short top, short left, short popUpItem)
{
    return CMenuModel::Instance().PopUp(menu, top, left, popUpItem);
}

} // extern "C"
