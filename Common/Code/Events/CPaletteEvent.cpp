/*
 * Binds an event to its palette by reference, fixed for the event's life.
 */
#include "Common/Code/Events/CPaletteEvent.h"

namespace Common::Events::Palette
{

CPaletteEvent::CPaletteEvent(GUI::CPaletteDialog& palette) : m_palette(palette) {}

CPaletteEvent::~CPaletteEvent() = default;

} // namespace Common::Events::Palette
