/*
 * Tells main-palette handlers, through OnPalettesToggled, that the palettes were toggled; handlers
 * of other types are passed over.
 */
#include "Core/Events/CPaletteTabEvent.h"

#include "Core/Events/CMainPaletteEventHandler.h"

namespace ORV::Core::Events
{

CPaletteTabEvent::CPaletteTabEvent() = default;

void CPaletteTabEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CMainPaletteEventHandler*>(&handler))
        target->OnPalettesToggled();
}

} // namespace ORV::Core::Events
