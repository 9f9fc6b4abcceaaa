/*
 * Checks how menus, dialogs and icons are read from a plug-in's bundle. The first tests feed text
 * straight to the parsers and cover the grammar, the choice by ID and the rule that a failed parse
 * leaves the caller's result alone. The bundle test writes the same formats into a temporary
 * folder, registers a plug-in with that path and reads everything back through the suites, so it
 * also covers the way from plug-in and resource ID to file.
 */
#include "Host/ADM/CADMModel.h"
#include "Host/ADM/CADMResourceFiles.h"
#include "Host/Editor/CHostEditor.h"
#include "Platform/ADM/ADMDialog.h"
#include "Platform/ADM/ADMEntry.h"
#include "Platform/ADM/ADMIcon.h"
#include "Platform/ADM/ADMItem.h"
#include "Platform/ADM/ADMList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

TEST(HostADMResourceFilesTest, MenusAreReadByIDFromTheBundlesOwnFormat)
{
    // A menu line opens a block, and the entry lines up to the next menu line belong to it. The
    // flag 1 or 0 sets the enabled state and the rest of the line is the text; "-" is kept as
    // ordinary text, and the carriage return before one line end must not become part of
    // "Reproject".
    std::string const text = "# palette menus\n"
                             "menu 100 PaletteMenu\n"
                             "entry 1 Georeference\n"
                             "entry 1 -\n"
                             "entry 0 Reproject\r\n"
                             "menu 200 PaletteMenu\n"
                             "entry 1 Other\n";
    std::vector<Host::CADMModel::SMenuEntryResource> entries;
    ASSERT_TRUE(Host::CADMResourceFiles::ParseMenus(text, 100, entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, u"Georeference");
    EXPECT_TRUE(entries[0].enabled);
    EXPECT_EQ(entries[1].text, u"-");
    EXPECT_EQ(entries[2].text, u"Reproject");
    EXPECT_FALSE(entries[2].enabled);
    // Parses into the vector that still holds three entries: a success replaces them, so the size
    // is 1 and not 4.
    ASSERT_TRUE(Host::CADMResourceFiles::ParseMenus(text, 200, entries));
    EXPECT_EQ(entries.size(), 1u);

    struct Case
    {
        char const* name;
        std::string text;
    };
    for (Case const& c : {Case{"missing menu", "menu 1 M\nentry 1 A\n"}, Case{"unknown line", "menu 100 M\nitem A\n"},
                          Case{"bad flag", "menu 100 M\nentry yes A\n"}, Case{"bad id", "menu x M\n"}})
    {
        // Seeded anew for each text, so that a parser which clears or fills the result before it
        // fails is noticed.
        entries = {{u"kept", true}};
        EXPECT_FALSE(Host::CADMResourceFiles::ParseMenus(c.text, 100, entries)) << c.name;
        EXPECT_EQ(entries.size(), 1u) << c.name;
    }
}

TEST(HostADMResourceFilesTest, DialogsAreReadByIDWithTheirItemsAndMenuButton)
{
    // A dialog line gives ID, width and height. An item line gives ID, type, top, left, bottom,
    // right, three picture IDs and then the text, which may contain spaces. The neighbours 17 and
    // 19 show that only the lines of 18 are taken.
    std::string const text = "# comment\n"
                             "dialog 17 50 40\nitem 1 text 1 2 3 4 0 0 0 Other\n"
                             "dialog 18 220 250\n"
                             "item -5 popup 4 200 18 216 0 0 0\n"
                             "item 2 picture 44 8 68 32 17020 17022 17021\n"
                             "item 5 text 76 6 90 82 0 0 0 Reference file:\n"
                             "item 7 user 76 84 90 214 0 0 0\n"
                             "dialog 19 10 10\n";
    Host::CADMModel::SDialogResource dialog;
    ASSERT_TRUE(Host::CADMResourceFiles::ParseDialogs(text, 18, dialog));
    EXPECT_EQ(dialog.width, 220);
    EXPECT_EQ(dialog.height, 250);
    // Item -5 is the menu button: its rectangle 4 200 18 216 goes to the dialog itself, which is
    // why three items remain of the four lines.
    EXPECT_EQ(dialog.menuItemBounds.left, 200);
    EXPECT_EQ(dialog.menuItemBounds.bottom, 18);
    ASSERT_EQ(dialog.items.size(), 3u);
    EXPECT_EQ(dialog.items[0].id, 2);
    EXPECT_EQ(dialog.items[0].type, kADMPicturePushButtonType);
    // The file lists the pictures as normal, disabled, rollover, so 17022 comes before 17021.
    EXPECT_EQ(dialog.items[0].pictureID, 17020);
    EXPECT_EQ(dialog.items[0].disabledPictureID, 17022);
    EXPECT_EQ(dialog.items[0].rolloverPictureID, 17021);
    EXPECT_EQ(dialog.items[0].bounds.right, 32);
    EXPECT_EQ(dialog.items[1].text, u"Reference file:");
    EXPECT_EQ(dialog.items[2].type, kADMUserType);
    EXPECT_EQ(dialog.items[2].text, u"");
    // The result still holds the items of dialog 18; reading one without items must empty the
    // list.
    ASSERT_TRUE(Host::CADMResourceFiles::ParseDialogs(text, 19, dialog));
    EXPECT_TRUE(dialog.items.empty());

    // Missing dialogs and malformed lines are refused and leave the result as it was.
    Host::CADMModel::SDialogResource kept;
    kept.width = 7;
    // In turn: a dialog line without height, an unknown item type, an item line that ends too
    // early, a bound of 99999, an unknown line, and a well-formed text that lacks dialog 18.
    for (std::string const bad : {std::string("dialog 18 10\n"), std::string("dialog 18 10 10\nitem 1 knob 0 0 1 1 0 0 0\n"),
                                   std::string("dialog 18 10 10\nitem 1 text 0 0 1\n"), std::string("dialog 18 10 10\nitem 1 text 0 0 1 99999 0 0 0\n"),
                                   std::string("dialog 18 10 10\nwidget\n"), std::string("dialog 4 10 10\n")})
    {
        EXPECT_FALSE(Host::CADMResourceFiles::ParseDialogs(bad, 18, kept)) << bad;
        EXPECT_EQ(kept.width, 7);
    }
}

// Gives each test a bundle folder of its own with one menu, one dialog and one icon, and removes
// it afterwards.
class HostADMBundleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place with a unique name and creates the folder, so the
        // string must be writable, and the path is taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "adm-bundle-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        bundle = pattern;
        // Streams do not create folders, so this comes first. The streams below are temporaries
        // that close at the end of their statement, which puts the files on disk before the test
        // reads them.
        fs::create_directories(bundle / "Contents/Resources/ICON");
        std::ofstream(bundle / "Contents/Resources/Menus.txt") << "menu 300 PaletteMenu\nentry 1 One\nentry 0 Two\n";
        std::ofstream(bundle / "Contents/Resources/Dialogs.txt") << "dialog 40 120 90\nitem -5 popup 2 100 12 110 0 0 0\nitem 3 text 10 10 20 60 0 0 0 Label\n";
        // A PNG header of 32 x 16 is all the icon suite reads.
        unsigned char const png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 32, 0, 0, 0, 16};
        // Binary mode keeps the signature's line-end bytes as they are. The last two groups of
        // four bytes are the size, high byte first: 0 0 0 32 and 0 0 0 16.
        std::ofstream(bundle / "Contents/Resources/ICON/77.png", std::ios::binary).write(reinterpret_cast<char const*>(png), sizeof png);
    }

    void TearDown() override { fs::remove_all(bundle); }

    template <typename T>
    T const* Acquire(char const* name, int32_t version)
    {
        void const* suite = nullptr;
        EXPECT_EQ(engine.BasicSuite()->AcquireSuite(name, version, &suite), 0) << name;
        return static_cast<T const*>(suite);
    }

    fs::path bundle;
    Host::CHostEditor engine;
};

