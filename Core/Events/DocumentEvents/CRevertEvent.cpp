/*
 * Calls OnRevert if the handler is a CDocumentEventHandler, and leaves other handler types alone.
 */
#include "Core/Events/DocumentEvents/CRevertEvent.h"

#include "Core/Events/CDocumentEventHandler.h"

namespace ORV::Core::Events
{

CRevertEvent::CRevertEvent() = default;

void CRevertEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnRevert();
}

} // namespace ORV::Core::Events
