/*
 * Calls OnTransformSelection when the handler is a CDocumentEventHandler; the event is dropped
 * quietly for a handler of another type.
 */
#include "Core/Events/DocumentEvents/CTransformSelectionEvent.h"

#include "Core/Events/CDocumentEventHandler.h"

namespace ORV::Core::Events
{

CTransformSelectionEvent::CTransformSelectionEvent() = default;

void CTransformSelectionEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnTransformSelection();
}

} // namespace ORV::Core::Events
