/*
 * Tells a handler of the palette family which palette was expanded.
 */
#include "Common/Code/Events/CPaletteExpandedEvent.h"

#include "Common/Code/Events/CPaletteEventHandler.h"

namespace Common::Events::Palette
{

CPaletteExpandedEvent::CPaletteExpandedEvent(GUI::CPaletteDialog& palette) : CPaletteEvent(palette) {}

CPaletteExpandedEvent::~CPaletteExpandedEvent() = default;

void CPaletteExpandedEvent::Dispatch(CEventHandler& handler)
{
    // The cast is made afresh for each handler, so the handler list needs no knowledge of the
    // event families.
    if (auto* const paletteHandler = dynamic_cast<CPaletteEventHandler*>(&handler))
        paletteHandler->OnPaletteExpanded(GetPaletteDialog());
}

} // namespace Common::Events::Palette
