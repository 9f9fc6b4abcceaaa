/*
 * A document event without parameters, which tells handlers that a channel was deleted.
 */
#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace ORV::Core::Events
{

class CChannelDeletedEvent : public CDocumentEvent
{
public:
    CChannelDeletedEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
