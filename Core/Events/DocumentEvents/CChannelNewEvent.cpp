/*
 * Reports a new channel to document handlers without saying which one; the cast skips handlers of
 * other types.
 */
#include "Core/Events/DocumentEvents/CChannelNewEvent.h"

#include "Core/Events/CDocumentEventHandler.h"

namespace ORV::Core::Events
{

CChannelNewEvent::CChannelNewEvent() = default;

void CChannelNewEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnChannelCreated();
}

} // namespace ORV::Core::Events
