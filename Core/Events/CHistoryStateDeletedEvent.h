/*
 * A History palette event for one deleted state; the base class keeps the entry ID.
 */
#pragma once

#include "Core/Events/CHistoryPaletteEvent.h"

namespace ORV::Core::Events
{

class CHistoryStateDeletedEvent : public CHistoryPaletteEvent
{
public:
    explicit CHistoryStateDeletedEvent(long entryID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
