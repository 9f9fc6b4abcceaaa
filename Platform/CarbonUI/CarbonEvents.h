#pragma once

// Carbon Event Manager of the host's user interface, as far as the product calls it: handlers
// installed on the application's event target or on a window's, event parameters, and handing an
// event on to the next handler. The stand-in editor creates and sends the events (see
// CarbonUI::CEventModel); the window manager sends the window events itself.
//
// Dispatch: an event sent to a window's target goes to that window's handlers, newest first, then
// to the application's handlers; an event sent to a menu's target goes to that menu's handlers,
// then to those of the menus it hangs under (up to the menu bar), then to the application's; an
// event sent to the application's target goes to its handlers only. A pick in a menu (by mouse or
// by the item's key) is sent to that menu's target. A handler that answers eventNotHandledErr passes the event on; CallNextEventHandler runs
// the rest of the chain at once and answers its result, and nothing runs after that chain again.

#include "Platform/CarbonUI/CarbonWindows.h"
#include "Platform/CarbonUI/Menus.h"

#ifdef __cplusplus
extern "C"
{
#endif

    typedef struct OpaqueEventRef* EventRef;
    typedef struct OpaqueEventTargetRef* EventTargetRef;
    typedef struct OpaqueEventHandlerRef* EventHandlerRef;
    typedef struct OpaqueEventHandlerCallRef* EventHandlerCallRef;

    typedef OSStatus (*EventHandlerProcPtr)(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                                            void* inUserData);
    typedef EventHandlerProcPtr EventHandlerUPP;

    typedef UInt32 EventParamName;
    typedef UInt32 EventParamType;
    typedef unsigned long ByteCount;
    typedef double EventTime;

    typedef struct EventTypeSpec
    {
        UInt32 eventClass;
        UInt32 eventKind;
    } EventTypeSpec;

    enum
    {
        eventAlreadyPostedErr = -9860,
        eventClassInvalidErr = -9862,
        eventInternalErr = -9868,
        eventParameterNotFoundErr = -9870,
        eventNotHandledErr = -9874,
        eventHandlerAlreadyInstalledErr = -9876,
        errAECoercionFail = -1700
    };

    enum
    {
        kEventClassMouse = 'mous',
        kEventClassKeyboard = 'keyb',
        kEventClassApplication = 'appl',
        kEventClassMenu = 'menu',
        kEventClassWindow = 'wind',
        kEventClassCommand = 'cmds'
    };

    enum
    {
        kEventWindowActivated = 5,
        kEventWindowDeactivated = 6,
        kEventWindowShown = 24,
        kEventWindowHidden = 25,
        kEventWindowClosed = 73,
        kEventWindowHitTest = 1003
    };

    enum
    {
        kEventRawKeyDown = 1,
        kEventRawKeyUp = 3
    };

    enum
    {
        kEventParamKeyMacCharCodes = 'kchr',
        kEventParamKeyModifiers = 'kmod',
        typeChar = 'TEXT'
    };

    // Modifier bits of a key event.
    enum
    {
        cmdKey = 1 << 8,
        shiftKey = 1 << 9,
        optionKey = 1 << 11,
        controlKey = 1 << 12
    };

    enum
    {
        nullEvent = 0,
        keyDown = 3,
        keyUp = 4
    };

    // A classic event: for a key, the character code in the low byte of the message.
    typedef struct EventRecord
    {
        UInt16 what;
        UInt32 message;
        UInt32 when;
        Point where;
        UInt16 modifiers;
    } EventRecord;

    // True when the event is a raw key event whose character code can be read.
    Boolean ConvertEventRefToEventRecord(EventRef event, EventRecord* record);

    // A command: what the user picked, with the menu item it came from when there is one.
    enum
    {
        kEventCommandProcess = 1,
        kEventMenuBarShown = 2000,
        typeHICommand = 'hcmd',
        kHICommandFromMenu = 1u << 0,
        kHICommandSelectWindow = 'swin',
        kHICommandUndo = 'undo',
        kHICommandRedo = 'redo'
    };

    typedef struct HICommand
    {
        UInt32 attributes;
        UInt32 commandID;
        struct
        {
            MenuRef menuRef;
            MenuItemIndex menuItemIndex;
        } menu;
    } HICommand;

    enum
    {
        kEventAppActiveWindowChanged = 111
    };

    enum
    {
        kEventMouseDown = 1,
        kEventMouseUp = 2,
        kEventMouseMoved = 5,
        kEventMouseDragged = 6
    };

    enum
    {
        kEventParamDirectObject = '----',
        kEventParamMouseLocation = 'mloc',
        kEventParamWindowRef = 'wind',
        kEventParamWindowDefPart = 'wdpc',
        typeWindowRef = 'wind',
        typeQDPoint = 'QDpt',
        typeSInt16 = 'shor',
        typeUInt32 = 'magn'
    };

    EventHandlerUPP NewEventHandlerUPP(EventHandlerProcPtr procedure);
    void DisposeEventHandlerUPP(EventHandlerUPP handler);

    EventTargetRef GetApplicationEventTarget(void);
    // Null for a reference that is not a live window.
    EventTargetRef GetWindowEventTarget(WindowRef window);
    // Null for a reference that is not a menu.
    EventTargetRef GetMenuEventTarget(MenuRef menu);

    // outRef may be null. The handler stays until it is removed or its window is disposed.
    OSStatus InstallEventHandler(EventTargetRef target, EventHandlerUPP handler, ItemCount numTypes,
                                 EventTypeSpec const* list, void* userData, EventHandlerRef* outRef);
    OSStatus RemoveEventHandler(EventHandlerRef handler);
    OSStatus CallNextEventHandler(EventHandlerCallRef inCallRef, EventRef inEvent);

    UInt32 GetEventClass(EventRef event);
    UInt32 GetEventKind(EventRef event);
    // Copies the parameter when it has the desired type and fits the buffer (paramErr otherwise);
    // outActualType, outActualSize and outData may be null.
    OSStatus GetEventParameter(EventRef event, EventParamName name, EventParamType desiredType,
                               EventParamType* outActualType, ByteCount bufferSize, ByteCount* outActualSize,
                               void* outData);

    // The sending side, used by the window manager and the stand-in editor. An event is released by
    // whoever created it.
    OSStatus CreateEvent(void const* allocator, UInt32 eventClass, UInt32 eventKind, EventTime when,
                         UInt32 flags, EventRef* outEvent);
    OSStatus SetEventParameter(EventRef event, EventParamName name, EventParamType type, ByteCount size,
                               void const* data);
    OSStatus SendEventToEventTarget(EventRef event, EventTargetRef target);
    void ReleaseEvent(EventRef event);

#ifdef __cplusplus
}
#endif
