/*
 * Hands the whole event to a georeference handler, which can edit the georeference in place.
 */
#include "Core/Events/CGCPEvent.h"

#include "Core/Events/CGeoEventHandler.h"

namespace ORV::Core::Events
{

void CGCPEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CGeoEventHandler*>(&handler))
        target->OnGCP(*this);
}

} // namespace ORV::Core::Events
