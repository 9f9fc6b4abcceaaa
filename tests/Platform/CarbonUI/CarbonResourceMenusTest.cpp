/*
 * Tests menus read from text files in bundles, from opening the file to choosing an item in a
 * pop-up. Opening a bundle puts its resource file on top of a search order and makes it current;
 * GetMenu then looks in the current file and those below it and builds the menu in the shared
 * model. PopUpMenuSelect takes a scripted choice, records the pop-up and sends the choice as a
 * command event to the application. A last test covers the edges of PtInRect.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Platform/Carbon/CoreFoundation.h"
#include "Platform/Carbon/Resources.h"
#include "Platform/CarbonUI/CEventModel.h"
#include "Platform/CarbonUI/CMenuModel.h"
#include "Platform/CarbonUI/CarbonEvents.h"
#include "Platform/CarbonUI/Menus.h"
#include "Platform/CarbonUI/QuickDrawTypes.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace
{

// The caller owns the returned bundle and must release it. The URL is released here because it is
// needed only to create the bundle.
CFBundleRef MakeBundle(std::string const& folder)
{
    CFURLRef const url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<UInt8 const*>(folder.c_str()),
                                                                 static_cast<CFIndex>(folder.size()), true);
    CFBundleRef const bundle = CFBundleCreate(nullptr, url);
    CFRelease(url);
    return bundle;
}

class ResourceMenusTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Open resource files and menus are shared by the whole process, so both are reset here
        // and again in TearDown.
        Carbon::ResetResourceFiles();
        menus.Reset();
        ASSERT_TRUE(folder.isValid());
        root = folder.path().toStdString();
        // Three layouts are covered: resources under Contents, resources directly in the bundle,
        // and a bundle with no resources folder.
        std::filesystem::create_directories(root + "/Deep.plugin/Contents/Resources");
        std::filesystem::create_directories(root + "/Flat.plugin/Resources");
        std::filesystem::create_directories(root + "/Bare.plugin");
        // A menu line gives the id and title, and the entry lines after it give 1 or 0 for
        // enabled, then the text. The stream is a temporary, so the file is closed and complete at
        // the end of the statement.
        std::ofstream(root + "/Deep.plugin/Contents/Resources/Menus.txt")
            << "# the palette menu\nmenu 300 Palette\nentry 1 One\nentry 1 -\nentry 0 Three\nentry 1 Four\nmenu 301 Other\nentry 1 X\n";
        std::ofstream(root + "/Flat.plugin/Resources/Menus.txt") << "menu 400 Flat\nentry 1 Only\n";
        deep = MakeBundle(root + "/Deep.plugin");
        flat = MakeBundle(root + "/Flat.plugin");
        bare = MakeBundle(root + "/Bare.plugin");
    }
    void TearDown() override
    {
        for (CFBundleRef bundle : {deep, flat, bare})
            if (bundle != nullptr)
                CFRelease(bundle);
        menus.Reset();
        Carbon::ResetResourceFiles();
    }

    QTemporaryDir folder;
    std::string root;
    CarbonUI::CMenuModel& menus = CarbonUI::CMenuModel::Instance();
    CFBundleRef deep = nullptr;
    CFBundleRef flat = nullptr;
    CFBundleRef bare = nullptr;
};

TEST_F(ResourceMenusTest, BundleFilesGetReferenceNumbersAndTheCurrentFileCanBeChanged)
{
    EXPECT_EQ(CurResFile(), kApplicationResFile);
    ResFileRefNum deepFile = 0;
    ResFileRefNum localized = 0;
    ASSERT_EQ(CFBundleOpenBundleResourceFiles(deep, &deepFile, &localized), noErr);
    // The bundle has no localized file, which is reported as -1; the later calls pass null because
    // they don't need this number.
    EXPECT_EQ(localized, -1);
    EXPECT_NE(deepFile, kApplicationResFile);
    EXPECT_EQ(CurResFile(), deepFile); // opening makes the file current
    EXPECT_EQ(Carbon::ResourceFileFolder(deepFile), root + "/Deep.plugin/Contents/Resources/");

    ResFileRefNum flatFile = 0;
    ASSERT_EQ(CFBundleOpenBundleResourceFiles(flat, &flatFile, nullptr), noErr);
    EXPECT_NE(flatFile, deepFile);
    EXPECT_EQ(Carbon::ResourceFileFolder(flatFile), root + "/Flat.plugin/Resources/");
    // Opening a bundle a second time gives back its existing number.
    ResFileRefNum again = 0;
    ASSERT_EQ(CFBundleOpenBundleResourceFiles(deep, &again, nullptr), noErr);
    EXPECT_EQ(again, deepFile);

    UseResFile(kApplicationResFile);
    EXPECT_EQ(ResError(), noErr);
    EXPECT_EQ(CurResFile(), kApplicationResFile);
    // An unknown number sets an error and leaves the current file as it was.
    UseResFile(99);
    EXPECT_EQ(ResError(), resFNotFound);
    EXPECT_EQ(CurResFile(), kApplicationResFile);

    // Neither failure changes the current file: a bundle without a menu file gives fnfErr, a null
    // bundle paramErr.
    ResFileRefNum none = 0;
    EXPECT_EQ(CFBundleOpenBundleResourceFiles(bare, &none, nullptr), fnfErr);
    EXPECT_EQ(CFBundleOpenBundleResourceFiles(nullptr, &none, nullptr), paramErr);
    EXPECT_EQ(CurResFile(), kApplicationResFile);
}

TEST_F(ResourceMenusTest, GetMenuReadsTheCurrentFileAndTheFilesBelowIt)
{
    // No bundle has been opened yet, so the menu is not found even though its file exists on disk.
    EXPECT_EQ(GetMenu(300), nullptr);
    EXPECT_EQ(ResError(), resNotFound);

    ResFileRefNum deepFile = 0;
    ResFileRefNum flatFile = 0;
    CFBundleOpenBundleResourceFiles(deep, &deepFile, nullptr);
    CFBundleOpenBundleResourceFiles(flat, &flatFile, nullptr);
    // The flat bundle's file is current; the deep one, opened before it, is searched next.
    MenuRef const menu = GetMenu(300);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuID(menu), 300);
    ASSERT_EQ(CountMenuItems(menu), 4);
    std::vector<std::string> texts;
    for (MenuItemIndex item = 1; item <= 4; ++item)
    {
        std::string text;
        menus.ItemText(menu, item, text);
        // Folds the enabled state into the text, so one list checks both: "entry 0 Three" becomes
        // "Three (off)".
        texts.push_back(text + (IsMenuItemEnabled(menu, item) ? "" : " (off)"));
    }
    EXPECT_THAT(texts, ElementsAre("One", "-", "Three (off)", "Four"));
    EXPECT_EQ(GetMenu(300), menu); // loaded once
    EXPECT_NE(GetMenu(400), nullptr);

    // The application's file is below every bundle: from it no bundle menu is found.
    UseResFile(kApplicationResFile);
    EXPECT_EQ(GetMenu(400), nullptr);
    // Flat was opened after deep and lies above it, so menu 400 is out of reach from here, while
    // 301, the second menu in deep's own file, is found.
    UseResFile(deepFile);
    EXPECT_EQ(GetMenu(400), nullptr);
    EXPECT_EQ(GetMenu(301) != nullptr, true);
    EXPECT_EQ(GetMenu(999), nullptr);
    EXPECT_EQ(ResError(), resNotFound);
}

OSStatus RecordCommand(EventHandlerCallRef, EventRef event, void* data)
{
    // Zeroed first, so a parameter that can't be read is stored as an empty command.
    HICommand command{};
    GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command);
    static_cast<std::vector<HICommand>*>(data)->push_back(command);
    return eventNotHandledErr;
}

TEST_F(ResourceMenusTest, APopUpRecordsItsPlaceAndStatesAndDeliversTheChoiceAsAMenuCommand)
{
    ResFileRefNum deepFile = 0;
    CFBundleOpenBundleResourceFiles(deep, &deepFile, nullptr);
    MenuRef const menu = GetMenu(300);
    ASSERT_NE(menu, nullptr);
    // The handler writes to this local vector through its user data, so the handler is removed at
    // the end of the test, before the vector goes.
    std::vector<HICommand> commands;
    EventTypeSpec const spec{kEventClassCommand, kEventCommandProcess};
    EventHandlerRef handler = nullptr;
    ASSERT_EQ(InstallEventHandler(GetApplicationEventTarget(), RecordCommand, 1, &spec, &commands, &handler), noErr);

    // Swaps the states from the file, where item 3 was off and item 4 on, to show that the pop-up
    // follows the menu's present state.
    DisableMenuItem(menu, 4);
    EnableMenuItem(menu, 3);
    struct Case
    {
        MenuItemIndex choice;
        SInt32 answer;
        bool delivered;
    };
    // The answer holds the menu id in its upper 16 bits and the item in its lower 16: 300 and 3
    // give 19660803. A choice that can't be taken gives 0 and sends no command.
    Case const cases[] = {
        {3, (300 << 16) | 3, true}, // enabled now
        {4, 0, false},              // disabled
        {2, 0, false},              // separator
        {9, 0, false},              // no such item
        {0, 0, false},              // dismissed
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.choice);
        commands.clear();
        // Stands in for the user and must be set before the pop-up is shown.
        menus.SetPopUpChoice(c.choice);
        EXPECT_EQ(PopUpMenuSelect(menu, 40, 120, 0), c.answer);
        ASSERT_EQ(commands.size(), c.delivered ? 1u : 0u);
        if (c.delivered)
        {
            EXPECT_EQ(commands[0].attributes & kHICommandFromMenu, kHICommandFromMenu);
            EXPECT_EQ(commands[0].menu.menuRef, menu);
            EXPECT_EQ(commands[0].menu.menuItemIndex, c.choice);
        }
    }
    // Pop-ups are recorded whether or not anything was chosen, so there is one for each of the
    // five cases.
    ASSERT_EQ(menus.PopUps().size(), 5u);
    CarbonUI::CMenuModel::SPopUp const& first = menus.PopUps().front();
    EXPECT_EQ(first.menu, menu);
    EXPECT_EQ(first.id, 300);
    EXPECT_EQ(first.top, 40);
    EXPECT_EQ(first.left, 120);
    EXPECT_EQ(first.popUpItem, 0);
    // The separator at item 2 counts as enabled here, although choosing it gives nothing.
    EXPECT_THAT(first.enabled, ElementsAre(true, true, true, false));
    EXPECT_EQ(first.chosen, 3);
    EXPECT_EQ(menus.PopUps().back().chosen, 0);
    // A choice is used by one pop-up only.
    commands.clear();
    EXPECT_EQ(PopUpMenuSelect(menu, 0, 0, 0), 0);
    EXPECT_TRUE(commands.empty());
    RemoveEventHandler(handler);
}

TEST(QuickDrawTest, PtInRectTakesTheTopLeftEdgesButNotTheBottomRight)
{
    // The order is top, left, bottom, right, so points inside have v from 10 to 29 and h from 20
    // to 59.
    Rect const rect{10, 20, 30, 60};
    struct Case
    {
        short v;
        short h;
        bool inside;
    };
    Case const cases[] = {
        {10, 20, true}, {29, 59, true}, {30, 40, false}, {20, 60, false}, {9, 40, false}, {20, 19, false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(PtInRect(Point{c.v, c.h}, &rect) != 0, c.inside) << c.v << "," << c.h;
    // Top equals bottom and left equals right, so not even the corner point is inside.
    Rect const empty{10, 10, 10, 10};
    EXPECT_FALSE(PtInRect(Point{10, 10}, &empty));
    EXPECT_FALSE(PtInRect(Point{10, 10}, nullptr));
}

} // namespace
