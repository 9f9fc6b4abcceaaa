/*
 * Forwards each window call to the one CWindowModel instance, which holds the window list, the
 * focus and the bounds that the calls share. Little is decided here: the arguments of a new window
 * are checked, Boolean values are turned into bool and back, and a few queries test ownership
 * before they answer. A window comes from CreateNewWindow, is named by its reference in later
 * calls, and ends with DisposeWindow.
 */
#include "Platform/CarbonUI/CarbonWindows.h"

#include "Platform/CarbonUI/CWindowModel.h"

using CarbonUI::CWindowModel;

extern "C"
{

    OSStatus CreateNewWindow(WindowClass windowClass, WindowAttributes attributes, Rect const* contentBounds,
                             WindowRef* outWindow)
    {
        // A null argument returns before anything is written; past this point *outWindow is null
        // on failure, so the caller is not left with an old reference.
        if (outWindow == nullptr || contentBounds == nullptr)
            return paramErr;
        *outWindow = nullptr;
        // The class is unsigned, so one range test covers it: 0 and 15 are refused, 1 to 14 go on
        // to the model.
        if (windowClass < kAlertWindowClass || windowClass > kOverlayWindowClass)
            return errUnrecognizedWindowClass;
        *outWindow = CWindowModel::Instance().NewWindow(windowClass, attributes, *contentBounds);
        return noErr;
    }

    void DisposeWindow(WindowRef window)
    {
        CWindowModel::Instance().Dispose(window);
    }

    void ShowWindow(WindowRef window)
    {
        CWindowModel::Instance().Show(window);
    }

    void HideWindow(WindowRef window)
    {
        CWindowModel::Instance().Hide(window);
    }

    void SelectWindow(WindowRef window)
    {
        CWindowModel::Instance().Select(window);
    }

    WindowRef GetWindowList(void)
    {
        return CWindowModel::Instance().First();
    }

    WindowRef GetNextWindow(WindowRef window)
    {
        return CWindowModel::Instance().Next(window);
    }

    WindowRef FrontWindow(void)
    {
        return CWindowModel::Instance().Front();
    }

    WindowRef FrontNonFloatingWindow(void)
    {
        return CWindowModel::Instance().FrontNonFloating();
    }

    WindowRef GetFrontWindowOfClass(WindowClass windowClass, Boolean mustBeVisible)
    {
        return CWindowModel::Instance().FrontOfClass(windowClass, mustBeVisible != 0);
    }

    WindowRef GetUserFocusWindow(void)
    {
        return CWindowModel::Instance().Focus();
    }

    OSStatus SetUserFocusWindow(WindowRef window)
    {
        return CWindowModel::Instance().SetFocus(window);
    }

    WindowRef GetWindowFromPort(GrafPtr port)
    {
        // Port and window are the same type, so the conversion is only an ownership test: a
        // reference the model does not own answers null.
        return CWindowModel::Instance().Owns(port) ? port : nullptr;
    }

    GrafPtr GetWindowPort(WindowRef window)
    {
        return CWindowModel::Instance().Owns(window) ? window : nullptr;
    }

    OSStatus GetWindowClass(WindowRef window, WindowClass* outClass)
    {
        return CWindowModel::Instance().GetClass(window, outClass);
    }

    OSStatus GetWindowAttributes(WindowRef window, WindowAttributes* outAttributes)
    {
        return CWindowModel::Instance().GetAttributes(window, outAttributes);
    }

    Boolean IsWindowVisible(WindowRef window)
    {
        return CWindowModel::Instance().IsVisible(window) ? 1 : 0;
    }

    Boolean IsWindowCollapsed(WindowRef window)
    {
        // Ownership is tested first, since the flag is read straight from the window and a
        // disposed reference must not be dereferenced.
        return CWindowModel::Instance().Owns(window) && window->collapsed ? 1 : 0;
    }

    OSStatus CollapseWindow(WindowRef window, Boolean collapse)
    {
        return CWindowModel::Instance().Collapse(window, collapse != 0);
    }

    OSStatus GetWindowBounds(WindowRef window, WindowRegionCode regionCode, Rect* globalBounds)
    {
        return CWindowModel::Instance().GetBounds(window, regionCode, globalBounds);
    }

    OSStatus SetWindowBounds(WindowRef window, WindowRegionCode regionCode, Rect const* globalBounds)
    {
        return CWindowModel::Instance().SetBounds(window, regionCode, globalBounds);
    }

    GDHandle GetMainDevice(void)
    {
        return CWindowModel::Instance().MainDevice();
    }

} // extern "C"
