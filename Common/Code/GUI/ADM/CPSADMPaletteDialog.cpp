/*
 * Sets the arrow cursor while the mouse is over a palette. Construction takes the dialog's window,
 * installs a hit-test handler on it and then stores the list of the dialog's items. On each hit
 * test the handler compares the mouse position with the dialog's screen rectangle and calls one of
 * the ForceSetCursor overloads, which go through the Photoshop UI hooks.
 */
#include "Common/Code/GUI/ADM/CPSADMPaletteDialog.h"

#include "Common/Code/GUI/ADM/ADMSuites.h"

namespace Common::Photoshop::GUI::ADM
{

using ::Common::GUI::ADM::CBaseADMDialog;
using ::Common::GUI::ADM::IADMItem;
using ::Common::GUI::ADM::IADMPoint;

CPSADMPaletteDialog::CPSADMPaletteDialog(int dialogID, CString const& name, CString const& title, CString const& preferenceGroup,
                                         CString const& defaultPaletteGroup, int menuID, ADMDialogStyle style, int minWidth,
                                         int minHeight, int options, bool defaultVisibility, int defaultWidth, int defaultHeight,
                                         int defaultX, int defaultY)
    : CADMPaletteDialog(dialogID, name, title, preferenceGroup, defaultPaletteGroup, menuID, style, minWidth, minHeight, options,
                        defaultVisibility, defaultWidth, defaultHeight, defaultX, defaultY)
{
    Initialize();
}

CPSADMPaletteDialog::~CPSADMPaletteDialog()
{
    // The window may outlive this object: its hit tests must not reach it any more.
    if (m_cursorHandler != nullptr)
        RemoveEventHandler(m_cursorHandler);
    m_items.clear();
}

// Meant to run once per object: a second call would overwrite m_cursorHandler, and the destructor
// could no longer remove the first handler. The item list is a snapshot, so items created later
// are not in it.
void CPSADMPaletteDialog::Initialize()
{
    m_window = m_dialog != nullptr ? static_cast<WindowRef>(sADMDialog->GetWindowRef(m_dialog)) : nullptr;
    InstallLowLevelHandlers();
    m_items = GetItemsList(GetDialog());
}

void CPSADMPaletteDialog::InstallLowLevelHandlers()
{
    // Without a window there is nothing to attach to; m_cursorHandler stays null and the
    // destructor removes nothing.
    if (m_window == nullptr)
        return;
    EventHandlerUPP const handler = NewEventHandlerUPP(CursorHandler);
    if (handler == nullptr)
        return;
    EventTypeSpec const hitTest{kEventClassWindow, kEventWindowHitTest};
    InstallEventHandler(GetWindowEventTarget(m_window), handler, 1, &hitTest, this, &m_cursorHandler);
}

void CPSADMPaletteDialog::ForceSetCursor() const
{
    // Without the hooks suite the cursor is left as it is.
    if (sPSUIHooks != nullptr)
        sPSUIHooks->SetCursor(kArrowCursor);
}

// The item is ignored: positions on an item and between items get the same arrow.
void CPSADMPaletteDialog::ForceSetCursor(IADMItem const&) const
{
    ForceSetCursor();
}

// Each path returns eventNotHandledErr, so setting the cursor is a side effect and the window's
// normal hit testing still runs.
OSStatus CPSADMPaletteDialog::CursorHandler(EventHandlerCallRef, EventRef event, void* userData)
{
    auto* const palette = static_cast<CPSADMPaletteDialog*>(userData);
    if (palette == nullptr || GetEventClass(event) != kEventClassWindow || GetEventKind(event) != kEventWindowHitTest)
        return eventNotHandledErr;
    Point location{};
    if (GetEventParameter(event, kEventParamMouseLocation, typeQDPoint, nullptr, sizeof location, nullptr, &location) != noErr)
        return eventNotHandledErr;
    ADMRect rect{};
    sADMDialog->GetLocalRect(palette->m_dialog, &rect);
    // The hit position is in screen coordinates, so the dialog's rectangle is converted before the
    // comparison.
    sADMDialog->LocalToScreenRect(palette->m_dialog, &rect);
    IADMPoint const point(location.v, location.h);
    if (CBaseADMDialog::IsPointInRect(rect, point))
    {
        std::vector<IADMItem> const items = palette->FindItemsByScreenPoint(point);
        if (items.empty())
            palette->ForceSetCursor();
        else
            palette->ForceSetCursor(items.front());
    }
    return eventNotHandledErr;
}

} // namespace Common::Photoshop::GUI::ADM
