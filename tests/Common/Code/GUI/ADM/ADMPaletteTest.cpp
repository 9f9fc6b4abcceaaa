/*
 * Drives ADM palettes against a modelled host and checks their placement, saved settings, size
 * cycling, events and cursor handling. A case builds a palette, provokes it through suite calls or
 * notifications sent by model(), then reads the outcome back from the suites, the preferences or
 * the event log. Destroying a palette writes its settings, and the next palette with the same
 * preference group starts from them, so the order of destruction and creation matters. The tick
 * count, debounce state and item list live outside the fixture and are therefore reset around each
 * case.
 */
#include "ADMWrapperFixture.h"

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/Events/CPaletteEventHandler.h"
#include "Common/Code/Events/CPaletteItemList.h"
#include "Common/Code/GUI/ADM/CADMPaletteDialog.h"
#include "Common/Code/GUI/ADM/CPSADMPaletteDialog.h"
#include "Common/Code/GUI/ADM/CPaletteItem.h"
#include "Common/Code/Photoshop/CAdobeException.h"
#include "Common/Code/Photoshop/CPreferences.h"
#include "Platform/Carbon/CarbonTime.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

using Common::CString;
using Common::GUI::CPaletteDialog;
using Common::GUI::CPaletteItem;
using Common::GUI::ADM::CADMPaletteDialog;
using Common::GUI::ADM::IADMRect;
using Common::Photoshop::GUI::ADM::CPSADMPaletteDialog;
using Common::Preferences::CPreferences;
using ::testing::ElementsAre;

namespace
{

// SetUp defines a menu under this ID; a palette gets it only when the ID is passed to MakePalette,
// whose default is -1.
constexpr int kMenuID = 16000;

// Every palette event that reaches it, as text.
class CPaletteEventLog : public Common::Events::Palette::CPaletteEventHandler
{
public:
    // Registration lasts as long as the object. As a fixture member it is in place before a
    // palette exists, so the "created" event is caught too.
    CPaletteEventLog() { Common::Events::CEventDispatcher::RegisterEventHandler(this, false); }
    ~CPaletteEventLog() override { Common::Events::CEventDispatcher::UnregisterEventHandler(this); }

    void OnPaletteResized(CPaletteDialog&) override { events.push_back("resized"); }
    void OnPaletteShown(CPaletteDialog&) override { events.push_back("shown"); }
    void OnPaletteCreated(CPaletteDialog&) override { events.push_back("created"); }
    void OnPaletteMenuClicked(CPaletteDialog&, int index) override { events.push_back("menu " + std::to_string(index)); }
    void OnPaletteItemChanged(CPaletteDialog&, CPaletteItem& item) override { events.push_back("item " + std::to_string(item.GetItemId())); }

    // Compares whole strings: "menu" would not count an entry "menu 2".
    int Count(std::string const& what) const { return static_cast<int>(std::count(events.begin(), events.end(), what)); }

    std::vector<std::string> events;
};

// Holds one palette at a time together with the log of its events, on top of the suites and dialog
// resource 500 that the base fixture prepares.
class ADMPaletteTest : public ADMWrapperFixture
{
protected:
    void SetUp() override
    {
        ADMWrapperFixture::SetUp();
        // Registrations are never removed: each case starts with an empty item list.
        Common::GUI::CPaletteItemList::Destroy();
        // The last change is remembered statically, so one from an earlier case could otherwise
        // swallow the first change of this one.
        CPaletteItem::ResetDebounce();
        // From here time stands still until a test sets another count, which makes the debounce
        // limits exact.
        CarbonSetTickCount(1000);
        // Entry indexes count from 0, so 1 is the disabled entry while 0 and 2 can be picked.
        model().DefineMenuResource(kMenuID, {{u"Georeference", true}, {u"Reproject", false}, {u"Tile", true}});
    }

    void TearDown() override
    {
        // The palette goes first because its destructor still saves settings through the suites,
        // which the base TearDown releases.
        palette.reset();
        Common::GUI::CPaletteItemList::Destroy();
        CarbonUseSystemTickCount();
        ADMWrapperFixture::TearDown();
    }

    // The preference group is fixed to "TestPalette", so two palettes made in one test share their
    // saved settings. The default menu ID of -1 gives no menu.
    std::unique_ptr<CADMPaletteDialog> MakePalette(ADMDialogStyle style, int minWidth = 250, int minHeight = 120, int menuID = -1)
    {
        return std::make_unique<CADMPaletteDialog>(kDialogID, CString("Palette"), CString("Orvella"), CString("TestPalette"),
                                                   CString(CADMPaletteDialog::kDefaultPaletteGroup), menuID, style, minWidth,
                                                   minHeight, 0, true, 0, 0, 0, 0);
    }

