/*
 * Implements two versions of the dialog suite over one set of functions, so both tables act on the
 * same dialogs. Calls go through the local Enter, which counts the call and resolves the handle,
 * and then either touch the dialog's fields directly or hand over to the model for work such as
 * creating, showing, moving and destroying. A dialog that is not live makes setters do nothing and
 * getters return a neutral value. Create and Modal have no dialog to resolve yet, so they ask the
 * engine directly and are the ones that stop on a fault.
 */
#include "Host/ADM/CADMDialogSuite.h"

#include "Host/ADM/CADMModel.h"
#include "Host/Engine/CHostEngine.h"

#include <algorithm>
#include <limits>

namespace Host
{

namespace
{

CADMModel& Model()
{
    // Looked up on each use, so the dialogs belong to the engine that is current at the time of
    // the call.
    return CHostEngine::Current().ADM();
}

// Counts the call and finds the live dialog; null for a dialog that is not live.
_Opaque_ADMDialog* Enter(char const* call, ADMDialogRef dialog)
{
    CHostEngine::Current().Enter(call);
    return Model().FindDialog(dialog);
}

int16_t Clamp16(int32_t value)
{
    return CADMModel::Clamp16(value);
}

ADMDialogRef Create(SPPlugin* plugin, char const* name, int32_t dialogID, ADMDialogStyle style, ADMDialogInitProc initProc,
                    ADMUserData userData, int32_t options)
{
    // A fault ends the call before initProc is handed to the model, so nothing needs undoing.
    if (CHostEngine::Current().Enter("ADMDialog.Create") != 0)
        return nullptr;
    return Model().CreateDialog(plugin, name, dialogID, style, initProc, userData, options, false);
}

int32_t Modal(SPPlugin* plugin, char const* name, int32_t dialogID, ADMDialogStyle style, ADMDialogInitProc initProc,
              ADMUserData userData, int32_t options)
{
    // The same -1 that a dialog's modalResult starts with, so a caller can't tell a fault from a
    // dialog that kept that value.
    if (CHostEngine::Current().Enter("ADMDialog.Modal") != 0)
        return -1;
    return Model().RunModal(plugin, name, dialogID, style, initProc, userData, options);
}

void Destroy(ADMDialogRef dialog)
{
    // Resolving the handle first means that destroying a dialog the model no longer finds does
    // nothing.
    if (Enter("ADMDialog.Destroy", dialog) != nullptr)
        Model().DestroyDialog(dialog);
}

void EndModal(ADMDialogRef dialog, int32_t result, ADMBoolean)
{
    // The last argument is ignored; only the result reaches the model.
    if (Enter("ADMDialog.EndModal", dialog) != nullptr)
        Model().EndModal(dialog, result);
}

void SetUserData(ADMDialogRef dialog, ADMUserData data)
{
    // The pointer is stored as given; nothing here copies or frees what it points to.
    if (_Opaque_ADMDialog* d = Enter("ADMDialog.SetUserData", dialog))
        d->userData = data;
}

ADMUserData GetUserData(ADMDialogRef dialog)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.GetUserData", dialog);
    return d != nullptr ? d->userData : nullptr;
}

void SetDrawProc(ADMDialogRef dialog, ADMDialogDrawProc proc)
{
    if (_Opaque_ADMDialog* d = Enter("ADMDialog.SetDrawProc", dialog))
        d->drawProc = proc;
}

void SetTrackProc(ADMDialogRef dialog, ADMDialogTrackProc proc)
{
    if (_Opaque_ADMDialog* d = Enter("ADMDialog.SetTrackProc", dialog))
        d->trackProc = proc;
}

void SetNotifyProc(ADMDialogRef dialog, ADMDialogNotifyProc proc)
{
    if (_Opaque_ADMDialog* d = Enter("ADMDialog.SetNotifyProc", dialog))
        d->notifyProc = proc;
}

void SetDestroyProc(ADMDialogRef dialog, ADMDialogDestroyProc proc)
{
    if (_Opaque_ADMDialog* d = Enter("ADMDialog.SetDestroyProc", dialog))
        d->destroyProc = proc;
}

void DefaultDraw(ADMDialogRef dialog, ADMDrawerRef drawer)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.DefaultDraw", dialog);
    // Drawers exist only during the callback they are passed to, so one kept from an earlier
    // callback must be refused before it is dereferenced. Dialog 7 is drawn under the label
    // "dialog 7".
    if (d != nullptr && Model().IsLive(drawer))
        Model().DefaultDraw(*drawer, "dialog " + std::to_string(d->id));
}

