/*
 * Reports a perspective crop to document handlers without its geometry; the cast skips handlers of
 * other types.
 */
#include "Core/Events/DocumentEvents/CCropPerspectiveEvent.h"

#include "Core/Events/CDocumentEventHandler.h"

namespace ORV::Core::Events
{

CCropPerspectiveEvent::CCropPerspectiveEvent() = default;

void CCropPerspectiveEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnCropPerspective();
}

} // namespace ORV::Core::Events
