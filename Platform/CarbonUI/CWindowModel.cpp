/*
 * Keeps windows in one vector, front to back, with the active and the focused window as separate
 * pointers into it. Methods that take a window look it up first, so null and unknown references
 * fail or do nothing. State changes are stored before the matching event is sent, since handlers
 * run inside the call and may query or change the model. Geometry is stored as the content
 * rectangle, and the other regions are derived from it.
 */
#include "Platform/CarbonUI/CWindowModel.h"

#include <algorithm>

#include "Platform/CarbonUI/CEventModel.h"

namespace CarbonUI
{
namespace
{
// Rect lists top, left, bottom, right: a screen 1440 wide and 900 high.
constexpr Rect kDefaultScreen = {0, 0, 900, 1440};

bool IsFloating(WindowClass windowClass)
{
    return windowClass == kFloatingWindowClass || windowClass == kUtilityWindowClass ||
           windowClass == kHelpWindowClass || windowClass == kToolbarWindowClass;
}
} // namespace

CWindowModel::CWindowModel() : m_screen{kDefaultScreen} {}

CWindowModel& CWindowModel::Instance()
{
    static CWindowModel model;
    return model;
}

void CWindowModel::Reset()
{
    // Targets are dropped while the windows still exist, because the event model keys them by
    // window pointer.
    for (auto const& window : m_windows)
        CEventModel::Instance().ForgetWindow(window.get());
    m_windows.clear();
    m_active = nullptr;
    m_focus = nullptr;
    m_screen.gdRect = kDefaultScreen;
}

// New windows go in front but start hidden and inactive, until Show and Select.
WindowRef CWindowModel::NewWindow(WindowClass windowClass, WindowAttributes attributes, Rect const& content,
                                  std::string const& title)
{
    auto window = std::make_unique<OpaqueWindowPtr>();
    window->windowClass = windowClass;
    window->attributes = attributes;
    window->content = content;
    window->title = title;
    m_windows.insert(m_windows.begin(), std::move(window));
    return m_windows.front().get();
}

std::vector<std::unique_ptr<OpaqueWindowPtr>>::const_iterator CWindowModel::Find(WindowRef window) const
{
    return std::find_if(m_windows.begin(), m_windows.end(),
                        [window](auto const& w) { return w.get() == window; });
}

bool CWindowModel::Owns(WindowRef window) const
{
    return window != nullptr && Find(window) != m_windows.end();
}

std::string CWindowModel::Title(WindowRef window) const
{
    return Owns(window) ? window->title : std::string();
}

void CWindowModel::SetTitle(WindowRef window, std::string const& title)
{
    if (Owns(window))
        window->title = title;
}

void CWindowModel::SetScreenBounds(Rect const& bounds)
{
    m_screen.gdRect = bounds;
}

void CWindowModel::Show(WindowRef window)
{
    if (!Owns(window) || window->visible)
        return;
    window->visible = true;
    CEventModel::Instance().SendWindowEvent(window, kEventWindowShown);
}

void CWindowModel::Hide(WindowRef window)
{
    if (!Owns(window) || !window->visible)
        return;
    window->visible = false;
    CEventModel::Instance().SendWindowEvent(window, kEventWindowHidden);
}

void CWindowModel::Select(WindowRef window)
{
    auto const found = Find(window);
    if (found == m_windows.end())
        return;
    // Find gives a const_iterator and rotate needs a mutable one, so the position is rebuilt from
    // its offset.
    auto const at = m_windows.begin() + (found - m_windows.cbegin());
    // Moves the window to the front and keeps the others in order: A B C with C selected becomes C
    // A B.
    std::rotate(m_windows.begin(), at, at + 1);
    // Already active: only the stacking changed, so no events go out.
    if (m_active == window)
        return;
    WindowRef const previous = m_active;
    m_active = window;
    if (Owns(previous))
        CEventModel::Instance().SendWindowEvent(previous, kEventWindowDeactivated);
    CEventModel::Instance().SendWindowEvent(window, kEventWindowActivated);
    CEventModel& events = CEventModel::Instance();
    EventRef const changed = events.NewEvent(kEventClassApplication, kEventAppActiveWindowChanged);
    events.Send(changed, events.ApplicationTarget());
    events.DeleteEvent(changed);
}

OSStatus CWindowModel::Collapse(WindowRef window, bool collapse)
{
    if (!Owns(window))
        return errInvalidWindowRef;
    window->collapsed = collapse;
    // Only collapsing the active window moves activation. If no window behind it qualifies, it
    // stays active although collapsed.
    if (!collapse || m_active != window)
        return noErr;
    for (WindowRef behind = Next(window); behind != nullptr; behind = Next(behind))
    {
        if (behind->visible && !behind->collapsed && behind->windowClass == window->windowClass)
        {
            m_active = behind;
            CEventModel::Instance().SendWindowEvent(window, kEventWindowDeactivated);
            CEventModel::Instance().SendWindowEvent(behind, kEventWindowActivated);
            break;
        }
    }
    return noErr;
}

void CWindowModel::Dispose(WindowRef window)
{
    if (!Owns(window) || window->closing)
        return;
    // Makes a nested Dispose from a close handler return at once, so the closed event is not sent
    // again.
    window->closing = true;
    CEventModel::Instance().SendWindowEvent(window, kEventWindowClosed);
    // A handler may have reset the model meanwhile.
    auto const found = Find(window);
    if (found == m_windows.end())
        return;
    // No other window is activated in its place; Focus then uses its last fallback, the front
    // non-floating window.
    if (m_active == window)
        m_active = nullptr;
    if (m_focus == window)
        m_focus = nullptr;
    CEventModel::Instance().ForgetWindow(window);
    m_windows.erase(found);
}

WindowRef CWindowModel::First() const
{
    return m_windows.empty() ? nullptr : m_windows.front().get();
}

// Hidden windows are included; the last window and an unknown one both give null.
WindowRef CWindowModel::Next(WindowRef window) const
{
    auto const found = Find(window);
    if (found == m_windows.end() || found + 1 == m_windows.end())
        return nullptr;
    return (found + 1)->get();
}

WindowRef CWindowModel::Front() const
{
    for (auto const& window : m_windows)
        if (window->visible)
            return window.get();
    return nullptr;
}

WindowRef CWindowModel::FrontNonFloating() const
{
    for (auto const& window : m_windows)
        if (window->visible && !IsFloating(window->windowClass))
            return window.get();
    return nullptr;
}

WindowRef CWindowModel::FrontOfClass(WindowClass windowClass, bool mustBeVisible) const
{
    for (auto const& window : m_windows)
        if (window->windowClass == windowClass && (window->visible || !mustBeVisible))
            return window.get();
    return nullptr;
}

// The chosen focus window comes first, then the active one, then the front non-floating one. A
// hidden window is passed over but not forgotten, so its focus returns when it is shown again.
WindowRef CWindowModel::Focus() const
{
    if (Owns(m_focus) && m_focus->visible)
        return m_focus;
    if (Owns(m_active) && m_active->visible)
        return m_active;
    return FrontNonFloating();
}

OSStatus CWindowModel::SetFocus(WindowRef window)
{
    if (window != nullptr && !Owns(window))
        return errInvalidWindowRef;
    // Null clears the choice, and Focus goes back to its fallbacks.
    m_focus = window;
    return noErr;
}

OSStatus CWindowModel::GetClass(WindowRef window, WindowClass* windowClass) const
{
    if (!Owns(window))
        return errInvalidWindowRef;
    if (windowClass == nullptr)
        return paramErr;
    *windowClass = window->windowClass;
    return noErr;
}

OSStatus CWindowModel::GetAttributes(WindowRef window, WindowAttributes* attributes) const
{
    if (!Owns(window))
        return errInvalidWindowRef;
    if (attributes == nullptr)
        return paramErr;
    *attributes = window->attributes;
    return noErr;
}

bool CWindowModel::IsVisible(WindowRef window) const
{
    return Owns(window) && window->visible;
}

OSStatus CWindowModel::GetBounds(WindowRef window, WindowRegionCode region, Rect* bounds) const
{
    if (!Owns(window))
        return errInvalidWindowRef;
    if (bounds == nullptr)
        return paramErr;
    Rect const& content = window->content;
    // The title bar sits above the content and there are no side borders: content {100, 50, 400,
    // 650} gives title bar {78, 50, 100, 650} and structure {78, 50, 400, 650}.
    short const titleTop = static_cast<short>(content.top - kTitleBarHeight);
    switch (region)
    {
    case kWindowTitleBarRgn:
    case kWindowTitleTextRgn:
        *bounds = Rect{titleTop, content.left, content.top, content.right};
        return noErr;
    case kWindowStructureRgn:
        *bounds = Rect{titleTop, content.left, content.bottom, content.right};
        return noErr;
    case kWindowContentRgn:
        *bounds = content;
        return noErr;
    default:
        return errWindowRegionCodeInvalid;
    }
}

OSStatus CWindowModel::SetBounds(WindowRef window, WindowRegionCode region, Rect const* bounds)
{
    if (!Owns(window))
        return errInvalidWindowRef;
    if (bounds == nullptr)
        return paramErr;
    switch (region)
    {
    case kWindowContentRgn:
        window->content = *bounds;
        return noErr;
    case kWindowStructureRgn:
        // Reverse of GetBounds: a structure top of 78 puts the content top at 100.
        window->content = Rect{static_cast<short>(bounds->top + kTitleBarHeight), bounds->left,
                               bounds->bottom, bounds->right};
        return noErr;
    // The title bar regions can be read but not set.
    default:
        return errWindowRegionCodeInvalid;
    }
}

GDHandle CWindowModel::MainDevice()
{
    // A GDHandle is a pointer to a pointer, so the address of the member pointer is returned. The
    // handle stays the same when SetScreenBounds changes the rectangle behind it.
    return &m_screenPointer;
}

} // namespace CarbonUI
