#pragma once

#include <QRecursiveMutex>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

namespace Common::Events
{

class CEvent;

// Waiting events and the one run that delivers them. Posted events are merged into waiting ones
// or queued at the back; a run delivers them front first, including those posted while it runs.
// Only one run is active at a time: a nested call (a handler that processes events) returns at
// once, on any thread, the running one included.
class CEventQueue
{
public:
    // Serves one event to every handler.
    using Delivery = std::function<void(CEvent& event)>;

    explicit CEventQueue(Delivery delivery);
    CEventQueue(CEventQueue const&) = delete;
    CEventQueue& operator=(CEventQueue const&) = delete;
    // Deletes every waiting event.
    virtual ~CEventQueue();

    // An event that requires a result is delivered at once and stays the caller's; its handlers'
    // exceptions reach the caller. Any other event belongs to the queue from here on: a waiting
    // event may absorb it, else it is queued at the back. A null event is ignored.
    void PostEvent(CEvent* event);
    // Delivers the waiting events in order and deletes them. What a handler throws is shown to
    // the user (a cancel of the editor quietly) and ends the run; the events behind it wait for
    // the next run.
    void ProcessEvents();
    void SendEvent(CEvent* event);
    // Delivers the event inside a run, after the events waiting before it, whatever it requires:
    // it stays the caller's. What its handlers throw is shown as a run shows it. True when its
    // delivery ended without an exception.
    bool SendEventAndReport(CEvent& event);

    bool IsQueueEmpty() const;
    void ClearQueue();
    // The event being delivered now, else null.
    CEvent* GetExecutingEvent() const { return m_executing; }
    void SetExecutingEvent(CEvent* event) { m_executing = event; }

    void LockQueue() { m_queueMutex.lock(); }
    void UnlockQueue() { m_queueMutex.unlock(); }
    // True when this call started a run; false while a run is active.
    bool StartProcessing();
    void EndProcessing();

    // Delivers one event, marking it as the executing event meanwhile.
    void HandleEvent(CEvent& event);

private:
    std::unique_ptr<CEvent> TakeFront();
    // The waiting events delivered in order; what a handler throws is shown and ends the drain.
    void DeliverWaiting();
    bool DeliverReporting(CEvent& event);
    void MergeOrAppend(CEvent* event);

    std::deque<std::unique_ptr<CEvent>> m_queue;
    CEvent* m_executing = nullptr;
    mutable QRecursiveMutex m_queueMutex;
    // Taken with a compare-and-swap, which fails for every caller, the holder too, while a run is
    // active (a try-lock of a mutex the caller holds is not defined for every mutex kind).
    std::atomic<bool> m_processing{false};
    Delivery m_delivery;
};

} // namespace Common::Events
