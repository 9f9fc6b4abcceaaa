/*
 * Checks that the host's menus and the Preferences and Quit commands are disabled while something
 * modal runs and afterwards return to the state they had before. Each test starts from the bar the
 * fixture holds, may disable an entry first, and enters the modal state through the scoped guard,
 * the menu bar object, the counted static calls or a dialog run. The guard and the static calls
 * keep counts, so nested begins need as many ends before the menus return.
 */
#include <gtest/gtest.h>

#include <QDialog>

#include "Common/Code/GUI/CDisableHostAppMenuBar.h"
#include "Common/Code/GUI/CHostAppMenuBar.h"
#include "Common/Code/GUI/QtDialogExecWrapper.h"
#include "GuiTestSupport.h"

namespace
{
using GuiTest::HostMenuBar;
using GuiTest::kPrefsCommand;
using GuiTest::kQuitCommand;

class MenuBarTest : public GuiTest::GuiFixture
{
protected:
    // Menus 2 to 4 are judged as whole menus, the application menu by its items and by the two
    // commands.
    void ExpectModal() const
    {
        for (int position = 2; position <= 4; ++position)
            EXPECT_FALSE(bar.MenuEnabled(position)) << position;
        EXPECT_EQ(0, bar.EnabledApplicationItems());
        EXPECT_FALSE(HostMenuBar::CommandEnabled(kPrefsCommand));
        EXPECT_FALSE(HostMenuBar::CommandEnabled(kQuitCommand));
    }

