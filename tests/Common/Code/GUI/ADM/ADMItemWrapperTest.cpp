/*
 * Exercises the item wrappers CADMItem, CPSADMItem and CPSADMHyperlink against the fixture's model
 * of the dialog manager. Constructing a wrapper with a dialog and an existing ID puts it into the
 * item's user data, and from then on draw, track and mouse events reach it. The tests trigger
 * these and compare the returned drawing calls, or the pictures and help contents recorded by the
 * shared CCarbonServices instance. An installed wrapper belongs to its item and is deleted with
 * it, which is why a bare new without a stored pointer is enough here.
 */
#include "ADMWrapperFixture.h"

#include "Common/Code/GUI/ADM/CADMItem.h"
#include "Common/Code/GUI/ADM/CPSADMHyperlink.h"
#include "Common/Code/GUI/ADM/CPSADMItem.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using Common::GUI::ADM::BaseADMItem;
using Common::GUI::ADM::CADMItem;
using Common::GUI::ADM::CCarbonServices;
using Common::GUI::ADM::IADMDialog;
using Common::GUI::ADM::IADMDrawer;
using Common::GUI::ADM::IADMTracker;
using Common::Photoshop::GUI::ADM::CPSADMHyperlink;
using Common::Photoshop::GUI::ADM::CPSADMItem;
using ::testing::ElementsAre;

namespace
{

// Gives each test a new dialog from the fixture, with the base set up first because MakeDialog
// depends on it.
class ADMItemWrapperTest : public ADMWrapperFixture
{
protected:
    void SetUp() override
    {
        ADMWrapperFixture::SetUp();
        dialog = MakeDialog();
    }

    ADMItemRef Item(int id) const { return sADMDialog->GetItem(dialog, id); }
    // The IDs of the pictures the last draws drew.
    static std::vector<int> Drawn()
    {
        // Lists what was drawn since the last Reset of the shared services, so a test resets them
        // before the draw it wants to look at.
        std::vector<int> ids;
        for (auto const& drawn : CCarbonServices::Instance().DrawnPictures())
            ids.push_back(drawn.id);
        return ids;
    }

