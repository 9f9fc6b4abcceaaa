#pragma once

#include "Core/Events/CPSEvent.h"

namespace ORV::Core::Events
{

// The editor is idle. A waiting idle event absorbs every newer one, so at most one waits.
class CIdleEvent : public CPSEvent
{
public:
    CIdleEvent() = default;

    void Dispatch(Common::Events::CEventHandler& handler) override;
    bool Merge(Common::Events::CEvent* newer) override;
};

} // namespace ORV::Core::Events
