/*
 * Answers questions about the dialog manager's dialogs and items by asking its suites on each
 * call; no result is cached, so an answer holds only for the moment it was given. The searches
 * build on one another: dialogs come from the dialog group, items from walking a dialog, and the
 * finders filter those lists by state, window or screen rectangle. Help tags take another path,
 * from an item's tip text and screen rectangle to CCarbonServices.
 */
#include "Common/Code/GUI/ADM/CBaseADMDialog.h"

#include "Common/Code/GUI/ADM/ADMSuites.h"
#include "Common/Code/GUI/ADM/CCarbonServices.h"

#include <algorithm>

namespace Common::GUI::ADM
{

namespace
{

constexpr int16_t kHelpTagSide = 9;

} // namespace

ADMErr CBaseADMDialog::Init()
{
    BaseADMDialog::Init();
    return kADMNoErr;
}

int CBaseADMDialog::Modal(SPPlugin* plugin, char* name, int dialogID, ADMDialogStyle style, int options)
{
    return BaseADMDialog::Modal(plugin, name, dialogID, style, options);
}

bool CBaseADMDialog::IsDialogWindow(IADMDialog dialog, WindowRef window)
{
    return static_cast<WindowRef>(sADMDialog->GetWindowRef(dialog)) == window;
}

bool CBaseADMDialog::IsItemWindow(IADMItem item, WindowRef window)
{
    return static_cast<WindowRef>(sADMItem->GetWindowRef(item)) == window;
}

bool CBaseADMDialog::IsPointInRect(IADMRect const& rect, IADMPoint const& point)
{
    // With left 10 and right 20, both h = 10 and h = 20 are inside, so a point on an edge that two
    // items share hits both.
    return rect.left <= point.h && point.h <= rect.right && rect.top <= point.v && point.v <= rect.bottom;
}

IADMRect CBaseADMDialog::GetItemScreenRect(IADMItem const& item)
{
    // The rectangle is converted in place, so it has to hold the local bounds before the second
    // call.
    ADMRect rect{};
    sADMItem->GetLocalRect(item, &rect);
    sADMItem->LocalToScreenRect(item, &rect);
    return rect;
}

bool CBaseADMDialog::IsScreenPointInItem(IADMItem item, IADMPoint point)
{
    return IsPointInRect(GetItemScreenRect(item), point);
}

void CBaseADMDialog::SetItemsState(std::vector<IADMItem> const& items, ItemState state)
{
    for (IADMItem item : items)
    {
        if ((state & kItemEnabled) != 0)
            item.Enable(true);
        if ((state & kItemDisabled) != 0)
            item.Enable(false);
    }
}

std::vector<IADMItem> CBaseADMDialog::GetItemsList(IADMDialog const& dialog)
{
    std::vector<IADMItem> items;
    // A wrapper that holds no dialog gives an empty list, and the suite is not asked.
    if (dialog.GetHandle() == nullptr)
        return items;
    for (ADMItemRef item = sADMDialog->GetItem(dialog, kADMFirstItemID); item != nullptr;
         item = sADMDialog->GetNextItem(dialog, item))
        items.emplace_back(item);
    return items;
}

std::vector<IADMItem> CBaseADMDialog::GetItemsByState(ItemState state)
{
    std::vector<IADMItem> items;
    for (IADMItem const& item : GetItemsList(GetDialog()))
    {
        bool const enabled = sADMItem->IsEnabled(item) != 0;
        // With state 3 a disabled item fails both halves, because the second one needs bit 1
        // clear; only the enabled items are returned then.
        if (((state & kItemEnabled) != 0 && enabled) || ((state & kItemEnabled) == 0 && (state & kItemDisabled) != 0 && !enabled))
            items.push_back(item);
    }
    return items;
}

std::vector<IADMItem> CBaseADMDialog::FindItemsByScreenPoint(IADMPoint const& point) const
{
    std::vector<IADMItem> items = GetItemsList(GetDialog());
    // Erasing keeps the order of the rest, so overlapping items come out in the dialog manager's
    // order.
    std::erase_if(items, [&point](IADMItem const& item) { return !IsScreenPointInItem(item, point); });
    return items;
}

OSStatus CBaseADMDialog::SetHelpTag(IADMItem const& item)
{
    std::u16string text;
    int32_t const length = sADMItem->GetTipStringLengthW(item);
    if (length > 0)
    {
        // The additional zeroed element leaves room for a terminator; only the first length units
        // go into the text.
        std::vector<ADMUnicode> buffer(static_cast<std::size_t>(length) + 1, 0);
        sADMItem->GetTipStringW(item, buffer.data(), length);
        text.assign(buffer.begin(), buffer.begin() + length);
    }

    CCarbonServices::SHelpContent content;
    content.version = CCarbonServices::kMacHelpVersion;
    content.tagSide = kHelpTagSide;
    IADMRect const hot = GetItemScreenRect(item);
    // Rect takes top before left, so the members are passed in that order and not as left, top.
    content.absHotRect = Rect{hot.top, hot.left, hot.bottom, hot.right};
    content.content[0].contentType = CCarbonServices::kHMCFStringLocalizedContent;
    content.content[0].text = text;
    content.content[1].contentType = CCarbonServices::kHMNoContent;

    CCarbonServices& services = CCarbonServices::Instance();
    WindowRef const window = static_cast<WindowRef>(sADMDialog->GetWindowRef(sADMItem->GetDialog(item)));
    OSStatus const status = services.SetWindowHelpContent(window, content);
    // The content is set even for an item without a tip, with empty text, and this switch then
    // hides it. The switch is a single one for all windows, so the last item handled decides it.
    services.SetHelpTagsDisplayed(sADMItem->IsTipEnabled(item) != 0 && length != 0);
    return status;
}

std::vector<IADMDialog> CBaseADMDialog::GetDialogsList()
{
    std::vector<IADMDialog> dialogs;
    int32_t const count = sADMDialogGroup->CountDialogs();
    for (int32_t i = 0; i < count; ++i)
        dialogs.emplace_back(sADMDialogGroup->GetNthDialog(i));
    return dialogs;
}

std::vector<IADMItem> CBaseADMDialog::GetAllItemsList()
{
    std::vector<IADMItem> items;
    for (IADMDialog const& dialog : GetDialogsList())
    {
        std::vector<IADMItem> const dialogItems = GetItemsList(dialog);
        items.insert(items.end(), dialogItems.begin(), dialogItems.end());
    }
    return items;
}

ADMItemRef CBaseADMDialog::FindItemByWindow(WindowRef window)
{
    // Goes through the dialogs in group order and each one's items in turn; the first match wins,
    // and null means that none matched.
    for (IADMItem const& item : GetAllItemsList())
        if (IsItemWindow(item, window))
            return item;
    return nullptr;
}

ADMDialogRef CBaseADMDialog::FindDialogByWindow(WindowRef window)
{
    for (IADMDialog const& dialog : GetDialogsList())
        if (IsDialogWindow(dialog, window))
            return dialog;
    return nullptr;
}

} // namespace Common::GUI::ADM
