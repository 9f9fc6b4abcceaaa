/*
 * Reports a change of pixel depth to document handlers, without the new depth; the cast skips
 * handlers of other types.
 */
#include "Core/Events/DocumentEvents/CChangePixelsDepthEvent.h"

#include "Core/Events/CDocumentEventHandler.h"

namespace ORV::Core::Events
{

CChangePixelsDepthEvent::CChangePixelsDepthEvent() = default;

void CChangePixelsDepthEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnPixelsDepthChanged();
}

} // namespace ORV::Core::Events
