/*
 * Exercises CPluginDialog and CBaseADMDialog against the fixture's model of the dialog manager. A
 * test opens a dialog through a wrapper, drives it through the suites or the model, and checks
 * handles, call counts and recorded callbacks. The dialog's user data links the two sides: it
 * holds the wrapper as a BaseADMDialog pointer. Ownership follows from how the dialog was opened:
 * after Create, destroying the dialog deletes the wrapper, while after Modal the wrapper stays
 * with its scope. A wrapper on the stack that used Create must therefore go before its dialog
 * does, and its destructor then takes the dialog along.
 */
#include "ADMWrapperFixture.h"

#include "Common/Code/GUI/ADM/CBaseADMDialog.h"
#include "Common/Code/GUI/ADM/CPluginDialog.h"
#include "Common/Code/General/CExceptionDialogItemNotFound.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using Common::GUI::ADM::CBaseADMDialog;
using Common::GUI::ADM::CPluginDialog;
using Common::GUI::ADM::CPluginDialogItem;
using Common::GUI::ADM::IADMItem;
using Common::GUI::ADM::IADMNotifier;
using Common::GUI::ADM::IADMPoint;
using ::testing::ElementsAre;

namespace
{

// A plug-in dialog that tells when it goes and what its items report.
class CRecordingDialog : public CPluginDialog
{
public:
    // The deleted flag may be null, but seen is used unchecked and must point to a list that
    // outlives the dialog.
    CRecordingDialog(int dialogID, bool* deleted, std::vector<std::string>* seen) : CPluginDialog(dialogID), m_deleted(deleted), m_seen(seen) {}
    // The flag lies outside the object, so a test can ask about the deletion without touching a
    // dangling pointer.
    ~CRecordingDialog() override
    {
        if (m_deleted != nullptr)
            *m_deleted = true;
    }

