/*
 * Looks an item up by ID in a dialog and hands the handle to BaseADMItem, which installs the
 * callbacks. A null dialog pointer or handle skips the suite call and gives a null item.
 */
#include "Common/Code/GUI/ADM/CADMItem.h"

#include "Common/Code/GUI/ADM/ADMSuites.h"

namespace Common::GUI::ADM
{

CADMItem::CADMItem(IADMDialog const* dialog, int itemID)
    : BaseADMItem(dialog != nullptr ? LoadFromResource(*dialog, itemID) : nullptr, nullptr)
{
}

CADMItem::CADMItem(IADMDialog const& dialog, int itemID) : BaseADMItem(LoadFromResource(dialog, itemID), nullptr) {}

CADMItem::CADMItem(ADMDialogRef dialog, int itemID) : BaseADMItem(LoadFromResource(IADMDialog(dialog), itemID), nullptr) {}

CADMItem::~CADMItem() = default;

ADMItemRef CADMItem::LoadFromResource(IADMDialog const& dialog, int itemID)
{
    return dialog.GetHandle() != nullptr ? sADMDialog->GetItem(dialog.GetHandle(), itemID) : nullptr;
}

} // namespace Common::GUI::ADM
