/*
 * Tells a handler of the palette family which palette was cycled through its sizes.
 */
#include "Common/Code/Events/CPaletteCycledEvent.h"

#include "Common/Code/Events/CPaletteEventHandler.h"

namespace Common::Events::Palette
{

CPaletteCycledEvent::CPaletteCycledEvent(GUI::CPaletteDialog& palette) : CPaletteEvent(palette) {}

CPaletteCycledEvent::~CPaletteCycledEvent() = default;

void CPaletteCycledEvent::Dispatch(CEventHandler& handler)
{
    // An object that implements several families is still found, since the cast looks at its
    // complete type.
    if (auto* const paletteHandler = dynamic_cast<CPaletteEventHandler*>(&handler))
        paletteHandler->OnPaletteCycled(GetPaletteDialog());
}

} // namespace Common::Events::Palette
