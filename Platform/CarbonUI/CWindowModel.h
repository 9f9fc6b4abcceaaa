#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/CarbonUI/CarbonWindows.h"

struct OpaqueWindowPtr
{
    WindowClass windowClass = kDocumentWindowClass;
    WindowAttributes attributes = kWindowNoAttributes;
    Rect content = {0, 0, 0, 0};
    bool visible = false;
    bool closing = false;
    // Shown as its title bar only: a collapsed window stays visible.
    bool collapsed = false;
    std::string title;
};

namespace CarbonUI
{

// The in-memory windows behind the Window Manager calls, front to back. Main thread only.
// Showing, hiding, selecting and disposing send the window events through the event model.
class CWindowModel
{
public:
    // Height of a title bar above the content.
    static constexpr short kTitleBarHeight = 22;

    static CWindowModel& Instance();

    // Test API: forgets every window without sending events and restores the default screen.
    void Reset();
    WindowRef NewWindow(WindowClass windowClass, WindowAttributes attributes, Rect const& content,
                        std::string const& title = std::string());
    bool Owns(WindowRef window) const;
    std::size_t Count() const { return m_windows.size(); }
    std::string Title(WindowRef window) const;
    void SetTitle(WindowRef window, std::string const& title);
    WindowRef ActiveWindow() const { return m_active; }
    void SetScreenBounds(Rect const& bounds);

    // Window Manager operations.
    void Show(WindowRef window);
    void Hide(WindowRef window);
    // A window that becomes the active one sends the application an active-window-changed event
    // ('appl' 111) after its activation.
    void Select(WindowRef window);
    // Collapsing the active window activates the next visible, not collapsed window of its class
    // behind it; the order of the windows stays.
    OSStatus Collapse(WindowRef window, bool collapse);
    void Dispose(WindowRef window);
    WindowRef First() const;
    WindowRef Next(WindowRef window) const;
    WindowRef Front() const;
    WindowRef FrontNonFloating() const;
    WindowRef FrontOfClass(WindowClass windowClass, bool mustBeVisible) const;
    WindowRef Focus() const;
    OSStatus SetFocus(WindowRef window);
    OSStatus GetClass(WindowRef window, WindowClass* windowClass) const;
    OSStatus GetAttributes(WindowRef window, WindowAttributes* attributes) const;
    bool IsVisible(WindowRef window) const;
    OSStatus GetBounds(WindowRef window, WindowRegionCode region, Rect* bounds) const;
    OSStatus SetBounds(WindowRef window, WindowRegionCode region, Rect const* bounds);
    GDHandle MainDevice();

private:
    CWindowModel();

    std::vector<std::unique_ptr<OpaqueWindowPtr>>::const_iterator Find(WindowRef window) const;

    std::vector<std::unique_ptr<OpaqueWindowPtr>> m_windows;
    WindowRef m_active = nullptr;
    WindowRef m_focus = nullptr;
    GDevice m_screen;
    GDPtr m_screenPointer = &m_screen;
};

} // namespace CarbonUI
