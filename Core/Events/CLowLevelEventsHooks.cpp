/*
 * Turns Carbon window, menu and keyboard events into the product's own events and callbacks.
 * Install puts three hooks on the application; the window-shown hook then gives each new document
 * window its own close and key hooks and an entry in a shared map. Key-down leaves its verdict in
 * the window's key state, where key-up reads it. General menu picks go to two registered
 * callbacks, while the separately installed Edit-menu hook sends an undo/redo event. The static
 * handler references tell what is installed, and Remove clears them so that installation can start
 * again.
 */
#include "Core/Events/CLowLevelEventsHooks.h"

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Common/Code/Photoshop/CHistoryPalette.h"
#include "Common/Code/Utilities/MacWindowFunctions.h"
#include "Core/Events/CEventFactory.h"
#include "Core/Events/CKeyDownEvent.h"
#include "Core/Events/CKeyUpEvent.h"
#include "Core/Events/CDocumentNewEvent.h"
#include "Core/Events/CDocumentOpenedEvent.h"
#include "Core/Events/CUndoRedoEvent.h"
#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CErrorReport.h"
#include "Core/General/CScriptSuiteBridge.h"
#include "Platform/Carbon/CoreFoundation.h"

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace ORV::Core::Events
{

namespace
{

// Per document window: set when its last key-down was a keystroke that may change the document.
struct DocumentWindowKeyState
{
    // Each key-down overwrites this, so with overlapping keys the last one decides for both: press
    // A, press Escape, and neither release sends a key-up event.
    bool synchronizing = false;
    // The window-closed hook that owns this state; it removes itself when it has run.
    EventHandlerRef closedHandler = nullptr;
};

struct WindowEntry
{
    int documentID;
    DocumentWindowKeyState* keyState;
};

// Built at first use, so it does not depend on the order in which static objects are initialized.
// The window is only a key and is not retained, which is why an entry must go when its window
// closes.
std::map<WindowRef, WindowEntry>& PSDocumentWindowsMap()
{
    static std::map<WindowRef, WindowEntry> map;
    return map;
}

// Null means not installed. Install tests only this reference, which stands for the command and
// TAB hooks as well.
EventHandlerRef s_windowShownHandler = nullptr;
EventHandlerRef s_commandHandler = nullptr;
EventHandlerRef s_tabHandler = nullptr;
EventHandlerRef s_menuBarShowHandler = nullptr;
EventHandlerRef s_editMenuHandler = nullptr;
// True once the Edit menu has been searched for, whether or not it was found.
bool sMenuBarShowEventHandlerInstalled = false;
CLowLevelEventsHooks::MenuCommandListener s_menuCommandListener = nullptr;
CLowLevelEventsHooks::PaletteMenuPicker s_paletteMenuPicker = nullptr;

constexpr MenuID kEditMenuID = 3;
constexpr MenuItemIndex kUndoItem = 1;
// Where the Edit-menu hook clicks after each pick: the screen's top left corner.
constexpr short kMenuPickClickX = 5;
constexpr short kMenuPickClickY = 5;

constexpr WindowAttributes kDocumentWindowAttributes = kWindowCloseBoxAttribute | kWindowHorizontalZoomAttribute | kWindowVerticalZoomAttribute
                                                     | kWindowCollapseBoxAttribute | kWindowResizableAttribute;

bool ReadWindow(EventRef event, WindowRef& window)
{
    return GetEventParameter(event, kEventParamDirectObject, typeWindowRef, nullptr, sizeof window, nullptr, &window) == noErr;
}

// Comparing the masked value with the whole mask demands all five attributes; a mere non-zero test
// would accept a window that has only a close box.
bool IsDocumentWindow(WindowRef window)
{
    WindowClass windowClass = 0;
    WindowAttributes attributes = 0;
    return GetWindowClass(window, &windowClass) == noErr && windowClass == kDocumentWindowClass
        && GetWindowAttributes(window, &attributes) == noErr && (attributes & kDocumentWindowAttributes) == kDocumentWindowAttributes;
}

// Call this only while a document is open. The path decides the event: empty means new, anything
// else means opened.
void AnnounceCurrentDocument()
{
    using Common::Photoshop::CDocumentDesc;
    int const id = CDocumentDesc::GetCurrentDocumentID();
    if (CDocumentDesc::GetDocumentPathByID(id).isEmpty())
    {
        // A document that was never saved is a new one; its event stays here.
        CDocumentNewEvent created(id);
        Common::Events::CEventDispatcher::SendEvent(&created);
        return;
    }
    Common::Events::CEventDispatcher::SendEvent(new CDocumentOpenedEvent(id));
}

// An idle event first, so that what waits is done before the document state manager looks.
void SendIdleThen(Common::Events::CEvent* event)
{
    // The factory may return null; the caller's event is then sent without an idle event before
    // it.
    if (Common::Events::CEvent* const idle = CEventFactory::Create(0, nullptr, eIdleEvent))
        Common::Events::CEventDispatcher::SendEvent(idle);
    Common::Events::CEventDispatcher::SendEvent(event);
}

// A null window, or one whose class cannot be read, gives false, so callers can pass the front or
// focus window unchecked.
bool IsWindowOfClass(WindowRef window, std::initializer_list<WindowClass> classes)
{
    WindowClass windowClass = 0;
    if (window == nullptr || GetWindowClass(window, &windowClass) != noErr)
        return false;
    for (WindowClass const wanted : classes)
        if (windowClass == wanted)
            return true;
    return false;
}

// Runs a hook's work; an error it raises is shown in a warning box and the hook goes on as if
// the work had succeeded.
template <class Work> void RunReportingErrors(Work&& work) noexcept
{
    // Carbon calls the hooks, so no exception may travel out through it. If showing the error
    // throws in its turn, noexcept ends the program.
    try
    {
        work();
    }
    catch (...)
    {
        ORV::Core::CErrorReport::ShowCurrent(false);
    }
}

void FollowMenuCommand()
{
    if (!ORV::Core::CDocumentList::Exists())
        return;
    ORV::Core::CDocumentList* const list = ORV::Core::CDocumentList::Get();
    // The list gets its chance to synchronize before the current document is read from it; the
    // other order could test a document that is no longer current.
    list->ConditionalSynchronizeDocumentList();
    ORV::Core::CDocument const* const current = list->GetCurrentDocument();
    if (current != nullptr && current->IsGeoreferenced() && s_menuCommandListener != nullptr)
        s_menuCommandListener();
}

void OfferToPalette(HICommand const& command)
{
    CFStringRef text = nullptr;
    if (s_paletteMenuPicker == nullptr
        || CopyMenuItemTextAsCFString(command.menu.menuRef, command.menu.menuItemIndex, &text) != noErr || text == nullptr)
        return;
    // The length counts UTF-16 units, and QString gets the same count, so no terminator is needed:
    // a four-unit title makes a four-unit vector.
    std::vector<UniChar> units(static_cast<std::size_t>(CFStringGetLength(text)));
    CFStringGetCharacters(text, CFRange{0, static_cast<CFIndex>(units.size())}, units.data());
    // The copied text is ours to release. Doing so before the picker runs means that an error from
    // the picker cannot leak it.
    CFRelease(text);
    // The picker's answer is not used: the command goes on to the next handler whether or not the
    // palette took it.
    s_paletteMenuPicker(command.menu.menuItemIndex, QString(reinterpret_cast<QChar const*>(units.data()), static_cast<qsizetype>(units.size())));
}

// The editor answers for its current document: its History palette can be counted.
bool IsCurrentDocumentAccessible()
{
    try
    {
        // Only whether this throws matters; the count itself is dropped.
        Common::Photoshop::CHistoryPalette::CountEntries();
        return true;
    }
    catch (...)
    {
        return false;
    }
}

// Exactly the title, case and all.
bool IsMenuTitled(MenuRef menu, std::string const& title)
{
    CFStringRef text = nullptr;
    if (CopyMenuTitleAsCFString(menu, &text) != noErr || text == nullptr)
        return false;
    // One byte more than the title, for the terminator. For "Edit" that is 5 bytes: "Editor" needs
    // 7, so the copy fails, while "Ed" fits and then fails the comparison.
    std::vector<char> buffer(title.size() + 1);
    // A longer title does not fit the buffer.
    bool const same = CFStringGetCString(text, buffer.data(), static_cast<CFIndex>(buffer.size()), kCFStringEncodingUTF8)
                   && title == buffer.data();
    CFRelease(text);
    return same;
}

// The first menu of the menu bar titled "Edit"; null when there is none.
MenuRef FindEditMenu()
{
    // Acquiring the root menu retains it, so the release below must be reached on every path after
    // the null check. The submenu returned is not retained.
    MenuRef const bar = AcquireRootMenu();
    if (bar == nullptr)
        return nullptr;
    MenuRef edit = nullptr;
    UInt16 const count = CountMenuItems(bar);
    // Menu items are numbered from 1, so the last valid index equals the count.
    for (MenuItemIndex item = 1; item <= count && edit == nullptr; ++item)
    {
        MenuRef submenu = nullptr;
        if (GetMenuItemHierarchicalMenu(bar, item, &submenu) == noErr && submenu != nullptr && IsMenuTitled(submenu, "Edit"))
            edit = submenu;
    }
    ReleaseMenu(bar);
    return edit;
}

} // namespace

// A later call replaces the listener, and null switches the notice off.
void CLowLevelEventsHooks::SetMenuCommandListener(MenuCommandListener listener)
{
    s_menuCommandListener = listener;
}

void CLowLevelEventsHooks::SetPaletteMenuPicker(PaletteMenuPicker picker)
{
    s_paletteMenuPicker = picker;
}

OSStatus CLowLevelEventsHooks::OnCommandEventHandler(EventHandlerCallRef call, EventRef event, void*)
{
    HICommand command{};
    // The read comes first, since the attributes and command ID mean something only when it
    // succeeds.
    if (GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command) != noErr
        || (command.attributes & kHICommandFromMenu) == 0 || command.commandID == kHICommandSelectWindow)
        return CallNextEventHandler(call, event);
    WindowRef const front = FrontWindow();
    WindowClass frontClass = 0;
    // Without a front window the pick reaches neither callback, just as with a modal one.
    if (front == nullptr || GetWindowClass(front, &frontClass) != noErr || frontClass == kModalWindowClass
        || frontClass == kMovableModalWindowClass)
        return CallNextEventHandler(call, event);
    // Both steps share one guard, so an error in the first also skips the offer to the palette.
    // Both have run before the next handler sees the command.
    RunReportingErrors([&] {
        FollowMenuCommand();
        OfferToPalette(command);
    });
    return CallNextEventHandler(call, event);
}

