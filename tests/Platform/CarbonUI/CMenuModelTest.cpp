/*
 * Tests the menu model through the Menu Manager calls, and the way events travel from a menu to
 * the application. The fixture builds a small menu tree in the shared model, and tests then look
 * up, enable, disable and release its menus. A second fixture adds the shared event model and a
 * handler that logs who heard an event. Both models are singletons, so they are reset before and
 * after a test to keep menus and handlers from leaking into the next one.
 */
#include <gtest/gtest.h>

#include "Platform/CarbonUI/CEventModel.h"
#include "Platform/CarbonUI/CMenuModel.h"
#include "Platform/CarbonUI/CarbonEvents.h"
#include "Platform/CarbonUI/Menus.h"

#include <string>
#include <vector>

namespace
{
constexpr MenuCommand kPrefs = 0x70726566; // 'pref'
constexpr MenuCommand kQuit = 0x71756974;  // 'quit'

// Builds a bar with Editor, File and Edit as items 1 to 3. Editor gets the preferences command,
// and item 2 of Edit opens the submenu Recent, whose item 1 is Quit. Quit is therefore two levels
// below the bar, which the search and event tests rely on.
class MenuModelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        model.Reset();
        root = model.BuildMenuBar({"Editor", "File", "Edit"}, 3);
        MenuRef applicationMenu = nullptr;
        // Items count from 1, so this is the Editor menu.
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
    // Acquiring raises the count from 1 to 2 and returns the same menu; one release brings it back
    // to 1 and leaves the items in place.
    MenuRef const acquired = AcquireRootMenu();
    EXPECT_EQ(root, acquired);
    EXPECT_EQ(2, root->retainCount);
    EXPECT_EQ(noErr, ReleaseMenu(acquired));
    EXPECT_EQ(1, root->retainCount);
    EXPECT_EQ(3, CountMenuItems(root));
}

TEST_F(MenuModelTest, ItemZeroIsTheWholeMenuAndLeavesItemsAlone)
{
    // Item 0 has a state of its own. Item 1 still reads as enabled while the menu is disabled, and
    // enabling the menu later does not bring back an item that was disabled by itself.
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
    // A null menu starts the search at the bar, and the change lands on the item itself, here item
    // 1 of Recent.
    DisableMenuCommand(nullptr, kQuit);
    EXPECT_FALSE(IsMenuItemEnabled(nested, 1));
    EXPECT_FALSE(IsMenuCommandEnabled(nullptr, kQuit));
    DisableMenuCommand(nullptr, kPrefs);
    EXPECT_FALSE(IsMenuCommandEnabled(root, kPrefs));
    // A search may also start at the submenu that holds the command.
    EnableMenuCommand(nested, kQuit);
    EXPECT_TRUE(IsMenuCommandEnabled(nullptr, kQuit));
    EXPECT_FALSE(IsMenuCommandEnabled(nullptr, 0x6e6f6e65)); // no item has it
}

TEST_F(MenuModelTest, SubmenuLoopsDoNotHangCommandSearches)
{
    // Recent now leads to Edit, whose item 2 leads back to Recent. The command searched for is in
    // neither menu, so the search cannot end early by finding it and has to notice the loop.
    model.SetSubmenu(nested, 1, editMenu);
    EXPECT_FALSE(IsMenuCommandEnabled(nested, 0x6e6f6e65));
}

TEST_F(MenuModelTest, BadMenusAndItemsAreRefused)
{
    // Starts out non-null so that the check below proves the failed call cleared it.
    MenuRef submenu = root;
    EXPECT_EQ(menuItemNotFoundErr, GetMenuItemHierarchicalMenu(root, 9, &submenu));
    EXPECT_EQ(nullptr, submenu);
    // A menu object that the model did not make; it is refused although its address is valid.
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

std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

// Records who heard the event; user data "stop:..." keeps it from the rest of the chain.
OSStatus Record(EventHandlerCallRef, EventRef event, void* data)
{
    // The user data must be a C string that outlives the handler.
    std::string const who = static_cast<char const*>(data);
    Heard().push_back(who + " " + std::to_string(GetEventKind(event)));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    return who.rfind("stop", 0) == 0 ? noErr : eventNotHandledErr;
}

class MenuTargetTest : public MenuModelTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the handlers are attached to its menus; TearDown
        // runs the other way round.
        MenuModelTest::SetUp();
        CarbonUI::CEventModel::Instance().Reset();
        Heard().clear();
    }
    void TearDown() override
    {
        CarbonUI::CEventModel::Instance().Reset();
        MenuModelTest::TearDown();
    }

    static void Install(EventTargetRef target, UInt32 eventClass, UInt32 kind, char const* who)
    {
        EventTypeSpec const spec = {eventClass, kind};
        // The name is passed on as a pointer and read when an event arrives, so callers give
        // string literals.
        ASSERT_EQ(noErr, InstallEventHandler(target, Record, 1, &spec, const_cast<char*>(who), nullptr));
    }

    static OSStatus SendCommand(EventTargetRef target)
    {
        EventRef event = nullptr;
        CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, 0, 0, &event);
        // The result is kept before the event is released, since this function created the event
        // and owns it.
        OSStatus const result = SendEventToEventTarget(event, target);
        ReleaseEvent(event);
        return result;
    }
};

