/*
 * Reports the palette's move to handlers that turn out, by dynamic cast, to be a
 * CPaletteEventHandler; other handlers never see the event.
 */
#include "Common/Code/Events/CPaletteMovedEvent.h"

#include "Common/Code/Events/CPaletteEventHandler.h"

namespace Common::Events::Palette
{

CPaletteMovedEvent::CPaletteMovedEvent(GUI::CPaletteDialog& palette) : CPaletteEvent(palette) {}

CPaletteMovedEvent::~CPaletteMovedEvent() = default;

void CPaletteMovedEvent::Dispatch(CEventHandler& handler)
{
    if (auto* const paletteHandler = dynamic_cast<CPaletteEventHandler*>(&handler))
        paletteHandler->OnPaletteMoved(GetPaletteDialog());
}

} // namespace Common::Events::Palette
