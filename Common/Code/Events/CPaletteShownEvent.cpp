/*
 * Hands the shown palette to OnPaletteShown when the handler is a CPaletteEventHandler; for a
 * handler of another type, Dispatch does nothing.
 */
#include "Common/Code/Events/CPaletteShownEvent.h"

#include "Common/Code/Events/CPaletteEventHandler.h"

namespace Common::Events::Palette
{

CPaletteShownEvent::CPaletteShownEvent(GUI::CPaletteDialog& palette) : CPaletteEvent(palette) {}

CPaletteShownEvent::~CPaletteShownEvent() = default;

void CPaletteShownEvent::Dispatch(CEventHandler& handler)
{
    if (auto* const paletteHandler = dynamic_cast<CPaletteEventHandler*>(&handler))
        paletteHandler->OnPaletteShown(GetPaletteDialog());
}

} // namespace Common::Events::Palette
