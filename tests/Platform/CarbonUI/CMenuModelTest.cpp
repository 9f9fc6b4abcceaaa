#include <gtest/gtest.h>

#include "Platform/CarbonUI/CMenuModel.h"
#include "Platform/CarbonUI/Menus.h"

namespace
{
constexpr MenuCommand kPrefs = 0x70726566; // 'pref'
constexpr MenuCommand kQuit = 0x71756974;  // 'quit'

class MenuModelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        model.Reset();
        root = model.BuildMenuBar({"Editor", "File", "Edit"}, 3);
        MenuRef applicationMenu = nullptr;
        ASSERT_EQ(noErr, GetMenuItemHierarchicalMenu(root, 1, &applicationMenu));
        prefsItem = model.AppendItem(applicationMenu, "Preferences...", kPrefs);
        GetMenuItemHierarchicalMenu(root, 3, &editMenu);
        MenuRef const submenu = model.NewMenu("Recent", 200);
        model.AppendItem(submenu, "Quit", kQuit);
        model.SetSubmenu(editMenu, 2, submenu);
        nested = submenu;
    }
    void TearDown() override { model.Reset(); }

    CarbonUI::CMenuModel& model = CarbonUI::CMenuModel::Instance();
    MenuRef root = nullptr;
    MenuRef editMenu = nullptr;
    MenuRef nested = nullptr;
    MenuItemIndex prefsItem = 0;
};

TEST_F(MenuModelTest, RootMenuIsRetainedForEachAcquireAndReleasedOnce)
{
    MenuRef const acquired = AcquireRootMenu();
    EXPECT_EQ(root, acquired);
    EXPECT_EQ(2, root->retainCount);
    EXPECT_EQ(noErr, ReleaseMenu(acquired));
    EXPECT_EQ(1, root->retainCount);
    EXPECT_EQ(3, CountMenuItems(root));
}

TEST_F(MenuModelTest, ItemZeroIsTheWholeMenuAndLeavesItemsAlone)
{
    DisableMenuItem(editMenu, 0);
    EXPECT_FALSE(IsMenuItemEnabled(editMenu, 0));
    EXPECT_TRUE(IsMenuItemEnabled(editMenu, 1));
    DisableMenuItem(editMenu, 1);
    EnableMenuItem(editMenu, 0);
    EXPECT_TRUE(IsMenuItemEnabled(editMenu, 0));
    EXPECT_FALSE(IsMenuItemEnabled(editMenu, 1));
}

TEST_F(MenuModelTest, CommandsAreFoundInSubmenusWhenNoMenuIsGiven)
{
    EXPECT_TRUE(IsMenuCommandEnabled(nullptr, kQuit));
    DisableMenuCommand(nullptr, kQuit);
    EXPECT_FALSE(IsMenuItemEnabled(nested, 1));
    EXPECT_FALSE(IsMenuCommandEnabled(nullptr, kQuit));
    DisableMenuCommand(nullptr, kPrefs);
    EXPECT_FALSE(IsMenuCommandEnabled(root, kPrefs));
    EnableMenuCommand(nested, kQuit);
    EXPECT_TRUE(IsMenuCommandEnabled(nullptr, kQuit));
    EXPECT_FALSE(IsMenuCommandEnabled(nullptr, 0x6e6f6e65)); // no item has it
}

TEST_F(MenuModelTest, SubmenuLoopsDoNotHangCommandSearches)
{
    model.SetSubmenu(nested, 1, editMenu);
    EXPECT_FALSE(IsMenuCommandEnabled(nested, 0x6e6f6e65));
}

TEST_F(MenuModelTest, BadMenusAndItemsAreRefused)
{
    MenuRef submenu = root;
    EXPECT_EQ(menuItemNotFoundErr, GetMenuItemHierarchicalMenu(root, 9, &submenu));
    EXPECT_EQ(nullptr, submenu);
    OpaqueMenuRef stranger;
    EXPECT_EQ(menuInvalidErr, ReleaseMenu(&stranger));
    EXPECT_EQ(0, CountMenuItems(nullptr));
    EXPECT_FALSE(IsMenuItemEnabled(&stranger, 0));
}

TEST_F(MenuModelTest, HiliteAndDockMenuAreRecorded)
{
    HiliteMenu(129);
    EXPECT_EQ(129, model.HilitedMenu());
    HiliteMenu(0);
    EXPECT_EQ(0, model.HilitedMenu());
    EXPECT_EQ(nullptr, GetApplicationDockTileMenu());
    MenuRef const dock = model.NewMenu("Dock", 300);
    model.SetDockTileMenu(dock);
    EXPECT_EQ(dock, GetApplicationDockTileMenu());
}

} // namespace