// Returns eventNotHandledErr on every path, so the keystroke still reaches the other handlers.
OSStatus CLowLevelEventsHooks::OnRawKeyTABDownEventHandler(EventHandlerCallRef, EventRef event, void*)
{
    if (!IsTABKeyStroke(event) || IsWindowOfClass(FrontWindow(), {kModalWindowClass, kMovableModalWindowClass})
        || IsWindowOfClass(GetUserFocusWindow(), {kFloatingWindowClass, kToolbarWindowClass}))
        return eventNotHandledErr;
    RunReportingErrors([] {
        if (Common::Events::CEvent* const tab = CEventFactory::Create(0, nullptr, ePaletteTabEvent))
            Common::Events::CEventDispatcher::SendEvent(tab);
    });
    return eventNotHandledErr;
}

// Rules keystrokes out and lets the rest through: 5 alone gives false, but Command-5 gives true
// because the digit test needs modifiers of exactly 0. Command-C gives false, plain C true. An
// event that cannot be converted counts as harmless and gives false.
bool CLowLevelEventsHooks::IsKeyStrokeSynchronization(EventRef event)
{
    EventRecord record{};
    if (!ConvertEventRefToEventRecord(event, &record))
        return false;
    // The low byte of a key event's message is the character code; the higher bits hold the key
    // code and must be masked off.
    auto const character = static_cast<char>(record.message & 0xFFu);
    bool const command = (record.modifiers & cmdKey) != 0;
    if (character == 0x1b || character == 0x0d)
        return false;
    if (character >= '0' && character <= '9' && record.modifiers == 0)
        return false;
    if (command && (character == 'c' || character == 'C' || character == 'v' || character == 'V'))
        return false;
    return true;
}

