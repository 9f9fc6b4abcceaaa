/*
 * Tells a handler of the palette family which item changed and in which palette.
 */
#include "Common/Code/Events/CPaletteItemChangedEvent.h"

#include "Common/Code/Events/CPaletteEventHandler.h"

namespace Common::Events::Palette
{

// The item is kept by reference beside the palette; nothing here checks that it belongs to that
// palette.
CPaletteItemChangedEvent::CPaletteItemChangedEvent(GUI::CPaletteDialog& palette, GUI::CPaletteItem& item) : CPaletteEvent(palette), m_item(item) {}

CPaletteItemChangedEvent::~CPaletteItemChangedEvent() = default;

void CPaletteItemChangedEvent::Dispatch(CEventHandler& handler)
{
    if (auto* const paletteHandler = dynamic_cast<CPaletteEventHandler*>(&handler))
        paletteHandler->OnPaletteItemChanged(GetPaletteDialog(), m_item);
}

} // namespace Common::Events::Palette
