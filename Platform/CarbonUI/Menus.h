#pragma once

// Menu Manager of the host's user interface, as far as the product calls it: the menu bar (the
// root menu), its menus and items, the enabled state of menus, items and commands, and the dock
// menu. The menus live in an in-memory model (CarbonUI::CMenuModel) that the stand-in editor and
// the tests fill. Item numbers start at 1; item 0 stands for the whole menu.

#include "Platform/Carbon/CoreFoundation.h"
#include "Platform/Carbon/MacTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OpaqueMenuRef* MenuRef;
typedef UInt16 MenuItemIndex;
typedef UInt32 MenuCommand;
typedef SInt16 MenuID;

enum
{
    menuItemNotFoundErr = -5620,
    menuInvalidErr = -5623
};

// The menu bar, retained for the caller: every call is matched by a ReleaseMenu.
MenuRef AcquireRootMenu(void);
OSStatus RetainMenu(MenuRef menu);
OSStatus ReleaseMenu(MenuRef menu);

UInt16 CountMenuItems(MenuRef menu);
// The submenu attached to an item, or null in *outHierMenu when the item has none.
OSStatus GetMenuItemHierarchicalMenu(MenuRef menu, MenuItemIndex item, MenuRef* outHierMenu);

// The menu's ID (0 for a reference that is not a menu).
MenuID GetMenuID(MenuRef menu);
// A new string (released by the caller) with the item's text; menuItemNotFoundErr for an item
// the menu does not have.
OSStatus CopyMenuItemTextAsCFString(MenuRef menu, MenuItemIndex item, CFStringRef* outString);
OSStatus CopyMenuTitleAsCFString(MenuRef menu, CFStringRef* outString);

// Item 0: the menu as a whole.
Boolean IsMenuItemEnabled(MenuRef menu, MenuItemIndex item);
void EnableMenuItem(MenuRef menu, MenuItemIndex item);
void DisableMenuItem(MenuRef menu, MenuItemIndex item);

// A null menu searches the menu bar and its submenus for the first item with the command.
void EnableMenuCommand(MenuRef menu, MenuCommand command);
void DisableMenuCommand(MenuRef menu, MenuCommand command);
Boolean IsMenuCommandEnabled(MenuRef menu, MenuCommand command);

// Highlights the title of the menu with this ID in the menu bar; 0 removes every highlight.
void HiliteMenu(MenuID menuID);

// Hiding and showing the menu bar (it starts shown). Showing a hidden menu bar sends the
// application's target a 'menu' kEventMenuBarShown event.
void HideMenuBar(void);
void ShowMenuBar(void);
Boolean IsMenuBarVisible(void);

// The menu the application adds to its dock icon, or null.
MenuRef GetApplicationDockTileMenu(void);

// The menu resource with this ID from the resource files (Platform/Carbon/Resources.h), searched
// from the current one down; a later call for the same file and ID answers the same menu. Null,
// with ResError resNotFound, when no file has it.
MenuRef GetMenu(MenuID resourceID);

// Pops the menu up with its top-left corner at (top, left), screen coordinates, and lets the user
// choose (CMenuModel::SetPopUpChoice plays the user). An enabled item chosen is delivered as a menu
// command ('cmds' kEventCommandProcess, from the menu) to the menu's event target, from where it
// goes on to the application's. Answers the menu ID in the high word and the item in the low word;
// 0 when nothing was chosen.
SInt32 PopUpMenuSelect(MenuRef menu, short top, short left, short popUpItem);

#ifdef __cplusplus
}
#endif