ADMBoolean DefaultTrack(ADMDialogRef dialog, ADMTrackerRef tracker)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.DefaultTrack", dialog);
    // Both handles must be live before the tracker's action is read; otherwise the event is
    // reported as not handled.
    if (d == nullptr || !Model().IsLive(tracker))
        return false;
    // Action 2 on dialog 7 is recorded as "DefaultTrack dialog 7 2".
    Model().Record("DefaultTrack dialog " + std::to_string(d->id) + " " + std::to_string(tracker->action));
    return true;
}

void DefaultNotify(ADMDialogRef dialog, ADMNotifierRef notifier)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.DefaultNotify", dialog);
    // The model takes references, so both handles have to be resolved before they are
    // dereferenced.
    if (d != nullptr && Model().IsLive(notifier))
        Model().DefaultNotify(*d, *notifier);
}

ADMItemRef GetItem(ADMDialogRef dialog, int32_t itemID)
{
    // Called only to count the call; its result is dropped, and FindItemByID receives the caller's
    // handle unresolved.
    Enter("ADMDialog.GetItem", dialog);
    return Model().FindItemByID(dialog, itemID);
}

ADMItemRef GetNextItem(ADMDialogRef dialog, ADMItemRef item)
{
    Enter("ADMDialog.GetNextItem", dialog);
    // Like GetItem, this passes the raw handles on and leaves their lookup to the model.
    return Model().NextItem(dialog, item);
}

SPPlugin* GetPluginRef(ADMDialogRef dialog)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.GetPluginRef", dialog);
    return d != nullptr ? d->plugin : nullptr;
}

ADMWindowRef GetWindowRef(ADMDialogRef dialog)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.GetWindowRef", dialog);
    // Null also for a live dialog that has no window yet.
    return d != nullptr ? d->window : nullptr;
}

ADMDialogStyle GetDialogStyle(ADMDialogRef dialog)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.GetDialogStyle", dialog);
    // 0 is also the style a dialog starts with, so it does not prove that the dialog is gone.
    return d != nullptr ? d->style : 0;
}

int32_t GetID(ADMDialogRef dialog)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.GetID", dialog);
    return d != nullptr ? d->id : 0;
}

void Show(ADMDialogRef dialog, ADMBoolean show)
{
    // Visibility goes through the model instead of being set here, unlike the enabled flag in
    // Enable.
    if (Enter("ADMDialog.Show", dialog) != nullptr)
        Model().ShowDialog(dialog, show != 0);
}

ADMBoolean IsVisible(ADMDialogRef dialog)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.IsVisible", dialog);
    return d != nullptr && d->visible;
}

void Enable(ADMDialogRef dialog, ADMBoolean enable)
{
    // Only the dialog's own flag changes; its items keep theirs.
    if (_Opaque_ADMDialog* d = Enter("ADMDialog.Enable", dialog))
        d->enabled = enable != 0;
}

ADMBoolean IsEnabled(ADMDialogRef dialog)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.IsEnabled", dialog);
    return d != nullptr && d->enabled;
}

void Invalidate(ADMDialogRef dialog)
{
    // Nothing is drawn here; the request is only counted.
    if (_Opaque_ADMDialog* d = Enter("ADMDialog.Invalidate", dialog))
        ++d->invalidations;
}

int32_t GetMinWidth(ADMDialogRef dialog)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.GetMinWidth", dialog);
    return d != nullptr ? d->minWidth : 0;
}

void SetMinWidth(ADMDialogRef dialog, int32_t width)
{
    // A negative limit becomes 0. Only the stored limit changes: the dialog is not resized here,
    // even if it is now narrower than the minimum.
    if (_Opaque_ADMDialog* d = Enter("ADMDialog.SetMinWidth", dialog))
        d->minWidth = std::max(0, width);
}

