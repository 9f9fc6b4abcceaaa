/*
 * Exercises the host's dialog model the way a plug-in does: dialogs and items are created and
 * changed through function tables acquired by name and version, while the model itself plays the
 * user with clicks, tracking and modal answers. Every test starts from a fresh engine in which
 * dialog resource 500 is defined, with a picture button and a text label. Callbacks leave a trace
 * in a shared record, which the test compares with the expected calls. Callbacks given to the
 * tables are plain functions, so they reach that record and the tables through globals and statics
 * set beforehand.
 */
#include "Host/ADM/CADMModel.h"
#include "Host/Editor/CHostEditor.h"
#include "Platform/ADM/ADMDialog.h"
#include "Platform/ADM/ADMDialogGroup.h"
#include "Platform/ADM/ADMItem.h"
#include "Platform/ADM/ADMNotifier.h"
#include "Platform/ADM/ADMTracker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace
{

// What the callbacks of one test saw.
struct SSeen
{
    std::vector<std::string> calls;
    // Starts as a non-null dummy, so a null seen later was written by the item's destroy procedure
    // and is not a leftover.
    ADMDialogRef dialogAtItemDestroy = reinterpret_cast<ADMDialogRef>(1);
    // Starts non-empty for the same reason: an empty list can only be the answer of DrawItem.
    std::vector<std::string> drawnDuringDestroy{"not asked"};
    bool trackedDuringDestroy = true;
};

// Lambdas that capture nothing convert to plain function pointers and cannot see the fixture, so
// they write through this pointer. It is valid from SetUp to TearDown.
SSeen* g_seen = nullptr;

class HostADMModelTest : public ::testing::Test
{
protected:
    // T must be the table type that belongs to the name and version, because the cast from void is
    // unchecked. EXPECT is used since ASSERT cannot return from a function with a result; a failed
    // acquisition is reported and gives null.
    template <typename T>
    T const* Acquire(char const* name, int32_t version)
    {
        void const* suite = nullptr;
        EXPECT_EQ(engine.BasicSuite()->AcquireSuite(name, version, &suite), 0) << name;
        return static_cast<T const*>(suite);
    }

    void SetUp() override
    {
        g_seen = &seen;
        Host::CADMModel::SDialogResource resource;
        resource.width = 200;
        resource.height = 100;
        // ADMRect is top, left, bottom, right: the button {10, 10, 30, 50} is 40 wide and 20 high.
        // The three numbers after its empty text are picture IDs; the label leaves them at their
        // defaults.
        resource.items = {
            {1, kADMPicturePushButtonType, ADMRect{10, 10, 30, 50}, u"", 1000, 1001, 1003, u"Tip"},
            {2, kADMTextStaticType, ADMRect{40, 10, 60, 150}, u"Label"},
        };
        model().DefineDialogResource(500, resource);
    }

    void TearDown() override { g_seen = nullptr; }

    Host::CADMModel& model() { return engine.ADM(); }

    // The initialisation procedure runs inside Create, so it sees the dialog before the move.
    // Afterwards the dialog stands at horizontal 100, vertical 50, and the screen coordinates in
    // the tests are local ones plus that offset.
    ADMDialogRef CreatePalette(ADMDialogInitProc init = nullptr, void* userData = nullptr)
    {
        ADMDialogRef const dialog = dialogs->Create(nullptr, "Palette", 500, kADMFloatingDialogStyle, init, userData, 0);
        dialogs->Move(dialog, 100, 50);
        return dialog;
    }

    // Must stay declared before the suite pointers: members are initialised in declaration order,
    // and their initialisers call Acquire on this engine.
    Host::CHostEditor engine;
    ADMDialogSuite9 const* dialogs = Acquire<ADMDialogSuite9>(kADMDialogSuite, kADMDialogSuiteVersion);
    ADMItemSuite9 const* items = Acquire<ADMItemSuite9>(kADMItemSuite, kADMItemSuiteVersion);
    ADMDialogGroupSuite1 const* groups = Acquire<ADMDialogGroupSuite1>(kADMDialogGroupSuite, kADMDialogGroupSuiteVersion);
    ADMNotifierSuite1 const* notifiers = Acquire<ADMNotifierSuite1>(kADMNotifierSuite, kADMNotifierSuiteVersion);
    ADMTrackerSuite1 const* trackers = Acquire<ADMTrackerSuite1>(kADMTrackerSuite, kADMTrackerSuiteVersion);
    SSeen seen;
};

TEST_F(HostADMModelTest, CreateRunsInitWithUserDataAndItemsOfTheResourceInOrder)
{
    // Static so that the captureless lambda can use it. It is assigned apart from its declaration
    // because a static initialiser would run once only and keep the table of an earlier engine if
    // the test is repeated.
    static ADMDialogSuite9 const* s_dialogs;
    s_dialogs = dialogs;
    // Only the address counts; the callback checks that it arrives as non-null user data.
    int marker = 0;
    ADMDialogRef const dialog = CreatePalette(
        [](ADMDialogRef d) -> ADMErr
        {
            g_seen->calls.push_back(s_dialogs->GetUserData(d) != nullptr ? "init with user data" : "init without");
            return kADMNoErr;
        },
        &marker);
    ASSERT_NE(dialog, nullptr);
    EXPECT_THAT(seen.calls, ElementsAre("init with user data"));

    // The chain follows the resource: item 1, item 2, then null as its end.
    ADMItemRef const first = dialogs->GetItem(dialog, kADMFirstItemID);
    ADMItemRef const second = dialogs->GetNextItem(dialog, first);
    EXPECT_EQ(items->GetID(first), 1);
    EXPECT_EQ(items->GetID(second), 2);
    EXPECT_EQ(dialogs->GetNextItem(dialog, second), nullptr);
    EXPECT_STREQ(items->GetItemType(first), kADMPicturePushButtonType);
    // The fly-out menu of a floating dialog is reached by its reserved ID, not along the chain.
    ADMItemRef const menu = dialogs->GetItem(dialog, kADMMenuItemID);
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(items->GetList(menu), nullptr);

    // A failed initialisation gives no dialog.
    EXPECT_EQ(dialogs->Create(nullptr, "Bad", 500, kADMFloatingDialogStyle, [](ADMDialogRef) -> ADMErr { return 1; }, nullptr, 0), nullptr);
    // The refused dialog is not counted either: only the palette is left in the list, at index 0,
    // and index 1 is past the end.
    EXPECT_EQ(groups->CountDialogs(), 1);
    EXPECT_EQ(groups->GetNthDialog(0), dialog);
    EXPECT_EQ(groups->GetNthDialog(1), nullptr);
}

TEST_F(HostADMModelTest, ScreenRectanglesFollowTheDialogAndIncludeTheEdges)
{
    ADMDialogRef const dialog = CreatePalette();
    ADMItemRef const button = dialogs->GetItem(dialog, 1);
    ADMRect rect{};
    // The button's own rectangle starts at its corner; on the screen it starts at the dialog's
    // position plus the item's place in it: top 50 + 10 = 60, left 100 + 10 = 110, and with a size
    // of 20 by 40 the bottom is 80 and the right 150.
    items->GetLocalRect(button, &rect);
    items->LocalToScreenRect(button, &rect);
    EXPECT_EQ(rect.top, 60);
    EXPECT_EQ(rect.left, 110);
    EXPECT_EQ(rect.bottom, 80);
    EXPECT_EQ(rect.right, 150);
    // Bottom and right belong to the rectangle, so {80, 150} is inside, and one more in either
    // direction is outside.
    EXPECT_TRUE(Host::CADMModel::Contains(rect, ADMPoint{80, 150}));
    EXPECT_FALSE(Host::CADMModel::Contains(rect, ADMPoint{81, 150}));
    EXPECT_FALSE(Host::CADMModel::Contains(rect, ADMPoint{80, 151}));

    // A point is vertical first: {60, 110} less the dialog's position gives v = 60 - 50 and h =
    // 110 - 100.
    ADMPoint point{60, 110};
    dialogs->ScreenToLocalPoint(dialog, &point);
    EXPECT_EQ(point.v, 10);
    EXPECT_EQ(point.h, 10);
}

TEST_F(HostADMModelTest, AReleaseOverTheItemClicksItAndOneOutsideDoesNot)
{
    ADMDialogRef const dialog = CreatePalette();
    ADMItemRef const button = dialogs->GetItem(dialog, 1);
    items->SetNotifyProc(button,
                         [](ADMItemRef, ADMNotifierRef) -> ADMErr
                         {
                             g_seen->calls.push_back("notified");
                             return kADMNoErr;
                         });
    // The first point is the press and the second the release, both on the screen. The release at
    // {80, 150} is on the button's last corner and still clicks; {81, 150} is one row below it.
    EXPECT_TRUE(model().ClickItem(button, ADMPoint{70, 120}, ADMPoint{80, 150}));
    EXPECT_THAT(seen.calls, ElementsAre("notified"));
    EXPECT_FALSE(model().ClickItem(button, ADMPoint{70, 120}, ADMPoint{81, 150}));
    EXPECT_EQ(seen.calls.size(), 1u);
    // The abandoned press must not leave the button in its active state.
    EXPECT_FALSE(items->IsActive(button));

    // A track procedure that answers false turns the release into no click.
    items->SetTrackProc(button, [](ADMItemRef, ADMTrackerRef) -> ADMBoolean { return false; });
    // Called without points, so the position is left to the model's defaults. The count stays at
    // 1, which shows that the notify procedure was not reached.
    EXPECT_FALSE(model().ClickItem(button));
    EXPECT_EQ(seen.calls.size(), 1u);
}

TEST_F(HostADMModelTest, TrackersReportTheActionAndTheMouseAlsoWithoutATracker)
{
    static ADMTrackerSuite1 const* s_trackers;
    s_trackers = trackers;
    ADMDialogRef const dialog = CreatePalette();
    ADMItemRef const button = dialogs->GetItem(dialog, 1);
    items->SetTrackProc(button,
                        [](ADMItemRef, ADMTrackerRef tracker) -> ADMBoolean
                        {
                            // Points are vertical first, but the trace is written horizontal
                            // first. The mouse at v 65, h 115 is 5 right of and 5 below the
                            // button's corner at h 110, v 60, hence "5,5 115,65"; the leading 1 is
                            // TestAction's yes.
                            ADMPoint local{};
                            ADMPoint screen{};
                            s_trackers->GetPoint(tracker, &local);
                            s_trackers->GetMouseLocation(nullptr, &screen);
                            g_seen->calls.push_back(std::to_string(s_trackers->TestAction(tracker, kADMButtonUpAction)) + " " +
                                                    std::to_string(local.h) + "," + std::to_string(local.v) + " " +
                                                    std::to_string(screen.h) + "," + std::to_string(screen.v));
                            return true;
                        });
    model().TrackItem(button, kADMButtonUpAction, ADMPoint{65, 115});
    EXPECT_THAT(seen.calls, ElementsAre("1 5,5 115,65"));
}

TEST_F(HostADMModelTest, GetPointWithoutATrackerAnswersTheMouseOnTheScreen)
{
    static ADMTrackerSuite1 const* s_trackers;
    s_trackers = trackers;
    ADMDialogRef const dialog = CreatePalette();
    ADMItemRef const button = dialogs->GetItem(dialog, 1);
    items->SetTrackProc(button,
                        [](ADMItemRef, ADMTrackerRef tracker) -> ADMBoolean
                        {
                            // The same call answers in two systems: with a tracker relative to the
                            // item, with null on the screen. For the mouse at v 72, h 130 that is
                            // 130 - 110 = 20 and 72 - 60 = 12, against 130 and 72.
                            ADMPoint local{};
                            ADMPoint screen{};
                            s_trackers->GetPoint(tracker, &local);
                            s_trackers->GetPoint(nullptr, &screen);
                            g_seen->calls.push_back(std::to_string(local.h) + "," + std::to_string(local.v) + " " +
                                                    std::to_string(screen.h) + "," + std::to_string(screen.v));
                            return true;
                        });
    model().TrackItem(button, kADMButtonUpAction, ADMPoint{72, 130});
    EXPECT_THAT(seen.calls, ElementsAre("20,12 130,72"));

    // Outside any track call, too.
    model().SetMouseLocation(ADMPoint{9, 7});
    // No tracker exists here, so the answer can only come from the location just set on the model.
    ADMPoint screen{};
    trackers->GetPoint(nullptr, &screen);
    EXPECT_EQ(screen.v, 9);
    EXPECT_EQ(screen.h, 7);
}

TEST_F(HostADMModelTest, TheItemStyleIsRecordedOnTheItem)
{
    ADMDialogRef const dialog = CreatePalette();
    ADMItemRef const label = dialogs->GetItem(dialog, 2);
    EXPECT_EQ(items->GetItemStyle(label), 0);
    items->SetItemStyle(label, 2);
    EXPECT_EQ(items->GetItemStyle(label), 2);
    // Read from the model's own record as well, so that the suite's getter is not the only
    // witness. The button's style must stay 0: the value belongs to one item.
    EXPECT_EQ(model().FindItem(label)->style, 2);
    EXPECT_EQ(items->GetItemStyle(dialogs->GetItem(dialog, 1)), 0);
    // A dead item answers nothing and takes nothing.
    items->SetItemStyle(nullptr, 3);
    EXPECT_EQ(items->GetItemStyle(nullptr), 0);
}

TEST_F(HostADMModelTest, DestroyRunsTheDialogsProcThenItemsWhoseDialogIsGoneAndWhichIgnoreDrawAndTrack)
{
    static ADMItemSuite9 const* s_items;
    static Host::CADMModel* s_model;
    static ADMItemRef s_button;
    s_items = items;
    s_model = &model();
    ADMDialogRef const dialog = CreatePalette();
    // Fetched before Destroy, since the callbacks use the handle while the dialog is being taken
    // down.
    s_button = dialogs->GetItem(dialog, 1);
    dialogs->SetDestroyProc(dialog,
                            [](ADMDialogRef)
                            {
                                // Runs first, in the middle of Destroy. Drawing and tracking the
                                // button from here must have no effect, so "drawn" never enters
                                // the trace, although a draw procedure is set.
                                g_seen->calls.push_back("dialog destroyed");
                                g_seen->drawnDuringDestroy = s_model->DrawItem(s_button);
                                g_seen->trackedDuringDestroy = s_model->TrackItem(s_button, kADMButtonUpAction, ADMPoint{}).delivered;
                            });
    items->SetDestroyProc(s_button,
                          [](ADMItemRef item)
                          {
                              g_seen->calls.push_back("item destroyed");
                              // The item's handle still works inside its own destroy procedure,
                              // but its dialog is already gone, so the answer is null.
                              g_seen->dialogAtItemDestroy = s_items->GetDialog(item);
                          });
    items->SetDrawProc(s_button, [](ADMItemRef, ADMDrawerRef) { g_seen->calls.push_back("drawn"); });
    dialogs->Destroy(dialog);
    EXPECT_THAT(seen.calls, ElementsAre("dialog destroyed", "item destroyed"));
    EXPECT_EQ(seen.dialogAtItemDestroy, nullptr);
    EXPECT_TRUE(seen.drawnDuringDestroy.empty());
    EXPECT_FALSE(seen.trackedDuringDestroy);
    // Handles of the gone dialog and item are refused, not used.
    EXPECT_EQ(dialogs->GetUserData(dialog), nullptr);
    // A dead handle gives 0, which is neither of the IDs in the resource.
    EXPECT_EQ(items->GetID(s_button), 0);
    EXPECT_TRUE(model().DrawItem(s_button).empty());
    EXPECT_EQ(groups->CountDialogs(), 0);
}

TEST_F(HostADMModelTest, ModalRunsUntilTheRunnerAnswersThenDestroysTheDialog)
{
    // Plays the user while Modal is running. It may capture the fixture, unlike the callbacks
    // passed to the suites.
    model().SetModalRunner(
        [this](ADMDialogRef dialog)
        {
            seen.calls.push_back(dialogs->IsVisible(dialog) ? "shown" : "hidden");
            model().ClickItem(dialogs->GetItem(dialog, 2));
            return -1;
        });
    // A click on item 2 closes a modal dialog with that item (ADM's default notification).
    EXPECT_EQ(dialogs->Modal(nullptr, "Modal", 500, kADMModalDialogStyle, nullptr, nullptr, 0), 2);
    // Modal returned 2 although the runner answered -1: the item that closed the dialog decides
    // the result. The trace shows that the dialog was already visible when the runner started.
    EXPECT_THAT(seen.calls, ElementsAre("shown"));
    EXPECT_EQ(groups->CountDialogs(), 0);
}

TEST_F(HostADMModelTest, SizeAndShowNotifyTheDialogAndGroupInfoIsKeptAsGiven)
{
    static ADMNotifierSuite1 const* s_notifiers;
    s_notifiers = notifiers;
    ADMDialogRef const dialog = CreatePalette();
    dialogs->SetNotifyProc(dialog,
                           [](ADMDialogRef, ADMNotifierRef notifier)
                           {
                               char type[64] = {};
                               s_notifiers->GetNotifierType(notifier, type, sizeof type);
                               g_seen->calls.push_back(type);
                           });
    dialogs->Size(dialog, 300, 120);
    // The size is unchanged, so this call must not notify; the trace holds a single bounds change,
    // followed by the show.
    dialogs->Size(dialog, 300, 120);
    dialogs->Show(dialog, true);
    EXPECT_THAT(seen.calls, ElementsAre(kADMBoundsChangedNotifier, kADMShowWindowNotifier));

    char const* group = nullptr;
    int32_t code = kADMDialogGroupUnsetCode;
    // A dialog that was never put in a group succeeds with a null name and the unset code.
    EXPECT_EQ(groups->GetDialogGroupInfo(dialog, &group, &code), kADMNoErr);
    EXPECT_EQ(group, nullptr);
    EXPECT_EQ(code, kADMDialogGroupUnsetCode);
    EXPECT_EQ(groups->SetDialogGroupInfo(dialog, "Group", 0x20000 | 0x10000), kADMNoErr);
    EXPECT_EQ(groups->GetDialogGroupInfo(dialog, &group, &code), kADMNoErr);
    EXPECT_STREQ(group, "Group");
    // The code comes back with both bits and counts as collapsed; 0x10000 alone does not, so
    // 0x20000 makes the difference.
    EXPECT_TRUE(groups->IsCollapsed(code));
    EXPECT_FALSE(groups->IsCollapsed(0x10000));
}

} // namespace
