/*
 * Passes the entry ID to OnHistoryStateSelected of a History palette handler. Selecting a snapshot
 * has a separate handler method and does not arrive through this event.
 */
#include "Core/Events/CHistoryStateSelectedEvent.h"

#include "Core/Events/CHistoryPaletteEventHandler.h"

namespace ORV::Core::Events
{

CHistoryStateSelectedEvent::CHistoryStateSelectedEvent(long entryID) : CHistoryPaletteEvent(entryID)
{
}

void CHistoryStateSelectedEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CHistoryPaletteEventHandler*>(&handler))
        target->OnHistoryStateSelected(GetEntryID());
}

} // namespace ORV::Core::Events
