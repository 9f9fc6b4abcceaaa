/*
 * Passes the entry ID to OnAllPurged when the handler is a CHistoryPaletteEventHandler; a handler
 * of another kind is skipped without error.
 */
#include "Core/Events/CAllPurgedEvent.h"

#include "Core/Events/CHistoryPaletteEventHandler.h"

namespace ORV::Core::Events
{

CAllPurgedEvent::CAllPurgedEvent(long entryID) : CHistoryPaletteEvent(entryID)
{
}

void CAllPurgedEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CHistoryPaletteEventHandler*>(&handler))
        target->OnAllPurged(GetEntryID());
}

} // namespace ORV::Core::Events
