/*
 * Tells a handler of the palette family which palette was hidden.
 */
#include "Common/Code/Events/CPaletteHiddenEvent.h"

#include "Common/Code/Events/CPaletteEventHandler.h"

namespace Common::Events::Palette
{

CPaletteHiddenEvent::CPaletteHiddenEvent(GUI::CPaletteDialog& palette) : CPaletteEvent(palette) {}

CPaletteHiddenEvent::~CPaletteHiddenEvent() = default;

void CPaletteHiddenEvent::Dispatch(CEventHandler& handler)
{
    // Handlers outside the palette family give null here and are passed over, so they may share
    // the same list.
    if (auto* const paletteHandler = dynamic_cast<CPaletteEventHandler*>(&handler))
        paletteHandler->OnPaletteHidden(GetPaletteDialog());
}

} // namespace Common::Events::Palette
