/*
 * Implements the item functions as reads and writes on item objects owned by the dialog manager
 * model. Apart from Create, which has no item yet, every function in the table starts with Enter,
 * which reports the call by name and turns the caller's handle into a live item or null. A dead
 * handle makes setters do nothing and getters return a neutral value such as 0, false or null.
 * Layout, text, pictures, cursor and tip are plain state on the item, while default drawing,
 * tracking and notifying are passed on to the model.
 */
#include "Host/ADM/CADMItemSuite.h"

#include "Host/ADM/CADMModel.h"
#include "Host/Engine/CHostEngine.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace Host
{

namespace
{

CADMModel& Model()
{
    return CHostEngine::Current().ADM();
}

// Counts the call and finds the live item; null for an item that is not live.
_Opaque_ADMItem* Enter(char const* call, ADMItemRef item)
{
    CHostEngine::Current().Enter(call);
    return Model().FindItem(item);
}

using M = CADMModel;

ADMItemRef Create(ADMDialogRef dialog, int32_t itemID, char const* itemType, ADMRect const* bounds, ADMItemInitProc initProc,
                  ADMUserData userData, int32_t options)
{
    // A nonzero result from the engine stops the creation before the model is touched. The null
    // test on bounds must come first too, because the rectangle is dereferenced to pass it on.
    if (CHostEngine::Current().Enter("ADMItem.Create") != 0 || bounds == nullptr)
        return nullptr;
    return Model().CreateItem(dialog, itemID, itemType, *bounds, initProc, userData, options);
}

void Destroy(ADMItemRef item)
{
    // The lookup comes before the destruction, so a handle that is no longer live never reaches
    // DestroyItem.
    if (Enter("ADMItem.Destroy", item) != nullptr)
        Model().DestroyItem(item);
}

void SetUserData(ADMItemRef item, ADMUserData data)
{
    if (_Opaque_ADMItem* i = Enter("ADMItem.SetUserData", item))
        i->userData = data;
}

ADMUserData GetUserData(ADMItemRef item)
{
    _Opaque_ADMItem* i = Enter("ADMItem.GetUserData", item);
    // Null can mean either a dead item or an item whose user data is null; the caller can't tell
    // them apart.
    return i != nullptr ? i->userData : nullptr;
}

void SetDrawProc(ADMItemRef item, ADMItemDrawProc proc)
{
    if (_Opaque_ADMItem* i = Enter("ADMItem.SetDrawProc", item))
        i->drawProc = proc;
}

void SetTrackProc(ADMItemRef item, ADMItemTrackProc proc)
{
    if (_Opaque_ADMItem* i = Enter("ADMItem.SetTrackProc", item))
        i->trackProc = proc;
}

void SetNotifyProc(ADMItemRef item, ADMItemNotifyProc proc)
{
    // Replaces the procedure without returning the old one. A caller that wants to chain to it
    // must call GetNotifyProc first.
    if (_Opaque_ADMItem* i = Enter("ADMItem.SetNotifyProc", item))
        i->notifyProc = proc;
}

ADMItemNotifyProc GetNotifyProc(ADMItemRef item)
{
    _Opaque_ADMItem* i = Enter("ADMItem.GetNotifyProc", item);
    return i != nullptr ? i->notifyProc : nullptr;
}

void SetDestroyProc(ADMItemRef item, ADMItemDestroyProc proc)
{
    if (_Opaque_ADMItem* i = Enter("ADMItem.SetDestroyProc", item))
        i->destroyProc = proc;
}

void SetTextToFloatProc(ADMItemRef item, ADMItemTextToFloatProc proc)
{
    if (_Opaque_ADMItem* i = Enter("ADMItem.SetTextToFloatProc", item))
        i->textToFloatProc = proc;
}

void SetFloatToTextProc(ADMItemRef item, ADMItemFloatToTextProc proc)
{
    if (_Opaque_ADMItem* i = Enter("ADMItem.SetFloatToTextProc", item))
        i->floatToTextProc = proc;
}

void DefaultDraw(ADMItemRef item, ADMDrawerRef drawer)
{
    _Opaque_ADMItem* i = Enter("ADMItem.DefaultDraw", item);
    // Two handles are checked separately: the item by Enter, the drawer by IsLive. The drawer is
    // dereferenced only after that test. The label carries the item's ID, so item 7 is drawn as
    // "item 7".
    if (i != nullptr && Model().IsLive(drawer))
        Model().DefaultDraw(*drawer, "item " + std::to_string(i->id));
}

ADMBoolean DefaultTrack(ADMItemRef item, ADMTrackerRef tracker)
{
    _Opaque_ADMItem* i = Enter("ADMItem.DefaultTrack", item);
    // Tracking needs an item attached to a dialog as well as a live tracker. Drawing and notifying
    // don't ask for the dialog.
    if (i == nullptr || i->dialog == nullptr || !Model().IsLive(tracker))
        return false;
    return Model().DefaultTrack(*i, *tracker);
}

void DefaultNotify(ADMItemRef item, ADMNotifierRef notifier)
{
    _Opaque_ADMItem* i = Enter("ADMItem.DefaultNotify", item);
    // The notifier has to be live at this moment; one kept by the caller after its notification
    // has ended is ignored.
    if (i != nullptr && Model().IsLive(notifier))
        Model().DefaultNotify(*i, *notifier);
}

// Numbers are text in the C conventions whatever the process locale.
locale_t CLocale()
{
    // Created on first use and kept for the life of the process, so both conversions share one
    // locale object and must not free it.
    static locale_t const c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

ADMBoolean DefaultTextToFloat(ADMItemRef item, char const* text, float* value)
{
    // The output is written only on success. On each false return the caller's value keeps what it
    // held before.
    if (Enter("ADMItem.DefaultTextToFloat", item) == nullptr || text == nullptr || value == nullptr)
        return false;
    char* end = nullptr;
    float const parsed = strtof_l(text, &end, CLocale());
    // Rejects text with no number in it and text with anything left after the number. "12.5" is
    // accepted, while an empty string, "abc" and "12.5 pt" are not. Leading white space passes,
    // since strtof_l skips it.
    if (end == text || *end != '\0')
        return false;
    *value = parsed;
    return true;
}

ADMBoolean DefaultFloatToText(ADMItemRef item, float value, char* text, int32_t maxLength)
{
    if (Enter("ADMItem.DefaultFloatToText", item) == nullptr || text == nullptr || maxLength <= 0)
        return false;
    // snprintf takes its decimal separator from the current locale, so the C locale is switched in
    // around it. uselocale affects the calling thread alone, and the previous locale must be put
    // back before returning.
    locale_t const previous = uselocale(CLocale());
    int const written = std::snprintf(text, static_cast<std::size_t>(maxLength), "%g", static_cast<double>(value));
    uselocale(previous);
    // snprintf returns the length the full text needs, without the terminator. For 0.5 that is 3,
    // so a maxLength of 4 succeeds. With 3 the result is false and the buffer holds the cut but
    // terminated "0.".
    return written >= 0 && written < maxLength;
}

void Enable(ADMItemRef item, ADMBoolean enable)
{
    // Any nonzero argument is stored as true. The other flag setters here do the same.
    if (_Opaque_ADMItem* i = Enter("ADMItem.Enable", item))
        i->enabled = enable != 0;
}

ADMBoolean IsEnabled(ADMItemRef item)
{
    _Opaque_ADMItem* i = Enter("ADMItem.IsEnabled", item);
    // A dead item reads as disabled, just as it reads as inactive and invisible in the functions
    // below.
    return i != nullptr && i->enabled;
}

void Activate(ADMItemRef item, ADMBoolean active)
{
    if (_Opaque_ADMItem* i = Enter("ADMItem.Activate", item))
        i->active = active != 0;
}

ADMBoolean IsActive(ADMItemRef item)
{
    _Opaque_ADMItem* i = Enter("ADMItem.IsActive", item);
    return i != nullptr && i->active;
}

void SetInRolloverState(ADMItemRef item, ADMBoolean rollover)
{
    if (_Opaque_ADMItem* i = Enter("ADMItem.SetInRolloverState", item))
        i->rollover = rollover != 0;
}

ADMBoolean IsInRolloverState(ADMItemRef item)
{
    _Opaque_ADMItem* i = Enter("ADMItem.IsInRolloverState", item);
    return i != nullptr && i->rollover;
}

void Show(ADMItemRef item, ADMBoolean show)
{
    if (_Opaque_ADMItem* i = Enter("ADMItem.Show", item))
        i->visible = show != 0;
}

ADMBoolean IsVisible(ADMItemRef item)
{
    _Opaque_ADMItem* i = Enter("ADMItem.IsVisible", item);
    return i != nullptr && i->visible;
}

void Invalidate(ADMItemRef item)
{
    // Counts the request on the item; no draw procedure is run from here.
    if (_Opaque_ADMItem* i = Enter("ADMItem.Invalidate", item))
        ++i->invalidations;
}

void GetBoundsRect(ADMItemRef item, ADMRect* bounds)
{
    _Opaque_ADMItem* i = Enter("ADMItem.GetBoundsRect", item);
    // A dead item gives a zero rectangle, so the output is filled whenever the caller supplied
    // one.
    if (bounds != nullptr)
        *bounds = i != nullptr ? i->bounds : ADMRect{};
}

void SetBoundsRect(ADMItemRef item, ADMRect const* bounds)
{
    _Opaque_ADMItem* i = Enter("ADMItem.SetBoundsRect", item);
    // The rectangle is stored as given, with no check on the order of its edges and no clamping.
    if (i != nullptr && bounds != nullptr)
        i->bounds = *bounds;
}

void GetLocalRect(ADMItemRef item, ADMRect* local)
{
    _Opaque_ADMItem* i = Enter("ADMItem.GetLocalRect", item);
    // Worked out from the bounds on each call, so it follows Size, Move and SetBoundsRect without
    // a second rectangle to keep in step.
    if (local != nullptr)
        *local = i != nullptr ? M::LocalRect(i->bounds) : ADMRect{};
}

void Size(ADMItemRef item, int32_t width, int32_t height)
{
    if (_Opaque_ADMItem* i = Enter("ADMItem.Size", item))
    {
        // The top left corner stays put and the far edges are recomputed from it. With left 20 and
        // width 80, right becomes 100.
        i->bounds.right = M::Clamp16(i->bounds.left + width);
        i->bounds.bottom = M::Clamp16(i->bounds.top + height);
    }
}

void Move(ADMItemRef item, int32_t h, int32_t v)
{
    if (_Opaque_ADMItem* i = Enter("ADMItem.Move", item))
    {
        // The size has to be read before bounds is overwritten, because the new far edges depend
        // on it.
        int32_t const width = i->bounds.right - i->bounds.left;
        int32_t const height = i->bounds.bottom - i->bounds.top;
        // ADMRect is filled in the order top, left, bottom, right, so v comes before h. Moving
        // {10, 20, 30, 100} to h 50, v 5 gives {5, 50, 25, 130}. Each edge is clamped on its own,
        // so the size is kept only while no edge hits the limit.
        i->bounds = ADMRect{M::Clamp16(v), M::Clamp16(h), M::Clamp16(v + height), M::Clamp16(h + width)};
    }
}

// The screen position of the item's local origin.
ADMPoint ScreenOrigin(_Opaque_ADMItem const& item)
{
    // Asks the model each time, so the conversions below use the item's present position. The
    // returned point is built vertical first.
    ADMRect const screen = Model().ItemScreenRect(item);
    return ADMPoint{screen.top, screen.left};
}

void LocalToScreenPoint(ADMItemRef item, ADMPoint* point)
{
    _Opaque_ADMItem* i = Enter("ADMItem.LocalToScreenPoint", item);
    if (i == nullptr || point == nullptr)
        return;
    // The point is converted in place. With an origin of v 100, h 50, a local point of v 3, h 4
    // becomes v 103, h 54.
    ADMPoint const origin = ScreenOrigin(*i);
    *point = ADMPoint{M::Clamp16(point->v + origin.v), M::Clamp16(point->h + origin.h)};
}

void ScreenToLocalPoint(ADMItemRef item, ADMPoint* point)
{
    _Opaque_ADMItem* i = Enter("ADMItem.ScreenToLocalPoint", item);
    if (i == nullptr || point == nullptr)
        return;
    // The inverse of LocalToScreenPoint: the same origin is subtracted. A round trip gives back
    // the starting point unless clamping changed a coordinate.
    ADMPoint const origin = ScreenOrigin(*i);
    *point = ADMPoint{M::Clamp16(point->v - origin.v), M::Clamp16(point->h - origin.h)};
}

void LocalToScreenRect(ADMItemRef item, ADMRect* rect)
{
    _Opaque_ADMItem* i = Enter("ADMItem.LocalToScreenRect", item);
    if (i == nullptr || rect == nullptr)
        return;
    // Both corners shift by the same origin, so the rectangle keeps its size unless an edge is
    // clamped.
    ADMPoint const o = ScreenOrigin(*i);
    *rect = ADMRect{M::Clamp16(rect->top + o.v), M::Clamp16(rect->left + o.h), M::Clamp16(rect->bottom + o.v), M::Clamp16(rect->right + o.h)};
}

void ScreenToLocalRect(ADMItemRef item, ADMRect* rect)
{
    _Opaque_ADMItem* i = Enter("ADMItem.ScreenToLocalRect", item);
    if (i == nullptr || rect == nullptr)
        return;
    ADMPoint const o = ScreenOrigin(*i);
    *rect = ADMRect{M::Clamp16(rect->top - o.v), M::Clamp16(rect->left - o.h), M::Clamp16(rect->bottom - o.v), M::Clamp16(rect->right - o.h)};
}

int32_t GetID(ADMItemRef item)
{
    _Opaque_ADMItem* i = Enter("ADMItem.GetID", item);
    // 0 is also the answer for a dead item, so it doesn't prove that an item with ID 0 exists.
    return i != nullptr ? i->id : 0;
}

ADMDialogRef GetDialog(ADMItemRef item)
{
    _Opaque_ADMItem* i = Enter("ADMItem.GetDialog", item);
    return i != nullptr ? i->dialog : nullptr;
}

ADMWindowRef GetWindowRef(ADMItemRef item)
{
    _Opaque_ADMItem* i = Enter("ADMItem.GetWindowRef", item);
    // An item can be live without a dialog, so both links are tested before the window is read.
    return i != nullptr && i->dialog != nullptr ? i->dialog->window : nullptr;
}

SPPlugin* GetPluginRef(ADMItemRef item)
{
    _Opaque_ADMItem* i = Enter("ADMItem.GetPluginRef", item);
    return i != nullptr && i->dialog != nullptr ? i->dialog->plugin : nullptr;
}

char const* GetItemType(ADMItemRef item)
{
    _Opaque_ADMItem* i = Enter("ADMItem.GetItemType", item);
    // The pointer refers to the item's own string and must not be used once the item is destroyed.
    // A dead item gives an empty string rather than null, so the result can be compared directly.
    return i != nullptr ? i->type.c_str() : "";
}

ADMListRef GetList(ADMItemRef item)
{
    _Opaque_ADMItem* i = Enter("ADMItem.GetList", item);
    // The item keeps ownership of the list; the caller must not free it. Null is also returned for
    // a live item that has no list.
    return i != nullptr ? i->list.get() : nullptr;
}

void SetTextW(ADMItemRef item, ADMUnicode const* text)
{
    if (_Opaque_ADMItem* i = Enter("ADMItem.SetTextW", item))
        i->text = M::Text(text);
}

void GetTextW(ADMItemRef item, ADMUnicode* text, int32_t maxLength)
{
    // A dead item leaves the caller's buffer untouched, so its earlier contents must not be taken
    // for the item's text.
    if (_Opaque_ADMItem* i = Enter("ADMItem.GetTextW", item))
        M::CopyText(i->text, text, maxLength);
}

int32_t GetTextLengthW(ADMItemRef item)
{
    _Opaque_ADMItem* i = Enter("ADMItem.GetTextLengthW", item);
    // Counts the units of the stored text without a terminator, so a buffer sized from it needs
    // room for one more.
    return i != nullptr ? static_cast<int32_t>(i->text.size()) : 0;
}

// Shared by the four picture setters. A null name is stored as an empty string, since a
// std::string can't be built from null.
void SetPicture(SADMPictureID& picture, int32_t id, char const* name)
{
    picture.id = id;
    picture.name = name != nullptr ? name : "";
}

// Shared by the four picture getters; the member pointer selects which picture of the item to
// read. Either output may be null when the caller doesn't want it. The name comes back as a
// pointer into the item, good until that picture is set again or the item is destroyed. A dead
// item gives a null name, while a live item without a name gives an empty one.
void GetPicture(_Opaque_ADMItem const* item, SADMPictureID const _Opaque_ADMItem::*which, int32_t* id, char const** name)
{
    if (id != nullptr)
        *id = item != nullptr ? (item->*which).id : 0;
    if (name != nullptr)
        *name = item != nullptr ? (item->*which).name.c_str() : nullptr;
}

void SetPictureID(ADMItemRef item, int32_t id, char const* name)
{
    if (_Opaque_ADMItem* i = Enter("ADMItem.SetPictureID", item))
        SetPicture(i->picture, id, name);
}

void GetPictureID(ADMItemRef item, int32_t* id, char const** name)
{
    // Enter runs while the arguments are evaluated, so the call is still counted when both outputs
    // are null.
    GetPicture(Enter("ADMItem.GetPictureID", item), &_Opaque_ADMItem::picture, id, name);
}

void SetSelectedPictureID(ADMItemRef item, int32_t id, char const* name)
{
    if (_Opaque_ADMItem* i = Enter("ADMItem.SetSelectedPictureID", item))
        SetPicture(i->selectedPicture, id, name);
}

void GetSelectedPictureID(ADMItemRef item, int32_t* id, char const** name)
{
    GetPicture(Enter("ADMItem.GetSelectedPictureID", item), &_Opaque_ADMItem::selectedPicture, id, name);
}

void SetDisabledPictureID(ADMItemRef item, int32_t id, char const* name)
{
    if (_Opaque_ADMItem* i = Enter("ADMItem.SetDisabledPictureID", item))
        SetPicture(i->disabledPicture, id, name);
}

void GetDisabledPictureID(ADMItemRef item, int32_t* id, char const** name)
{
    GetPicture(Enter("ADMItem.GetDisabledPictureID", item), &_Opaque_ADMItem::disabledPicture, id, name);
}

void SetRolloverPictureID(ADMItemRef item, int32_t id, char const* name)
{
    if (_Opaque_ADMItem* i = Enter("ADMItem.SetRolloverPictureID", item))
        SetPicture(i->rolloverPicture, id, name);
}

void GetRolloverPictureID(ADMItemRef item, int32_t* id, char const** name)
{
    GetPicture(Enter("ADMItem.GetRolloverPictureID", item), &_Opaque_ADMItem::rolloverPicture, id, name);
}

void SetCursorID(ADMItemRef item, SPPlugin* plugin, int32_t id, char const* name)
{
    if (_Opaque_ADMItem* i = Enter("ADMItem.SetCursorID", item))
    {
        // The plugin pointer is stored as passed and not checked, whereas the name is copied into
        // the item.
        i->cursorPlugin = plugin;
        i->cursorID = id;
        i->cursorName = name != nullptr ? name : "";
    }
}

void GetCursorID(ADMItemRef item, SPPlugin** plugin, int32_t* id, char const** name)
{
    _Opaque_ADMItem* i = Enter("ADMItem.GetCursorID", item);
    if (plugin != nullptr)
        *plugin = i != nullptr ? i->cursorPlugin : nullptr;
    if (id != nullptr)
        *id = i != nullptr ? i->cursorID : 0;
    // The same rule as for picture names: null for a dead item, otherwise a pointer into the item
    // that the next SetCursorID can invalidate.
    if (name != nullptr)
        *name = i != nullptr ? i->cursorName.c_str() : nullptr;
}

void SetTipStringW(ADMItemRef item, ADMUnicode const* tip)
{
    if (_Opaque_ADMItem* i = Enter("ADMItem.SetTipStringW", item))
        i->tip = M::Text(tip);
}

void GetTipStringW(ADMItemRef item, ADMUnicode* tip, int32_t maxLength)
{
    if (_Opaque_ADMItem* i = Enter("ADMItem.GetTipStringW", item))
        M::CopyText(i->tip, tip, maxLength);
}

int32_t GetTipStringLengthW(ADMItemRef item)
{
    _Opaque_ADMItem* i = Enter("ADMItem.GetTipStringLengthW", item);
    return i != nullptr ? static_cast<int32_t>(i->tip.size()) : 0;
}

void EnableTip(ADMItemRef item, ADMBoolean enable)
{
    // Changes the item's own flag and leaves the model's overall tool tip setting alone.
    if (_Opaque_ADMItem* i = Enter("ADMItem.EnableTip", item))
        i->tipEnabled = enable != 0;
}

ADMBoolean IsTipEnabled(ADMItemRef item)
{
    _Opaque_ADMItem* i = Enter("ADMItem.IsTipEnabled", item);
    // Both the item's flag and the model's overall setting must be on. After EnableTip(item, true)
    // this can still be false.
    return i != nullptr && i->tipEnabled && Model().ToolTipsEnabled();
}

void SetItemStyle(ADMItemRef item, ADMItemStyle style)
{
    // The style is kept as given, with no check of its value.
    if (_Opaque_ADMItem* i = Enter("ADMItem.SetItemStyle", item))
        i->style = style;
}

void SetHasRollOverProperty(ADMItemRef item, ADMBoolean rollover)
{
    if (_Opaque_ADMItem* i = Enter("ADMItem.SetHasRollOverProperty", item))
        i->hasRollOverProperty = rollover != 0;
}

ADMBoolean HasRollOverProperty(ADMItemRef item)
{
    _Opaque_ADMItem* i = Enter("ADMItem.HasRollOverProperty", item);
    // This is a separate flag from the rollover state: setting one doesn't change the other.
    return i != nullptr && i->hasRollOverProperty;
}

ADMItemStyle GetItemStyle(ADMItemRef item)
{
    _Opaque_ADMItem* i = Enter("ADMItem.GetItemStyle", item);
    return i != nullptr ? i->style : 0;
}

// Entries are matched by position with the fields of ADMItemSuite9. Many neighbours share a
// signature, such as the picture setters, so swapping two of them would compile and silently call
// the wrong one. The order at the end also differs from the order of the definitions above.
ADMItemSuite9 const kTable = {
    Create, Destroy, SetUserData, GetUserData, SetDrawProc, SetTrackProc, SetNotifyProc, GetNotifyProc, SetDestroyProc,
    SetTextToFloatProc, SetFloatToTextProc, DefaultDraw, DefaultTrack, DefaultNotify, DefaultTextToFloat, DefaultFloatToText,
    Enable, IsEnabled, Activate, IsActive, SetInRolloverState, IsInRolloverState, Show, IsVisible, Invalidate,
    GetBoundsRect, SetBoundsRect, GetLocalRect, Size, Move, LocalToScreenPoint, ScreenToLocalPoint, LocalToScreenRect,
    ScreenToLocalRect, GetID, GetDialog, GetWindowRef, GetPluginRef, GetItemType, GetList, SetTextW, GetTextW, GetTextLengthW,
    SetPictureID, GetPictureID, SetSelectedPictureID, GetSelectedPictureID, SetDisabledPictureID, GetDisabledPictureID,
    SetRolloverPictureID, GetRolloverPictureID, SetCursorID, GetCursorID, SetTipStringW, GetTipStringW, GetTipStringLengthW,
    EnableTip, IsTipEnabled, SetItemStyle, GetItemStyle, SetHasRollOverProperty, HasRollOverProperty,
};

} // namespace

ADMItemSuite9 const* CADMItemSuite::Table()
{
    return &kTable;
}

} // namespace Host
