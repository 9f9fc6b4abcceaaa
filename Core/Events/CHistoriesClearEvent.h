/*
 * A History palette event for cleared histories, carrying the entry ID its base class stores.
 */
#pragma once

#include "Core/Events/CHistoryPaletteEvent.h"

namespace ORV::Core::Events
{

class CHistoriesClearEvent : public CHistoryPaletteEvent
{
public:
    explicit CHistoriesClearEvent(long entryID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
