#pragma once

#include "Common/Code/GUI/ADM/BaseADMDialog.h"
#include "Common/Code/GUI/ADM/IADMPoint.h"
#include "Common/Code/GUI/ADM/IADMRect.h"
#include "Platform/CarbonUI/CarbonWindows.h"

#include <vector>

namespace Common::GUI::ADM
{

// Queries over the dialogs and items of the dialog manager: item lists, enabled and disabled
// sets, hit tests by screen point or window, and help tags.
class CBaseADMDialog : public BaseADMDialog
{
public:
    // A bit set.
    enum ItemState
    {
        kItemEnabled = 1,
        kItemDisabled = 2
    };

    ADMErr Init() override;
    int Modal(SPPlugin* plugin, char* name, int dialogID, ADMDialogStyle style, int options) override;

    static bool IsDialogWindow(IADMDialog dialog, WindowRef window);
    static bool IsItemWindow(IADMItem item, WindowRef window);
    // Edges included.
    static bool IsScreenPointInItem(IADMItem item, IADMPoint point);
    // Bit 1 enables each item, then bit 2 disables it: with both the items end disabled.
    static void SetItemsState(std::vector<IADMItem> const& items, ItemState state);
    // Every item of the dialog, in the dialog manager's order.
    static std::vector<IADMItem> GetItemsList(IADMDialog const& dialog);
    // The enabled items (bit 1), else the disabled ones (bit 2 alone); none with neither bit.
    std::vector<IADMItem> GetItemsByState(ItemState state);
    std::vector<IADMItem> FindItemsByScreenPoint(IADMPoint const& point) const;
    // Shows the item's tool tip as the help tag of its dialog's window; the status of setting it.
    static OSStatus SetHelpTag(IADMItem const& item);
    static std::vector<IADMDialog> GetDialogsList();
    static std::vector<IADMItem> GetAllItemsList();
    static ADMItemRef FindItemByWindow(WindowRef window);
    static ADMDialogRef FindDialogByWindow(WindowRef window);

    // The item's local rectangle in screen coordinates.
    static IADMRect GetItemScreenRect(IADMItem const& item);
    static bool IsPointInRect(IADMRect const& rect, IADMPoint const& point);
};

} // namespace Common::GUI::ADM
