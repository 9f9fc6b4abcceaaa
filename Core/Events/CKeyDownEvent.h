/*
 * Reports that a key went down, carrying a code to handlers through Dispatch.
 */
#pragma once

#include "Core/Events/CLowLevelEvent.h"

namespace ORV::Core::Events
{

class CKeyDownEvent : public CLowLevelEvent
{
public:
    explicit CKeyDownEvent(int const& code);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
