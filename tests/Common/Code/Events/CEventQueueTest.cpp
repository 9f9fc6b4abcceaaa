/*
 * Pins down how CEventDispatcher queues, delivers and deletes events, how it reports a handler's
 * failure, and what happens when handlers come and go during a delivery. Recording handlers add
 * "handler:event" to log before they run their action, and events given the deleted list add their
 * name to it when destroyed, so the two lists together show order and ownership. The actions run
 * inside a delivery, which is how the tests bring about nested calls, exceptions and changes to
 * the handler list. Boxes() supplies the messages shown to the user.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/Events/CEventHandlerList.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/General/CExceptionIndexOutOfRange.h"
#include "Common/Code/Photoshop/CPSCancelException.h"
#include "EventsTestSupport.h"

namespace
{

using Common::CException;
using Common::Events::CEventDispatcher;
using EventsTest::CNamedEvent;
using EventsTest::CRecordingHandler;
using Strings = std::vector<std::string>;

class EventQueueTest : public EventsTest::DispatcherFixture
{
};

// One way for a handler to fail: fail throws from inside the delivery, and boxes holds the
// messages expected afterwards. An empty list stands for a quiet failure.
struct FailureCase
{
    char const* name;
    std::function<void()> fail;
    QStringList boxes;
};

TEST_F(EventQueueTest, PostedEventsAreDeliveredInPostingOrderAndDeleted)
{
    CRecordingHandler first("h1", log);
    CRecordingHandler second("h2", log);
    CEventDispatcher::RegisterEventHandler(&first, false);
    CEventDispatcher::RegisterEventHandler(&second, false);

    // The events come from new because the dispatcher takes them over and deletes them after
    // delivery.
    for (char const* name : {"A", "B", "C"})
        CEventDispatcher::PostEvent(new CNamedEvent(name, &deleted));
    // Posting alone delivers nothing; the events wait for ProcessEvents.
    EXPECT_TRUE(log.empty());

    CEventDispatcher::ProcessEvents();
    // Each event goes to both handlers before the next one is taken from the queue.
    EXPECT_EQ((Strings{"h1:A", "h2:A", "h1:B", "h2:B", "h1:C", "h2:C"}), log);
    EXPECT_EQ((Strings{"A", "B", "C"}), deleted);
    EXPECT_TRUE(CEventDispatcher::Get()->GetEventQueue().IsQueueEmpty());
    EXPECT_EQ(nullptr, CEventDispatcher::GetExecutingEvent());
}

TEST_F(EventQueueTest, EventPostedAgainWhileItWaitsIsDeliveredAndDeletedOnce)
{
    CRecordingHandler handler("h", log);
    CEventDispatcher::RegisterEventHandler(&handler, false);
    auto* const event = new CNamedEvent("A", &deleted);
    CEventDispatcher::PostEvent(event);
    // The same pointer must not take a second place in the queue, or it would be delivered again
    // after its deletion. The null event that follows is ignored.
    CEventDispatcher::PostEvent(event);
    CEventDispatcher::PostEvent(nullptr);
    CEventDispatcher::ProcessEvents();
    EXPECT_EQ((Strings{"h:A"}), log);
    EXPECT_EQ((Strings{"A"}), deleted);
}

TEST_F(EventQueueTest, DrainFromInsideADeliveryReturnsAtOnceAndTheOuterRunDeliversLater)
{
    CRecordingHandler handler("h", log);
    Strings seenWhenNestedCallsReturned;
    handler.action = [&](CNamedEvent& event) {
        if (event.Name() != "A")
            return;
        CEventDispatcher::PostEvent(new CNamedEvent("B", &deleted));
        // A run is already in progress, so this call returns without delivering B. The SendEvent
        // after it likewise only queues C.
        CEventDispatcher::ProcessEvents();
        CEventDispatcher::SendEvent(new CNamedEvent("C", &deleted));
        // Copied while A is still being handled, so an event delivered by the nested calls would
        // show up in the copy.
        seenWhenNestedCallsReturned = log;
    };
    CEventDispatcher::RegisterEventHandler(&handler, false);

    CEventDispatcher::SendEvent(new CNamedEvent("A", &deleted));

    // B and C are absent here and present in log below: the outer SendEvent delivers them once the
    // handler of A has returned.
    EXPECT_EQ((Strings{"h:A"}), seenWhenNestedCallsReturned);
    EXPECT_EQ((Strings{"h:A", "h:B", "h:C"}), log);
    EXPECT_EQ((Strings{"A", "B", "C"}), deleted);
}

TEST_F(EventQueueTest, EventThatRequiresAResultIsDeliveredAtOnceAndStaysWithTheSender)
{
    CRecordingHandler handler("h", log);
    // The third argument makes the event require a result. It lives on the stack, so the
    // dispatcher must not delete it; if it did, "Q" would appear in deleted.
    CNamedEvent question("Q", &deleted, true);
    handler.action = [&](CNamedEvent& event) {
        if (event.Name() != "A")
            return;
        // During a run too: delivered before PostEvent returns, and the outer event is still
        // the executing one afterwards.
        CEventDispatcher::PostEvent(&question);
        EXPECT_EQ(1, question.answers);
        EXPECT_EQ(&event, CEventDispatcher::GetExecutingEvent());
    };
    CEventDispatcher::RegisterEventHandler(&handler, false);

    CNamedEvent direct("D", &deleted, true);
    // Outside a run as well, PostEvent is enough to have such an event answered, with no
    // ProcessEvents call.
    CEventDispatcher::PostEvent(&direct);
    EXPECT_EQ(1, direct.answers);

    CEventDispatcher::SendEvent(new CNamedEvent("A", &deleted));
    // Q follows A although it is delivered inside A's action, because the handler logs an event
    // before it acts on it.
    EXPECT_EQ((Strings{"h:D", "h:A", "h:Q"}), log);
    EXPECT_EQ(1, question.answers);
    EXPECT_EQ((Strings{"A"}), deleted);
    EXPECT_TRUE(CEventDispatcher::Get()->GetEventQueue().IsQueueEmpty());
}

TEST_F(EventQueueTest, FailureWhileAnsweringAnEventThatRequiresAResultReachesTheSender)
{
    CRecordingHandler handler("h", log);
    handler.action = [](CNamedEvent&) { throw std::runtime_error("no answer"); };
    CEventDispatcher::RegisterEventHandler(&handler, false);

    CNamedEvent question("Q", nullptr, true);
    // The exception passes through PostEvent to the caller, who is waiting for the answer, instead
    // of becoming a message box. The executing event is cleared on this way out too.
    EXPECT_THROW(CEventDispatcher::PostEvent(&question), std::runtime_error);
    EXPECT_EQ(nullptr, CEventDispatcher::GetExecutingEvent());
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(EventQueueTest, AnEventSentForItsOutcomeRunsInsideARunAfterTheWaitingOnesAndStaysWithTheSender)
{
    CRecordingHandler handler("h", log);
    Strings seenByNestedDrain;
    handler.action = [&](CNamedEvent& event) {
        if (event.Name() != "R")
            return;
        // What the request posts waits for the end of its delivery, as in any run.
        CEventDispatcher::PostEvent(new CNamedEvent("posted", &deleted));
        CEventDispatcher::ProcessEvents();
        seenByNestedDrain = log;
    };
    CEventDispatcher::RegisterEventHandler(&handler, false);
    // Left in the queue on purpose: SendEventAndReport has to deliver it ahead of the request.
    CEventDispatcher::PostEvent(new CNamedEvent("waiting", &deleted));

    CNamedEvent request("R", &deleted);
    EXPECT_TRUE(CEventDispatcher::SendEventAndReport(request));

    // "posted" is missing because the ProcessEvents call inside the request's delivery returns at
    // once.
    EXPECT_EQ((Strings{"h:waiting", "h:R"}), seenByNestedDrain);
    // By the time SendEventAndReport returns, the event posted by the request has been delivered
    // too.
    EXPECT_EQ((Strings{"h:waiting", "h:R", "h:posted"}), log);
    EXPECT_EQ((Strings{"waiting", "posted"}), deleted) << "the sent event is the sender's";
    EXPECT_EQ(1, request.answers);
    // StartProcessing gives true only when no run is in progress, which makes it a probe for a run
    // left open.
    EXPECT_TRUE(CEventDispatcher::Get()->GetEventQueue().StartProcessing()) << "the run has ended";
    // The probe has itself begun a run, so it must be ended here or later events would only be
    // queued.
    CEventDispatcher::Get()->GetEventQueue().EndProcessing();
}

TEST_F(EventQueueTest, AnEventSentForItsOutcomeWhoseHandlerThrowsIsShownAsARunShowsItAndAnswersFalse)
{
    FailureCase const cases[] = {
        {"normal error", [] { throw CException("Bad value.", CException::eNormal, CEXCEPTION_LOCATION); },
         {"box \"Orvella\": Bad value."}},
        {"standard exception", [] { throw std::runtime_error("out of range"); },
         {"box \"Orvella\": out of range\nWe recommend restarting the application."}},
        {"editor cancel", [] { throw Common::Photoshop::CPSCancelException(CEXCEPTION_LOCATION); }, {}},
    };
    for (FailureCase const& failure : cases)
    {
        SCOPED_TRACE(failure.name);
        // Clears the boxes of the previous case, so the comparison below sees this case alone.
        Common::GUI::CResponder::Get().Reset();
        CRecordingHandler handler("h", log);
        handler.action = [&](CNamedEvent& event) {
            if (event.Name() == "R")
                failure.fail();
        };
        CEventDispatcher::RegisterEventHandler(&handler, false);
        CNamedEvent request("R");
        // False is all the sender learns of the failure; the exception itself does not reach it,
        // unlike with an event that requires a result.
        EXPECT_FALSE(CEventDispatcher::SendEventAndReport(request));
        EXPECT_EQ(failure.boxes, Boxes());
        EXPECT_EQ(nullptr, CEventDispatcher::GetExecutingEvent());
        // A failed request ends no run before its time: the next one starts.
        EXPECT_TRUE(CEventDispatcher::Get()->GetEventQueue().StartProcessing());
        CEventDispatcher::Get()->GetEventQueue().EndProcessing();
        // The handler is local to this pass of the loop, so it has to leave the list before it is
        // destroyed.
        CEventDispatcher::UnregisterEventHandler(&handler);
    }
}

TEST_F(EventQueueTest, CriticalErrorOfAHandlerShowsOneBoxWithTheRestartAdviceAndLaterEventsStillArrive)
{
    CRecordingHandler failing("h1", log);
    CRecordingHandler after("h2", log);
    // The handler logs B and then throws, which is why "h1:B" is in the log while "h2:B" is not.
    failing.action = [](CNamedEvent& event) {
        if (event.Name() == "B")
            throw CException("The palette could not be drawn.", CException::eCritical, CEXCEPTION_LOCATION);
    };
    CEventDispatcher::RegisterEventHandler(&failing, false);
    CEventDispatcher::RegisterEventHandler(&after, false);

    for (char const* name : {"A", "B", "C"})
        CEventDispatcher::PostEvent(new CNamedEvent(name, &deleted));
    CEventDispatcher::ProcessEvents();

    EXPECT_EQ((QStringList{"box \"Orvella\": The palette could not be drawn.\nWe recommend restarting the application."}),
              Boxes());
    // The failed event reaches no handler after the failing one and is deleted; C waits.
    EXPECT_EQ((Strings{"h1:A", "h2:A", "h1:B"}), log);
    // B is deleted although its delivery failed. C is not, since the failure ended the run with C
    // still in the queue.
    EXPECT_EQ((Strings{"A", "B"}), deleted);
    EXPECT_EQ(nullptr, CEventDispatcher::GetExecutingEvent());
    EXPECT_FALSE(CEventDispatcher::Get()->GetEventQueue().IsQueueEmpty());

    // D joins the queue behind C and starts a new run, so C is delivered first. The single box
    // counted below shows that the new run reported nothing more.
    CEventDispatcher::SendEvent(new CNamedEvent("D", &deleted));
    EXPECT_EQ((Strings{"h1:A", "h2:A", "h1:B", "h1:C", "h2:C", "h1:D", "h2:D"}), log);
    EXPECT_EQ(1, Boxes().size());
}

TEST_F(EventQueueTest, EachKindOfFailureIsShownInItsTierAndACancelIsQuiet)
{
    // A normal CException shows its own text alone, and a standard exception adds the restart
    // advice. The thrown int carries no text, so a general message takes its place. A cancel shows
    // nothing, whether it comes as CPSCancelException or as a CPSException with code -128.
    FailureCase const cases[] = {
        {"normal error", [] { throw CException("Bad value.", CException::eNormal, CEXCEPTION_LOCATION); },
         {"box \"Orvella\": Bad value."}},
        {"standard exception", [] { throw std::runtime_error("out of range"); },
         {"box \"Orvella\": out of range\nWe recommend restarting the application."}},
        {"anything else", [] { throw 7; },
         {"box \"Orvella\": Orvella: Unknown Error\nWe recommend restarting the application."}},
        {"editor cancel", [] { throw Common::Photoshop::CPSCancelException(CEXCEPTION_LOCATION); }, {}},
        {"editor cancel code", [] { throw Common::Photoshop::CPSException(-128, CEXCEPTION_LOCATION); }, {}},
    };
    for (FailureCase const& failure : cases)
    {
        SCOPED_TRACE(failure.name);
        Common::GUI::CResponder::Get().Reset();
        CRecordingHandler handler("h", log);
        handler.action = [&](CNamedEvent&) { failure.fail(); };
        CEventDispatcher::RegisterEventHandler(&handler, false);
        CEventDispatcher::SendEvent(new CNamedEvent("A"));
        EXPECT_EQ(failure.boxes, Boxes());
        CEventDispatcher::UnregisterEventHandler(&handler);
        // The run has ended: the next one starts.
        EXPECT_TRUE(CEventDispatcher::Get()->GetEventQueue().StartProcessing());
        CEventDispatcher::Get()->GetEventQueue().EndProcessing();
    }
}

// ---- Handler list during delivery ------------------------------------------------------------

struct RemovalCase
{
    char const* name;
    int remover;  // the handler that unregisters during delivery of A
    int removed;  // the handler it unregisters
    // The log expected after A and then B have been offered to h0, h1 and h2.
    Strings delivered;
};

TEST_F(EventQueueTest, HandlerUnregisteredDuringDeliveryDoesNotMakeAnotherMissTheEvent)
{
    // In the second case h1, at position 1, removes h0 while A is delivered, and h2 slides from
    // position 2 to 1. Simply moving on to position 2 would skip h2, yet "h2:A" is expected. In
    // the third case h1 is removed before its turn and gets neither event.
    RemovalCase const cases[] = {
        {"itself", 1, 1, {"h0:A", "h1:A", "h2:A", "h0:B", "h2:B"}},
        {"an earlier handler", 1, 0, {"h0:A", "h1:A", "h2:A", "h1:B", "h2:B"}},
        {"a later handler", 0, 1, {"h0:A", "h2:A", "h0:B", "h2:B"}},
        {"the first, from the last", 2, 0, {"h0:A", "h1:A", "h2:A", "h1:B", "h2:B"}},
    };
    for (RemovalCase const& removal : cases)
    {
        SCOPED_TRACE(removal.name);
        log.clear();
        // Each case starts with a new dispatcher, and so with an empty handler list and queue.
        CEventDispatcher::Destroy();
        CRecordingHandler handlers[] = {{"h0", log}, {"h1", log}, {"h2", log}};
        for (CRecordingHandler& handler : handlers)
            CEventDispatcher::RegisterEventHandler(&handler, false);
        // Acts on A only, so B shows the list as the removal left it.
        handlers[removal.remover].action = [&](CNamedEvent& event) {
            if (event.Name() == "A")
                CEventDispatcher::UnregisterEventHandler(&handlers[removal.removed]);
        };
        CEventDispatcher::PostEvent(new CNamedEvent("A"));
        CEventDispatcher::PostEvent(new CNamedEvent("B"));
        CEventDispatcher::ProcessEvents();
        EXPECT_EQ(removal.delivered, log);
        // Drops the registrations while the handlers array still exists; the remaining pointers
        // would otherwise outlive it.
        CEventDispatcher::Destroy();
    }
}

TEST_F(EventQueueTest, HandlerRegisteredDuringDeliveryReceivesTheCurrentEventToo)
{
    CRecordingHandler first("h1", log);
    CRecordingHandler late("late", log);
    // The new handler goes in behind the one being served. A delivery that fixed the number of
    // handlers at its start would not reach it for A.
    first.action = [&](CNamedEvent& event) {
        if (event.Name() == "A")
            CEventDispatcher::RegisterEventHandler(&late, false);
    };
    CEventDispatcher::RegisterEventHandler(&first, false);
    CEventDispatcher::SendEvent(new CNamedEvent("A"));
    EXPECT_EQ((Strings{"h1:A", "late:A"}), log);
}

TEST_F(EventQueueTest, AutoDeletedHandlerMayUnregisterItselfWhileItIsServed)
{
    // Created with new because registering with true makes the list its owner. It unregisters
    // itself while its own action is still running, so the object is in use at the moment it
    // leaves the list.
    auto* const handler = new CRecordingHandler("h", log);
    CRecordingHandler after("after", log);
    handler->action = [handler](CNamedEvent&) { CEventDispatcher::UnregisterEventHandler(handler); };
    CEventDispatcher::RegisterEventHandler(handler, true);
    CEventDispatcher::RegisterEventHandler(&after, false);
    CEventDispatcher::SendEvent(new CNamedEvent("A"));
    CEventDispatcher::SendEvent(new CNamedEvent("B"));
    EXPECT_EQ((Strings{"h:A", "after:A", "after:B"}), log);
    // Only the handler after it remains, and it missed neither event.
    EXPECT_EQ(1, CEventDispatcher::Get()->GetEventHandlerList().GetEventHandlerCount());
}

TEST_F(EventQueueTest, RegistrationsAreCountedNotDeduplicated)
{
    CRecordingHandler handler("h", log);
    CRecordingHandler stranger("s", log);
    CEventDispatcher::RegisterEventHandler(&handler, false);
    // A second registration is an entry of its own, so A arrives twice. The null handler
    // registered next adds nothing, or the log would not hold exactly two entries.
    CEventDispatcher::RegisterEventHandler(&handler, false);
    CEventDispatcher::RegisterEventHandler(nullptr, false);
    CEventDispatcher::SendEvent(new CNamedEvent("A"));
    EXPECT_EQ((Strings{"h:A", "h:A"}), log);

    // Unregistering a handler that was not registered changes nothing. The next call removes one
    // of the two entries of the other handler, which leaves a single delivery of B.
    CEventDispatcher::UnregisterEventHandler(&stranger);
    CEventDispatcher::UnregisterEventHandler(&handler);
    CEventDispatcher::SendEvent(new CNamedEvent("B"));
    EXPECT_EQ((Strings{"h:A", "h:A", "h:B"}), log);
}

TEST_F(EventQueueTest, RemovalByIndexIsChecked)
{
    Common::Events::CEventHandlerList list;
    CRecordingHandler a("a", log);
    CRecordingHandler b("b", log);
    list.AddEventHandler(&a, false);
    list.AddEventHandler(&b, false);
    // Two handlers make 0 and 1 the valid indexes, so -1 and 2 test the nearest values on either
    // side.
    EXPECT_THROW(list.RemoveEventHandler(-1), Common::CExceptionIndexOutOfRange);
    EXPECT_THROW(list.RemoveEventHandler(2), Common::CExceptionIndexOutOfRange);
    list.RemoveEventHandler(0);
    ASSERT_EQ(1, list.GetEventHandlerCount());
    // The handlers behind a removed one move up, so b is now at index 0.
    EXPECT_EQ(&b, list[0]);
}

TEST_F(EventQueueTest, DestroyingTheDispatcherDeletesWaitingEventsAndOwnedHandlers)
{
    // Raises a flag from its destructor, the only sign from outside that the list has deleted a
    // handler it owns. The flag is held by reference and so must outlive the handler.
    struct COwnedHandler : CRecordingHandler
    {
        COwnedHandler(Strings& log, bool& gone) : CRecordingHandler("owned", log), m_gone(gone) {}
        ~COwnedHandler() override { m_gone = true; }
        bool& m_gone;
    };
    bool gone = false;
    CEventDispatcher::RegisterEventHandler(new COwnedHandler(log, gone), true);
    CEventDispatcher::PostEvent(new CNamedEvent("A", &deleted));
    CEventDispatcher::PostEvent(new CNamedEvent("B", &deleted));
    // Waiting events are deleted in posting order without being delivered, which the empty log
    // confirms.
    CEventDispatcher::Destroy();
    EXPECT_EQ((Strings{"A", "B"}), deleted);
    EXPECT_TRUE(gone);
    EXPECT_TRUE(log.empty());
    // A later call makes a fresh, empty dispatcher.
    CEventDispatcher::SendEvent(new CNamedEvent("C"));
    // The new dispatcher takes over no handlers from the destroyed one.
    EXPECT_EQ(0, CEventDispatcher::Get()->GetEventHandlerList().GetEventHandlerCount());
}

} // namespace
