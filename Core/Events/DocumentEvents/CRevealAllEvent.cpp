/*
 * Calls OnRevealAll on a CDocumentEventHandler; a handler of another type is skipped without an
 * error.
 */
#include "Core/Events/DocumentEvents/CRevealAllEvent.h"

#include "Core/Events/CDocumentEventHandler.h"

namespace ORV::Core::Events
{

CRevealAllEvent::CRevealAllEvent() = default;

void CRevealAllEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnRevealAll();
}

} // namespace ORV::Core::Events
