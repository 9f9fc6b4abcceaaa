/*
 * A history palette event that carries a numeric entry ID and dispatches itself to handlers.
 */
#pragma once

#include "Core/Events/CHistoryPaletteEvent.h"

namespace ORV::Core::Events
{

class CSnapshotSelectedEvent : public CHistoryPaletteEvent
{
public:
    explicit CSnapshotSelectedEvent(long entryID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