    // Records without calling the base. The modeless object is deleted all the same, so the
    // deletion does not depend on this hook.
    void Destroy() override { m_seen->push_back("Destroy"); }
    // Records first and then passes the notification to the base, whose default handling a later
    // test looks for in the model's log.
    void ItemNotify(CPluginDialogItem& item, IADMNotifier& notifier) override
    {
        char type[64] = {};
        sADMNotifier->GetNotifierType(notifier, type, sizeof type);
        m_seen->push_back("item " + std::to_string(sADMItem->GetID(item)) + ": " + type);
        CPluginDialog::ItemNotify(item, notifier);
    }

private:
    bool* m_deleted;
    std::vector<std::string>* m_seen;
};

// Keeps the order of the list, so a test can check the order as well as the content.
std::vector<int> IDs(std::vector<IADMItem> const& items)
{
    std::vector<int> ids;
    for (IADMItem const& item : items)
        ids.push_back(sADMItem->GetID(item));
    return ids;
}

using ADMDialogWrapperTest = ADMWrapperFixture;

TEST_F(ADMDialogWrapperTest, AModelessObjectIsDeletedByItsDestroyCallback)
{
    bool deleted = false;
    std::vector<std::string> seen;
    // Must be on the heap, because destroying the dialog deletes it.
    auto* dialog = new CRecordingDialog(kDialogID, &deleted, &seen);
    char name[] = "Palette";
    dialog->Create(nullptr, name, kDialogID, kADMFloatingDialogStyle, 0);
    // Taken now, since the object cannot be asked once the dialog is destroyed.
    ADMDialogRef const handle = dialog->GetHandle();
    ASSERT_NE(handle, nullptr);
    // User data is untyped, so the stored address must be that of the BaseADMDialog base, which
    // can differ from the address of the whole object.
    EXPECT_EQ(sADMDialog->GetUserData(handle), static_cast<Common::GUI::ADM::BaseADMDialog*>(dialog));

    sADMDialog->Destroy(handle);
    EXPECT_TRUE(deleted);
    EXPECT_THAT(seen, ElementsAre("Destroy"));
    // Deleting it destroyed nothing a second time.
    EXPECT_EQ(engine.CallCount("ADMDialog.Destroy"), 1);
}

TEST_F(ADMDialogWrapperTest, DeletingAModelessObjectDetachesAndDestroysItsDialog)
{
    bool deleted = false;
    std::vector<std::string> seen;
    auto* dialog = new CRecordingDialog(kDialogID, &deleted, &seen);
    char name[] = "Palette";
    dialog->Create(nullptr, name, kDialogID, kADMFloatingDialogStyle, 0);
    ADMDialogRef const handle = dialog->GetHandle();
    delete dialog;
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(seen.empty()); // detached first: its Destroy hook is not called
    // The handle is unknown to the model afterwards, so deleting the wrapper also destroyed its
    // dialog.
    EXPECT_EQ(model().FindDialog(handle), nullptr);
}

TEST_F(ADMDialogWrapperTest, AModalObjectOnlyLosesItsHandleAndItsDestructorLeavesTheDialogManagerAlone)
{
    bool deleted = false;
    std::vector<std::string> seen;
    ADMDialogRef during = nullptr;
    {
        // The inner block ends the wrapper's life before the last two checks, which look at what
        // its destructor did.
        CRecordingDialog dialog(kDialogID, &deleted, &seen);
        // The runner is called while Modal is running and plays the user's part. Handle and items
        // exist during that time, so the item is added here and then clicked.
        model().SetModalRunner(
            [&](ADMDialogRef running)
            {
                during = dialog.GetHandle();
                dialog.AddDialogItem(2);
                model().ClickItem(sADMDialog->GetItem(running, 2));
                // Modal is expected to return 2, the clicked item, and not this -1.
                return -1;
            });
        char name[] = "Modal";
        EXPECT_THROW(dialog.AddDialogItem(2), Common::CExceptionDialogItemNotFound); // no dialog yet
        EXPECT_EQ(dialog.Modal(name, kADMModalDialogStyle, 0), 2);
        EXPECT_NE(during, nullptr);
        // The dialog is gone and the handle cleared, yet the object lives on and can be asked. Its
        // destructor then finds no dialog to destroy, which is why the Destroy count stays at 0.
        EXPECT_EQ(dialog.GetHandle(), nullptr);
        EXPECT_FALSE(deleted);
        EXPECT_THAT(seen, ElementsAre("item 2: ADM User Changed Notifier", "Destroy"));
    }
    EXPECT_TRUE(deleted);
    EXPECT_EQ(engine.CallCount("ADMDialog.Destroy"), 0);
}

TEST_F(ADMDialogWrapperTest, ItemsComeInTheDialogManagersOrderAndByState)
{
    CPluginDialog dialog(kDialogID);
    char name[] = "Palette";
    dialog.Create(nullptr, name, kDialogID, kADMFloatingDialogStyle, 0);
    std::vector<IADMItem> const items = CBaseADMDialog::GetItemsList(dialog.GetDialog());
    EXPECT_THAT(IDs(items), ElementsAre(1, 2, 3, 4));

    // One item differs from the others, so the enabled and the disabled list cannot be confused.
    sADMItem->Enable(dialog.GetItem(2), false);
    EXPECT_THAT(IDs(dialog.GetItemsByState(CBaseADMDialog::kItemEnabled)), ElementsAre(1, 3, 4));
    EXPECT_THAT(IDs(dialog.GetItemsByState(CBaseADMDialog::kItemDisabled)), ElementsAre(2));
    // State 3 selects the same items as kItemEnabled and leaves out the disabled item 2; state 0
    // selects nothing.
    EXPECT_THAT(IDs(dialog.GetItemsByState(static_cast<CBaseADMDialog::ItemState>(3))), ElementsAre(1, 3, 4));
    EXPECT_TRUE(dialog.GetItemsByState(static_cast<CBaseADMDialog::ItemState>(0)).empty());

    // State 0 changes nothing; state 3 enables, then disables: every item ends disabled.
    CBaseADMDialog::SetItemsState(items, static_cast<CBaseADMDialog::ItemState>(0));
    EXPECT_THAT(IDs(dialog.GetItemsByState(CBaseADMDialog::kItemDisabled)), ElementsAre(2));
    CBaseADMDialog::SetItemsState(items, static_cast<CBaseADMDialog::ItemState>(3));
    EXPECT_THAT(IDs(dialog.GetItemsByState(CBaseADMDialog::kItemDisabled)), ElementsAre(1, 2, 3, 4));
    EXPECT_TRUE(dialog.GetItemsByState(CBaseADMDialog::kItemEnabled).empty());
    CBaseADMDialog::SetItemsState(items, CBaseADMDialog::kItemEnabled);
    EXPECT_EQ(dialog.GetItemsByState(CBaseADMDialog::kItemEnabled).size(), 4u);

    CPluginDialog empty(kEmptyDialogID);
    empty.Create(nullptr, name, kEmptyDialogID, kADMFloatingDialogStyle, 0);
    EXPECT_TRUE(CBaseADMDialog::GetItemsList(empty.GetDialog()).empty());
    // A dialog without items must give an empty list for each of these states; the streamed number
    // tells which one failed.
    for (int state = 0; state < 4; ++state)
        EXPECT_TRUE(empty.GetItemsByState(static_cast<CBaseADMDialog::ItemState>(state)).empty()) << state;
}

TEST_F(ADMDialogWrapperTest, TheScreenHitTestIncludesTheEdges)
{
    CPluginDialog dialog(kDialogID);
    char name[] = "Palette";
    dialog.Create(nullptr, name, kDialogID, kADMFloatingDialogStyle, 0);
    // Move takes the horizontal value first, while rectangles and points here start with the
    // vertical one. So the button's top is 10 + 50 = 60 and its left is 10 + 100 = 110.
    sADMDialog->Move(dialog.GetHandle(), 100, 50);
    IADMItem const button(dialog.GetItem(1)); // (10, 10, 34, 34) in the dialog: (60, 110, 84, 134) on the screen

    struct Case
    {
        short v, h;
        bool inside;
    };
    // The first two points are opposite corners, the next two lie on the right and the bottom
    // edge. The last four are one pixel too low, too far right, too high and too far left. A test
    // that left out the right and bottom edges would fail on 134 and 84.
    for (Case const c : {Case{60, 110, true}, Case{84, 134, true}, Case{72, 134, true}, Case{84, 120, true},
                         Case{85, 134, false}, Case{84, 135, false}, Case{59, 110, false}, Case{60, 109, false}})
        EXPECT_EQ(CBaseADMDialog::IsScreenPointInItem(button, IADMPoint(c.v, c.h)), c.inside) << c.v << "," << c.h;

    EXPECT_THAT(IDs(dialog.FindItemsByScreenPoint(IADMPoint(84, 134))), ElementsAre(1));
    EXPECT_TRUE(dialog.FindItemsByScreenPoint(IADMPoint(0, 0)).empty());

    auto* const window = static_cast<WindowRef>(sADMDialog->GetWindowRef(dialog.GetHandle()));
    EXPECT_TRUE(CBaseADMDialog::IsDialogWindow(dialog.GetDialog(), window));
    EXPECT_EQ(CBaseADMDialog::FindDialogByWindow(window), dialog.GetHandle());
    EXPECT_EQ(CBaseADMDialog::FindItemByWindow(window), dialog.GetItem(1));
    EXPECT_EQ(CBaseADMDialog::FindDialogByWindow(nullptr), nullptr);
    // These counts cover all open dialogs, so they hold only if no earlier test left one behind.
    EXPECT_EQ(CBaseADMDialog::GetDialogsList().size(), 1u);
    EXPECT_EQ(CBaseADMDialog::GetAllItemsList().size(), 4u);
}

TEST_F(ADMDialogWrapperTest, DialogItemsAreFoundByIDAndAMissingOneThrows)
{
    bool deleted = false;
    std::vector<std::string> seen;
    auto* dialog = new CRecordingDialog(kDialogID, &deleted, &seen);
    char name[] = "Palette";
    dialog->Create(nullptr, name, kDialogID, kADMFloatingDialogStyle, 0);
    // Only items 1 and 3 get wrappers, although the dialog also has 2 and 4.
    dialog->AddDialogItem(1);
    dialog->AddDialogItem(3);
    EXPECT_EQ(sADMItem->GetID(dialog->GetDialogItem(3)), 3);
    EXPECT_THROW(dialog->AddDialogItem(99), Common::CExceptionDialogItemNotFound);
    // Item 2 exists in the dialog but was not added, so looking it up throws just as adding the
    // missing 99 does. GetItem, in contrast, answers a missing ID with null.
    EXPECT_THROW(dialog->GetDialogItem(2), Common::CExceptionDialogItemNotFound);
    EXPECT_EQ(dialog->GetItem(99), nullptr);

    model().ClickItem(dialog->GetItem(1));
    EXPECT_THAT(seen, ElementsAre("item 1: ADM User Changed Notifier"));
    // The default handling ran after the dialog's own.
    EXPECT_EQ(model().Log().back(), "DefaultNotify item 1 ADM User Changed Notifier");

    // The item wrappers go with their items, the dialog object with its dialog.
    sADMDialog->Destroy(dialog->GetHandle());
    EXPECT_TRUE(deleted);
}

// Counts what reaches it.
class CCountingDialog : public CPluginDialog
{
public:
    explicit CCountingDialog(int dialogID) : CPluginDialog(dialogID) {}
    void Draw(Common::GUI::ADM::IADMDrawer) override { ++draws; }
    // Returns true so that a call that arrives can be told from an ignored one, which gives false.
    bool Track(Common::GUI::ADM::IADMTracker) override
    {
        ++tracks;
        return true;
    }
    void Notify(IADMNotifier) override { ++notifications; }

