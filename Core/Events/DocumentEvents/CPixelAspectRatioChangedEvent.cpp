/*
 * Calls OnPixelAspectRatioChanged on a CDocumentEventHandler; for another handler type the cast
 * gives null and the event is passed over.
 */
#include "Core/Events/DocumentEvents/CPixelAspectRatioChangedEvent.h"

#include "Core/Events/CDocumentEventHandler.h"

namespace ORV::Core::Events
{

CPixelAspectRatioChangedEvent::CPixelAspectRatioChangedEvent() = default;

void CPixelAspectRatioChangedEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnPixelAspectRatioChanged();
}

} // namespace ORV::Core::Events