bool CLowLevelEventsHooks::IsTABKeyStroke(EventRef event)
{
    EventRecord record{};
    return ConvertEventRefToEventRecord(event, &record) && (record.message & 0xFFu) == 9;
}

// Stores the verdict even when it is false, so that an Escape clears what an earlier letter left
// and its release stays silent. The event carries code 0: handlers learn that a key went down, not
// which one.
OSStatus CLowLevelEventsHooks::OnRawKeyDownEventHandler(EventHandlerCallRef, EventRef event, void* data)
{
    auto* const keyState = static_cast<DocumentWindowKeyState*>(data);
    keyState->synchronizing = IsKeyStrokeSynchronization(event);
    if (keyState->synchronizing)
    {
        ORV::Core::CScriptSuiteBridge::Trace("key down made the product event key down");
        SendIdleThen(new CKeyDownEvent(0));
    }
    return eventNotHandledErr;
}

OSStatus CLowLevelEventsHooks::OnRawKeyUpEventHandler(EventHandlerCallRef, EventRef, void* data)
{
    // The title is not used; the lookup only tests whether there is a history to follow. When it
    // throws, no key-up event is sent, whatever the key-down decided.
    try
    {
        char title[Common::Photoshop::CHistoryPalette::kTitleBufferSize] = {};
        Common::Photoshop::CHistoryPalette::FindEntryTitleByID(Common::Photoshop::CHistoryPalette::GetTopHistoryStateID(), title, sizeof title);
    }
    catch (Common::CException const&)
    {
        // No history to follow.
        return eventNotHandledErr;
    }
    if (static_cast<DocumentWindowKeyState*>(data)->synchronizing)
    {
        ORV::Core::CScriptSuiteBridge::Trace("key up made the product event key up");
        SendIdleThen(new CKeyUpEvent(0));
    }
    return eventNotHandledErr;
}

