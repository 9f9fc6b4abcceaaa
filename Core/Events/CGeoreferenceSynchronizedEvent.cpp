/*
 * Brings a document ID to OnGeoreferenceSynchronized. The reference passed points at the event's
 * own member and ends with the event, so a handler copies what it keeps.
 */
#include "Core/Events/CGeoreferenceSynchronizedEvent.h"

#include "Core/Events/CGeoEventHandler.h"

namespace ORV::Core::Events
{

CGeoreferenceSynchronizedEvent::CGeoreferenceSynchronizedEvent(int documentID) : m_documentID(documentID)
{
}

void CGeoreferenceSynchronizedEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CGeoEventHandler*>(&handler))
        target->OnGeoreferenceSynchronized(m_documentID);
}

} // namespace ORV::Core::Events
