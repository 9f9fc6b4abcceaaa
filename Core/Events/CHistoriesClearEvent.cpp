/*
 * Passes the entry ID to OnHistoriesCleared. The handler type derives virtually from
 * CEventHandler, so a static_cast down to it would not compile.
 */
#include "Core/Events/CHistoriesClearEvent.h"

#include "Core/Events/CHistoryPaletteEventHandler.h"

namespace ORV::Core::Events
{

CHistoriesClearEvent::CHistoriesClearEvent(long entryID) : CHistoryPaletteEvent(entryID)
{
}

void CHistoriesClearEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CHistoryPaletteEventHandler*>(&handler))
        target->OnHistoriesCleared(GetEntryID());
}

} // namespace ORV::Core::Events
