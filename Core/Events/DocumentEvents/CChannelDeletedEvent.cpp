/*
 * Reports a deleted channel to document handlers without saying which one; the cast skips handlers
 * of other types.
 */
#include "Core/Events/DocumentEvents/CChannelDeletedEvent.h"

#include "Core/Events/CDocumentEventHandler.h"

namespace ORV::Core::Events
{

CChannelDeletedEvent::CChannelDeletedEvent() = default;

void CChannelDeletedEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnChannelDeleted();
}

} // namespace ORV::Core::Events
