/*
 * Carries a History entry ID to palette handlers, which Dispatch tells of a full purge.
 */
#pragma once

#include "Core/Events/CHistoryPaletteEvent.h"

namespace ORV::Core::Events
{

class CAllPurgedEvent : public CHistoryPaletteEvent
{
public:
    explicit CAllPurgedEvent(long entryID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
