#pragma once

#include <memory>
#include <vector>

namespace Common::Events
{

class CEvent;
class CEventHandler;
class CEventHandlerListEntry;

// The registered handlers, in registration order. A handler registered twice is served twice.
//
// Deliveries walk the list by index. Removing a handler while an event is being delivered keeps
// every walk in step: the handlers after the removed one are still served that event, and an
// entry removed during a walk is deleted only when the last walk has ended (a handler may
// unregister itself from inside its own call).
class CEventHandlerList
{
public:
    CEventHandlerList();
    CEventHandlerList(CEventHandlerList const&) = delete;
    CEventHandlerList& operator=(CEventHandlerList const&) = delete;
    virtual ~CEventHandlerList();

    // A null handler is ignored.
    void AddEventHandler(CEventHandler* handler, bool autoDelete);
    // Removes the first registration of that very object; nothing happens when there is none.
    void RemoveEventHandler(CEventHandler* handler);
    // Throws CExceptionIndexOutOfRange outside 0 to count - 1.
    void RemoveEventHandler(int index);
    void ClearEventHandlerList();

    int GetEventHandlerCount() const;
    // Unchecked.
    CEventHandler* GetEventHandler(int index) const;
    CEventHandler* operator[](int index) const { return GetEventHandler(index); }

    // Serves the event to every handler in order; the count is read afresh before each step, so a
    // handler registered meanwhile is served too.
    void DeliverToAll(CEvent& event);

private:
    void RemoveAt(int index);
    void RetireOrDelete(std::unique_ptr<CEventHandlerListEntry> entry);

    std::vector<std::unique_ptr<CEventHandlerListEntry>> m_entries;
    // Index of the handler each walk in progress is serving (innermost last).
    std::vector<int*> m_walks;
    // Entries removed during a walk, deleted when no walk is left.
    std::vector<std::unique_ptr<CEventHandlerListEntry>> m_retired;
};

} // namespace Common::Events