TEST_F(MenuTargetTest, AMenuEventGoesUpThroughItsMenusToTheApplication)
{
    EXPECT_EQ(GetMenuEventTarget(nullptr), nullptr);
    // The address belongs to no menu in the model, so it yields no target.
    EXPECT_EQ(GetMenuEventTarget(reinterpret_cast<MenuRef>(&model)), nullptr);
    ASSERT_NE(GetMenuEventTarget(nested), nullptr);
    EXPECT_EQ(GetMenuEventTarget(nested), GetMenuEventTarget(nested));
    EXPECT_NE(GetMenuEventTarget(nested), GetMenuEventTarget(editMenu));
    EXPECT_EQ(model.Parent(nested), editMenu);
    EXPECT_EQ(model.Parent(editMenu), root);
    EXPECT_EQ(model.Parent(root), nullptr);

    Install(GetApplicationEventTarget(), kEventClassCommand, kEventCommandProcess, "application");
    Install(GetMenuEventTarget(root), kEventClassCommand, kEventCommandProcess, "bar");
    Install(GetMenuEventTarget(editMenu), kEventClassCommand, kEventCommandProcess, "edit");
    Install(GetMenuEventTarget(editMenu), kEventClassMenu, kEventMenuBarShown, "edit shown");
    Install(GetMenuEventTarget(nested), kEventClassCommand, kEventCommandProcess, "recent");
    // Every handler passes the event on, so it climbs from Recent to Edit, the bar and the
    // application, and ends unhandled. The "edit shown" handler stays silent because it was
    // installed for another event class.
    EXPECT_EQ(SendCommand(GetMenuEventTarget(nested)), eventNotHandledErr);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"recent 1", "edit 1", "bar 1", "application 1"}));

    // A sibling menu's handlers hear nothing of it, and a handled event stops where it is handled.
    Heard().clear();
    MenuRef file = nullptr;
    GetMenuItemHierarchicalMenu(root, 2, &file);
    Install(GetMenuEventTarget(file), kEventClassCommand, kEventCommandProcess, "stop:file");
    EXPECT_EQ(SendCommand(GetMenuEventTarget(editMenu)), eventNotHandledErr);
    EXPECT_EQ(SendCommand(GetMenuEventTarget(file)), noErr);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"edit 1", "bar 1", "application 1", "stop:file 1"}));
}

TEST_F(MenuTargetTest, AResetDropsTheHandlersOfTheMenus)
{
    Install(GetMenuEventTarget(editMenu), kEventClassCommand, kEventCommandProcess, "edit");
    ASSERT_EQ(CarbonUI::CEventModel::Instance().HandlerCount(GetMenuEventTarget(editMenu)), 1u);
    // Taken before the reset, as editMenu is no longer a menu of the model afterwards.
    EventTargetRef const old = GetMenuEventTarget(editMenu);
    model.Reset();
    EXPECT_EQ(CarbonUI::CEventModel::Instance().HandlerCount(old), 0u);
    // A menu made later, even at the same address, starts without handlers.
    MenuRef const fresh = model.NewMenu("Edit", 3);
    EXPECT_EQ(CarbonUI::CEventModel::Instance().HandlerCount(GetMenuEventTarget(fresh)), 0u);
    EXPECT_EQ(SendCommand(GetMenuEventTarget(fresh)), eventNotHandledErr);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(MenuTargetTest, ShowingAHiddenMenuBarTellsTheApplication)
{
    Install(GetApplicationEventTarget(), kEventClassMenu, kEventMenuBarShown, "application");
    EXPECT_TRUE(IsMenuBarVisible());
    ShowMenuBar(); // already shown: nothing
    // The handler listens for the shown event alone, so hiding adds nothing to the log and one
    // entry remains at the end.
    HideMenuBar();
    EXPECT_FALSE(IsMenuBarVisible());
    ShowMenuBar();
    EXPECT_TRUE(IsMenuBarVisible());
    EXPECT_EQ(Heard(), (std::vector<std::string>{"application 2000"}));
}

} // namespace
