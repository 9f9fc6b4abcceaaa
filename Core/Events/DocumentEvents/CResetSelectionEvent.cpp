/*
 * Calls OnResetSelection when the handler proves at run time to be a CDocumentEventHandler, and
 * otherwise does nothing.
 */
#include "Core/Events/DocumentEvents/CResetSelectionEvent.h"

#include "Core/Events/CDocumentEventHandler.h"

namespace ORV::Core::Events
{

CResetSelectionEvent::CResetSelectionEvent() = default;

void CResetSelectionEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnResetSelection();
}

} // namespace ORV::Core::Events
