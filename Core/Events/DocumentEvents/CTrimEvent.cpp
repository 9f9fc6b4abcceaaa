/*
 * Stores the four side flags and passes the whole event to OnTrim, provided the handler is a
 * CDocumentEventHandler.
 */
#include "Core/Events/DocumentEvents/CTrimEvent.h"

#include "Core/Events/CDocumentEventHandler.h"

namespace ORV::Core::Events
{

CTrimEvent::CTrimEvent(bool left, bool right, bool top, bool bottom) : m_left(left), m_right(right), m_top(top), m_bottom(bottom) {}

void CTrimEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnTrim(*this);
}

} // namespace ORV::Core::Events
