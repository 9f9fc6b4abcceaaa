/*
 * Brings a document ID to OnGeoreferenceChanged. The handler receives a reference into the event,
 * so it must copy an ID it wants to keep.
 */
#include "Core/Events/CGeoreferenceChangedEvent.h"

#include "Core/Events/CGeoEventHandler.h"

namespace ORV::Core::Events
{

CGeoreferenceChangedEvent::CGeoreferenceChangedEvent(int documentID) : m_documentID(documentID)
{
}

void CGeoreferenceChangedEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CGeoEventHandler*>(&handler))
        target->OnGeoreferenceChanged(m_documentID);
}

} // namespace ORV::Core::Events
