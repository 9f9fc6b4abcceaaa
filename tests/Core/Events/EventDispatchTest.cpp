/*
 * Follows events from the dispatcher to the handler interfaces. Small handler classes combine
 * several interfaces and write what they hear into the shared list g_heard, whose order and
 * content the tests compare. Events travel in three ways: SendEvent, PostEvent followed by
 * ProcessEvents, and a direct call of Dispatch on one handler. Handlers live on the stack of a
 * test, so those that are registered must be unregistered before the test returns.
 */
#include "EventsFixture.h"

#include "Core/Events/CApplicationEventHandler.h"
#include "Core/Events/CDocumentNewEvent.h"
#include "Core/Events/CDocumentSavedEvent.h"
#include "Core/Events/CFrontDocumentChangedEvent.h"
#include "Core/Events/CGeoEventHandler.h"
#include "Core/Events/CGeoreferenceChangedEvent.h"
#include "Core/Events/CGeoreferenceSynchronizedEvent.h"
#include "Core/Events/CHistoryPaletteEventHandler.h"
#include "Core/Events/CHistoryStateSelectedEvent.h"
#include "Core/Events/CIdleEvent.h"
#include "Core/Events/CKeyDownEvent.h"
#include "Core/Events/CLowLevelEventHandler.h"
#include "Core/Events/CMainPaletteEventHandler.h"
#include "Core/Events/CNotifyEvent.h"
#include "Core/Events/CPaletteTabEvent.h"
#include "Core/Events/CRedoEvent.h"
#include "Core/Events/CSplitChannelsEvent.h"
#include "Core/Events/CTilingEvent.h"
#include "Core/Events/CUndoEvent.h"
#include "Core/Events/CUndoRedoEventHandler.h"
#include "Core/Events/DocumentEvents/CDocumentEvent.h"
#include "Core/Events/DocumentEvents/CUnprocessingEvent.h"
#include "Core/Events/CDocumentFromSmartObject.h"
#include "Core/Events/CRequestEventHandler.h"
#include "Core/Events/Requests/CConvertToGeoTiffRequestEvent.h"
#include "Core/Events/Requests/CGeoCropRequestEvent.h"
#include "Core/Events/Requests/CSpecifyCoordinateSystemRequestEvent.h"
#include "Core/Events/Requests/CSpecifyReferenceFileRequestEvent.h"
#include "Core/Events/Requests/CTransformRequestEvent.h"

#include <string>
#include <vector>

namespace
{

// GetUpperLeft fills both arguments; the selection mode is needed for the call and then dropped.
double UpperLeftX(ORV::CGeoCropData const& data)
{
    RezIvur::BPoint point;
    ORV::ECoordinateSelectionMode mode;
    data.GetUpperLeft(point, mode);
    return point.GetX();
}

using namespace ORV::Core::Events;
using Common::Events::CEventDispatcher;

// Shared by the handler classes below, so entries from different handlers keep their common order.
// The fixture empties it before each test.
std::vector<std::string> g_heard;

// Built like the document state manager: three interfaces over one virtual handler base.
class StateManagerLike : public CHistoryPaletteEventHandler, public CUndoRedoEventHandler, public CLowLevelEventHandler
{
public:
    void OnHistoryStateSelected(long entryID) override { g_heard.push_back("manager state " + std::to_string(entryID)); }
    void OnUndo() override { g_heard.push_back("manager undo"); }
    // Undo and undo-redo write different texts, so a mix-up of the two events would show in the
    // list.
    void OnUndoRedo() override { g_heard.push_back("manager undo-redo"); }
    void OnKeyDown(int const& code) override { g_heard.push_back("manager key " + std::to_string(code)); }
};

// Built like the main palette: two interfaces, each with its own handler base.
class PaletteLike : public CMainPaletteEventHandler, public CGeoEventHandler
{
public:
    void OnFrontDocumentChanged() override { g_heard.push_back("palette front"); }
    void OnPalettesToggled() override { g_heard.push_back("palette tab"); }
    void OnApplicationLaunched() override { g_heard.push_back("palette launched"); }
    void OnGeoreferenceChanged(int const& documentID) override { g_heard.push_back("palette changed " + std::to_string(documentID)); }
    void OnGeoreferenceSynchronized(int const& documentID) override { g_heard.push_back("palette synchronized " + std::to_string(documentID)); }
};

// Both bases call OnApplicationLaunched, and this single override serves them both. An event that
// visits both interfaces is therefore recorded twice.
class ApplicationLike : public CApplicationEventHandler, public CMainPaletteEventHandler
{
public:
    void OnApplicationLaunched() override { g_heard.push_back("launched"); }
    void OnIdleEvent() override { g_heard.push_back("idle"); }
    void OnDocumentCreated(int const& documentID) override { g_heard.push_back("created " + std::to_string(documentID)); }
    void OnDocumentSaved(int const& documentID) override { g_heard.push_back("saved " + std::to_string(documentID)); }
};

// Records each request by the name the event gives itself, plus a number from its data where one
// is of interest.
class DocumentLike : public CRequestEventHandler
{
public:
    void OnGeoCropRequest(CGeoCropRequestEvent const& event) override { Note(event, UpperLeftX(event.GetData())); }
    void OnConvertToGeoTiffRequest(CConvertToGeoTiffRequestEvent const& event) override { Note(event, 0); }
    // The selection mode is an enumeration value and is turned into a number by the conversion to
    // double in Note.
    void OnSpecifyCoordinateSystemRequest(CSpecifyCoordinateSystemRequestEvent const& event) override { Note(event, event.GetData().selectionMode); }
    void OnSpecifyReferenceFileRequest(CSpecifyReferenceFileRequestEvent const& event) override { Note(event, 0); }
    void OnReprojectionRequest(CTransformRequestEvent const& event) override { Note(event, 0); }

private:
    // The value is cut to a whole number, so the text for an x of 3.0 reads "GeoCrop 3".
    void Note(CRequestEvent const& event, double value) { g_heard.push_back(event.GetName().ToString() + " " + std::to_string(static_cast<int>(value))); }
};

class EventDispatchTest : public EventsFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so anything heard while it works is wiped before the test
        // starts.
        EventsFixture::SetUp();
        g_heard.clear();
    }
};

