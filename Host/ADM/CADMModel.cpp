/*
 * Keeps the dialogs, items, menus and icons behind the ADM suites and plays their events without a
 * screen. CreateDialog builds a dialog from a resource, gives it a Carbon window and calls the
 * init procedure; DestroyDialog takes it down again. Callers hold raw pointers as handles, so the
 * methods look a handle up with FindDialog or FindItem before using it, and look again after a
 * callback that may have destroyed the object. User input goes through TrackItem, where an
 * accepted release becomes a user-changed notification, and that can end a modal run. Drawers,
 * notifiers and trackers live on the stack and are registered only while their callback runs.
 */
#include "Host/ADM/CADMModel.h"

#include "Host/ADM/CADMBasicSuite.h"
#include "Host/ADM/CADMDialogGroupSuite.h"
#include "Host/ADM/CADMDialogSuite.h"
#include "Host/ADM/CADMDrawerSuite.h"
#include "Host/ADM/CADMItemSuite.h"
#include "Host/ADM/CADMListSuite.h"
#include "Host/ADM/CADMResourceFiles.h"
#include "Host/ADM/CADMNotifierSuite.h"
#include "Host/ADM/CADMTrackerSuite.h"
#include "Host/Engine/CHostEngine.h"
#include "Host/Engine/CUnicode.h"
#include "Platform/CarbonUI/CMenuModel.h"
#include "Platform/CarbonUI/CarbonWindows.h"
#include "Platform/Photoshop/ADMSuiteIds.h"

#include <algorithm>
#include <limits>