    ADMDialogRef dialog = nullptr;
};

TEST_F(ADMItemWrapperTest, AWrapperForAMissingIDHasNoHandleAndTouchesNothing)
{
    {
        // No item owns this wrapper, so it can live on the stack. The block ends before the counts
        // are read, so they cover the destructor as well as the constructor.
        CADMItem missing(IADMDialog(dialog), 99);
        EXPECT_EQ(missing.GetHandle(), nullptr);
    }
    EXPECT_EQ(engine.CallCount("ADMItem.SetUserData"), 0);
    EXPECT_EQ(engine.CallCount("ADMItem.SetDrawProc"), 0);
}

TEST_F(ADMItemWrapperTest, AnInstalledWrapperDiesWithItsItemAndAnEarlyDeleteDetachesIt)
{
    auto* const wrapper = new CADMItem(dialog, 2);
    // The stored address must be that of the BaseADMItem base, since user data carries no type.
    EXPECT_EQ(sADMItem->GetUserData(Item(2)), static_cast<BaseADMItem*>(wrapper));
    delete wrapper;
    EXPECT_EQ(sADMItem->GetUserData(Item(2)), nullptr);
    // Drawing falls back to the default, which shows that the item no longer calls into the
    // deleted wrapper.
    EXPECT_THAT(model().DrawItem(Item(2)), ElementsAre("DefaultDraw item 2"));

    // A new item made through a wrapper carries it as user data before its init runs.
    auto* const made = new CADMItem(static_cast<ADMDialogRef>(nullptr), 0);
    // The wrapper starts without a handle, and Create makes the item and ties the two together.
    // From here the item owns the wrapper.
    ADMItemRef const item = made->Create(dialog, Common::GUI::ADM::IADMRect(0, 0, 10, 10), kADMUserType, 7);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(sADMItem->GetUserData(item), static_cast<BaseADMItem*>(made));
    sADMItem->Destroy(item); // deletes the wrapper (ASan would report a leak otherwise)
}

TEST_F(ADMItemWrapperTest, PictureButtonsChooseTheirPictureWithFallbacks)
{
    new CPSADMItem(dialog, 1);
    new CPSADMItem(dialog, 4);
    struct Case
    {
        int item;
        bool enabled, active, rollover;
        int drawn;
    };
    // Item 1 has pictures for normal (1000), disabled (1001) and rollover (1003), but none for
    // pressed. Disabled wins over the other states. Pressed wins over rollover and falls back to
    // 1000. Item 4 has the single picture 1010, which serves for each state.
    Case const cases[] = {
        {1, true, false, false, 1000},  {1, false, false, false, 1001}, {1, false, true, true, 1001},
        {1, true, true, false, 1000},   {1, true, false, true, 1003},   {1, true, true, true, 1000},
        {4, false, false, false, 1010}, {4, true, false, true, 1010},   {4, true, true, false, 1010},
    };
    for (Case const& c : cases)
    {
        sADMItem->Enable(Item(c.item), c.enabled);
        sADMItem->Activate(Item(c.item), c.active);
        sADMItem->SetInRolloverState(Item(c.item), c.rollover);
        // Drops the pictures of the previous case, so that Drawn returns exactly one ID.
        CCarbonServices::Instance().Reset();
        // The picture does not pass through the drawer, so the drawer's calls show just the
        // clearing.
        EXPECT_THAT(model().DrawItem(Item(c.item)), ElementsAre("Clear")) << c.item;
        EXPECT_THAT(Drawn(), ElementsAre(c.drawn)) << c.item << c.enabled << c.active << c.rollover;
    }

    // Pressed with a selected picture of its own.
    auto* const button = static_cast<CPSADMItem*>(sADMItem->GetUserData(Item(1)));
    // Now pressed no longer falls back to 1000. Item 1 is still in the rollover state from its
    // last case, so 1002 also has to win over the rollover picture 1003.
    button->SetSelectedPictureID(1002);
    sADMItem->Enable(Item(1), true);
    sADMItem->Activate(Item(1), true);
    CCarbonServices::Instance().Reset();
    model().DrawItem(Item(1));
    EXPECT_THAT(Drawn(), ElementsAre(1002));
    // Drawn into the item's bounds.
    EXPECT_EQ(CCarbonServices::Instance().DrawnPictures().front().frame.right, 34);

    // Every picture is the wrapper's own and goes with it.
    EXPECT_GT(CCarbonServices::Instance().LivePictureCount(), 0);
    sADMDialog->Destroy(dialog);
    EXPECT_EQ(CCarbonServices::Instance().LivePictureCount(), 0);
}

TEST_F(ADMItemWrapperTest, AReleaseOutsideTheButtonRedrawsItInactiveAndClicksNothing)
{
    new CPSADMItem(dialog, 1); // (60, 110, 84, 134) on the screen
    int clicks = 0;
    model().ClearLog();
    // Points are given vertical first: 70, 120 lies inside the button, and pressing there makes it
    // active.
    model().TrackItem(Item(1), kADMButtonDownAction, ADMPoint{70, 120});
    EXPECT_TRUE(sADMItem->IsActive(Item(1)));
    model().Record("invalidations before");
    // The horizontal 135 is one pixel past the right edge at 134. The release must end the press
    // without a click and ask for one redraw, or the button would go on looking pressed.
    auto const outside = model().TrackItem(Item(1), kADMButtonUpAction, ADMPoint{70, 135});
    EXPECT_FALSE(outside.tracked);
    EXPECT_FALSE(outside.clicked);
    EXPECT_FALSE(sADMItem->IsActive(Item(1)));
    EXPECT_EQ(model().FindItem(Item(1))->invalidations, 1);

    // On the edge it is a click.
    model().TrackItem(Item(1), kADMButtonDownAction, ADMPoint{70, 120});
    // The bottom right corner still counts as inside. A new button-down comes first because the
    // release outside ended the previous press.
    clicks += model().TrackItem(Item(1), kADMButtonUpAction, ADMPoint{84, 134}).clicked ? 1 : 0;
    EXPECT_EQ(clicks, 1);
}

TEST_F(ADMItemWrapperTest, AStaticTextIsDrawnAtTheOffsetTheDrawerComputes)
{
    auto* const label = new CPSADMItem(dialog, 2);
    std::u16string const text = u"Datum";
    label->SetText(reinterpret_cast<unsigned short const*>(text.c_str()));
    // 20 pixels high: (20 - 12) / 2 + 12 - 2 = 14.
    EXPECT_THAT(model().DrawItem(Item(2)), ElementsAre("Clear", "DrawTextW 0,14 \"Datum\""));

    unsigned short buffer[8] = {};
    // A length of 0 means no limit, so the buffer must hold the whole text and its terminator: 5 +
    // 1 of the 8 places.
    label->GetText(buffer, 0);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t const*>(buffer)), u"Datum");
    // Without clearing, the rest of "Datum" could follow the two characters read next.
    std::fill(std::begin(buffer), std::end(buffer), 0);
    label->GetText(buffer, 2);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t const*>(buffer)), u"Da");
    EXPECT_EQ(label->GetTextLength(), 5);
}

