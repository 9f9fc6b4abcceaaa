#pragma once

#include "Common/Code/Events/IPaletteItemHandleFinder.h"

namespace Common::GUI::ADM
{

// The dialog manager's half of the palette item list: a palette item's handle is its ADM palette
// dialog's item with the item's ID.
class CADMPaletteItemHandleFinder : public IPaletteItemHandleFinder
{
public:
    static CADMPaletteItemHandleFinder& Instance();
    // Makes the finder the palette item list's, once.
    static void Install();

    _Opaque_ADMItem* FindItemHandle(CPaletteItem& item) override;
};

} // namespace Common::GUI::ADM
