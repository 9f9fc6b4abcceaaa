/*
 * Calls OnSetSelection on a CDocumentEventHandler; with another handler type the cast yields null
 * and nothing happens.
 */
#include "Core/Events/DocumentEvents/CSetSelectionEvent.h"

#include "Core/Events/CDocumentEventHandler.h"

namespace ORV::Core::Events
{

CSetSelectionEvent::CSetSelectionEvent() = default;

void CSetSelectionEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnSetSelection();
}

} // namespace ORV::Core::Events