namespace Host
{

namespace
{

// Shifts a rectangle, limiting each edge separately to 16 bits, so a rectangle pushed past the
// range shrinks at the border and does not wrap to the opposite sign.
ADMRect Offset(ADMRect rect, int32_t h, int32_t v)
{
    using M = CADMModel;
    return ADMRect{M::Clamp16(rect.top + v), M::Clamp16(rect.left + h), M::Clamp16(rect.bottom + v), M::Clamp16(rect.right + h)};
}

// A range test: it relies on the floating styles having neighbouring values between these two
// constants. The answer decides both the window class and whether the dialog gets a menu item.
bool IsFloatingStyle(ADMDialogStyle style)
{
    return style >= kADMFloatingDialogStyle && style <= kADMTabbedResizingFloatingDialogStyle;
}

// The wording used in the log and in default draw calls, such as "item 3"; code that matches log
// lines depends on it.
std::string ItemName(_Opaque_ADMItem const& item)
{
    return "item " + std::to_string(item.id);
}

} // namespace

CADMModel::CADMModel() = default;

// Calls no destroy procedure and disposes no window itself. Whoever needs those effects has to
// call DestroyAll first.
CADMModel::~CADMModel() = default;

void CADMModel::RegisterSuites(CHostEngine& engine)
{
    // The dialog suite is registered under two version constants, each with its own table; the
    // other suites here have a single version.
    engine.RegisterSuite(kADMDialogSuite, kADMDialogSuiteVersion, CADMDialogSuite::Table9());
    engine.RegisterSuite(kADMDialogSuite, kADMDialogSuiteIconVersion, CADMDialogSuite::Table10());
    engine.RegisterSuite(kADMDialogGroupSuite, kADMDialogGroupSuiteVersion, CADMDialogGroupSuite::Table());
    engine.RegisterSuite(kADMItemSuite, kADMItemSuiteVersion, CADMItemSuite::Table());
    engine.RegisterSuite(kADMDrawerSuite, kADMDrawerSuiteVersion, CADMDrawerSuite::Table());
    engine.RegisterSuite(kADMNotifierSuite, kADMNotifierSuiteVersion, CADMNotifierSuite::Table());
    engine.RegisterSuite(kADMTrackerSuite, kADMTrackerSuiteVersion, CADMTrackerSuite::Table());
    engine.RegisterSuite(kADMListSuite, kADMListSuiteVersion, CADMListSuite::List());
    engine.RegisterSuite(kADMEntrySuite, kADMEntrySuiteVersion, CADMListSuite::Entry());
    engine.RegisterSuite(kADMIconSuite, kADMIconSuiteVersion, CADMBasicSuite::Icon());
    engine.RegisterSuite(kADMBasicSuite, kADMBasicSuiteVersion, CADMBasicSuite::Basic());
    engine.RegisterSuite(kADMHostSuite, kADMHostSuiteVersion, CADMBasicSuite::Host());
}

// Works from the newest dialog to the oldest. Each pass reads the back of the vector afresh,
// because a destroy procedure can create or destroy other dialogs. Icons go last, so they are
// still live while the destroy procedures run.
void CADMModel::DestroyAll()
{
    while (!m_dialogs.empty())
    {
        ADMDialogRef const dialog = m_dialogs.back().get();
        DestroyDialog(dialog);
        if (!m_dialogs.empty() && m_dialogs.back().get() == dialog)
            EraseDialog(dialog); // destroyed while already being destroyed
    }
    m_icons.clear();
}

void CADMModel::DefineDialogResource(int32_t dialogID, SDialogResource resource)
{
    // A second definition for the same ID replaces the first. Dialogs already created keep what
    // they were built from, since ApplyResource copies the values.
    m_dialogResources[dialogID] = std::move(resource);
}

// Places the dialog at 0, 0 with the resource's size, so the default resource gives top 0, left 0,
// bottom 100, right 200. Items get no init procedure here; the dialog's own init procedure runs
// later and finds them in place.
void CADMModel::ApplyResource(_Opaque_ADMDialog& dialog, SDialogResource const& resource)
{
    dialog.bounds = ADMRect{0, 0, resource.height, resource.width};
    for (SItemResource const& itemResource : resource.items)
    {
        auto item = std::make_unique<_Opaque_ADMItem>();
        item->dialog = &dialog;
        item->id = itemResource.id;
        item->type = itemResource.type;
        item->bounds = itemResource.bounds;
        item->text = itemResource.text;
        item->picture.id = itemResource.pictureID;
        // The selected state starts with the same picture as the normal one, as the resource has
        // no separate ID for it.
        item->selectedPicture.id = itemResource.pictureID;
        item->disabledPicture.id = itemResource.disabledPictureID;
        item->rolloverPicture.id = itemResource.rolloverPictureID;
        item->tip = itemResource.tip;
        // Only popup menus and list boxes own a list; for other types the pointer is not set here,
        // so it must be tested before use.
        if (item->type == kADMPopupMenuType || item->type == kADMListBoxType)
        {
            item->list = std::make_unique<_Opaque_ADMList>();
            item->list->item = item.get();
        }
        // The set holds the bare address. Moving the unique_ptr into the vector leaves the item
        // where it is, so the address remains valid as the handle.
        m_items.insert(item.get());
        dialog.items.push_back(std::move(item));
    }
}

// The menu item is kept in its own field, outside dialog.items. NextItem and the first-item lookup
// therefore pass it by, and code that must reach all items, such as DestroyDialog, has to add it
// explicitly.
void CADMModel::AddMenuItem(_Opaque_ADMDialog& dialog, ADMRect const& bounds)
{
    auto item = std::make_unique<_Opaque_ADMItem>();
    item->dialog = &dialog;
    item->id = kADMMenuItemID;
    item->bounds = bounds;
    item->type = kADMPopupMenuType;
    item->list = std::make_unique<_Opaque_ADMList>();
    item->list->item = item.get();
    m_items.insert(item.get());
    dialog.menuItem = std::move(item);
}

// Returns the handle only if the dialog still exists at the end: the init procedure may fail, or
// may destroy the dialog itself, and both give null.
ADMDialogRef CADMModel::CreateDialog(SPPlugin* plugin, char const* name, int32_t dialogID, ADMDialogStyle style,
                                     ADMDialogInitProc initProc, ADMUserData userData, int32_t options, bool modal)
{
    auto dialog = std::make_unique<_Opaque_ADMDialog>();
    dialog->plugin = plugin;
    dialog->name = name != nullptr ? name : "";
    dialog->id = dialogID;
    dialog->style = style;
    dialog->options = options;
    dialog->modal = modal;
    dialog->userData = userData;
    // With no defined resource and no plug-in, this default stays as it is: 200 by 100 and no
    // items.
    SDialogResource resource;
    if (auto const defined = m_dialogResources.find(dialogID); defined != m_dialogResources.end())
        resource = defined->second;
    else if (plugin != nullptr)
        CADMResourceFiles::ReadDialog(CADMResourceFiles::BundleResources(plugin->path), dialogID, resource);
    ApplyResource(*dialog, resource);
    Rect const content{dialog->bounds.top, dialog->bounds.left, dialog->bounds.bottom, dialog->bounds.right};
    // Modal is tested first, so a modal dialog with a floating style gets the movable modal class.
    // The menu item below depends on the style alone and is added to such a dialog too.
    WindowClass const windowClass = modal ? kMovableModalWindowClass : IsFloatingStyle(style) ? kFloatingWindowClass : kDocumentWindowClass;
    CreateNewWindow(windowClass, kWindowStandardFloatingAttributes, &content, &dialog->window);
    if (IsFloatingStyle(style))
        AddMenuItem(*dialog, resource.menuItemBounds);
    ADMDialogRef const handle = dialog.get();
    // The dialog has to be in the list before the init procedure runs, because calls made from
    // there, such as CreateItem or SizeDialog, find it through FindDialog.
    m_dialogs.push_back(std::move(dialog));
    Record("Create dialog " + std::to_string(dialogID));
    if (initProc != nullptr)
    {
        ADMErr const error = initProc(handle);
        // The lookup comes after the call since the procedure may have destroyed the dialog; only
        // a dialog that is still there needs cleaning up.
        if (_Opaque_ADMDialog* const live = FindDialog(handle); error != kADMNoErr && live != nullptr)
        {
            // The half-made object behind the user data is its creator's: no callback reaches it.
            Record("Init failed for dialog " + std::to_string(dialogID));
            live->destroyProc = nullptr;
            live->userData = nullptr;
            DestroyDialog(handle);
            return nullptr;
        }
    }
    return FindDialog(handle) != nullptr ? handle : nullptr;
}

// Answers -1 when the dialog can't be created or no runner is set. A result given to EndModal
// during the run overrides the runner's: if the runner returns 2 but EndModal was called with 1,
// the answer is 1. If the dialog was destroyed during the run, the runner's answer stands.
int32_t CADMModel::RunModal(SPPlugin* plugin, char const* name, int32_t dialogID, ADMDialogStyle style,
                            ADMDialogInitProc initProc, ADMUserData userData, int32_t options)
{
    ADMDialogRef const dialog = CreateDialog(plugin, name, dialogID, style, initProc, userData, options, true);
    if (dialog == nullptr)
        return -1;
    ShowDialog(dialog, true);
    int32_t result = m_modalRunner ? m_modalRunner(dialog) : -1;
    if (_Opaque_ADMDialog* const live = FindDialog(dialog))
    {
        if (live->modalEnded)
            result = live->modalResult;
        DestroyDialog(dialog);
    }
    return result;
}

// The first call wins; later ones, and calls for a dialog that isn't modal, change nothing. It
// only stores the result: RunModal reads it and destroys the dialog after the runner returns.
void CADMModel::EndModal(ADMDialogRef dialog, int32_t result)
{
    if (_Opaque_ADMDialog* const live = FindDialog(dialog); live != nullptr && live->modal && !live->modalEnded)
    {
        live->modalEnded = true;
        live->modalResult = result;
    }
}

// Order matters: first the dialog's destroy procedure, with its items still attached, then the
// items' procedures, then the window, and last the memory. Unknown handles and nested calls for
// the same dialog return at once.
void CADMModel::DestroyDialog(ADMDialogRef dialog)
{
    _Opaque_ADMDialog* const live = FindDialog(dialog);
    if (live == nullptr || live->destroying)
        return;
    // Set before any callback. From here CreateItem, FindItemByID, tracking, drawing and
    // NotifyDialog refuse the dialog, while FindDialog still returns it so that its destroy
    // procedure can use the handle.
    live->destroying = true;
    Record("Destroy dialog " + std::to_string(live->id));
    if (live->destroyProc != nullptr)
        live->destroyProc(dialog);
    // The items outlive their dialog for the length of their own destroy procedures.
    std::vector<_Opaque_ADMItem*> items;
    // Collected after the dialog's destroy procedure, which may still have removed items through
    // DestroyItem.
    for (auto const& item : live->items)
        items.push_back(item.get());
    if (live->menuItem)
        items.push_back(live->menuItem.get());
    // All items are detached before the first item procedure runs. DestroyItem ignores an item
    // without a dialog, so no procedure can use it to free an item whose pointer is still in this
    // list.
    for (_Opaque_ADMItem* item : items)
        item->dialog = nullptr;
    for (_Opaque_ADMItem* item : items)
        if (item->destroyProc != nullptr)
            item->destroyProc(item);
    // Handles are withdrawn before EraseDialog frees the items, so FindItem does not return freed
    // memory.
    for (_Opaque_ADMItem* item : items)
        m_items.erase(item);
    if (live->window != nullptr)
        DisposeWindow(live->window);
    EraseDialog(live);
}

void CADMModel::UpdateWindowBounds(_Opaque_ADMDialog const& dialog)
{
    Rect const content{dialog.bounds.top, dialog.bounds.left, dialog.bounds.bottom, dialog.bounds.right};
    if (dialog.window != nullptr)
        SetWindowBounds(dialog.window, kWindowContentRgn, &content);
}

// Frees the dialog together with the items it owns; a pointer that is not in the list has no
// effect.
void CADMModel::EraseDialog(_Opaque_ADMDialog const* dialog)
{
    std::erase_if(m_dialogs, [dialog](auto const& d) { return d.get() == dialog; });
}

// Compares addresses and never dereferences the argument, so a null or outdated handle can be
// passed in. The cost is a walk over all dialogs.
_Opaque_ADMDialog* CADMModel::FindDialog(ADMDialogRef dialog) const
{
    for (auto const& d : m_dialogs)
        if (d.get() == dialog)
            return d.get();
    return nullptr;
}

// A copy of the handles, so callers can destroy dialogs while walking it, but must then expect
// some of the handles to have gone.
std::vector<ADMDialogRef> CADMModel::Dialogs() const
{
    std::vector<ADMDialogRef> dialogs;
    for (auto const& d : m_dialogs)
        if (!d->destroying)
            dialogs.push_back(d.get());
    return dialogs;
}

// IDs are not unique among dialogs; the one created first wins.
ADMDialogRef CADMModel::FindDialogByID(int32_t dialogID) const
{
    for (auto const& d : m_dialogs)
        if (d->id == dialogID && !d->destroying)
            return d.get();
    return nullptr;
}

// Keeps the top left corner and moves the right and bottom edges.
void CADMModel::SizeDialog(ADMDialogRef dialog, int32_t width, int32_t height)
{
    _Opaque_ADMDialog* const live = FindDialog(dialog);
    if (live == nullptr)
        return;
    // std::clamp needs its lower limit to be no greater than its upper one, hence the max: with a
    // minimum of 100 and a maximum of 50 the upper limit becomes 100, and the width is 100.
    int32_t const w = std::clamp(width, live->minWidth, std::max(live->minWidth, live->maxWidth));
    int32_t const h = std::clamp(height, live->minHeight, std::max(live->minHeight, live->maxHeight));
    ADMRect const before = live->bounds;
    live->bounds.right = Clamp16(live->bounds.left + w);
    live->bounds.bottom = Clamp16(live->bounds.top + h);
    UpdateWindowBounds(*live);
    // Only a real change notifies, which stops a notify procedure that sets the same size again
    // from recursing forever. The notification comes last, when bounds and window agree, and the
    // dialog may be gone after it.
    if (before.right != live->bounds.right || before.bottom != live->bounds.bottom)
        NotifyDialog(dialog, kADMBoundsChangedNotifier);
}

// h becomes the left edge and v the top. The size is kept unless an edge meets the 16-bit limit,
// and no notification is sent, unlike SizeDialog.
void CADMModel::MoveDialog(ADMDialogRef dialog, int32_t h, int32_t v)
{
    _Opaque_ADMDialog* const live = FindDialog(dialog);
    if (live == nullptr)
        return;
    int32_t const width = live->bounds.right - live->bounds.left;
    int32_t const height = live->bounds.bottom - live->bounds.top;
    live->bounds = ADMRect{Clamp16(v), Clamp16(h), Clamp16(v + height), Clamp16(h + width)};
    UpdateWindowBounds(*live);
}

_Opaque_ADMDialog* CADMModel::FindDialogByWindow(ADMWindowRef window) const
{
    // The null test keeps a null window from matching a dialog that has none.
    for (auto const& d : m_dialogs)
        if (window != nullptr && d->window == window)
            return d.get();
    return nullptr;
}

// Showing a visible dialog or hiding a hidden one does nothing, so each notification stands for a
// change of state. The flag and the window are updated before the notify procedure can ask about
// them.
void CADMModel::ShowDialog(ADMDialogRef dialog, bool show)
{
    _Opaque_ADMDialog* const live = FindDialog(dialog);
    if (live == nullptr || live->visible == show)
        return;
    live->visible = show;
    if (live->window != nullptr)
    {
        if (show)
            ShowWindow(live->window);
        else
            HideWindow(live->window);
    }
    NotifyDialog(dialog, show ? kADMShowWindowNotifier : kADMHideWindowNotifier);
}

ADMItemRef CADMModel::CreateItem(ADMDialogRef dialog, int32_t itemID, char const* itemType, ADMRect const& bounds,
                                 ADMItemInitProc initProc, ADMUserData userData, int32_t options)
{
    _Opaque_ADMDialog* const live = FindDialog(dialog);
    // The ID check goes through FindItemByID, so its special IDs count as taken as well:
    // kADMMenuItemID when the dialog has a menu item, and kADMFirstItemID as soon as it has any
    // ordinary item.
    if (live == nullptr || live->destroying || itemType == nullptr || FindItemByID(dialog, itemID) != nullptr)
        return nullptr;
    auto item = std::make_unique<_Opaque_ADMItem>();
    item->dialog = live;
    item->id = itemID;
    item->type = itemType;
    item->bounds = bounds;
    item->options = options;
    item->userData = userData;
    if (item->type == kADMPopupMenuType || item->type == kADMListBoxType)
    {
        item->list = std::make_unique<_Opaque_ADMList>();
        item->list->item = item.get();
    }
    ADMItemRef const handle = item.get();
    m_items.insert(handle);
    live->items.push_back(std::move(item));
    if (initProc != nullptr)
        initProc(handle);
    // Success is judged only by whether the item survived its init procedure.
    return FindItem(handle) != nullptr ? handle : nullptr;
}

// Does nothing for an item already being destroyed, whose dialog is null, or for the menu item,
// which lives as long as its dialog.
void CADMModel::DestroyItem(ADMItemRef item)
{
    _Opaque_ADMItem* const live = FindItem(item);
    if (live == nullptr || live->dialog == nullptr || live->id == kADMMenuItemID)
        return;
    _Opaque_ADMDialog* const dialog = live->dialog;
    // Cleared before the callback so that a nested DestroyItem for this item returns at once. The
    // owner was saved above because the item has to be erased from its vector afterwards.
    live->dialog = nullptr;
    if (live->destroyProc != nullptr)
        live->destroyProc(item);
    m_items.erase(live);
    std::erase_if(dialog->items, [live](auto const& i) { return i.get() == live; });
}

// Looks up the address without dereferencing it. An item inside its own destroy procedure is still
// found, with a null dialog, so callers test that too. The const_cast is valid because the items
// are created non-const.
_Opaque_ADMItem* CADMModel::FindItem(ADMItemRef item) const
{
    auto const found = m_items.find(item);
    return found == m_items.end() ? nullptr : const_cast<_Opaque_ADMItem*>(*found);
}

ADMItemRef CADMModel::FindItemByID(ADMDialogRef dialog, int32_t itemID) const
{
    _Opaque_ADMDialog* const live = FindDialog(dialog);
    if (live == nullptr || live->destroying)
        return nullptr;
    if (itemID == kADMMenuItemID)
        return live->menuItem.get();
    if (itemID == kADMFirstItemID)
        return live->items.empty() ? nullptr : live->items.front().get();
    for (auto const& item : live->items)
        if (item->id == itemID)
            return item.get();
    return nullptr;
}

// Follows the order of creation. The last item, an unknown item and the menu item all give null.
ADMItemRef CADMModel::NextItem(ADMDialogRef dialog, ADMItemRef item) const
{
    _Opaque_ADMDialog* const live = FindDialog(dialog);
    if (live == nullptr || live->destroying)
        return nullptr;
    // Written as i + 1 < size because size - 1 would wrap to a huge value for an empty vector.
    for (std::size_t i = 0; i + 1 < live->items.size(); ++i)
        if (live->items[i].get() == item)
            return live->items[i + 1].get();
    return nullptr;
}

// Values beyond the 16-bit range stick to its end: 40000 becomes 32767 and -40000 becomes -32768.
int16_t CADMModel::Clamp16(int32_t value)
{
    return static_cast<int16_t>(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

std::u16string CADMModel::Text(ADMUnicode const* text)
{
    return text != nullptr ? std::u16string(reinterpret_cast<char16_t const*>(text)) : std::u16string();
}

// With a maxLength of 5, "abc" is written with a zero after it, while "abcde" fills all five units
// and gets no terminator. A caller that needs one must leave room for it.
void CADMModel::CopyText(std::u16string const& source, ADMUnicode* text, int32_t maxLength)
{
    if (text == nullptr || maxLength < 0)
        return;
    std::size_t const count = std::min<std::size_t>(source.size(), static_cast<std::size_t>(maxLength));
    std::copy_n(source.data(), count, text);
    if (count < static_cast<std::size_t>(maxLength))
        text[count] = 0;
}

// Top 50, left 100, bottom 150, right 300 becomes 0, 0, 100, 200.
ADMRect CADMModel::LocalRect(ADMRect const& bounds)
{
    return ADMRect{0, 0, Clamp16(bounds.bottom - bounds.top), Clamp16(bounds.right - bounds.left)};
}

// With the dialog at left 100, top 50, an item at left 20, top 10 lands at left 120, top 60. A
// detached item has no origin to add, so its own bounds come back unchanged.
ADMRect CADMModel::ItemScreenRect(_Opaque_ADMItem const& item) const
{
    if (item.dialog == nullptr)
        return item.bounds;
    return Offset(item.bounds, item.dialog->bounds.left, item.dialog->bounds.top);
}

bool CADMModel::Contains(ADMRect const& rect, ADMPoint const& point)
{
    return rect.left <= point.h && point.h <= rect.right && rect.top <= point.v && point.v <= rect.bottom;
}

void CADMModel::DefineMenuResource(int32_t menuID, std::vector<SMenuEntryResource> entries)
{
    m_menuResources[menuID] = std::move(entries);
}

// The list is touched only after the resource has been found; on kADMResourceErr its old entries
// and menu ID remain.
ADMErr CADMModel::LoadMenu(_Opaque_ADMList& list, SPPlugin const* plugin, int32_t menuID)
{
    std::vector<SMenuEntryResource> entries;
    if (auto const found = m_menuResources.find(menuID); found != m_menuResources.end())
        entries = found->second;
    else if (plugin == nullptr || !CADMResourceFiles::ReadMenu(CADMResourceFiles::BundleResources(plugin->path), menuID, entries))
        return kADMResourceErr;
    // Frees the old entries, so pointers to them must not be used after a successful load.
    list.entries.clear();
    list.menuID = menuID;
    int32_t index = 0;
    for (SMenuEntryResource const& resource : entries)
    {
        auto entry = std::make_unique<_Opaque_ADMEntry>();
        entry->list = &list;
        entry->index = index;
        // Indexes count from 0 and IDs from 1: the third entry has index 2 and ID 3.
        entry->id = index + 1;
        entry->text = resource.text;
        entry->enabled = resource.enabled;
        // Only a text that is exactly one hyphen makes a separator.
        entry->separator = resource.text == u"-";
        list.entries.push_back(std::move(entry));
        ++index;
    }
    return kADMNoErr;
}

void CADMModel::DefineIconResource(int32_t iconID, int32_t width, int32_t height)
{
    m_iconResources[iconID] = {width, height};
}

// Each call makes a new icon object, even for an ID loaded before. The model owns it until
// DestroyIcon or DestroyAll, and its address stays the same when the vector grows.
ADMIconRef CADMModel::LoadIcon(SPPlugin const* plugin, int32_t iconID)
{
    std::pair<int32_t, int32_t> size;
    if (auto const found = m_iconResources.find(iconID); found != m_iconResources.end())
        size = found->second;
    else if (plugin == nullptr || !CADMResourceFiles::ReadIconSize(CADMResourceFiles::BundleResources(plugin->path), iconID, size.first, size.second))
        return nullptr;
    auto icon = std::make_unique<_Opaque_ADMIcon>();
    icon->id = iconID;
    icon->width = size.first;
    icon->height = size.second;
    m_icons.push_back(std::move(icon));
    return m_icons.back().get();
}

void CADMModel::DestroyIcon(ADMIconRef icon)
{
    std::erase_if(m_icons, [icon](auto const& i) { return i.get() == icon; });
}

bool CADMModel::IsLiveIcon(ADMIconRef icon) const
{
    return std::any_of(m_icons.begin(), m_icons.end(), [icon](auto const& i) { return i.get() == icon; });
}

// Counts up to the terminating zero; null gives 0. At the initial width of 6, four units measure
// 24, and a surrogate pair counts as two units.
int32_t CADMModel::TextWidth(ADMUnicode const* text) const
{
    int32_t units = 0;
    if (text != nullptr)
        while (text[units] != 0)
            ++units;
    return units * m_characterWidth;
}

// The drawer collects into the local vector, and its handle passes IsLive only during the
// callback. A draw procedure replaces the default drawing entirely.
std::vector<std::string> CADMModel::DrawItem(ADMItemRef item)
{
    std::vector<std::string> calls;
    _Opaque_ADMItem* const live = FindItem(item);
    if (live == nullptr || live->dialog == nullptr || live->dialog->destroying)
        return calls;
    _Opaque_ADMDrawer drawer;
    drawer.bounds = LocalRect(live->bounds);
    drawer.calls = &calls;
    m_drawers.insert(&drawer);
    if (live->drawProc != nullptr)
        live->drawProc(item, &drawer);
    else
        DefaultDraw(drawer, ItemName(*live));
    m_drawers.erase(&drawer);
    return calls;
}

// Draws the dialog's own surface only; its items are drawn one at a time through DrawItem.
std::vector<std::string> CADMModel::DrawDialog(ADMDialogRef dialog)
{
    std::vector<std::string> calls;
    _Opaque_ADMDialog* const live = FindDialog(dialog);
    if (live == nullptr || live->destroying)
        return calls;
    _Opaque_ADMDrawer drawer;
    drawer.bounds = LocalRect(live->bounds);
    drawer.calls = &calls;
    m_drawers.insert(&drawer);
    if (live->drawProc != nullptr)
        live->drawProc(dialog, &drawer);
    else
        DefaultDraw(drawer, "dialog " + std::to_string(live->id));
    m_drawers.erase(&drawer);
    return calls;
}

void CADMModel::DefaultDraw(_Opaque_ADMDrawer& drawer, std::string const& what)
{
    if (drawer.calls != nullptr)
        drawer.calls->push_back("DefaultDraw " + what);
}

CADMModel::STrackResult CADMModel::TrackItem(ADMItemRef item, ADMAction action, ADMPoint screenPoint)
{
    STrackResult result;
    // Set before the callback because DefaultTrack tests this position, not the tracker's point.
    // It moves even when the item turns out not to be live.
    m_mouse = screenPoint;
    _Opaque_ADMItem* const live = FindItem(item);
    if (live == nullptr || live->dialog == nullptr || live->dialog->destroying)
        return result;
    ADMRect const screen = ItemScreenRect(*live);
    _Opaque_ADMTracker tracker;
    tracker.action = action;
    // The tracker's point is relative to the item: with the item's corner at v 60, h 120, a screen
    // point of v 70, h 150 becomes v 10, h 30.
    tracker.point = ADMPoint{Clamp16(screenPoint.v - screen.top), Clamp16(screenPoint.h - screen.left)};
    // Cleared first so that a click can come only from this call. DefaultTrack sets it, whether it
    // runs here or is reached from the item's own track procedure.
    live->clickPending = false;
    m_trackers.insert(&tracker);
    result.delivered = true;
    result.tracked = live->trackProc != nullptr ? live->trackProc(item, &tracker) != 0 : DefaultTrack(*live, tracker);
    m_trackers.erase(&tracker);
    _Opaque_ADMItem* const after = FindItem(item);
    // A click needs both the pending flag and an accepted track call. The item is looked up again
    // because the track procedure may have destroyed it. When the call was refused, the branch
    // below drops the flag.
    if (after != nullptr && after->clickPending && result.tracked && after->dialog != nullptr)
    {
        after->clickPending = false;
        result.clicked = true;
        Record("Click " + ItemName(*after));
        DeliverItemNotification(*after, kADMUserChangedNotifier);
    }
    else if (after != nullptr)
        after->clickPending = false;
    return result;
}

// The first call's result isn't needed: default tracking remembers the press in the item's active
// flag. If the press destroys the item, the second call finds nothing and the answer is false.
bool CADMModel::ClickItem(ADMItemRef item, ADMPoint down, ADMPoint up)
{
    TrackItem(item, kADMButtonDownAction, down);
    return TrackItem(item, kADMButtonUpAction, up).clicked;
}

bool CADMModel::ClickItem(ADMItemRef item)
{
    _Opaque_ADMItem* const live = FindItem(item);
    if (live == nullptr || live->dialog == nullptr)
        return false;
    ADMRect const screen = ItemScreenRect(*live);
    // The 16-bit edges are added as int, so the sum can't overflow. An item from 60 to 80 down and
    // 120 to 180 across is clicked at v 70, h 150.
    ADMPoint const centre{Clamp16((screen.top + screen.bottom) / 2), Clamp16((screen.left + screen.right) / 2)};
    return ClickItem(item, centre, centre);
}

bool CADMModel::TrackDialog(ADMDialogRef dialog, ADMAction action, ADMPoint screenPoint)
{
    m_mouse = screenPoint;
    _Opaque_ADMDialog* const live = FindDialog(dialog);
    if (live == nullptr || live->destroying)
        return false;
    _Opaque_ADMTracker tracker;
    tracker.action = action;
    tracker.point = ADMPoint{Clamp16(screenPoint.v - live->bounds.top), Clamp16(screenPoint.h - live->bounds.left)};
    m_trackers.insert(&tracker);
    // Without a track procedure the dialog accepts every action.
    bool const tracked = live->trackProc != nullptr ? live->trackProc(dialog, &tracker) != 0 : true;
    m_trackers.erase(&tracker);
    return tracked;
}

// A click is a press followed by a release over the item. The press is taken without a position
// test, and a release outside clears the active flag and still returns true, but leaves no click
// pending. A disabled item refuses before any of its state changes.
bool CADMModel::DefaultTrack(_Opaque_ADMItem& item, _Opaque_ADMTracker const& tracker)
{
    Record("DefaultTrack " + ItemName(item) + " " + std::to_string(tracker.action));
    if (!item.enabled)
        return false;
    if (tracker.action == kADMButtonDownAction)
    {
        item.active = true;
        return true;
    }
    if (tracker.action == kADMButtonUpAction)
    {
        bool const wasActive = item.active;
        item.active = false;
        item.clickPending = wasActive && Contains(ItemScreenRect(item), m_mouse);
    }
    return true;
}

void CADMModel::NotifyItem(ADMItemRef item, std::string const& type)
{
    _Opaque_ADMItem* const live = FindItem(item);
    if (live == nullptr || live->dialog == nullptr)
        return;
    DeliverItemNotification(*live, type);
}

// A notify procedure replaces the default handling. An item that has one closes its modal dialog
// only if that procedure reaches DefaultNotify or calls EndModal itself.
void CADMModel::DeliverItemNotification(_Opaque_ADMItem& item, std::string const& type)
{
    _Opaque_ADMNotifier notifier;
    notifier.type = type;
    notifier.item = &item;
    notifier.dialog = item.dialog;
    m_notifiers.insert(&notifier);
    if (item.notifyProc != nullptr)
        item.notifyProc(&item, &notifier);
    else
        DefaultNotify(item, notifier);
    m_notifiers.erase(&notifier);
}

void CADMModel::NotifyDialog(ADMDialogRef dialog, std::string const& type)
{
    _Opaque_ADMDialog* const live = FindDialog(dialog);
    if (live == nullptr || live->destroying)
        return;
    _Opaque_ADMNotifier notifier;
    notifier.type = type;
    notifier.dialog = dialog;
    m_notifiers.insert(&notifier);
    if (live->notifyProc != nullptr)
        live->notifyProc(dialog, &notifier);
    else
        DefaultNotify(*live, notifier);
    m_notifiers.erase(&notifier);
}

void CADMModel::DefaultNotify(_Opaque_ADMItem& item, _Opaque_ADMNotifier const& notifier)
{
    Record("DefaultNotify " + ItemName(item) + " " + notifier.type);
    // A click on item 1 or 2 of a modal dialog closes it with that item.
    if (notifier.type == kADMUserChangedNotifier && item.dialog != nullptr && item.dialog->modal && (item.id == 1 || item.id == 2))
        EndModal(item.dialog, item.id);
}

void CADMModel::DefaultNotify(_Opaque_ADMDialog& dialog, _Opaque_ADMNotifier const& notifier)
{
    Record("DefaultNotify dialog " + std::to_string(dialog.id) + " " + notifier.type);
}

// index counts from 0 over all entries, separators included. The checks come before any change, so
// a refused pick leaves the active entry as it was.
bool CADMModel::PickMenuEntry(ADMDialogRef dialog, int32_t index)
{
    _Opaque_ADMDialog* const live = FindDialog(dialog);
    if (live == nullptr || live->destroying || !live->menuItem)
        return false;
    _Opaque_ADMList& list = *live->menuItem->list;
    if (index < 0 || index >= static_cast<int32_t>(list.entries.size()) || !list.entries[index]->enabled)
        return false;
    // Clearing every flag first keeps at most one entry active. The new choice is marked before
    // the notification, so the notify procedure can read it from the list.
    for (auto const& entry : list.entries)
        entry->active = false;
    list.entries[index]->active = true;
    DeliverItemNotification(*live->menuItem, kADMUserChangedNotifier);
    DeliverAsMenuCommand(list, index);
    return true;
}

void CADMModel::DeliverAsMenuCommand(_Opaque_ADMList const& list, int32_t index)
{
    CarbonUI::CMenuModel& menus = CarbonUI::CMenuModel::Instance();
    MenuRef const menu = menus.NewMenu(std::string(), static_cast<MenuID>(list.menuID));
    // Separators are added too, so that positions in the new menu match those in the list. Carbon
    // counts menu items from 1, so index 2 is delivered as item 3.
    for (auto const& entry : list.entries)
        menus.AppendItem(menu, entry->separator ? std::string("-") : CUnicode::ToUtf8(entry->text));
    menus.DeliverCommand(menu, static_cast<MenuItemIndex>(index + 1));
}

} // namespace Host
