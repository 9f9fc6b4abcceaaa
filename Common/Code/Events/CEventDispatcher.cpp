/*
 * Forwards the static calls to one shared dispatcher, whose queue decides when an event is
 * delivered and whose handler list decides who receives it.
 */
#include "Common/Code/Events/CEventDispatcher.h"

#include "Common/Code/Events/CEvent.h"

namespace Common::Events
{

// The queue calls back into this object for each delivery. Capturing the bare pointer is enough,
// because the queue is a member and the dispatcher cannot be copied.
CEventDispatcher::CEventDispatcher() : m_queue([this](CEvent& event) { HandleEvent(&event); }) {}

CEventDispatcher::~CEventDispatcher() = default;

void CEventDispatcher::RegisterEventHandler(CEventHandler* handler, bool autoDelete)
{
    Get()->m_handlers.AddEventHandler(handler, autoDelete);
}

void CEventDispatcher::UnregisterEventHandler(CEventHandler* handler)
{
    Get()->m_handlers.RemoveEventHandler(handler);
}

void CEventDispatcher::PostEvent(CEvent* event)
{
    Get()->m_queue.PostEvent(event);
}

void CEventDispatcher::ProcessEvents()
{
    Get()->m_queue.ProcessEvents();
}

void CEventDispatcher::SendEvent(CEvent* event)
{
    Get()->m_queue.SendEvent(event);
}

bool CEventDispatcher::SendEventAndReport(CEvent& event)
{
    return Get()->m_queue.SendEventAndReport(event);
}

CEvent* CEventDispatcher::GetExecutingEvent()
{
    return Get()->m_queue.GetExecutingEvent();
}

void CEventDispatcher::HandleEvent(CEvent* event)
{
    if (event != nullptr)
        m_handlers.DeliverToAll(*event);
}

} // namespace Common::Events
