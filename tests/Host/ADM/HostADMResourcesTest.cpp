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
        entries = {{u"kept", true}};
        EXPECT_FALSE(Host::CADMResourceFiles::ParseMenus(c.text, 100, entries)) << c.name;
        EXPECT_EQ(entries.size(), 1u) << c.name;
    }
}

class HostADMBundleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "adm-bundle-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        bundle = pattern;
        fs::create_directories(bundle / "Contents/Resources/ICON");
        std::ofstream(bundle / "Contents/Resources/Menus.txt") << "menu 300 PaletteMenu\nentry 1 One\nentry 0 Two\n";
        // A PNG header of 32 x 16 is all the icon suite reads.
        unsigned char const png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 32, 0, 0, 0, 16};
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

    ADMDialogRef const dialog = dialogs->Create(plugin, "Palette", 1, kADMFloatingDialogStyle, nullptr, nullptr, 0);
    ADMListRef const list = items->GetList(dialogs->GetItem(dialog, kADMMenuItemID));
    EXPECT_EQ(lists->SetMenuID(list, plugin, 300, "PaletteMenu"), kADMNoErr);
    ASSERT_EQ(lists->NumberOfEntries(list), 2);
    ADMEntryRef const second = lists->IndexEntry(list, 1);
    ADMUnicode text[8] = {};
    entries->GetTextW(second, text, 7);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t const*>(text)), u"Two");
    EXPECT_FALSE(entries->IsEnabled(second));
    EXPECT_EQ(entries->GetIndex(second), 1);
    EXPECT_EQ(lists->SetMenuID(list, plugin, 301, "PaletteMenu"), kADMResourceErr);
    EXPECT_EQ(lists->NumberOfEntries(list), 2); // a failed load keeps the entries

    ADMIconRef const icon = icons->GetFromResource(plugin, "", 77, 0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icons->GetWidth(icon), 32);
    EXPECT_EQ(icons->GetHeight(icon), 16);
    EXPECT_EQ(icons->GetFromResource(plugin, "", 78, 0), nullptr);
    dialogs->SetIcon(dialog, 0, icon);
    EXPECT_EQ(dialogs->GetIcon(dialog, 0), icon);
    EXPECT_EQ(dialogs->GetIcon(dialog, 1), nullptr);

    // An entry of a dialog that is gone is refused.
    dialogs->Destroy(dialog);
    EXPECT_EQ(entries->GetIndex(second), -1);
}

} // namespace
