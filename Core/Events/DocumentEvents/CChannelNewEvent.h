/*
 * A document event without parameters, which tells handlers that a channel was created.
 */
#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace ORV::Core::Events
{

class CChannelNewEvent : public CDocumentEvent
{
public:
    CChannelNewEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
