#include "Common/Code/Events/CEventQueue.h"

#include <QMutexLocker>

#include "Common/Code/Events/CEvent.h"
#include "Common/Code/GUI/CErrorFunnel.h"
#include "Common/Code/Photoshop/CPSException.h"

namespace Common::Events
{

namespace
{

// Puts the executing event back as it was, however the delivery ends (an event that requires a
// result may be delivered while another one is being delivered).
class CExecutingScope
{
public:
    CExecutingScope(CEventQueue& queue, CEvent& event) : m_queue(queue), m_previous(queue.GetExecutingEvent())
    {
        m_queue.SetExecutingEvent(&event);
    }
    CExecutingScope(CExecutingScope const&) = delete;
    CExecutingScope& operator=(CExecutingScope const&) = delete;
    ~CExecutingScope() { m_queue.SetExecutingEvent(m_previous); }

private:
    CEventQueue& m_queue;
    CEvent* m_previous;
};

// Ends the run however it ends.
class CProcessingScope
{
public:
    explicit CProcessingScope(CEventQueue& queue) : m_queue(queue) {}
    CProcessingScope(CProcessingScope const&) = delete;
    CProcessingScope& operator=(CProcessingScope const&) = delete;
    ~CProcessingScope() { m_queue.EndProcessing(); }

private:
    CEventQueue& m_queue;
};

// Called inside the run's catch: the editor's cancel is not an error to show; everything else
// goes through the error funnel.
void ReportRunFailure() noexcept
{
    try
    {
        throw;
    }
    catch (Photoshop::CPSException const& error)
    {
        if (!error.IsCancel())
            GUI::CErrorFunnel::ReportCurrentException();
    }
    catch (...)
    {
        GUI::CErrorFunnel::ReportCurrentException();
    }
}

} // namespace

CEventQueue::CEventQueue(Delivery delivery) : m_delivery(std::move(delivery)) {}

CEventQueue::~CEventQueue()
{
    ClearQueue();
}

void CEventQueue::PostEvent(CEvent* event)
{
    if (event == nullptr)
        return;
    if (event->RequiresResult())
    {
        HandleEvent(*event);
        return;
    }
    MergeOrAppend(event);
}

void CEventQueue::MergeOrAppend(CEvent* event)
{
    QMutexLocker<QRecursiveMutex> const lock(&m_queueMutex);
    // An event posted again while it waits is the queue's already; owning it twice would delete it
    // twice.
    for (std::unique_ptr<CEvent> const& waiting : m_queue)
    {
        if (waiting.get() == event)
            return;
    }
    std::unique_ptr<CEvent> owned(event);
    for (std::unique_ptr<CEvent> const& waiting : m_queue)
    {
        if (waiting->Merge(owned.get()))
        {
            // The waiting event has taken the new one over.
            owned.release();
            return;
        }
    }
    m_queue.push_back(std::move(owned));
}

void CEventQueue::ProcessEvents()
{
    if (!StartProcessing())
        return;
    CProcessingScope const run(*this);
    DeliverWaiting();
}

void CEventQueue::SendEvent(CEvent* event)
{
    PostEvent(event);
    ProcessEvents();
}

bool CEventQueue::SendEventAndReport(CEvent& event)
{
    // Inside a run already (a handler sends it): the sender waits for the answer, so it is
    // delivered now.
    if (!StartProcessing())
        return DeliverReporting(event);
    CProcessingScope const run(*this);
    DeliverWaiting();
    bool const delivered = DeliverReporting(event);
    DeliverWaiting();
    return delivered;
}

void CEventQueue::DeliverWaiting()
{
    try
    {
        while (std::unique_ptr<CEvent> event = TakeFront())
            HandleEvent(*event);
    }
    catch (...)
    {
        ReportRunFailure();
    }
}

bool CEventQueue::DeliverReporting(CEvent& event)
{
    try
    {
        HandleEvent(event);
        return true;
    }
    catch (...)
    {
        ReportRunFailure();
        return false;
    }
}

bool CEventQueue::IsQueueEmpty() const
{
    QMutexLocker<QRecursiveMutex> const lock(&m_queueMutex);
    return m_queue.empty();
}

void CEventQueue::ClearQueue()
{
    std::deque<std::unique_ptr<CEvent>> waiting;
    {
        QMutexLocker<QRecursiveMutex> const lock(&m_queueMutex);
        waiting.swap(m_queue);
    }
    // Deleted outside the lock: an event's destructor may post.
}

bool CEventQueue::StartProcessing()
{
    bool idle = false;
    return m_processing.compare_exchange_strong(idle, true);
}

void CEventQueue::EndProcessing()
{
    m_processing.store(false);
}

void CEventQueue::HandleEvent(CEvent& event)
{
    CExecutingScope const executing(*this, event);
    if (m_delivery)
        m_delivery(event);
}

std::unique_ptr<CEvent> CEventQueue::TakeFront()
{
    QMutexLocker<QRecursiveMutex> const lock(&m_queueMutex);
    if (m_queue.empty())
        return nullptr;
    std::unique_ptr<CEvent> front = std::move(m_queue.front());
    m_queue.pop_front();
    return front;
}

} // namespace Common::Events