TEST_F(HostADMBundleTest, TheListSuiteLoadsTheMenuAndTheIconSuiteTheIconOfThePlugInsBundle)
{
    auto const* dialogs = Acquire<ADMDialogSuite10>(kADMDialogSuite, kADMDialogSuiteIconVersion);
    auto const* items = Acquire<ADMItemSuite9>(kADMItemSuite, kADMItemSuiteVersion);
    auto const* lists = Acquire<ADMListSuite4>(kADMListSuite, kADMListSuiteVersion);
    auto const* entries = Acquire<ADMEntrySuite6>(kADMEntrySuite, kADMEntrySuiteVersion);
    auto const* icons = Acquire<ADMIconSuite1>(kADMIconSuite, kADMIconSuiteVersion);
    SPPlugin* const plugin = engine.AddPlugin("Orvella", bundle.string());

    // Neither the bundle nor the test defines a dialog 1, yet the floating dialog is created and
    // has its menu item.
    ADMDialogRef const dialog = dialogs->Create(plugin, "Palette", 1, kADMFloatingDialogStyle, nullptr, nullptr, 0);
    ADMListRef const list = items->GetList(dialogs->GetItem(dialog, kADMMenuItemID));
    EXPECT_EQ(lists->SetMenuID(list, plugin, 300, "PaletteMenu"), kADMNoErr);
    ASSERT_EQ(lists->NumberOfEntries(list), 2);
    // Entries are indexed from 0, so index 1 is "Two", which the flag 0 in the file disables.
    ADMEntryRef const second = lists->IndexEntry(list, 1);
    // One unit more than the length passed on, and zeroed, so the text stays terminated.
    ADMUnicode text[8] = {};
    entries->GetTextW(second, text, 7);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t const*>(text)), u"Two");
    EXPECT_FALSE(entries->IsEnabled(second));
    EXPECT_EQ(entries->GetIndex(second), 1);
    EXPECT_EQ(lists->SetMenuID(list, plugin, 301, "PaletteMenu"), kADMResourceErr);
    EXPECT_EQ(lists->NumberOfEntries(list), 2); // a failed load keeps the entries

    // The ID names the file: 77 is ICON/77.png, and 78 has no file, which gives null.
    ADMIconRef const icon = icons->GetFromResource(plugin, "", 77, 0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icons->GetWidth(icon), 32);
    EXPECT_EQ(icons->GetHeight(icon), 16);
    EXPECT_EQ(icons->GetFromResource(plugin, "", 78, 0), nullptr);
    dialogs->SetIcon(dialog, 0, icon);
    EXPECT_EQ(dialogs->GetIcon(dialog, 0), icon);
    // The second argument selects a slot; filling slot 0 leaves slot 1 empty.
    EXPECT_EQ(dialogs->GetIcon(dialog, 1), nullptr);

    // A dialog without a resource of the test API comes from the bundle.
    ADMDialogRef const fromBundle = dialogs->Create(plugin, "Palette", 40, kADMFloatingDialogStyle, nullptr, nullptr, 0);
    ADMRect bounds{};
    dialogs->GetLocalRect(fromBundle, &bounds);
    EXPECT_EQ(bounds.right, 120);
    EXPECT_EQ(bounds.bottom, 90);
    ADMItemRef const label = dialogs->GetItem(fromBundle, 3);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(items->GetTextLengthW(label), 5);
    items->GetBoundsRect(dialogs->GetItem(fromBundle, kADMMenuItemID), &bounds);
    EXPECT_EQ(bounds.left, 100);
    EXPECT_EQ(bounds.bottom, 12);
    dialogs->Destroy(fromBundle);

    // An entry of a dialog that is gone is refused.
    dialogs->Destroy(dialog);
    // The answer is -1 because 0 is a valid index.
    EXPECT_EQ(entries->GetIndex(second), -1);
}

} // namespace
