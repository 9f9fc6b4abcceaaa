#pragma once

struct _Opaque_ADMItem;

namespace Common::GUI
{

class CPaletteItem;

// Finds the dialog manager's handle of a palette item: the dialog suite's item of the item's
// palette dialog with the item's ID. The dialog-manager layer installs its finder in
// CPaletteItemList.
class IPaletteItemHandleFinder
{
public:
    virtual ~IPaletteItemHandleFinder() = default;
    // Null when the item has no dialog-manager item (its palette is not a dialog-manager palette).
    virtual _Opaque_ADMItem* FindItemHandle(CPaletteItem& item) = 0;
};

} // namespace Common::GUI
