/*
 * An application event without parameters, which tells handlers that channels were split.
 */
#pragma once

#include "Core/Events/CApplicationEvent.h"

namespace ORV::Core::Events
{

class CSplitChannelsEvent : public CApplicationEvent
{
public:
    CSplitChannelsEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