TEST_F(EventDispatchTest, EachHandlerHearsOnlyItsFamilies)
{
    StateManagerLike manager;
    PaletteLike palette;
    // Registered through different bases: the casts cross over to the wanted interface.
    CEventDispatcher::RegisterEventHandler(static_cast<CLowLevelEventHandler*>(&manager), false);
    // PaletteLike holds two separate handler bases, so a plain conversion to the common base would
    // be ambiguous. The cast names the one to register, and front document events must still reach
    // the other interface.
    CEventDispatcher::RegisterEventHandler(static_cast<CGeoEventHandler*>(&palette), false);
    CEventDispatcher::SendEvent(new CHistoryStateSelectedEvent(7));
    CEventDispatcher::SendEvent(new CUndoEvent());
    CEventDispatcher::SendEvent(new CUndoRedoEvent());
    CEventDispatcher::SendEvent(new CKeyDownEvent(0));
    CEventDispatcher::SendEvent(new CFrontDocumentChangedEvent());
    CEventDispatcher::SendEvent(new CPaletteTabEvent());
    CEventDispatcher::SendEvent(new CGeoreferenceChangedEvent(3));
    CEventDispatcher::SendEvent(new CGeoreferenceSynchronizedEvent(4));
    CEventDispatcher::SendEvent(new CRedoEvent()); // the manager keeps the empty OnRedo
    // Neither this event nor the next is overridden by a handler here, so both must pass without
    // adding an entry.
    CEventDispatcher::SendEvent(new CUnprocessingEvent());
    CEventDispatcher::SendEvent(new CHistoryPaletteEvent(1));
    CEventDispatcher::SendEvent(new CNotifyEvent());
    // Twelve events give nine entries: the redo, unprocessing and bare history palette events
    // leave none. The final notify event reaches the palette, while the manager has no interface
    // for it.
    EXPECT_EQ(g_heard, (std::vector<std::string>{"manager state 7", "manager undo", "manager undo-redo", "manager key 0", "palette front",
                           "palette tab", "palette changed 3", "palette synchronized 4", "palette launched"}));
    // The same base as in the registration is named again, so that the pointer handed over is the
    // same.
    CEventDispatcher::UnregisterEventHandler(static_cast<CLowLevelEventHandler*>(&manager));
    CEventDispatcher::UnregisterEventHandler(static_cast<CGeoEventHandler*>(&palette));
}

