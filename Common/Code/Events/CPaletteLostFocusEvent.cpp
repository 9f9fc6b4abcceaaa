/*
 * Delivers the event by checking with a dynamic cast whether the receiving handler is a
 * CPaletteEventHandler and passing it the palette; a handler of another kind is skipped silently.
 */
#include "Common/Code/Events/CPaletteLostFocusEvent.h"

#include "Common/Code/Events/CPaletteEventHandler.h"

namespace Common::Events::Palette
{

CPaletteLostFocusEvent::CPaletteLostFocusEvent(GUI::CPaletteDialog& palette) : CPaletteEvent(palette) {}

CPaletteLostFocusEvent::~CPaletteLostFocusEvent() = default;

void CPaletteLostFocusEvent::Dispatch(CEventHandler& handler)
{
    if (auto* const paletteHandler = dynamic_cast<CPaletteEventHandler*>(&handler))
        paletteHandler->OnPaletteLostFocus(GetPaletteDialog());
}

} // namespace Common::Events::Palette