    HostMenuBar bar;
};

TEST_F(MenuBarTest, NestedGuardsChangeTheBarOnceAndKeepADisabledMenuDisabled)
{
    // In the Carbon call item 0 means the menu as a whole. This menu and application item 3 must
    // still be disabled once the guards are gone.
    DisableMenuItem(bar.Menu(3), 0); // Edit was disabled before
    DisableMenuItem(bar.applicationMenu, 3);
    {
        CDisableHostAppMenuBar const outer;
        ExpectModal();
        EXPECT_EQ(0, CarbonUI::CMenuModel::Instance().HilitedMenu());
        // The inner guard must not remember the modal state as the state to go back to, nor
        // touch the bar at all.
        EnableMenuItem(bar.Menu(4), 0);
        {
            CDisableHostAppMenuBar const inner;
            // Menu 4 was enabled by hand under the outer guard, so finding it enabled here proves
            // that the inner constructor did not disable the bar again.
            EXPECT_TRUE(bar.MenuEnabled(4));
            EXPECT_EQ(2, CDisableHostAppMenuBar::RefCount());
        }
        EXPECT_TRUE(bar.MenuEnabled(4));
        // If the inner destructor restored the bar, menu 2 would already be enabled here.
        EXPECT_FALSE(bar.MenuEnabled(2));
    }
    EXPECT_EQ(0, CDisableHostAppMenuBar::RefCount());
    EXPECT_TRUE(bar.MenuEnabled(2));
    EXPECT_FALSE(bar.MenuEnabled(3));
    EXPECT_TRUE(bar.MenuEnabled(4));
    // An untouched bar has 6 enabled application items; item 3 was disabled beforehand, which
    // leaves 5.
    EXPECT_EQ(5, bar.EnabledApplicationItems());
    EXPECT_FALSE(bar.ApplicationItemEnabled(3));
    EXPECT_TRUE(HostMenuBar::CommandEnabled(kPrefsCommand));
    EXPECT_TRUE(HostMenuBar::CommandEnabled(kQuitCommand));
    // A count of 1 shows that the guards left no extra reference on the root menu.
    EXPECT_EQ(1, bar.root->retainCount);
}

TEST_F(MenuBarTest, ApplicationMenuItemsAreCountedOnTheApplicationMenu)
{
    // The test needs the longer application menu: a loop bounded by the root's item count would
    // leave its last items enabled, and the check for 0 would fail.
    ASSERT_GT(CountMenuItems(bar.applicationMenu), CountMenuItems(bar.root));
    CHostAppMenuBar menuBar;
    menuBar.SetModalState(true);
    EXPECT_EQ(0, bar.EnabledApplicationItems());
    menuBar.SetModalState(false);
    EXPECT_EQ(6, bar.EnabledApplicationItems());
}

TEST_F(MenuBarTest, CountedModalStateKeepsPreferencesAndQuitDisabledAndRestoresThem)
{
    DisableMenuItem(bar.Menu(2), 0);
    QtDialogExecWrapper::mac_set_modal_state(true);
    QtDialogExecWrapper::mac_set_modal_state(true);
    EXPECT_TRUE(QtDialogExecWrapper::IsMenuBarModal());
    ExpectModal();
    // The count goes from 2 to 1 here, so the bar must still be modal.
    QtDialogExecWrapper::mac_set_modal_state(false);
    ExpectModal();
    QtDialogExecWrapper::mac_set_modal_state(false);
    EXPECT_FALSE(QtDialogExecWrapper::IsMenuBarModal());
    EXPECT_FALSE(bar.MenuEnabled(2));
    EXPECT_TRUE(bar.MenuEnabled(3));
    EXPECT_EQ(6, bar.EnabledApplicationItems());
    EXPECT_TRUE(HostMenuBar::CommandEnabled(kPrefsCommand));
    EXPECT_TRUE(HostMenuBar::CommandEnabled(kQuitCommand));

    // An unmatched end changes nothing and does not unbalance the count.
    QtDialogExecWrapper::mac_set_modal_state(false);
    // At -1 the next begin would only bring the count back to 0 and leave the menus enabled.
    EXPECT_EQ(0, QtDialogExecWrapper::ModalStateCount());
    EXPECT_TRUE(bar.MenuEnabled(3));
}

TEST_F(MenuBarTest, CommandDisabledBeforeTheModalStateStaysDisabled)
{
    DisableMenuCommand(nullptr, kQuitCommand);
    QtDialogExecWrapper::mac_set_modal_state(true);
    {
        CDisableHostAppMenuBar const guard;
        ExpectModal();
    }
    // The guard ended inside the counted state, so its end must not bring the commands back.
    ExpectModal();
    QtDialogExecWrapper::mac_set_modal_state(false);
    EXPECT_FALSE(HostMenuBar::CommandEnabled(kQuitCommand));
    EXPECT_TRUE(HostMenuBar::CommandEnabled(kPrefsCommand));
}

TEST_F(MenuBarTest, CommandsFollowInTheDockMenu)
{
    CarbonUI::CMenuModel& model = CarbonUI::CMenuModel::Instance();
    MenuRef const dock = model.NewMenu("Dock", 300);
    // The Dock menu has a Quit item of its own, which must change together with the one in the
    // bar.
    model.AppendItem(dock, "Quit", kQuitCommand);
    model.SetDockTileMenu(dock);
    CHostAppMenuBar::SetCommandEnabled(kQuitCommand, false);
    EXPECT_FALSE(IsMenuCommandEnabled(dock, kQuitCommand));
    EXPECT_FALSE(HostMenuBar::CommandEnabled(kQuitCommand));
    QtDialogExecWrapper::mac_command_set_enabled(static_cast<int>(kQuitCommand), true);
    EXPECT_TRUE(IsMenuCommandEnabled(dock, kQuitCommand));
}

TEST_F(MenuBarTest, DialogRunHoldsTheMenusModalThenSelectsTheFrontWindow)
{
    int selections = 0;
    QtDialogExecWrapper::SetFrontDocumentWindowSelector([&] { ++selections; });
    QDialog dialog;
    // Starts as true so that false can only come from the action having run.
    bool quitDuringRun = true;
    Common::GUI::CResponder::Get().PushAction(
        [&](QDialog& running)
        {
            quitDuringRun = HostMenuBar::CommandEnabled(kQuitCommand);
            // The front window may be selected only after the dialog has closed.
            EXPECT_EQ(0, selections);
            running.done(7);
        });
    EXPECT_EQ(7, QtDialogExecWrapper::exec(&dialog));
    // The selector refers to a local counter, so it is removed before the test returns.
    QtDialogExecWrapper::SetFrontDocumentWindowSelector(nullptr);
    EXPECT_FALSE(quitDuringRun);
    EXPECT_TRUE(HostMenuBar::CommandEnabled(kQuitCommand));
    EXPECT_EQ(1, selections);
}

} // namespace
