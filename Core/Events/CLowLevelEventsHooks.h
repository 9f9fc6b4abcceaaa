#pragma once

#include "Platform/CarbonUI/CarbonEvents.h"
#include "Platform/CarbonUI/CarbonWindows.h"

#include <QString>

namespace ORV::Core::Events
{

// The window hooks through which the product learns of editor document windows that appear and
// close: a document window shown for the first time is announced as an opened document (a new one
// when it was never saved) and remembered with its document ID until it closes.
class CLowLevelEventsHooks
{
public:
    // Told when a menu command of the editor is picked while the current product document is
    // georeferenced (the Listener reports it at its next idle call).
    using MenuCommandListener = void (*)();
    // Offered each menu pick with its item index and text; true when it was one of the main
    // palette's own entries and the palette took it.
    using PaletteMenuPicker = bool (*)(MenuItemIndex item, QString const& text);
    static void SetMenuCommandListener(MenuCommandListener listener);
    static void SetPaletteMenuPicker(PaletteMenuPicker picker);

    // Installs the window-shown, menu-command and TAB hooks on the application once; Remove takes
    // them and the hooks of every window away again.
    static void Install();
    static void Remove();
    // The document ID of a document window the hooks have seen; 0 for any other window.
    static int GetDocumentID(WindowRef window);

    // True for a keystroke that may change the document: not a bare digit, not Copy or Paste,
    // not Escape or Return.
    static bool IsKeyStrokeSynchronization(EventRef event);
    static bool IsTABKeyStroke(EventRef event);

    // Picks in the editor's menus (not the Window menu) while no modal window is in front.
    static OSStatus OnCommandEventHandler(EventHandlerCallRef call, EventRef event, void* data);
    // TAB released outside modal dialogs and floating palettes: the editor hides or shows its
    // palettes, which the palette-tab event tells.
    static OSStatus OnRawKeyTABDownEventHandler(EventHandlerCallRef call, EventRef event, void* data);
    static OSStatus OnWindowShownEventHandler(EventHandlerCallRef call, EventRef event, void* data);
    // The user data of these is the window's own key state.
    static OSStatus OnRawKeyDownEventHandler(EventHandlerCallRef call, EventRef event, void* data);
    static OSStatus OnRawKeyUpEventHandler(EventHandlerCallRef call, EventRef event, void* data);
    static OSStatus OnWindowClosedEventHandler(EventHandlerCallRef call, EventRef event, void* data);

    // The menu-bar hooks, which the Listener does not install: with true, a hook on the menu bar
    // being shown, which the first time puts MenuBarCommandEventHandler on the editor's Edit menu.
    // False does nothing. Remove takes them away too.
    static void InstallMenuBarCommandEventHandler(bool install);
    static OSStatus MenuBarShowEventHandler(EventHandlerCallRef call, EventRef event, void* data);
    // The first item of the Edit menu (ID 3) picked while a document window has the focus: an
    // undo or redo of the current document. Every pick then posts a click at the screen's corner
    // (5, 5).
    static OSStatus MenuBarCommandEventHandler(EventHandlerCallRef call, EventRef event, void* data);
    // Passes every event on unchanged; installed by no part of the product.
    static OSStatus MouseEventHandler(EventHandlerCallRef call, EventRef event, void* data);
};

} // namespace ORV::Core::Events