    int draws = 0;
    int tracks = 0;
    int notifications = 0;
};

TEST_F(ADMDialogWrapperTest, DrawAndTrackForAnotherHandleThanTheObjectsAreIgnoredButNotificationsArrive)
{
    CCountingDialog dialog(kDialogID);
    char name[] = "Palette";
    dialog.Create(nullptr, name, kDialogID, kADMFloatingDialogStyle, 0);
    // Calls for the object's own handle arrive and bring both counters to 1, the value they must
    // still have at the end.
    model().DrawDialog(dialog.GetHandle());
    EXPECT_TRUE(model().TrackDialog(dialog.GetHandle(), kADMButtonDownAction, ADMPoint{}));
    EXPECT_EQ(dialog.draws, 1);
    EXPECT_EQ(dialog.tracks, 1);

    // A second dialog whose user data is the first object.
    ADMDialogRef const other = MakeDialog();
    // The object is now reached from a dialog whose handle is not its own. The callbacks are set
    // by hand because no wrapper created this dialog.
    sADMDialog->SetUserData(other, static_cast<Common::GUI::ADM::BaseADMDialog*>(&dialog));
    sADMDialog->SetDrawProc(other, Common::GUI::ADM::BaseADMDialog::DrawProc);
    sADMDialog->SetTrackProc(other, Common::GUI::ADM::BaseADMDialog::TrackProc);
    sADMDialog->SetNotifyProc(other, Common::GUI::ADM::BaseADMDialog::NotifyProc);
    model().DrawDialog(other);
    EXPECT_FALSE(model().TrackDialog(other, kADMButtonDownAction, ADMPoint{}));
    model().NotifyDialog(other, kADMShowWindowNotifier);
    EXPECT_EQ(dialog.draws, 1);
    EXPECT_EQ(dialog.tracks, 1);
    EXPECT_EQ(dialog.notifications, 1);
    // Cleared before the dialog goes, so nothing that runs during its destruction can reach the
    // object on the stack.
    sADMDialog->SetUserData(other, nullptr);
    sADMDialog->Destroy(other);
}

TEST_F(ADMDialogWrapperTest, TheTitleIsReadIntoAZeroFilledBuffer)
{
    CPluginDialog dialog(kDialogID);
    char name[] = "Palette";
    dialog.Create(nullptr, name, kDialogID, kADMFloatingDialogStyle, 0);
    sADMDialog->SetTextW(dialog.GetHandle(), reinterpret_cast<ADMUnicode const*>(u"Orvella"));
    unsigned short buffer[8];
    // The filler shows how far GetText writes. With a length of 3, places 0 to 2 get "Orv", place
    // 3 the closing zero, and place 4 stays untouched. The length leaves out the terminator, so a
    // buffer needs one place more.
    std::fill(std::begin(buffer), std::end(buffer), 0xAAAA);
    dialog.GetText(buffer, 3);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t const*>(buffer)), u"Orv");
    EXPECT_EQ(buffer[4], 0xAAAA);
    dialog.GetText(nullptr, 3); // nothing to do
}

} // namespace