void CLowLevelEventsHooks::Install()
{
    // A second call must not install the hooks again, or each event would be handled twice.
    if (s_windowShownHandler != nullptr)
        return;
    EventTypeSpec const shown{kEventClassWindow, kEventWindowShown};
    InstallEventHandler(GetApplicationEventTarget(), OnWindowShownEventHandler, 1, &shown, nullptr, &s_windowShownHandler);
    EventTypeSpec const command{kEventClassCommand, kEventCommandProcess};
    InstallEventHandler(GetApplicationEventTarget(), OnCommandEventHandler, 1, &command, nullptr, &s_commandHandler);
    // TAB is watched on release, although the handler's name says down.
    EventTypeSpec const keyUp{kEventClassKeyboard, kEventRawKeyUp};
    InstallEventHandler(GetApplicationEventTarget(), OnRawKeyTABDownEventHandler, 1, &keyUp, nullptr, &s_tabHandler);
}

void CLowLevelEventsHooks::InstallMenuBarCommandEventHandler(bool install)
{
    if (!install || s_menuBarShowHandler != nullptr)
        return;
    // The procedure pointer must live as long as the hook that uses it, so it is disposed of here
    // only when the installation fails.
    EventHandlerUPP const procedure = NewEventHandlerUPP(MenuBarShowEventHandler);
    EventTypeSpec const shown{kEventClassMenu, kEventMenuBarShown};
    if (InstallEventHandler(GetApplicationEventTarget(), procedure, 1, &shown, nullptr, &s_menuBarShowHandler) != noErr)
        DisposeEventHandlerUPP(procedure);
}

OSStatus CLowLevelEventsHooks::MenuBarShowEventHandler(EventHandlerCallRef call, EventRef event, void*)
{
    if (!sMenuBarShowEventHandlerInstalled)
    {
        // Set before the search, so a menu bar without an "Edit" menu is searched once and not
        // each time it is shown.
        sMenuBarShowEventHandlerInstalled = true;
        if (MenuRef const edit = FindEditMenu())
        {
            EventHandlerUPP const procedure = NewEventHandlerUPP(MenuBarCommandEventHandler);
            EventTypeSpec const command{kEventClassCommand, kEventCommandProcess};
            if (InstallEventHandler(GetMenuEventTarget(edit), procedure, 1, &command, nullptr, &s_editMenuHandler) != noErr)
                DisposeEventHandlerUPP(procedure);
        }
    }
    return CallNextEventHandler(call, event);
}

OSStatus CLowLevelEventsHooks::MenuBarCommandEventHandler(EventHandlerCallRef call, EventRef event, void*)
{
    HICommand command{};
    bool const read = GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command) == noErr;
    // The hook sits on a menu found by its title, so the menu ID is checked as well. An unread
    // command stops at the first test.
    if (read && command.menu.menuItemIndex == kUndoItem && GetMenuID(command.menu.menuRef) == kEditMenuID
        && IsWindowOfClass(GetUserFocusWindow(), {kDocumentWindowClass}))
        RunReportingErrors([] {
            // The event does not say whether it was an undo or a redo. It is skipped when the
            // History palette cannot be counted.
            if (IsCurrentDocumentAccessible())
                Common::Events::CEventDispatcher::SendEvent(new CUndoRedoEvent());
        });
    // Stands outside the test, so it also runs for other items and for unread commands, before the
    // next handler gets the pick.
    FakeMouseClick(kMenuPickClickX, kMenuPickClickY);
    return CallNextEventHandler(call, event);
}

