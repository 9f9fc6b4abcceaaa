/*
 * Draws static texts and picture push buttons itself and leaves other item types to the base
 * class. Construction finds the item's window, installs two mouse-moved handlers on it and, for a
 * picture push button, loads a picture for each button state. The handlers receive the object as
 * user data and write the item's mouse-over state; Draw reads that state back from the item when
 * it picks a picture. The setters keep the local pictures in step with the picture IDs passed to
 * ADM. The object owns its picture handles and disposes them on replacement and destruction.
 */
#include "Common/Code/GUI/ADM/CPSADMItem.h"

#include "Common/Code/GUI/ADM/ADMSuites.h"
#include "Common/Code/GUI/ADM/CBaseADMDialog.h"
#include "Common/Code/GUI/ADM/CCarbonServices.h"

#include <algorithm>
#include <cstring>

namespace Common::Photoshop::GUI::ADM
{

using ::Common::GUI::ADM::CBaseADMDialog;
using ::Common::GUI::ADM::CCarbonServices;
using ::Common::GUI::ADM::IADMDrawer;
using ::Common::GUI::ADM::IADMPoint;
using ::Common::GUI::ADM::IADMRect;
using ::Common::GUI::ADM::IADMTracker;

CPSADMItem::CPSADMItem(::Common::GUI::ADM::IADMDialog const* dialog, int itemID) : CADMItem(dialog, itemID)
{
    Initialize();
}

CPSADMItem::CPSADMItem(::Common::GUI::ADM::IADMDialog const& dialog, int itemID) : CADMItem(dialog, itemID)
{
    Initialize();
}

CPSADMItem::CPSADMItem(ADMDialogRef dialog, int itemID) : CADMItem(dialog, itemID)
{
    Initialize();
}

CPSADMItem::~CPSADMItem()
{
    // The window outlives a wrapper deleted early: its handlers must not reach this object.
    if (m_helpHandler != nullptr)
        RemoveEventHandler(m_helpHandler);
    if (m_pictureHandler != nullptr)
        RemoveEventHandler(m_pictureHandler);
    Cleanup();
}

void CPSADMItem::Initialize()
{
    // The window must be known before the handlers are installed. A null item leaves it null, and
    // then no handler is installed and no picture is loaded.
    m_window = m_item != nullptr ? static_cast<WindowRef>(sADMItem->GetWindowRef(m_item)) : nullptr;
    InstallLowLevelHandlers();
    m_text.clear();
    if (IsItemType(kPicturePushButtonType))
        LoadPictures();
}

bool CPSADMItem::IsItemType(char const* type) const
{
    if (m_item == nullptr)
        return false;
    // Item types are strings, so they are compared by content and not by pointer.
    char const* const itemType = sADMItem->GetItemType(m_item);
    return itemType != nullptr && std::strcmp(itemType, type) == 0;
}

void CPSADMItem::InstallLowLevelHandlers()
{
    if (m_window == nullptr)
        return;
    // Both handlers sit on the window, not on the item, so they see moves anywhere in it and must
    // test the position themselves. If no handler is installed, its reference stays null and the
    // destructor skips it.
    EventTargetRef const target = GetWindowEventTarget(m_window);
    EventTypeSpec const mouseMoved{kEventClassMouse, kEventMouseMoved};
    if (EventHandlerUPP help = NewEventHandlerUPP(HelpHandler))
        InstallEventHandler(target, help, 1, &mouseMoved, this, &m_helpHandler);
    if (EventHandlerUPP picture = NewEventHandlerUPP(PictureHandler))
        InstallEventHandler(target, picture, 1, &mouseMoved, this, &m_pictureHandler);
}

// Takes the field by reference, so the old handle is disposed and overwritten in one place.
// Resource IDs are 16 bits wide and larger values are cut: 70000 would load 4464.
void CPSADMItem::ReplacePicture(Handle& picture, int32_t id)
{
    CCarbonServices& services = CCarbonServices::Instance();
    services.DisposePicture(picture);
    picture = services.CopyPictureResource(static_cast<int16_t>(id));
}

void CPSADMItem::LoadPictures()
{
    int32_t normal = 0;
    int32_t disabled = 0;
    int32_t rollover = 0;
    sADMItem->GetPictureID(m_item, &normal, nullptr);
    sADMItem->GetDisabledPictureID(m_item, &disabled, nullptr);
    sADMItem->GetRolloverPictureID(m_item, &rollover, nullptr);
    ReplacePicture(m_normalPicture, normal);
    ReplacePicture(m_disabledPicture, disabled);
    // The pressed state starts with the normal picture until SetSelectedPictureID replaces it. It
    // is fetched by a call of its own, because each field is disposed separately.
    ReplacePicture(m_selectedPicture, normal);
    ReplacePicture(m_rolloverPicture, rollover);
}

void CPSADMItem::Cleanup()
{
    CCarbonServices& services = CCarbonServices::Instance();
    // Each field is reset after disposal, so a second call does not dispose a stale handle.
    for (Handle* picture : {&m_normalPicture, &m_disabledPicture, &m_selectedPicture, &m_rolloverPicture})
    {
        services.DisposePicture(*picture);
        *picture = nullptr;
    }
}

// Changes only the stored text, with null stored as an empty one. Nothing is invalidated here, so
// the new text appears with the next Draw.
void CPSADMItem::SetText(unsigned short const* text)
{
    m_text = text != nullptr ? CString(text) : CString();
}

int32_t CPSADMItem::GetTextLength() const
{
    return static_cast<int32_t>(m_text.length());
}

void CPSADMItem::GetText(unsigned short* buffer, int32_t length) const
{
    if (buffer == nullptr || length < 0)
        return;
    // With a stored text of 5 units, length 3 copies 3, while length 10 and length 0 both copy 5.
    // For length 0 the caller's buffer must hold GetTextLength() units.
    int32_t const count = length == 0 ? GetTextLength() : std::min(length, GetTextLength());
    std::copy_n(m_text.utf16(), count, buffer);
}

void CPSADMItem::SetPictureID(int32_t id)
{
    sADMItem->SetPictureID(m_item, id, nullptr);
    // Draw uses the local pictures for this item type only, so other types just pass the ID on to
    // ADM.
    if (IsItemType(kPicturePushButtonType))
        ReplacePicture(m_normalPicture, id);
}

void CPSADMItem::SetDisabledPictureID(int32_t id)
{
    sADMItem->SetDisabledPictureID(m_item, id, nullptr);
    if (IsItemType(kPicturePushButtonType))
        ReplacePicture(m_disabledPicture, id);
}

void CPSADMItem::SetSelectedPictureID(int32_t id)
{
    sADMItem->SetSelectedPictureID(m_item, id, nullptr);
    if (IsItemType(kPicturePushButtonType))
        ReplacePicture(m_selectedPicture, id);
}

void CPSADMItem::SetRolloverPictureID(int32_t id, char const* name)
{
    sADMItem->SetRolloverPictureID(m_item, id, name);
    if (IsItemType(kPicturePushButtonType))
        ReplacePicture(m_rolloverPicture, id);
}

void CPSADMItem::Draw(IADMDrawer drawer)
{
    if (IsItemType(kTextStaticType))
        DrawADMTextStatic(drawer);
    else if (IsItemType(kPicturePushButtonType))
        DrawADMPicturePushButton(drawer);
    else
        BaseADMItem::Draw(drawer);
}

// The order sets the priority: disabled beats pressed, and pressed beats mouse-over. A state
// without a picture falls back to the normal one, so the result is null only if that is missing
// too.
Handle CPSADMItem::ChoosePicture() const
{
    Handle chosen = nullptr;
    if (sADMItem->IsEnabled(m_item) == 0)
        chosen = m_disabledPicture;
    else if (sADMItem->IsActive(m_item) != 0)
        chosen = m_selectedPicture;
    else if (sADMItem->IsInRolloverState(m_item) != 0)
        chosen = m_rolloverPicture;
    return chosen != nullptr ? chosen : m_normalPicture;
}

void CPSADMItem::DrawADMPicturePushButton(IADMDrawer drawer)
{
    ADMRect bounds{};
    sADMItem->GetBoundsRect(m_item, &bounds);
    // DrawPicture takes no drawer, so the frame is built from the item's bounds; the text path
    // asks the drawer for its bounds instead.
    Rect const frame{bounds.top, bounds.left, bounds.bottom, bounds.right};
    Handle const picture = ChoosePicture();
    sADMDrawer->Clear(drawer);
    if (picture != nullptr)
        CCarbonServices::Instance().DrawPicture(picture, frame);
}

void CPSADMItem::DrawADMTextStatic(IADMDrawer drawer)
{
    sADMDrawer->Clear(drawer);
    ADMRect bounds{};
    sADMDrawer->GetBoundsRect(drawer, &bounds);
    ADMUnicode const* const text = m_text.utf16();
    int32_t const width = sADMDrawer->GetTextWidthW(drawer, text);
    int32_t const offset = sADMDrawer->GetTextVerticalOffsetW(drawer, width, text);
    // The point is vertical first: the text's vertical offset is added to the top edge, and the
    // text starts at the left edge.
    ADMPoint const at{static_cast<int16_t>(bounds.top + offset), bounds.left};
    sADMDrawer->DrawTextW(drawer, text, &at);
}

IADMPoint CPSADMItem::GetMouseInDialog() const
{
    ADMPoint mouse{};
    sADMTracker->GetMouseLocation(nullptr, &mouse);
    // Converts the point in place from screen to dialog coordinates, the ones Track compares with
    // the item's bounds.
    sADMDialog->ScreenToLocalPoint(sADMItem->GetDialog(m_item), &mouse);
    return mouse;
}

// Only a button release outside the item is treated specially. The base class still sees that
// release, but its result is dropped and false is returned.
bool CPSADMItem::Track(IADMTracker tracker)
{
    if (sADMTracker->TestAction(tracker, kADMButtonUpAction) == 0)
        return BaseADMItem::Track(tracker);
    ADMRect bounds{};
    sADMItem->GetBoundsRect(m_item, &bounds);
    if (CBaseADMDialog::IsPointInRect(bounds, GetMouseInDialog()))
        return BaseADMItem::Track(tracker);
    // Released outside: the button comes up and the release is no click.
    BaseADMItem::Track(tracker);
    sADMItem->Activate(m_item, false);
    sADMItem->Invalidate(m_item);
    return false;
}

bool CPSADMItem::IsMouseRolloverItem(IADMPoint const& screenPoint) const
{
    return CBaseADMDialog::IsScreenPointInItem(::Common::GUI::ADM::IADMItem(m_item), screenPoint);
}

bool CPSADMItem::IsMouseRolloverDialog(IADMPoint const& screenPoint) const
{
    ADMDialogRef const dialog = sADMItem->GetDialog(m_item);
    if (dialog == nullptr)
        return false;
    ADMRect rect{};
    sADMDialog->GetLocalRect(dialog, &rect);
    // The local rectangle is converted in place, because the point to test is in screen
    // coordinates.
    sADMDialog->LocalToScreenRect(dialog, &rect);
    return CBaseADMDialog::IsPointInRect(rect, screenPoint);
}

// Writes screenPoint only when it returns true. The handlers rely on this by testing it first in
// their && chains.
bool CPSADMItem::IsMouseMoved(EventRef event, IADMPoint& screenPoint)
{
    if (GetEventClass(event) != kEventClassMouse || GetEventKind(event) != kEventMouseMoved)
        return false;
    Point location{};
    if (GetEventParameter(event, kEventParamMouseLocation, typeQDPoint, nullptr, sizeof location, nullptr, &location) != noErr)
        return false;
    screenPoint = IADMPoint(location.v, location.h);
    return true;
}

OSStatus CPSADMItem::HelpHandler(EventHandlerCallRef, EventRef event, void* userData)
{
    auto* const item = static_cast<CPSADMItem*>(userData);
    IADMPoint point;
    if (item != nullptr && IsMouseMoved(event, point) && item->IsMouseRolloverDialog(point) && item->IsMouseRolloverItem(point))
        CBaseADMDialog::SetHelpTag(::Common::GUI::ADM::IADMItem(item->m_item));
    // Reporting the event as not handled lets it travel on to the window's other handlers,
    // PictureHandler among them.
    return eventNotHandledErr;
}

OSStatus CPSADMItem::PictureHandler(EventHandlerCallRef, EventRef event, void* userData)
{
    auto* const item = static_cast<CPSADMItem*>(userData);
    IADMPoint point;
    if (item != nullptr && IsMouseMoved(event, point) && item->IsMouseRolloverDialog(point))
    {
        // Inside the dialog but off the item this clears the state, so the button loses its
        // mouse-over picture. The redraw is requested on every such move, changed or not.
        sADMItem->SetInRolloverState(item->m_item, item->IsMouseRolloverItem(point));
        sADMItem->Invalidate(item->m_item);
    }
    return eventNotHandledErr;
}

} // namespace Common::Photoshop::GUI::ADM
