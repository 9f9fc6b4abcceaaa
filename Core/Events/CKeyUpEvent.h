/*
 * Represents a key release; the base keeps the code that Dispatch hands on.
 */
#pragma once

#include "Core/Events/CLowLevelEvent.h"

namespace ORV::Core::Events
{

class CKeyUpEvent : public CLowLevelEvent
{
public:
    explicit CKeyUpEvent(int const& code);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
