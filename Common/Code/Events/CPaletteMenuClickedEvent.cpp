/*
 * Carries the palette together with the index of the chosen menu entry to OnPaletteMenuClicked; a
 * handler that is not a CPaletteEventHandler is passed over without an error.
 */
#include "Common/Code/Events/CPaletteMenuClickedEvent.h"

#include "Common/Code/Events/CPaletteEventHandler.h"

namespace Common::Events::Palette
{

CPaletteMenuClickedEvent::CPaletteMenuClickedEvent(GUI::CPaletteDialog& palette, int index) : CPaletteEvent(palette), m_index(index) {}

CPaletteMenuClickedEvent::~CPaletteMenuClickedEvent() = default;

void CPaletteMenuClickedEvent::Dispatch(CEventHandler& handler)
{
    if (auto* const paletteHandler = dynamic_cast<CPaletteEventHandler*>(&handler))
        paletteHandler->OnPaletteMenuClicked(GetPaletteDialog(), m_index);
}

} // namespace Common::Events::Palette
