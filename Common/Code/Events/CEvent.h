#pragma once

namespace Common::Events
{

class CEventHandler;

// Something that happened, delivered synchronously to every registered handler. Each concrete
// event finds the handler interface of its family itself (double dispatch).
class CEvent
{
public:
    CEvent() = default;
    CEvent(CEvent const&) = delete;
    CEvent& operator=(CEvent const&) = delete;
    virtual ~CEvent();

    // Calls the one operation meant for this event when the handler belongs to its family;
    // a handler of another family is passed over.
    virtual void Dispatch(CEventHandler& handler) = 0;
    // True: the event is delivered as soon as it is posted and stays the poster's, who reads its
    // result afterwards.
    virtual bool RequiresResult() const;
    // Offered a newer event while this one waits in the queue. True means this event has absorbed
    // the newer one and taken it over (it may delete it).
    virtual bool Merge(CEvent* newer);
};

} // namespace Common::Events
