/*
 * Supplies the empty dispatch that derived events replace with their own.
 */
#include "Core/Events/CHistoryPaletteEvent.h"

namespace ORV::Core::Events
{

void CHistoryPaletteEvent::Dispatch(Common::Events::CEventHandler& /*handler*/) {}

} // namespace ORV::Core::Events
