/*
 * Checks that palette and dialog events posted to the static CEventDispatcher reach the matching
 * handler method in posting order, and that CPaletteItemList finds items by handle. Recorder
 * handlers append one line per call to the fixture's log, and the event tests compare the whole
 * log after ProcessEvents. Events are created with new and handed to PostEvent; the tests do not
 * delete them. The item list has a fixture of its own, because the list and its handle finder are
 * static state that must be cleared between tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/Code/Events/CAddDialogsEvent.h"
#include "Common/Code/Events/CDialogEventHandler.h"
#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/Events/CPaletteCollapsedEvent.h"
#include "Common/Code/Events/CPaletteCreatedEvent.h"
#include "Common/Code/Events/CPaletteCycledEvent.h"
#include "Common/Code/Events/CPaletteEventHandler.h"
#include "Common/Code/Events/CPaletteExpandedEvent.h"
#include "Common/Code/Events/CPaletteGotFocusEvent.h"
#include "Common/Code/Events/CPaletteHiddenEvent.h"
#include "Common/Code/Events/CPaletteItemChangedEvent.h"
#include "Common/Code/Events/CPaletteItemList.h"
#include "Common/Code/Events/CPaletteLostFocusEvent.h"
#include "Common/Code/Events/CPaletteMenuClickedEvent.h"
#include "Common/Code/Events/CPaletteMovedEvent.h"
#include "Common/Code/Events/CPaletteResizedEvent.h"
#include "Common/Code/Events/CPaletteShownEvent.h"
#include "Common/Code/Events/CPaletteUpdateMenuEvent.h"
#include "Common/Code/Events/CRemoveDialogsEvent.h"
#include "Common/Code/Events/IPaletteItemHandleFinder.h"
#include "Common/Code/General/CExceptionNotImplemented.h"
#include "EventsTestSupport.h"

namespace
{

using Common::Events::CEventDispatcher;
using Common::GUI::CPaletteDialog;
using Common::GUI::CPaletteItem;
using Strings = std::vector<std::string>;
namespace Palette = Common::Events::Palette;
namespace Dialog = Common::Events::Dialog;

// The palette classes belong to the dialog-manager layer; events only hold and compare them, so
// the tests stand them in by distinct addresses.
alignas(16) unsigned char g_objects[4][16];

// The reference is an address with a palette's type and no palette behind it. It may be compared
// and passed on, but using a member through it would be undefined. The index must be 0 to 3.
CPaletteDialog& PaletteAt(int index)
{
    return *reinterpret_cast<CPaletteDialog*>(g_objects[index]);
}

// Uses the same storage as PaletteAt, so equal indices give equal addresses. A test that passes
// both a palette and an item needs different indices, or a mix-up of the two would go unnoticed.
CPaletteItem& ItemAt(int index)
{
    return *reinterpret_cast<CPaletteItem*>(g_objects[index]);
}

// Turns an address back into a letter by its slot: PaletteAt(2) gives 'A' + 2, so "C". An address
// outside the four slots gives "?", which then fails the comparison of the log.
std::string NameOf(CPaletteDialog& palette)
{
    // The bound must match the first dimension of g_objects.
    for (int index = 0; index < 4; ++index)
    {
        if (&palette == &PaletteAt(index))
            return std::string(1, static_cast<char>('A' + index));
    }
    return "?";
}

// Records every palette operation as "<operation> <palette>[ <extra>]".
class CPaletteRecorder : public Palette::CPaletteEventHandler
{
public:
    // The log is held by reference and must outlive the recorder.
    explicit CPaletteRecorder(Strings& log) : m_log(log) {}

    void OnPaletteCollapsed(CPaletteDialog& p) override { Note("Collapsed", p); }
    void OnPaletteCreated(CPaletteDialog& p) override { Note("Created", p); }
    void OnPaletteCycled(CPaletteDialog& p) override { Note("Cycled", p); }
    void OnPaletteExpanded(CPaletteDialog& p) override { Note("Expanded", p); }
    void OnPaletteGotFocus(CPaletteDialog& p) override { Note("GotFocus", p); }
    void OnPaletteHidden(CPaletteDialog& p) override { Note("Hidden", p); }
    // Item 3 is the one the test posts, so another item arriving here shows in the log by its
    // text.
    void OnPaletteItemChanged(CPaletteDialog& p, CPaletteItem& item) override
    {
        Note("ItemChanged", p, &item == &ItemAt(3) ? " item3" : " other item");
    }
    void OnPaletteLostFocus(CPaletteDialog& p) override { Note("LostFocus", p); }
    void OnPaletteMenuClicked(CPaletteDialog& p, int index) override { Note("MenuClicked", p, " " + std::to_string(index)); }
    void OnPaletteMoved(CPaletteDialog& p) override { Note("Moved", p); }
    void OnPaletteResized(CPaletteDialog& p) override { Note("Resized", p); }
    void OnPaletteShown(CPaletteDialog& p) override { Note("Shown", p); }
    void OnPaletteUpdateMenu(CPaletteDialog& p) override { Note("UpdateMenu", p); }

private:
    // The extra text brings its own leading space, so operations without one leave no trailing
    // blank.
    void Note(char const* what, CPaletteDialog& palette, std::string const& extra = {})
    {
        m_log.push_back(std::string(what) + " " + NameOf(palette) + extra);
    }
    Strings& m_log;
};

class CDialogRecorder : public Dialog::CDialogEventHandler
{
public:
    explicit CDialogRecorder(Strings& log) : m_log(log) {}
    void OnAddDialogs() override { m_log.push_back("AddDialogs"); }
    void OnRemoveDialogs() override { m_log.push_back("RemoveDialogs"); }

private:
    Strings& m_log;
};

// One object implementing both families, registered once.
class CBothRecorder : public CPaletteRecorder, public CDialogRecorder
{
public:
    // Both bases refer to the same log, so calls of the two families appear in one sequence.
    explicit CBothRecorder(Strings& log) : CPaletteRecorder(log), CDialogRecorder(log) {}
};

// Takes over the shared log and the fixture's destruction of the dispatcher before and after each
// test, so registrations and waiting events do not carry over.
class PaletteEventsTest : public EventsTest::DispatcherFixture
{
};

TEST_F(PaletteEventsTest, ResizesOfTheSamePaletteMergeWhileTheyWait)
{
    CPaletteRecorder recorder(log);
    CEventDispatcher::RegisterEventHandler(&recorder, false);
    CEventDispatcher::PostEvent(new Palette::CPaletteResizedEvent(PaletteAt(0)));
    CEventDispatcher::PostEvent(new Palette::CPaletteResizedEvent(PaletteAt(1)));
    // This repeat is absorbed by the first event although B's resize was queued in between, and
    // the first keeps its place: three posts give "Resized A", "Resized B".
    CEventDispatcher::PostEvent(new Palette::CPaletteResizedEvent(PaletteAt(0)));
    // Other events of the palette queue one by one; they absorb nothing.
    CEventDispatcher::PostEvent(new Palette::CPaletteMovedEvent(PaletteAt(0)));
    CEventDispatcher::PostEvent(new Palette::CPaletteMovedEvent(PaletteAt(0)));
    CEventDispatcher::ProcessEvents();
    EXPECT_EQ((Strings{"Resized A", "Resized B", "Moved A", "Moved A"}), log);

    // Merge is asked directly here, on events that are never posted and so stay on the stack. It
    // must refuse null, and also an event of another type for the same palette.
    Palette::CPaletteResizedEvent waiting(PaletteAt(0));
    EXPECT_FALSE(waiting.Merge(nullptr));
    Palette::CPaletteShownEvent shown(PaletteAt(0));
    EXPECT_FALSE(waiting.Merge(&shown));
}

TEST_F(PaletteEventsTest, EachPaletteEventReachesItsOwnOperation)
{
    CBothRecorder recorder(log);
    // The handler is registered through its palette side alone. The two dialog lines expected
    // below appear only if the dispatch finds the dialog side of the object from this pointer.
    CEventDispatcher::RegisterEventHandler(static_cast<CPaletteRecorder*>(&recorder), false);
    CPaletteDialog& b = PaletteAt(1);
    // Each event type occurs once, in the order of the expected log, so an event wired to the
    // wrong operation shows at its own position. With a single resize, nothing merges.
    std::vector<Common::Events::CEvent*> const events = {
        new Palette::CPaletteCreatedEvent(b),    new Palette::CPaletteShownEvent(b),
        new Palette::CPaletteHiddenEvent(b),     new Palette::CPaletteResizedEvent(b),
        new Palette::CPaletteMovedEvent(b),      new Palette::CPaletteCycledEvent(b),
        new Palette::CPaletteCollapsedEvent(b),  new Palette::CPaletteExpandedEvent(b),
        new Palette::CPaletteGotFocusEvent(b),   new Palette::CPaletteLostFocusEvent(b),
        new Palette::CPaletteMenuClickedEvent(b, 3), new Palette::CPaletteItemChangedEvent(b, ItemAt(3)),
        new Palette::CPaletteUpdateMenuEvent(b), new Dialog::CAddDialogsEvent(),
        new Dialog::CRemoveDialogsEvent(),
    };
    for (Common::Events::CEvent* event : events)
        CEventDispatcher::PostEvent(event);
    CEventDispatcher::ProcessEvents();
    EXPECT_EQ((Strings{"Created B", "Shown B", "Hidden B", "Resized B", "Moved B", "Cycled B", "Collapsed B",
                       "Expanded B", "GotFocus B", "LostFocus B", "MenuClicked B 3", "ItemChanged B item3",
                       "UpdateMenu B", "AddDialogs", "RemoveDialogs"}),
              log);
}

TEST_F(PaletteEventsTest, HandlerOfAnotherFamilyIsPassedOver)
{
    CDialogRecorder dialogs(log);
    CPaletteRecorder palettes(log);
    // With both families registered and one event of each posted, one event meets the wrong
    // handler first whichever way the handlers are visited. That handler must neither record it
    // nor stop it from going on.
    CEventDispatcher::RegisterEventHandler(&dialogs, false);
    CEventDispatcher::RegisterEventHandler(&palettes, false);
    CEventDispatcher::PostEvent(new Palette::CPaletteShownEvent(PaletteAt(2)));
    CEventDispatcher::PostEvent(new Dialog::CAddDialogsEvent());
    CEventDispatcher::ProcessEvents();
    EXPECT_EQ((Strings{"Shown C", "AddDialogs"}), log);
}

// ---- Item list ----------------------------------------------------------------------------------

class CTableFinder : public Common::GUI::IPaletteItemHandleFinder
{
public:
    // Knows a handle for item 0 and answers null for the rest, which gives the test both outcomes
    // of a registration.
    _Opaque_ADMItem* FindItemHandle(CPaletteItem& item) override
    {
        return &item == &ItemAt(0) ? reinterpret_cast<_Opaque_ADMItem*>(0x1000) : nullptr;
    }
};

class PaletteItemListTest : public testing::Test
{
protected:
    void SetUp() override { Common::GUI::CPaletteItemList::Destroy(); }
    void TearDown() override
    {
        // The finder is a local of the test body and is already gone here, so the static pointer
        // to it must be cleared.
        Common::GUI::CPaletteItemList::SetHandleFinder(nullptr);
        Common::GUI::CPaletteItemList::Destroy();
    }
};

TEST_F(PaletteItemListTest, ItemsAreFoundByTheirDialogManagerHandle)
{
    using Common::GUI::CPaletteItemList;
    auto* const handle = reinterpret_cast<_Opaque_ADMItem*>(0x1000);
    auto* const unknown = reinterpret_cast<_Opaque_ADMItem*>(0x2000);
    CPaletteItemList& list = *CPaletteItemList::Get();

    // Registering by item alone needs a finder to learn the handle. This check has to come before
    // SetHandleFinder, and relies on no finder being left from an earlier test.
    EXPECT_THROW(list.RegisterItem(ItemAt(0)), Common::CExceptionNotImplemented);

    CTableFinder finder;
    CPaletteItemList::SetHandleFinder(&finder);
    list.RegisterItem(ItemAt(0));
    list.RegisterItem(ItemAt(1)); // no handle: not stored
    EXPECT_EQ(&ItemAt(0), list.GetPaletteItem(handle));
    EXPECT_EQ(nullptr, list.GetPaletteItem(unknown));
    // Asking again must give null again: a miss may not leave an entry that changes the next
    // answer.
    EXPECT_EQ(nullptr, list.GetPaletteItem(unknown));
    // Item 1 had no handle. Had it been stored under null, this lookup would return it.
    EXPECT_EQ(nullptr, list.GetPaletteItem(nullptr));

    // A later registration under the same handle replaces the earlier one.
    list.RegisterItem(handle, ItemAt(2));
    EXPECT_EQ(&ItemAt(2), list.GetPaletteItem(handle));
}

} // namespace
