/*
 * Tracks the editor's document windows through Carbon events and tells which one is in front. A
 * handler on the application adds each document window when it is shown and gives it its own
 * hidden, closed and activated handlers. Activation moves a window to the end of DocumentList and
 * closing removes it, so the list runs from least to most recently activated. FindTopPSDocWnd
 * reads the front window and the visible count from that order. Callers compare this with a stored
 * snapshot, which changes only when they update it or the handlers are reset.
 */
#include "Common/Code/Photoshop/PhotoshopDocumentWindows.h"

#include "Common/Code/Photoshop/CPhotoshopWindowsM.h"
#include "Platform/CarbonUI/CoreGraphicsEvents.h"

#include <algorithm>

namespace Common::Photoshop
{

std::vector<OpaqueWindowPtr*> DocumentList;
GrafPort* sCurrentPSDocViewWnd = nullptr;
int sCurrentCountPSDocViewWnd = 0;

EventHandlerUPP OnDocumentShownEventHandlerUPP = nullptr;
EventHandlerUPP OnDocumentHiddenEventHandlerUPP = nullptr;
EventHandlerUPP OnDocumentClosedEventHandlerUPP = nullptr;
EventHandlerUPP OnDocumentActivatedEventHandlerUPP = nullptr;

namespace
{
bool IsTracked(OpaqueWindowPtr* window)
{
    return std::find(DocumentList.begin(), DocumentList.end(), window) != DocumentList.end();
}

void Forget(OpaqueWindowPtr* window)
{
    DocumentList.erase(std::remove(DocumentList.begin(), DocumentList.end(), window), DocumentList.end());
}

// The event's window; null when the event has none.
OpaqueWindowPtr* EventWindow(EventRef event)
{
    WindowRef window = nullptr;
    if (GetEventParameter(event, kEventParamDirectObject, typeWindowRef, nullptr, sizeof window, nullptr, &window) != noErr)
        return nullptr;
    return window;
}

// No user data is passed: the handlers take the window from the event, so one handler serves all
// windows.
void InstallWindowHandler(WindowRef window, UInt32 kind, EventHandlerUPP handler)
{
    EventTypeSpec const type = {kEventClassWindow, kind};
    InstallEventHandler(GetWindowEventTarget(window), handler, 1, &type, nullptr, nullptr);
}
} // namespace

void InstallDocumentsEventsHandlers()
{
    // The shown handler's pointer doubles as the installed flag, so a second call adds no second
    // handler.
    if (OnDocumentShownEventHandlerUPP != nullptr)
        return;
    // All four are made before the shown handler is installed, since that handler passes the other
    // three to each new window.
    OnDocumentShownEventHandlerUPP = NewEventHandlerUPP(OnDocumentShownEventHandler);
    OnDocumentHiddenEventHandlerUPP = NewEventHandlerUPP(OnDocumentHiddenEventHandler);
    OnDocumentClosedEventHandlerUPP = NewEventHandlerUPP(OnDocumentClosedEventHandler);
    OnDocumentActivatedEventHandlerUPP = NewEventHandlerUPP(OnDocumentActivatedEventHandler);
    EventTypeSpec const shown = {kEventClassWindow, kEventWindowShown};
    InstallEventHandler(GetApplicationEventTarget(), OnDocumentShownEventHandlerUPP, 1, &shown, nullptr, nullptr);
}

// Clearing the shown handler's pointer is what lets InstallDocumentsEventsHandlers run again.
void ResetDocumentsEventsHandlers()
{
    DocumentList.clear();
    sCurrentPSDocViewWnd = nullptr;
    sCurrentCountPSDocViewWnd = 0;
    OnDocumentShownEventHandlerUPP = nullptr;
    OnDocumentHiddenEventHandlerUPP = nullptr;
    OnDocumentClosedEventHandlerUPP = nullptr;
    OnDocumentActivatedEventHandlerUPP = nullptr;
}

OSStatus OnDocumentShownEventHandler(EventHandlerCallRef call, EventRef event, void*)
{
    OpaqueWindowPtr* const window = EventWindow(event);
    // A window can be shown again after being hidden. Without the IsTracked test it would be
    // listed twice, counted twice and given a second set of handlers.
    if (window != nullptr && CPhotoshopWindowsM::IsWindowDocument(window) && !IsTracked(window))
    {
        DocumentList.push_back(window);
        InstallWindowHandler(window, kEventWindowHidden, OnDocumentHiddenEventHandlerUPP);
        InstallWindowHandler(window, kEventWindowClosed, OnDocumentClosedEventHandlerUPP);
        InstallWindowHandler(window, kEventWindowActivated, OnDocumentActivatedEventHandlerUPP);
    }
    // Passing the event on lets the handlers installed earlier, such as the editor's own, still
    // see it.
    return CallNextEventHandler(call, event);
}

// A hidden window stays in the list, keeping its place and handlers; FindTopPSDocWnd leaves it out
// by testing visibility.
OSStatus OnDocumentHiddenEventHandler(EventHandlerCallRef call, EventRef event, void*)
{
    return CallNextEventHandler(call, event);
}

OSStatus OnDocumentClosedEventHandler(EventHandlerCallRef call, EventRef event, void*)
{
    if (OpaqueWindowPtr* const window = EventWindow(event))
        Forget(window);
    return CallNextEventHandler(call, event);
}

OSStatus OnDocumentActivatedEventHandler(EventHandlerCallRef call, EventRef event, void*)
{
    OpaqueWindowPtr* const window = EventWindow(event);
    if (window != nullptr && IsTracked(window))
    {
        // Moves the window to the end: with A, B, C listed, activating A gives B, C, A. Windows
        // that were never added are ignored.
        Forget(window);
        DocumentList.push_back(window);
    }
    return CallNextEventHandler(call, event);
}

void FindTopPSDocWnd(GrafPort*& window, int& count)
{
    // Reset first, so an empty list or one with no visible window gives null and 0.
    window = nullptr;
    count = 0;
    for (OpaqueWindowPtr* tracked : DocumentList)
    {
        if (IsWindowVisible(tracked))
        {
            ++count;
            // Each visible window overwrites the one before, so the last wins. With A, B, C listed
            // and C hidden, the result is B's port and a count of 2.
            window = GetWindowPort(tracked);
        }
    }
}

void GetPSDocViewWndHierarchy(GrafPort*& window, int& count)
{
    FindTopPSDocWnd(window, count);
}

void UpdatePSDocViewWndHierarchy(GrafPort* window, int count)
{
    sCurrentPSDocViewWnd = window;
    sCurrentCountPSDocViewWnd = count;
}

// Replaces the window but keeps the stored count, so a different number of visible windows is
// still reported as a change.
void UpdatePSDocViewWnd(GrafPort* window)
{
    sCurrentPSDocViewWnd = window;
}

// Does not store what it finds: the same change is reported until the caller passes the two
// results to UpdatePSDocViewWndHierarchy.
bool IsPSDocViewWndHierarchyChanged(GrafPort*& window, int& count)
{
    FindTopPSDocWnd(window, count);
    return !(window == sCurrentPSDocViewWnd && count == sCurrentCountPSDocViewWnd);
}

OSStatus ClickMiddleTitleBar(OpaqueWindowPtr* window)
{
    Rect bounds = {};
    OSStatus const result = GetWindowBounds(window, kWindowTitleBarRgn, &bounds);
    if (result != noErr)
        return result;
    // Half the size is added to the near edge, rounding down: edges 100 and 301 give 100 + 201 / 2
    // = 200.
    int const x = bounds.left + (bounds.right - bounds.left) / 2;
    int const y = bounds.top + (bounds.bottom - bounds.top) / 2;
    CGPoint const point = {static_cast<CGFloat>(x), static_cast<CGFloat>(y)};
    // Press, then release, at the same point; the 0 leaves the visible cursor where it is. The
    // returned status covers the bounds query, not the posting.
    CGPostMouseEvent(point, 0, 1, 1);
    CGPostMouseEvent(point, 0, 1, 0);
    return result;
}

} // namespace Common::Photoshop
