/*
 * Hands a Fit Image event to OnFitImage when the handler is a CDocumentEventHandler, and does
 * nothing for another handler type.
 */
#include "Core/Events/DocumentEvents/CFitImageEvent.h"

#include "Core/Events/CDocumentEventHandler.h"

namespace ORV::Core::Events
{

CFitImageEvent::CFitImageEvent(Common::Photoshop::CPIActionDesc& /*descriptor*/) {}

void CFitImageEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnFitImage(*this);
}

} // namespace ORV::Core::Events
