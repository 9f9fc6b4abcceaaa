/*
 * Tells a handler of the palette family which palette was collapsed.
 */
#include "Common/Code/Events/CPaletteCollapsedEvent.h"

#include "Common/Code/Events/CPaletteEventHandler.h"

namespace Common::Events::Palette
{

CPaletteCollapsedEvent::CPaletteCollapsedEvent(GUI::CPaletteDialog& palette) : CPaletteEvent(palette) {}

CPaletteCollapsedEvent::~CPaletteCollapsedEvent() = default;

void CPaletteCollapsedEvent::Dispatch(CEventHandler& handler)
{
    // A dynamic_cast is required here: the family interface derives virtually from CEventHandler,
    // and static_cast cannot go down from a virtual base.
    if (auto* const paletteHandler = dynamic_cast<CPaletteEventHandler*>(&handler))
        paletteHandler->OnPaletteCollapsed(GetPaletteDialog());
}

} // namespace Common::Events::Palette
