/*
 * Tells a handler of the palette family which palette became the active window.
 */
#include "Common/Code/Events/CPaletteGotFocusEvent.h"

#include "Common/Code/Events/CPaletteEventHandler.h"

namespace Common::Events::Palette
{

CPaletteGotFocusEvent::CPaletteGotFocusEvent(GUI::CPaletteDialog& palette) : CPaletteEvent(palette) {}

CPaletteGotFocusEvent::~CPaletteGotFocusEvent() = default;

void CPaletteGotFocusEvent::Dispatch(CEventHandler& handler)
{
    // The family is tested by type alone; the handler itself compares palettes if it cares about
    // one.
    if (auto* const paletteHandler = dynamic_cast<CPaletteEventHandler*>(&handler))
        paletteHandler->OnPaletteGotFocus(GetPaletteDialog());
}

} // namespace Common::Events::Palette
