/*
 * A History palette event for a selected history state, identified by the entry ID in its base.
 */
#pragma once

#include "Core/Events/CHistoryPaletteEvent.h"

namespace ORV::Core::Events
{

class CHistoryStateSelectedEvent : public CHistoryPaletteEvent
{
public:
    explicit CHistoryStateSelectedEvent(long entryID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
