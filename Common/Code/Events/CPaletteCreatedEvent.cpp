/*
 * Tells a handler of the palette family which palette has been set up.
 */
#include "Common/Code/Events/CPaletteCreatedEvent.h"

#include "Common/Code/Events/CPaletteEventHandler.h"

namespace Common::Events::Palette
{

CPaletteCreatedEvent::CPaletteCreatedEvent(GUI::CPaletteDialog& palette) : CPaletteEvent(palette) {}

CPaletteCreatedEvent::~CPaletteCreatedEvent() = default;

void CPaletteCreatedEvent::Dispatch(CEventHandler& handler)
{
    // The cast yields null for a handler of another family, which is then skipped without an
    // error.
    if (auto* const paletteHandler = dynamic_cast<CPaletteEventHandler*>(&handler))
        paletteHandler->OnPaletteCreated(GetPaletteDialog());
}

} // namespace Common::Events::Palette
