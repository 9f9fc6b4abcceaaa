/*
 * Hands the document ID to OnActionPlayed of a handler that is a CApplicationEventHandler; for
 * other handlers the cast gives null and nothing happens.
 */
#include "Core/Events/CActionPlayedEvent.h"

#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CActionPlayedEvent::CActionPlayedEvent(int const& documentID) : CApplicationEvent(documentID)
{
}

void CActionPlayedEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnActionPlayed(GetDocumentID());
}

} // namespace ORV::Core::Events
