#pragma once

#include "Core/Events/CPSEvent.h"

namespace ORV::Core::Events
{

// The editor has finished launching. Reaches both the application and the main-palette handlers.
class CNotifyEvent : public CPSEvent
{
public:
    CNotifyEvent() = default;

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