int32_t GetMinHeight(ADMDialogRef dialog)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.GetMinHeight", dialog);
    return d != nullptr ? d->minHeight : 0;
}

void SetMinHeight(ADMDialogRef dialog, int32_t height)
{
    if (_Opaque_ADMDialog* d = Enter("ADMDialog.SetMinHeight", dialog))
        d->minHeight = std::max(0, height);
}

int32_t GetMaxWidth(ADMDialogRef dialog)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.GetMaxWidth", dialog);
    return d != nullptr ? d->maxWidth : 0;
}

void SetMaxWidth(ADMDialogRef dialog, int32_t width)
{
    // Clamped at 0 as the minimum is, so -5 is stored as 0; until it is set, the limit is 0x7FFF,
    // the largest 16-bit coordinate.
    if (_Opaque_ADMDialog* d = Enter("ADMDialog.SetMaxWidth", dialog))
        d->maxWidth = std::max(0, width);
}

int32_t GetMaxHeight(ADMDialogRef dialog)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.GetMaxHeight", dialog);
    return d != nullptr ? d->maxHeight : 0;
}

void SetMaxHeight(ADMDialogRef dialog, int32_t height)
{
    if (_Opaque_ADMDialog* d = Enter("ADMDialog.SetMaxHeight", dialog))
        d->maxHeight = std::max(0, height);
}

void GetBoundsRect(ADMDialogRef dialog, ADMRect* bounds)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.GetBoundsRect", dialog);
    // The rectangle is written even when the dialog is not live, as all zeros, so the caller never
    // reads an uninitialised one.
    if (bounds != nullptr)
        *bounds = d != nullptr ? d->bounds : ADMRect{};
}

void GetLocalRect(ADMDialogRef dialog, ADMRect* local)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.GetLocalRect", dialog);
    // Follows GetBoundsRect in zeroing the result for a dialog that is not live.
    if (local != nullptr)
        *local = d != nullptr ? CADMModel::LocalRect(d->bounds) : ADMRect{};
}

void Size(ADMDialogRef dialog, int32_t width, int32_t height)
{
    // Sizing and moving belong to the model, since a dialog's bounds are also the content area of
    // its system window.
    if (Enter("ADMDialog.Size", dialog) != nullptr)
        Model().SizeDialog(dialog, width, height);
}

void Move(ADMDialogRef dialog, int32_t h, int32_t v)
{
    if (Enter("ADMDialog.Move", dialog) != nullptr)
        Model().MoveDialog(dialog, h, v);
}

void LocalToScreenPoint(ADMDialogRef dialog, ADMPoint* point)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.LocalToScreenPoint", dialog);
    // The vertical coordinate comes first in ADMPoint. With the dialog's top at 50 and left at
    // 100, v = 5, h = 10 becomes v = 55, h = 110. The sums are formed as int and brought back to
    // 16 bits by Clamp16. A point is left unchanged if the dialog is not live.
    if (d != nullptr && point != nullptr)
        *point = ADMPoint{Clamp16(point->v + d->bounds.top), Clamp16(point->h + d->bounds.left)};
}

void ScreenToLocalPoint(ADMDialogRef dialog, ADMPoint* point)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.ScreenToLocalPoint", dialog);
    // The inverse of LocalToScreenPoint: v = 55, h = 110 returns to v = 5, h = 10. If Clamp16
    // altered a value on the way out, the starting point is not recovered.
    if (d != nullptr && point != nullptr)
        *point = ADMPoint{Clamp16(point->v - d->bounds.top), Clamp16(point->h - d->bounds.left)};
}

void LocalToScreenRect(ADMDialogRef dialog, ADMRect* rect)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.LocalToScreenRect", dialog);
    // Top and bottom move by the dialog's top, left and right by its left, so the size is kept
    // unless Clamp16 alters an edge. With top 50 and left 100, (5, 10, 25, 40) becomes (55, 110,
    // 75, 140).
    if (d != nullptr && rect != nullptr)
        *rect = ADMRect{Clamp16(rect->top + d->bounds.top), Clamp16(rect->left + d->bounds.left),
                        Clamp16(rect->bottom + d->bounds.top), Clamp16(rect->right + d->bounds.left)};
}

