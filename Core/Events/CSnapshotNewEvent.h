/*
 * Represents a newly created snapshot, identified by the ID of its history entry.
 */
#pragma once

#include "Core/Events/CHistoryPaletteEvent.h"

namespace ORV::Core::Events
{

class CSnapshotNewEvent : public CHistoryPaletteEvent
{
public:
    explicit CSnapshotNewEvent(long entryID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