TEST_F(EventDispatchTest, NotifyReachesBothInterfacesInOrder)
{
    ApplicationLike application;
    CNotifyEvent notify;
    // Dispatch is called directly and starts from one interface; the event has to find the other
    // through the object itself. One "launched" per interface is expected.
    notify.Dispatch(static_cast<CApplicationEventHandler&>(application));
    EXPECT_EQ(g_heard, (std::vector<std::string>{"launched", "launched"}));
}

TEST_F(EventDispatchTest, QueuedIdleEventsMergeAndANewDocumentJumpsTheQueue)
{
    ApplicationLike application;
    CEventDispatcher::RegisterEventHandler(static_cast<CApplicationEventHandler*>(&application), false);
    CEventDispatcher::PostEvent(new CDocumentSavedEvent(1));
    CEventDispatcher::PostEvent(new CIdleEvent());
    CEventDispatcher::PostEvent(new CIdleEvent());
    CDocumentNewEvent created(5);
    // The event is a local object, so this works only if PostEvent dispatches it before returning
    // and neither queues nor deletes it. The next check shows that it was heard without
    // ProcessEvents.
    CEventDispatcher::PostEvent(&created);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"created 5"}));
    CEventDispatcher::ProcessEvents();
    // The saved event was posted first and comes first. The two idle events behind it have become
    // one entry.
    EXPECT_EQ(g_heard, (std::vector<std::string>{"created 5", "saved 1", "idle"}));
    CEventDispatcher::UnregisterEventHandler(static_cast<CApplicationEventHandler*>(&application));

    CIdleEvent waiting;
    // Merging is refused for a missing event and for one of another kind, so an idle event cannot
    // swallow a saved event waiting beside it.
    EXPECT_FALSE(waiting.Merge(nullptr));
    CDocumentSavedEvent other(1);
    EXPECT_FALSE(waiting.Merge(&other));
}

TEST_F(EventDispatchTest, RequestEventsCarryTheirOwnCopyToRequestHandlersOnly)
{
    DocumentLike document;
    PaletteLike palette;
    ORV::CGeoCropData crop;
    crop.SetUpperLeft(RezIvur::BPoint(3, 0), ORV::eCoordinatePixel);
    // The request copies the crop data here. The change to x = 9 on the next line comes too late,
    // and the handler hears 3.
    CGeoCropRequestEvent request(crop);
    crop.SetUpperLeft(RezIvur::BPoint(9, 0), ORV::eCoordinatePixel); // the caller's record stays the caller's
    request.Dispatch(document);
    // The palette has no request interface, so this call must add nothing; the expected list holds
    // the five entries of the document alone.
    request.Dispatch(static_cast<CMainPaletteEventHandler&>(palette));
    // An empty pointer stands for no coordinate system yet. The record must still be usable, with
    // unknown systems accepted and a selection mode of 0.
    ORV::CSpecifyCoordinateSystemData system(RezIvur::BSharedPtr<RezIvur::BCoordSys>{});
    EXPECT_TRUE(system.unknownAccepted);
    CSpecifyCoordinateSystemRequestEvent(system).Dispatch(document);
    CConvertToGeoTiffRequestEvent(ORV::CConvertToGeoTiffData{}).Dispatch(document);
    CSpecifyReferenceFileRequestEvent(ORV::CSpecifyReferenceFileData{}).Dispatch(document);
    CTransformRequestEvent(ORV::CTransformationData{}).Dispatch(document);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"GeoCrop 3", "Specify Coordinate System 0", "Convert To GeoTIFF 0", "Specify Reference File 0",
                           "Transform 0"}));
}

TEST_F(EventDispatchTest, EventsThatNameNoDocumentSayZero)
{
    // These events concern documents but are made without an ID, and they answer 0 where a handler
    // would look for one.
    EXPECT_EQ(CSplitChannelsEvent().GetDocumentID(), 0);
    EXPECT_EQ(CDocumentFromSmartObject().GetDocumentID(), 0);
    EXPECT_EQ(CTilingEvent().GetDocumentID(), 0);
    EXPECT_TRUE(CTilingEvent().RequiresResult());
    EXPECT_EQ(CodeText(CDocumentNewEvent(1).GetEventKind()), "DcCr");
    // The front document event has a kind code of its own here, which differs from the code "FDCh"
    // that the factory takes to make it.
    EXPECT_EQ(CodeText(CFrontDocumentChangedEvent().GetEventKind()), "UnEK");
}

} // namespace
