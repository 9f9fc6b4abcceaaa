/*
 * Forwards calls on an item to the item suite, which must be available beforehand.
 */
#include "Common/Code/GUI/ADM/IADMItem.h"

#include "Common/Code/GUI/ADM/ADMSuites.h"

namespace Common::GUI::ADM
{

IADMItem::~IADMItem() = default;

void IADMItem::Enable(unsigned char enable)
{
    sADMItem->Enable(m_item, enable);
}

void IADMItem::Disable()
{
    sADMItem->Enable(m_item, false);
}

void IADMItem::Size(int32_t width, int32_t height)
{
    sADMItem->Size(m_item, width, height);
}

void IADMItem::SetCursorID(int32_t id)
{
    // The plug-in reference is read from the item, so callers pass only the ID.
    sADMItem->SetCursorID(m_item, sADMItem->GetPluginRef(m_item), id, "");
}

} // namespace Common::GUI::ADM
