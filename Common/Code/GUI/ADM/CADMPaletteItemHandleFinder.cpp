/*
 * Lets the palette item list turn a palette item into its ADM item handle through one shared
 * finder.
 */
#include "Common/Code/GUI/ADM/CADMPaletteItemHandleFinder.h"

#include "Common/Code/Events/CPaletteItemList.h"
#include "Common/Code/GUI/ADM/CADMPaletteDialog.h"
#include "Common/Code/GUI/ADM/CPaletteItem.h"

namespace Common::GUI::ADM
{

CADMPaletteItemHandleFinder& CADMPaletteItemHandleFinder::Instance()
{
    static CADMPaletteItemHandleFinder finder;
    return finder;
}

void CADMPaletteItemHandleFinder::Install()
{
    // A finder that is already set stays, so repeated calls change nothing.
    if (CPaletteItemList::GetHandleFinder() == nullptr)
        CPaletteItemList::SetHandleFinder(&Instance());
}

_Opaque_ADMItem* CADMPaletteItemHandleFinder::FindItemHandle(CPaletteItem& item)
{
    // A palette that is no ADM dialog gives null here.
    auto* const palette = dynamic_cast<CADMPaletteDialog*>(&item.GetDialog());
    return palette != nullptr ? palette->GetItem(item.GetItemId()) : nullptr;
}

} // namespace Common::GUI::ADM
