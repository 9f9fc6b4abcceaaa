/*
 * Passes the palette to OnPaletteUpdateMenu so that a palette event handler can refresh the menu;
 * the cast in Dispatch filters out handlers of other kinds.
 */
#include "Common/Code/Events/CPaletteUpdateMenuEvent.h"

#include "Common/Code/Events/CPaletteEventHandler.h"

namespace Common::Events::Palette
{

CPaletteUpdateMenuEvent::CPaletteUpdateMenuEvent(GUI::CPaletteDialog& palette) : CPaletteEvent(palette) {}

CPaletteUpdateMenuEvent::~CPaletteUpdateMenuEvent() = default;

void CPaletteUpdateMenuEvent::Dispatch(CEventHandler& handler)
{
    if (auto* const paletteHandler = dynamic_cast<CPaletteEventHandler*>(&handler))
        paletteHandler->OnPaletteUpdateMenu(GetPaletteDialog());
}

} // namespace Common::Events::Palette
