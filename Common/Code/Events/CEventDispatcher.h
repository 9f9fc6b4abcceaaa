#pragma once

#include "Common/Code/Events/CEventHandlerList.h"
#include "Common/Code/Events/CEventQueue.h"
#include "Common/Code/General/CSingleton.h"

namespace Common::Events
{

class CEvent;
class CEventHandler;

// The process-wide handler list and event queue. The static calls create the dispatcher on first
// use. Destroying it deletes the waiting events first, then the registrations (and the handlers
// registered with auto-delete).
class CEventDispatcher : public CSingleton<CEventDispatcher>
{
public:
    CEventDispatcher();
    CEventDispatcher(CEventDispatcher const&) = delete;
    CEventDispatcher& operator=(CEventDispatcher const&) = delete;
    ~CEventDispatcher() override;

    // No check for duplicates: a handler registered twice receives every event twice.
    static void RegisterEventHandler(CEventHandler* handler, bool autoDelete);
    static void UnregisterEventHandler(CEventHandler* handler);
    static void PostEvent(CEvent* event);
    static void ProcessEvents();
    static void SendEvent(CEvent* event);
    // The event is delivered at once and stays the caller's, who reads its result afterwards; what
    // its handlers throw is shown to the user. False when its delivery ended with an exception.
    static bool SendEventAndReport(CEvent& event);
    static CEvent* GetExecutingEvent();

    CEventQueue& GetEventQueue() { return m_queue; }
    CEventHandlerList& GetEventHandlerList() { return m_handlers; }
    // Serves the event to every registered handler, in registration order.
    void HandleEvent(CEvent* event);

private:
    CEventHandlerList m_handlers;
    CEventQueue m_queue;
};

} // namespace Common::Events
