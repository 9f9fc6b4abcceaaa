/*
 * A History palette event for purged histories, told apart from clearing by its own handler
 * method.
 */
#pragma once

#include "Core/Events/CHistoryPaletteEvent.h"

namespace ORV::Core::Events
{

class CHistoriesPurgedEvent : public CHistoryPaletteEvent
{
public:
    explicit CHistoriesPurgedEvent(long entryID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
