/*
 * Passes the entry ID to OnHistoriesPurged when the handler is a History palette one; for other
 * handlers the cast gives null and nothing happens.
 */
#include "Core/Events/CHistoriesPurgedEvent.h"

#include "Core/Events/CHistoryPaletteEventHandler.h"

namespace ORV::Core::Events
{

CHistoriesPurgedEvent::CHistoriesPurgedEvent(long entryID) : CHistoryPaletteEvent(entryID)
{
}

void CHistoriesPurgedEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CHistoryPaletteEventHandler*>(&handler))
        target->OnHistoriesPurged(GetEntryID());
}

} // namespace ORV::Core::Events
