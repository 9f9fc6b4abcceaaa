/*
 * Represents a menu pick; the base keeps the code that Dispatch hands to handlers.
 */
#pragma once

#include "Core/Events/CLowLevelEvent.h"

namespace ORV::Core::Events
{

class CMenuSelectedEvent : public CLowLevelEvent
{
public:
    explicit CMenuSelectedEvent(int const& code);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