void ScreenToLocalRect(ADMDialogRef dialog, ADMRect* rect)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.ScreenToLocalRect", dialog);
    // Subtracts the same offsets: (55, 110, 75, 140) returns to (5, 10, 25, 40).
    if (d != nullptr && rect != nullptr)
        *rect = ADMRect{Clamp16(rect->top - d->bounds.top), Clamp16(rect->left - d->bounds.left),
                        Clamp16(rect->bottom - d->bounds.top), Clamp16(rect->right - d->bounds.left)};
}

void SetTextW(ADMDialogRef dialog, ADMUnicode const* text)
{
    if (_Opaque_ADMDialog* d = Enter("ADMDialog.SetTextW", dialog))
        d->title = CADMModel::Text(text);
}

void GetTextW(ADMDialogRef dialog, ADMUnicode* text, int32_t maxLength)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.GetTextW", dialog);
    // For a dialog that is not live the buffer is not written at all, not even a terminator.
    if (d != nullptr)
        CADMModel::CopyText(d->title, text, maxLength);
}

int32_t GetTextLengthW(ADMDialogRef dialog)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.GetTextLengthW", dialog);
    // Counts UTF-16 units without a terminator, so a character outside the basic plane counts as
    // two. A buffer for the whole title needs room for one more.
    return d != nullptr ? static_cast<int32_t>(d->title.size()) : 0;
}

void SetIcon(ADMDialogRef dialog, int32_t index, ADMIconRef icon)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.SetIcon", dialog);
    // Null clears the slot, while an icon that is not live is ignored and the old one stays. The
    // slot holds only a reference: the icon it replaces is not destroyed here.
    if (d != nullptr && (index == 0 || index == 1) && (icon == nullptr || Model().IsLiveIcon(icon)))
        d->icons[static_cast<std::size_t>(index)] = icon;
}

ADMIconRef GetIcon(ADMDialogRef dialog, int32_t index)
{
    _Opaque_ADMDialog* d = Enter("ADMDialog.GetIcon", dialog);
    // The index is checked before the array is read, as there are just two slots; any other index
    // gives null.
    return d != nullptr && (index == 0 || index == 1) ? d->icons[static_cast<std::size_t>(index)] : nullptr;
}

// Shared by both tables so that their common part can't drift apart. The entries are matched to
// the struct fields by position, so a new one must go exactly where the struct declares it.
#define ADM_DIALOG_SUITE_SLOTS \
    Create, Modal, Destroy, EndModal, SetUserData, GetUserData, SetDrawProc, SetTrackProc, SetNotifyProc, SetDestroyProc, \
        DefaultDraw, DefaultTrack, DefaultNotify, GetItem, GetNextItem, GetPluginRef, GetWindowRef, GetDialogStyle, GetID, Show, \
        IsVisible, Enable, IsEnabled, Invalidate, GetMinWidth, SetMinWidth, GetMinHeight, SetMinHeight, GetMaxWidth, SetMaxWidth, \
        GetMaxHeight, SetMaxHeight, GetBoundsRect, GetLocalRect, Size, Move, LocalToScreenPoint, ScreenToLocalPoint, \
        LocalToScreenRect, ScreenToLocalRect, SetTextW, GetTextW, GetTextLengthW

ADMDialogSuite9 const kTable9 = {ADM_DIALOG_SUITE_SLOTS};
// The newer table is the older list with the two icon functions added at the end.
ADMDialogSuite10 const kTable10 = {ADM_DIALOG_SUITE_SLOTS, SetIcon, GetIcon};

#undef ADM_DIALOG_SUITE_SLOTS

} // namespace

// The table is a constant with static lifetime, so callers may keep the pointer and must not free
// it.
ADMDialogSuite9 const* CADMDialogSuite::Table9()
{
    return &kTable9;
}

ADMDialogSuite10 const* CADMDialogSuite::Table10()
{
    return &kTable10;
}

} // namespace Host
