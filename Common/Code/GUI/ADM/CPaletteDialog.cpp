/*
 * Ties a palette's registration with the event dispatcher to its lifetime and frees the items it
 * created.
 */
#include "Common/Code/GUI/ADM/CPaletteDialog.h"

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/GUI/ADM/CPaletteItem.h"

namespace Common::GUI
{

CPaletteDialog::CPaletteDialog()
{
    Events::CEventDispatcher::RegisterEventHandler(this, false);
}

CPaletteDialog::~CPaletteDialog()
{
    // Unregister before the items go, so that no event is dispatched to a palette whose items are
    // already deleted.
    Events::CEventDispatcher::UnregisterEventHandler(this);
    ClearItemList();
}

void CPaletteDialog::AddPaletteItem(int itemID)
{
    m_paletteItems.push_back(new CPaletteItem(*this, itemID));
}

void CPaletteDialog::ClearItemList()
{
    for (CPaletteItem* item : m_paletteItems)
        delete item;
    m_paletteItems.clear();
}

} // namespace Common::GUI
