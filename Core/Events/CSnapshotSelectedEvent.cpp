/*
 * Announces that a snapshot was selected: Dispatch passes the history entry's ID to
 * OnSnapshotSelected on history-palette handlers and skips other handlers.
 */
#include "Core/Events/CSnapshotSelectedEvent.h"

#include "Core/Events/CHistoryPaletteEventHandler.h"

namespace ORV::Core::Events
{

CSnapshotSelectedEvent::CSnapshotSelectedEvent(long entryID) : CHistoryPaletteEvent(entryID)
{
}

void CSnapshotSelectedEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CHistoryPaletteEventHandler*>(&handler))
        target->OnSnapshotSelected(GetEntryID());
}

} // namespace ORV::Core::Events
