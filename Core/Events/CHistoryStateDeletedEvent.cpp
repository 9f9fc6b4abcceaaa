/*
 * Passes the entry ID to OnHistoryStateDeleted. It is the ID given at construction; nothing here
 * checks that the palette still has such an entry.
 */
#include "Core/Events/CHistoryStateDeletedEvent.h"

#include "Core/Events/CHistoryPaletteEventHandler.h"

namespace ORV::Core::Events
{

CHistoryStateDeletedEvent::CHistoryStateDeletedEvent(long entryID) : CHistoryPaletteEvent(entryID)
{
}

void CHistoryStateDeletedEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CHistoryPaletteEventHandler*>(&handler))
        target->OnHistoryStateDeleted(GetEntryID());
}

} // namespace ORV::Core::Events