TEST_F(ADMItemWrapperTest, AHyperlinkIsShortenedFromTheMiddleUntilItFitsAndClicksBesideItAreIgnored)
{
    // The text has 15 characters, so it needs 90 pixels and does not fit. Shortened texts keep
    // equally many characters on each side of the three dots and so have an odd length: 11 would
    // take 66 pixels, 9 take 54 and fit.
    auto* const link = new CPSADMHyperlink(dialog, 3); // 60 wide, 14 high; 6 pixels a character
    std::u16string const text = u"www.example.org";
    link->SetText(reinterpret_cast<unsigned short const*>(text.c_str()));
    EXPECT_THAT(model().DrawItem(Item(3)), ElementsAre("Clear", "SetADMColor 65535", "DrawLine 0,13 54,13", "SetDrawMode 1",
                                                       "DrawTextW 0,11 \"www...org\""));
    // The hot rectangle covers the drawn text and not the whole item: it starts at 10 and ends at
    // 10 + 54 = 64.
    EXPECT_EQ(link->GetHotRect(), Common::GUI::ADM::IADMRect(70, 10, 84, 64));

    // A short text keeps its width: the hot rectangle ends where the text ends.
    std::u16string const shortText = u"Help";
    link->SetText(reinterpret_cast<unsigned short const*>(shortText.c_str()));
    model().DrawItem(Item(3));
    // Four characters take 24 pixels, so the right side moves to 10 + 24 = 34.
    EXPECT_EQ(link->GetHotRect(), Common::GUI::ADM::IADMRect(70, 10, 84, 34));
    // The dialog is at (100, 50): the text covers h 110 to 134 on the screen.
    EXPECT_TRUE(model().ClickItem(Item(3), ADMPoint{125, 134}, ADMPoint{125, 134}));
    // One pixel beyond the text but well within the item, which reaches to 170 on the screen. The
    // link itself has to refuse this click.
    EXPECT_FALSE(model().ClickItem(Item(3), ADMPoint{125, 135}, ADMPoint{125, 135}));

    // A disabled link has no underline.
    sADMItem->Enable(Item(3), false);
    EXPECT_THAT(model().DrawItem(Item(3)), ElementsAre("Clear", "SetDrawMode 1", "DrawTextW 0,11 \"Help\""));
}

TEST_F(ADMItemWrapperTest, AHyperlinkNarrowerThanTheEllipsisEndsEmptyWithoutNegativeCounts)
{
    auto* const link = new CPSADMHyperlink(dialog, 3);
    // abcdef, a...f, ... (the middle clip of an odd count), .., . fits in one character's room.
    sADMItem->Size(Item(3), 10, 14);
    // At 10 pixels one character of 6 fits and two do not, so the shortening has to go on past the
    // three dots themselves.
    std::u16string const text = u"abcdef";
    link->SetText(reinterpret_cast<unsigned short const*>(text.c_str()));
    EXPECT_THAT(model().DrawItem(Item(3)), ElementsAre("Clear", "SetADMColor 65535", "DrawLine 0,13 6,13", "SetDrawMode 1",
                                                       "DrawTextW 0,11 \".\""));
    sADMItem->Size(Item(3), 4, 14); // no room at all
    // Nothing fits into 4 pixels, so the text ends empty. The calls are still made, with a line of
    // no length and an empty text.
    EXPECT_THAT(model().DrawItem(Item(3)), ElementsAre("Clear", "SetADMColor 65535", "DrawLine 0,13 0,13", "SetDrawMode 1",
                                                       "DrawTextW 0,11 \"\""));

    struct Case
    {
        std::u16string from, to;
    };
    // Six characters keep one on each side of the dots. Five cannot keep equal sides and drop
    // straight to the three dots. From four down the last character goes. Each step makes the text
    // shorter until it is empty, and empty stays empty, so repeated shortening comes to an end.
    for (Case const& c : {Case{u"abcdef", u"a...f"}, Case{u"abcde", u"..."}, Case{u"abcd", u"abc"}, Case{u"...", u".."},
                          Case{u"a", u""}, Case{u"", u""}})
    {
        Common::CString const shorter = CPSADMHyperlink::ShortenByOne(Common::CString(reinterpret_cast<unsigned short const*>(c.from.c_str())));
        EXPECT_EQ(shorter.toStdU16String(), c.to);
    }
}