    // Needs a live palette: between palette.reset() and the next MakePalette there is nothing to
    // dereference.
    ADMDialogRef Handle() const { return palette->GetHandle(); }
    ADMRect Bounds() const
    {
        ADMRect bounds{};
        sADMDialog->GetBoundsRect(Handle(), &bounds);
        return bounds;
    }

    // Declared before the palette and so destroyed after it, which keeps the handler registered
    // for the palette's whole life.
    CPaletteEventLog log;
    std::unique_ptr<CADMPaletteDialog> palette;
};

TEST_F(ADMPaletteTest, AFirstRunIsCentredAtTheMinimumSizeInTheDefaultGroupAndItsSettingsComeBack)
{
    palette = MakePalette(kADMTabbedResizingFloatingDialogStyle);
    ASSERT_NE(Handle(), nullptr);
    EXPECT_EQ(palette->GetTitle(), CString("Orvella"));
    // The main screen is 1440 x 900.
    ADMRect const bounds = Bounds();
    // Centred means (1440 - 250) / 2 = 595 from the left and (900 - 120) / 2 = 390 from the top.
    EXPECT_EQ(bounds.left, (1440 - 250) / 2);
    EXPECT_EQ(bounds.top, (900 - 120) / 2);
    EXPECT_EQ(bounds.right - bounds.left, 250);
    EXPECT_EQ(bounds.bottom - bounds.top, 120);
    EXPECT_TRUE(palette->IsVisible());
    char const* group = nullptr;
    int32_t code = 0;
    sADMDialogGroup->GetDialogGroupInfo(Handle(), &group, &code);
    EXPECT_STREQ(group, "HalvorenPaletteGroup");
    EXPECT_EQ(code, 0x10000);
    EXPECT_EQ(log.Count("created"), 1);

    // Moved, resized, hidden, docked elsewhere: saved in the palette's own group when it goes.
    sADMDialog->Move(Handle(), 40, 30);
    // Both sides exceed the 250 x 120 minimum, so the restored size cannot be confused with a
    // clamped one.
    sADMDialog->Size(Handle(), 300, 200);
    palette->Show(false);
    sADMDialogGroup->SetDialogGroupInfo(Handle(), "OtherGroup", 0x30000);
    // Destruction does the saving; no explicit call to SaveDialogSettings is needed.
    palette.reset();
    int x = 0;
    int y = 0;
    ASSERT_TRUE(CPreferences::GetPoint(Common::Preferences::kCommonPrefPalettePosition, x, y, CString("TestPalette")));
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
    // The same key is absent from another group, which shows that the position is kept per
    // palette.
    EXPECT_FALSE(CPreferences::GetPoint(Common::Preferences::kCommonPrefPalettePosition, x, y, CString("ORVPrefs2.0")));

    palette = MakePalette(kADMTabbedResizingFloatingDialogStyle);
    EXPECT_EQ(Bounds().left, 40);
    EXPECT_EQ(Bounds().top, 30);
    EXPECT_EQ(Bounds().right - Bounds().left, 300);
    EXPECT_EQ(Bounds().bottom - Bounds().top, 200);
    EXPECT_FALSE(palette->IsVisible());
    sADMDialogGroup->GetDialogGroupInfo(Handle(), &group, &code);
    EXPECT_STREQ(group, "OtherGroup");
    EXPECT_EQ(code, 0x30000);
}

TEST_F(ADMPaletteTest, ANegativePositionIsIgnoredAndAStyleFiveSizeIsClampedToTheMinimum)
{
    CString const group("TestPalette");
    // One negative coordinate discards the whole point: the valid 40 is dropped as well, and the
    // top comes out at the centred 390.
    CPreferences::SetPoint(Common::Preferences::kCommonPrefPalettePosition, -5, 40, group);
    CPreferences::SetPoint(Common::Preferences::kCommonPrefPaletteSize, 100, 50, group);
    palette = MakePalette(kADMTabbedResizingFloatingDialogStyle);
    EXPECT_EQ(Bounds().left, (1440 - 250) / 2);
    EXPECT_EQ(Bounds().top, (900 - 120) / 2);
    // The stored 100 x 50 lies below the minimum on both sides and is raised to 250 x 120.
    EXPECT_EQ(Bounds().right - Bounds().left, 250);
    EXPECT_EQ(Bounds().bottom - Bounds().top, 120);

    // Style 5 raises a smaller minimum to 206 x 96; style 2 is never clamped.
    palette->SetMinWidth(100);
    EXPECT_EQ(sADMDialog->GetMinWidth(Handle()), 206);
    // Assigning a new palette directly would construct it before the old one is destroyed, so the
    // old settings would be saved too late for the new one to read.
    palette.reset();
    palette = MakePalette(kADMFloatingDialogStyle, 100, 50);
    palette->SetMinWidth(100);
    EXPECT_EQ(sADMDialog->GetMinWidth(Handle()), 100);
    EXPECT_EQ(palette->GetMinWidth(), 100);
}

TEST_F(ADMPaletteTest, TheDestructorNeverThrowsWhenTheSettingsCannotBeRead)
{
    palette = MakePalette(kADMFloatingDialogStyle);
    // The failure is armed after construction, so it is there when the destructor tries to save.
    engine.FailCall("ADMDialogGroup.GetDialogGroupInfo", 'Parm');
    EXPECT_NO_THROW(palette.reset());
    // An explicit save does report the error. While that exception unwinds, the destructor of
    // "other" runs as well, and a second exception leaving it would end the process.
    EXPECT_THROW(
        {
            auto other = MakePalette(kADMFloatingDialogStyle);
            engine.FailCall("ADMDialogGroup.GetDialogGroupInfo", 'Parm');
            other->SaveDialogSettings();
        },
        Common::CAdobeException);
}

TEST_F(ADMPaletteTest, CyclingThroughZeroAAndB)
{
    palette = MakePalette(kADMFloatingDialogStyle, 100, 50);
    // Rectangles read top, left, bottom, right, so these states are 60 and 140 high. They are
    // numbered from 1 in the order added; 0 is the collapsed palette.
    palette->AddCycleState(IADMRect(0, 0, 60, 200));
    palette->AddCycleState(IADMRect(0, 0, 140, 200));
    palette->LoadCycleState(); // nothing stored: the last state, sized to it
    EXPECT_EQ(palette->GetCurrentCycleState(), 2);
    EXPECT_EQ(Bounds().bottom - Bounds().top, 140);
    // Drops the events from construction and loading, so the count of "resized" below covers the
    // steps alone.
    log.events.clear();

    // The state expected after a notification; -1 means that no state is remembered for expanding.
    struct Step
    {
        char const* notification;
        int current;
        int remembered;
    };
    // The rows build on each other and cannot be reordered. Cycling counts down 2, 1, 0 and wraps
    // to 2. Reaching 0 remembers the state left behind, as a direct collapse does, and expanding
    // or cycling out of 0 clears it.
    Step const steps[] = {
        {kADMCycleNotifier, 1, -1},
        {kADMCycleNotifier, 0, 1},
        {kADMCollapseNotifier, 0, 1}, // the collapse that comes with the cycle step changes nothing
        {kADMCycleNotifier, 2, -1},
        {kADMCollapseNotifier, 2, -1}, // consumes the pending step
        {kADMCollapseNotifier, 0, 2},  // the user collapses directly
        {kADMExpandNotifier, 2, -1},
        {kADMCycleNotifier, 1, -1},
        {kADMCollapseNotifier, 1, -1}, // only clears the pending step
        {kADMExpandNotifier, 2, -1},   // no remembered state: the last one
    };
    for (Step const& step : steps)
    {
        model().NotifyDialog(Handle(), step.notification);
        EXPECT_EQ(palette->GetCurrentCycleState(), step.current) << step.notification;
        EXPECT_EQ(palette->GetRememberedCycleState(), step.remembered) << step.notification;
    }
    // Expanding resized the palette to state 2 without a resize event of its own.
    EXPECT_EQ(Bounds().bottom - Bounds().top, 140);
    EXPECT_EQ(log.Count("resized"), 0);

    // A resize by the user is one event, and the palette goes back to its state's size.
    model().SizeDialog(Handle(), 200, 90);
    EXPECT_EQ(log.Count("resized"), 1);
    EXPECT_EQ(Bounds().bottom - Bounds().top, 140);

    // The state is saved with the settings.
    palette.reset();
    int state = -1;
    EXPECT_TRUE(CPreferences::GetInteger(Common::Preferences::kCommonPrefPaletteCycleState, state, CString("TestPalette")));
    EXPECT_EQ(state, 2);
}

TEST_F(ADMPaletteTest, APaletteWithoutCycleStatesIgnoresCyclingAndSavesNoState)
{
    palette = MakePalette(kADMFloatingDialogStyle, 100, 50);
    // With no states there is nothing to step to, so the current state stays 0 and no state is
    // remembered.
    model().NotifyDialog(Handle(), kADMCycleNotifier);
    model().NotifyDialog(Handle(), kADMCollapseNotifier);
    EXPECT_EQ(palette->GetCurrentCycleState(), 0);
    EXPECT_EQ(palette->GetRememberedCycleState(), -1);
    palette.reset();
    int state = -1;
    // The key is left out altogether rather than written as 0.
    EXPECT_FALSE(CPreferences::GetInteger(Common::Preferences::kCommonPrefPaletteCycleState, state, CString("TestPalette")));
}

TEST_F(ADMPaletteTest, ItemChangesAreDebounced)
{
    palette = MakePalette(kADMFloatingDialogStyle, 100, 50);
    // Items 1 and 4 are the two picture buttons of the dialog resource; two are needed to show
    // that the debounce looks at the item as well as the time.
    palette->AddPaletteItem(1);
    palette->AddPaletteItem(4);
    ADMItemRef const a = sADMDialog->GetItem(Handle(), 1);
    ADMItemRef const b = sADMDialog->GetItem(Handle(), 4);

    struct Change
    {
        ADMItemRef item;
        uint32_t ticks;
    };
    // Changes sent in order at the given tick counts, and the number of events they should raise
    // together.
    struct Case
    {
        char const* name;
        std::vector<Change> changes;
        int raised;
    };
    // A change is dropped when it comes from the same item as the previous one and at most 60
    // ticks later. The gap runs from the previous change even if that was dropped: four changes 48
    // ticks apart span 144 ticks yet raise one event. Unsigned subtraction carries the gap across
    // the wrap: 0x20 - 0xFFFFFFF0 is 0x30, or 48.
    Case const cases[] = {
        {"0.5 s apart", {{a, 1000}, {a, 1030}}, 1},
        {"1.5 s apart", {{a, 1000}, {a, 1090}}, 2},
        {"60 ticks", {{a, 1000}, {a, 1060}}, 1},
        {"61 ticks", {{a, 1000}, {a, 1061}}, 2},
        {"A, B, A within 0.2 s", {{a, 1000}, {b, 1006}, {a, 1012}}, 3},
        {"four 0.8 s apart", {{a, 1000}, {a, 1048}, {a, 1096}, {a, 1144}}, 1},
        {"wrap-around, 48 ticks", {{a, 0xFFFFFFF0u}, {a, 0x20}}, 1},
        {"wrap-around, 80 ticks", {{a, 0xFFFFFFF0u}, {a, 0x40}}, 2},
    };
    for (Case const& c : cases)
    {
        // Each row starts without a previous change, so its first one is raised whatever the tick
        // count.
        CPaletteItem::ResetDebounce();
        log.events.clear();
        for (Change const& change : c.changes)
        {
            CarbonSetTickCount(change.ticks);
            model().NotifyItem(change.item, kADMUserChangedNotifier);
        }
        EXPECT_EQ(static_cast<int>(log.events.size()), c.raised) << c.name;
    }

    // Other notifications raise nothing; the first change after start-up always does.
    CPaletteItem::ResetDebounce();
    log.events.clear();
    model().NotifyItem(a, kADMIntermediateChangedNotifier);
    model().NotifyItem(a, kADMBoundsChangedNotifier);
    EXPECT_TRUE(log.events.empty());
    model().NotifyItem(b, kADMUserChangedNotifier);
    EXPECT_THAT(log.events, ElementsAre("item 4"));
}

TEST_F(ADMPaletteTest, ANotificationForAnItemNobodyRegisteredIsIgnored)
{
    palette = MakePalette(kADMFloatingDialogStyle, 100, 50);
    ADMItemRef const stray = sADMDialog->GetItem(Handle(), 2);
    // Item 2 was not added to the palette, so the callback is installed by hand. It then runs for
    // an item that has no registered object to look up.
    sADMItem->SetNotifyProc(stray, CPaletteItem::CPaletteItemNotifyProc);
    log.events.clear();
    model().NotifyItem(stray, kADMUserChangedNotifier);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(ADMPaletteTest, AMenuPickRaisesItsIndexOnlyForAnEnabledEntryOfAnEnabledPalette)
{
    palette = MakePalette(kADMFloatingDialogStyle, 100, 50, kMenuID);
    ADMListRef const list = sADMItem->GetList(sADMDialog->GetItem(Handle(), kADMMenuItemID));
    EXPECT_EQ(sADMList->NumberOfEntries(list), 3);
    log.events.clear();

    // A successful pick makes the entry active and notifies the palette, which reports the
    // zero-based index.
    EXPECT_TRUE(model().PickMenuEntry(Handle(), 2));
    EXPECT_THAT(log.events, ElementsAre("menu 2"));

    // A disabled entry raises nothing, even when it is made the active one.
    EXPECT_FALSE(model().PickMenuEntry(Handle(), 1));
    // The model refuses to pick a disabled entry, so the test makes it active by hand and sends
    // the notification itself. That leaves the decision to the palette's own check.
    sADMEntry->Activate(sADMList->IndexEntry(list, 2), false);
    sADMEntry->Activate(sADMList->IndexEntry(list, 1), true);
    model().NotifyItem(sADMDialog->GetItem(Handle(), kADMMenuItemID), kADMUserChangedNotifier);
    EXPECT_THAT(log.events, ElementsAre("menu 2"));

    // A disabled palette raises nothing.
    sADMDialog->Enable(Handle(), false);
    // The pick itself succeeds because entry 0 is enabled; the unchanged log shows that the
    // palette held the event back.
    EXPECT_TRUE(model().PickMenuEntry(Handle(), 0));
    EXPECT_THAT(log.events, ElementsAre("menu 2"));
}

TEST_F(ADMPaletteTest, PaletteIconsComeThroughTheIconVersionOfTheDialogSuite)
{
    palette = MakePalette(kADMFloatingDialogStyle, 100, 50);
    model().DefineIconResource(21, 16, 16);
    model().DefineIconResource(22, 32, 32);
    // The first ID fills slot 0 and the second slot 1; the different sizes tell them apart.
    palette->SetPaletteIcons(21, 22);
    ADMIconRef const icon0 = model().FindDialog(Handle())->icons[0];
    ADMIconRef const icon1 = model().FindDialog(Handle())->icons[1];
    ASSERT_NE(icon0, nullptr);
    ASSERT_NE(icon1, nullptr);
    EXPECT_EQ(sADMIcon->GetWidth(icon1), 32);
    // The suite is acquired for this one call and handed back once.
    EXPECT_EQ(engine.ReleaseCount(kADMDialogSuite), 1);

    // Without version 10 nothing happens.
    engine.FailAcquire(kADMDialogSuite);
    // The IDs are swapped so that a call that did take effect would change slot 0.
    palette->SetPaletteIcons(22, 21);
    EXPECT_EQ(model().FindDialog(Handle())->icons[0], icon0);
}

TEST_F(ADMPaletteTest, TheArrowCursorIsSetOnTheEdgePixelAndNotOnePixelOutside)
{
    // A raw pointer keeps access to the derived class's methods. The unique_ptr below takes
    // ownership, so it is valid only while that palette lives.
    auto* const ps = new CPSADMPaletteDialog(kDialogID, CString("Palette"), CString("Orvella"), CString("TestPalette"),
                                             CString(CADMPaletteDialog::kDefaultPaletteGroup), -1, kADMFloatingDialogStyle, 100, 50, 0,
                                             true, 0, 0, 0, 0);
    palette.reset(ps);
    EXPECT_EQ(ps->GetPaletteItemHandles().size(), 4u);
    sADMDialog->Move(Handle(), 100, 50);
    ADMRect const r = Bounds(); // at least 206 x 96: the palette's own minimum
    WindowRef const window = ps->GetWindow();
    ASSERT_NE(window, nullptr);

    // Sends a hit-test event for a screen point straight to the window. Arguments go vertical
    // first, as in Point, and the event made here is released here.
    auto hitTest = [window](short v, short h)
    {
        EventRef event = nullptr;
        CreateEvent(nullptr, kEventClassWindow, kEventWindowHitTest, 0.0, 0, &event);
        Point const location{v, h};
        SetEventParameter(event, kEventParamMouseLocation, typeQDPoint, sizeof location, &location);
        SendEventToEventTarget(event, GetWindowEventTarget(window));
        ReleaseEvent(event);
    };
    struct Case
    {
        short v, h;
        bool arrow;
    };
    // All four edges count as inside, unlike a half-open rectangle. With the top at 50, row 50
    // sets the arrow and row 49 does not; the point 60, 110 lies 10 pixels in from the top left
    // corner.
    for (Case const c : {Case{r.bottom, r.right, true}, Case{r.top, r.left, true}, Case{60, 110, true},
                         Case{static_cast<short>(r.bottom + 1), r.right, false}, Case{r.bottom, static_cast<short>(r.right + 1), false},
                         Case{static_cast<short>(r.top - 1), r.left, false}})
    {
        // Overwrites the name left by the previous point, so an old arrow cannot pass for a new
        // one.
        engine.SetCursorName("");
        hitTest(c.v, c.h);
        EXPECT_EQ(engine.CursorName() == CPSADMPaletteDialog::kArrowCursor, c.arrow) << c.v << "," << c.h;
    }
}

} // namespace
