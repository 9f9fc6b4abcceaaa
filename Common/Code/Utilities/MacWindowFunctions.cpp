/*
 * Selects the window that should take the keyboard and posts synthetic left clicks. Window classes
 * decide the selection, while both click functions end in PostLeftClick, which works in global
 * screen coordinates.
 */
#include "Common/Code/Utilities/MacWindowFunctions.h"

#include "Platform/CarbonUI/CoreGraphicsEvents.h"

namespace
{

// The window's class, or 0 for no window or a dead reference.
WindowClass ClassOf(WindowRef window)
{
    WindowClass windowClass = 0;
    if (!window || GetWindowClass(window, &windowClass) != noErr)
        return 0;
    return windowClass;
}

void PostLeftClick(CGFloat x, CGFloat y)
{
    CGPoint const point = {x, y};
    // The press must come before the release. The first 0 leaves the cursor where it is, the 1 is
    // the number of buttons, and the last value is the button's state.
    CGPostMouseEvent(point, 0, 1, 1);
    CGPostMouseEvent(point, 0, 1, 0);
}

} // namespace

void SelectFrontDocumentWindow()
{
    WindowRef const front = FrontWindow();
    WindowClass const frontClass = ClassOf(front);
    // Modal windows are tested first, so a document window behind an open dialog is not brought
    // forward.
    if (frontClass == kModalWindowClass || frontClass == kMovableModalWindowClass)
    {
        SelectWindow(front);
        return;
    }
    WindowRef const document = FrontNonFloatingWindow();
    if (ClassOf(document) == kDocumentWindowClass)
        SelectWindow(document);
}

OSStatus ClickMiddleTitleBar(WindowRef window)
{
    Rect bounds = {};
    OSStatus const status = GetWindowBounds(window, kWindowTitleBarRgn, &bounds);
    if (status != noErr)
        return status;
    // Half the width is added to the left edge: 100 to 301 gives 100 + 100 = 200.
    int const x = bounds.left + (bounds.right - bounds.left) / 2;
    int const y = bounds.top + (bounds.bottom - bounds.top) / 2;
    PostLeftClick(x, y);
    return noErr;
}

void FakeMouseClick(short x, short y) { PostLeftClick(x, y); }
