/*
 * Calls OnUnknownEvent on a CDocumentEventHandler, so such a handler still hears of an event of
 * this type.
 */
#include "Core/Events/DocumentEvents/CUnknownEvent.h"

#include "Core/Events/CDocumentEventHandler.h"

namespace ORV::Core::Events
{

CUnknownEvent::CUnknownEvent() = default;

void CUnknownEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnUnknownEvent();
}

} // namespace ORV::Core::Events
