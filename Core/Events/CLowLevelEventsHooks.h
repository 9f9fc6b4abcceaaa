#pragma once

#include "Platform/CarbonUI/CarbonEvents.h"
#include "Platform/CarbonUI/CarbonWindows.h"

namespace ORV::Core::Events
{

// The window hooks through which the product learns of editor document windows that appear and
// close: a document window shown for the first time is announced as an opened document (a new one
// when it was never saved) and remembered with its document ID until it closes.
class CLowLevelEventsHooks
{
public:
    // Installs the window-shown hook on the application once; Remove takes it and the hooks of
    // every window away again.
    static void Install();
    static void Remove();
    // The document ID of a document window the hooks have seen; 0 for any other window.
    static int GetDocumentID(WindowRef window);

    // True for a keystroke that may change the document: not a bare digit, not Copy or Paste,
    // not Escape or Return.
    static bool IsKeyStrokeSynchronization(EventRef event);
    static bool IsTABKeyStroke(EventRef event);

    static OSStatus OnWindowShownEventHandler(EventHandlerCallRef call, EventRef event, void* data);
    // The user data of these is the window's own key state.
    static OSStatus OnRawKeyDownEventHandler(EventHandlerCallRef call, EventRef event, void* data);
    static OSStatus OnRawKeyUpEventHandler(EventHandlerCallRef call, EventRef event, void* data);
    static OSStatus OnWindowClosedEventHandler(EventHandlerCallRef call, EventRef event, void* data);
};

} // namespace ORV::Core::Events
