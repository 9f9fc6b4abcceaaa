#pragma once

#include "Common/Code/GUI/ADM/BaseADMItem.h"
#include "Common/Code/GUI/ADM/IADMDialog.h"

namespace Common::GUI::ADM
{

// A wrapper of an item that already exists in a dialog, found by its ID. An ID the dialog lacks
// gives a wrapper with a null handle that installs nothing.
class CADMItem : public BaseADMItem
{
public:
    CADMItem(IADMDialog const* dialog, int itemID);
    CADMItem(IADMDialog const& dialog, int itemID);
    CADMItem(ADMDialogRef dialog, int itemID);
    ~CADMItem() override;

    static ADMItemRef LoadFromResource(IADMDialog const& dialog, int itemID);
};

} // namespace Common::GUI::ADM
