/*
 * Announces a new snapshot: Dispatch passes the history entry's ID to OnSnapshotCreated on
 * history-palette handlers and skips other handlers.
 */
#include "Core/Events/CSnapshotNewEvent.h"

#include "Core/Events/CHistoryPaletteEventHandler.h"

namespace ORV::Core::Events
{

CSnapshotNewEvent::CSnapshotNewEvent(long entryID) : CHistoryPaletteEvent(entryID)
{
}

void CSnapshotNewEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CHistoryPaletteEventHandler*>(&handler))
        target->OnSnapshotCreated(GetEntryID());
}

} // namespace ORV::Core::Events