OSStatus CLowLevelEventsHooks::MouseEventHandler(EventHandlerCallRef call, EventRef event, void*)
{
    return CallNextEventHandler(call, event);
}

void CLowLevelEventsHooks::Remove()
{
    // Lets a later menu-bar hook search for the Edit menu again.
    sMenuBarShowEventHandlerInstalled = false;
    for (EventHandlerRef* handler : {&s_windowShownHandler, &s_commandHandler, &s_tabHandler, &s_menuBarShowHandler, &s_editMenuHandler})
    {
        if (*handler != nullptr)
            RemoveEventHandler(*handler);
        *handler = nullptr;
    }
    // The windows outlive the product: none may keep a hook into it.
    for (auto const& [window, entry] : PSDocumentWindowsMap())
    {
        if (entry.keyState->closedHandler != nullptr)
            RemoveEventHandler(entry.keyState->closedHandler);
        delete entry.keyState;
    }
    PSDocumentWindowsMap().clear();
}

// A result of 0 has two meanings: the window is not in the map, or it is there but its document
// could not be determined.
int CLowLevelEventsHooks::GetDocumentID(WindowRef window)
{
    auto const found = PSDocumentWindowsMap().find(window);
    return found == PSDocumentWindowsMap().end() ? 0 : found->second.documentID;
}

OSStatus CLowLevelEventsHooks::OnWindowShownEventHandler(EventHandlerCallRef call, EventRef event, void*)
{
    WindowRef window = nullptr;
    // A window that is hidden and shown again is still in the map, so it is neither hooked nor
    // announced twice.
    if (!ReadWindow(event, window) || !IsDocumentWindow(window) || PSDocumentWindowsMap().count(window) != 0)
        return CallNextEventHandler(call, event);
    // The map owns the key state from here on; the window-closed hook deletes it.
    auto* const keyState = new DocumentWindowKeyState();
    // Map nodes do not move when other windows are added, so this reference can be used below to
    // fill in the document ID.
    WindowEntry& entry = PSDocumentWindowsMap()[window] = WindowEntry{0, keyState};
    EventTypeSpec const closed{kEventClassWindow, kEventWindowClosed};
    InstallEventHandler(GetWindowEventTarget(window), OnWindowClosedEventHandler, 1, &closed, keyState, &keyState->closedHandler);
    EventTypeSpec const down{kEventClassKeyboard, kEventRawKeyDown};
    EventTypeSpec const up{kEventClassKeyboard, kEventRawKeyUp};
    InstallEventHandler(GetWindowEventTarget(window), OnRawKeyDownEventHandler, 1, &down, keyState, nullptr);
    InstallEventHandler(GetWindowEventTarget(window), OnRawKeyUpEventHandler, 1, &up, keyState, nullptr);
    try
    {
        // The current document is asked for only when one is open. The hooks are already in place,
        // so a failed lookup still leaves the window with them.
        if (Common::Photoshop::CDocumentDesc::GetDocumentsCount() > 0)
        {
            // Stored before the announcement, so handlers that call GetDocumentID for this window
            // already get the right ID.
            entry.documentID = Common::Photoshop::CDocumentDesc::GetCurrentDocumentID();
            AnnounceCurrentDocument();
        }
    }
    catch (Common::CException const&)
    {
        // The editor could not say which document the window shows: it stays mapped to 0.
    }
    return CallNextEventHandler(call, event);
}

OSStatus CLowLevelEventsHooks::OnWindowClosedEventHandler(EventHandlerCallRef call, EventRef event, void* data)
{
    auto* const keyState = static_cast<DocumentWindowKeyState*>(data);
    auto& map = PSDocumentWindowsMap();
    WindowRef window = nullptr;
    // Erasing an entry does not free its key state, which the map holds as a plain pointer; both
    // branches leave that to the delete below.
    if (ReadWindow(event, window) && map.count(window) != 0)
        map.erase(window);
    else
    {
        // The window cannot be read: its entry is the one whose key state is ours, so that a
        // later window at the same address gets its hooks and its announcement.
        for (auto entry = map.begin(); entry != map.end(); ++entry)
            if (entry->second.keyState == keyState)
            {
                map.erase(entry);
                break;
            }
    }
    // The reference lives inside the key state, so the hook must be removed before the state is
    // deleted.
    if (keyState->closedHandler != nullptr)
        RemoveEventHandler(keyState->closedHandler);
    delete keyState;
    return CallNextEventHandler(call, event);
}

} // namespace ORV::Core::Events