TEST_F(ADMItemWrapperTest, MouseMovesSetTheRolloverStateAndTheHelpTag)
{
    new CPSADMItem(dialog, 1);
    new CPSADMItem(dialog, 4);
    auto* const window = static_cast<WindowRef>(sADMDialog->GetWindowRef(dialog));
    CCarbonServices& services = CCarbonServices::Instance();

    MoveMouse(window, 84, 134); // the bottom right corner of button 1
    EXPECT_TRUE(sADMItem->IsInRolloverState(Item(1)));
    EXPECT_FALSE(sADMItem->IsInRolloverState(Item(4)));
    // Asserted and not just expected, because back() on an empty list would be undefined.
    ASSERT_EQ(services.HelpContents().size(), 1u);
    auto const& [tagged, content] = services.HelpContents().back();
    EXPECT_EQ(tagged, window);
    EXPECT_EQ(content.version, 3);
    EXPECT_EQ(content.tagSide, 9);
    EXPECT_EQ(content.content[0].contentType, CCarbonServices::kHMCFStringLocalizedContent);
    EXPECT_EQ(content.content[0].text, u"Georeference");
    EXPECT_EQ(content.content[1].contentType, CCarbonServices::kHMNoContent);
    // The help tag's rectangle is in screen coordinates: left 10 + 100 = 110, bottom 34 + 50 = 84.
    EXPECT_EQ(content.absHotRect.left, 110);
    EXPECT_EQ(content.absHotRect.bottom, 84);
    EXPECT_EQ(services.HelpTagsDisplayed(), true);

    // An empty tip still gets its record, with empty text, and turns help tags off.
    MoveMouse(window, 70, 160);
    // A single move clears the state of the button left behind and sets that of the button
    // entered.
    EXPECT_FALSE(sADMItem->IsInRolloverState(Item(1)));
    EXPECT_TRUE(sADMItem->IsInRolloverState(Item(4)));
    ASSERT_EQ(services.HelpContents().size(), 2u);
    EXPECT_TRUE(services.HelpContents().back().second.content[0].text.empty());
    EXPECT_EQ(services.HelpTagsDisplayed(), false);

    // Outside the dialog nothing changes.
    MoveMouse(window, 10, 10);
    // Button 4 stays in the rollover state, as a point outside the dialog does not count as
    // leaving it.
    EXPECT_TRUE(sADMItem->IsInRolloverState(Item(4)));
    EXPECT_EQ(services.HelpContents().size(), 2u);
}

TEST_F(ADMItemWrapperTest, AWrapperDeletedBeforeItsWindowIsNoLongerReachedByItsEvents)
{
    auto* const button = new CPSADMItem(dialog, 1);
    auto* const window = static_cast<WindowRef>(sADMDialog->GetWindowRef(dialog));
    // The wrapper adds two handlers to the window's event target. The window outlives the wrapper
    // here, so deleting the wrapper has to remove both.
    EXPECT_EQ(CarbonUI::CEventModel::Instance().HandlerCount(GetWindowEventTarget(window)), 2u);
    delete button;
    EXPECT_EQ(CarbonUI::CEventModel::Instance().HandlerCount(GetWindowEventTarget(window)), 0u);
    // This point is inside button 1 and would set its rollover state if a handler were still at
    // work.
    MoveMouse(window, 70, 120);
    EXPECT_FALSE(sADMItem->IsInRolloverState(Item(1)));
}

// Draws and tracks itself by recording; when it goes, it calls the callbacks of another item.
class CProbeItem : public CADMItem
{
public:
    // The list must outlive the item, since the destructor may write to it. The other item is
    // optional; with null the destructor does nothing.
    CProbeItem(ADMDialogRef dialog, int id, std::vector<std::string>* seen, ADMItemRef other = nullptr)
        : CADMItem(dialog, id), m_seen(seen), m_other(other)
    {
    }
    // Runs while the dialog is being torn down and calls the static callbacks for the other item.
    // The null drawer and tracker are passed on the understanding that such calls are dropped
    // before either is used.
    ~CProbeItem() override
    {
        if (m_other != nullptr)
        {
            DrawProc(m_other, nullptr);
            m_seen->push_back(TrackProc(m_other, nullptr) ? "tracked" : "not tracked");
        }
    }
    void Draw(IADMDrawer) override { m_seen->push_back("draw " + std::to_string(sADMItem->GetID(*this))); }
    // Returns true, so a call that got through would be logged as "tracked".
    bool Track(IADMTracker) override
    {
        m_seen->push_back("track " + std::to_string(sADMItem->GetID(*this)));
        return true;
    }

private:
    std::vector<std::string>* m_seen;
    ADMItemRef m_other;
};

TEST_F(ADMItemWrapperTest, DrawAndTrackCallsForAnItemWhoseDialogIsGoneAreIgnored)
{
    std::vector<std::string> seen;
    new CProbeItem(dialog, 1, &seen, Item(2));
    new CProbeItem(dialog, 2, &seen);
    // Shows that item 2's callbacks do arrive while its dialog exists; otherwise the silence
    // checked later would prove nothing.
    model().DrawItem(Item(2));
    EXPECT_THAT(seen, ElementsAre("draw 2"));
    seen.clear();
    // Item 1's wrapper goes first and calls into item 2, whose dialog is already gone.
    sADMDialog->Destroy(dialog);
    // The single entry covers both callbacks: a draw that got through would have put "draw 2" in
    // front, and a track would have added "track 2" and "tracked".
    EXPECT_THAT(seen, ElementsAre("not tracked"));
}

} // namespace
