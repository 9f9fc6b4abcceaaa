#pragma once

// Window Manager of the host's user interface, as far as the product calls it: the window list in
// front-to-back order, window classes and attributes, visibility, bounds, the front window and the
// main screen. The windows live in an in-memory model (CarbonUI::CWindowModel) that the stand-in
// editor drives; showing, hiding, selecting and disposing a window send the window events of
// Platform/CarbonUI/CarbonEvents.h. A window is its own drawing port here, so GrafPtr and WindowRef
// name the same object.

#include "Platform/CarbonUI/QuickDrawTypes.h"

#ifdef __cplusplus
extern "C"
{
#endif

    typedef struct OpaqueWindowPtr* WindowRef;
    typedef WindowRef WindowPtr;
    typedef struct OpaqueWindowPtr GrafPort;
    typedef GrafPort* GrafPtr;

    typedef UInt32 WindowClass;
    enum
    {
        kAlertWindowClass = 1,
        kMovableAlertWindowClass = 2,
        kModalWindowClass = 3,
        kMovableModalWindowClass = 4,
        kFloatingWindowClass = 5,
        kDocumentWindowClass = 6,
        kUtilityWindowClass = 8,
        kHelpWindowClass = 10,
        kSheetWindowClass = 11,
        kToolbarWindowClass = 12,
        kPlainWindowClass = 13,
        kOverlayWindowClass = 14
    };

    typedef UInt32 WindowAttributes;
    enum
    {
        kWindowNoAttributes = 0,
        kWindowCloseBoxAttribute = 1u << 0,
        kWindowHorizontalZoomAttribute = 1u << 1,
        kWindowVerticalZoomAttribute = 1u << 2,
        kWindowFullZoomAttribute = kWindowHorizontalZoomAttribute | kWindowVerticalZoomAttribute,
        kWindowCollapseBoxAttribute = 1u << 3,
        kWindowResizableAttribute = 1u << 4,
        kWindowStandardDocumentAttributes = kWindowCloseBoxAttribute | kWindowFullZoomAttribute |
                                            kWindowCollapseBoxAttribute | kWindowResizableAttribute,
        kWindowStandardFloatingAttributes = kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute
    };

    typedef UInt16 WindowRegionCode;
    enum
    {
        kWindowTitleBarRgn = 0,
        kWindowTitleTextRgn = 1,
        kWindowCloseBoxRgn = 2,
        kWindowStructureRgn = 32,
        kWindowContentRgn = 33
    };

    enum
    {
        errInvalidWindowRef = -5600,
        errUnrecognizedWindowClass = -5602,
        errWindowRegionCodeInvalid = -5604
    };

    typedef struct GDevice
    {
        Rect gdRect;
    } GDevice;
    typedef GDevice* GDPtr;
    typedef GDPtr* GDHandle;

    // A new invisible window in front of the others; contentBounds are in screen coordinates.
    OSStatus CreateNewWindow(WindowClass windowClass, WindowAttributes attributes, Rect const* contentBounds,
                             WindowRef* outWindow);
    // Sends the closed event to the window, then removes it; the reference is dead afterwards.
    void DisposeWindow(WindowRef window);
    // Each sends the shown or hidden event when the visibility changes.
    void ShowWindow(WindowRef window);
    void HideWindow(WindowRef window);
    // Brings the window to the front and sends the activated event (and deactivated to the window
    // that was active).
    void SelectWindow(WindowRef window);

    // The frontmost window, visible or not, then the one behind each; null at the end.
    WindowRef GetWindowList(void);
    WindowRef GetNextWindow(WindowRef window);
    // The frontmost visible window, and the frontmost visible window that does not float.
    WindowRef FrontWindow(void);
    WindowRef FrontNonFloatingWindow(void);
    // The frontmost window of the class (visible only when mustBeVisible), or null.
    WindowRef GetFrontWindowOfClass(WindowClass windowClass, Boolean mustBeVisible);
    // The window keystrokes go to: the one given the focus while it is visible, else the active
    // window, else the frontmost visible window that does not float; null when there is none.
    WindowRef GetUserFocusWindow(void);
    // Null gives the focus back to the active window.
    OSStatus SetUserFocusWindow(WindowRef window);
    WindowRef GetWindowFromPort(GrafPtr port);
    GrafPtr GetWindowPort(WindowRef window);

    OSStatus GetWindowClass(WindowRef window, WindowClass* outClass);
    OSStatus GetWindowAttributes(WindowRef window, WindowAttributes* outAttributes);
    Boolean IsWindowVisible(WindowRef window);
    // A collapsed window shows its title bar only; it stays visible and keeps its place.
    Boolean IsWindowCollapsed(WindowRef window);
    OSStatus CollapseWindow(WindowRef window, Boolean collapse);
    // Title bar (22 pixels above the content), structure (title bar and content) or content.
    OSStatus GetWindowBounds(WindowRef window, WindowRegionCode regionCode, Rect* globalBounds);
    // Sets the content (kWindowContentRgn) or structure bounds.
    OSStatus SetWindowBounds(WindowRef window, WindowRegionCode regionCode, Rect const* globalBounds);

    // The main screen.
    GDHandle GetMainDevice(void);

#ifdef __cplusplus
}
#endif
