// The built bundle's own resources for the main palette: its layout, menu, pictures and About
// picture, read the ways the editor reads them.

#include "Host/ADM/CADMResourceFiles.h"
#include "Platform/Carbon/CoreFoundation.h"
#include "Platform/Carbon/Resources.h"
#include "Platform/CarbonUI/CMenuModel.h"
#include "Platform/CarbonUI/Menus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{

// Has to end in a slash, since names such as PICT/17000.png are appended to it directly.
std::string const kResources = Host::CADMResourceFiles::BundleResources(ORVELLA_STAGED_BUNDLE);

TEST(BundleResources, ThePaletteLayoutHasEveryItemAndAMenuButton)
{
    Host::CADMModel::SDialogResource dialog;
    ASSERT_TRUE(Host::CADMResourceFiles::ReadDialog(kResources, 18000, dialog));
    std::set<int32_t> ids;
    // insert() gives false in second for an id already in the set, so a duplicate is reported by
    // its number instead of vanishing into the set.
    for (Host::CADMModel::SItemResource const& item : dialog.items)
        EXPECT_TRUE(ids.insert(item.id).second) << "item " << item.id << " twice";
    // Comparing whole sets catches a missing id as well as one outside 1 to 31.
    std::set<int32_t> expected;
    for (int32_t id = 1; id <= 31; ++id)
        expected.insert(id);
    EXPECT_EQ(ids, expected);
    EXPECT_GT(dialog.menuItemBounds.right, dialog.menuItemBounds.left);
    EXPECT_GT(dialog.menuItemBounds.bottom, dialog.menuItemBounds.top);
    // The full size is the frame's; the small and medium sizes end inside it, in that order.
    auto const bounds = [&dialog](int32_t id) {
        // An id that is not found gives an all-zero rectangle; the comparison of the ids has
        // already reported it by then.
        for (Host::CADMModel::SItemResource const& item : dialog.items)
            if (item.id == id)
                return item.bounds;
        return ADMRect{};
    };
    EXPECT_EQ(bounds(30).bottom, dialog.height);
    EXPECT_EQ(bounds(30).right, dialog.width);
    EXPECT_LT(bounds(21).top, bounds(22).top);
    EXPECT_LT(bounds(22).top, bounds(30).bottom);
}

TEST(BundleResources, ThePictures)
{
    // Each number opens a run of four, so 17020 covers 17020 to 17023, and the six runs make 24
    // files.
    for (int32_t first : {17020, 17030, 17040, 17050, 17060, 17080})
        for (int32_t id = first; id < first + 4; ++id)
            EXPECT_TRUE(std::filesystem::exists(kResources + "PICT/" + std::to_string(id) + ".png")) << id;
    EXPECT_TRUE(std::filesystem::exists(kResources + "PICT/17000.png"));
    EXPECT_TRUE(std::filesystem::exists(kResources + "about.png"));
}

TEST(BundleResources, ThePaletteMenuComesFromTheBundlesResourceFile)
{
    // The menu model and the open resource files are shared by the whole process. They are cleared
    // first so that the menu can come only from this bundle, and again at the end so that later
    // tests do not see it.
    CarbonUI::CMenuModel::Instance().Reset();
    Carbon::ResetResourceFiles();
    std::string const bundlePath = ORVELLA_STAGED_BUNDLE;
    // The length is in bytes without the closing null, and the final true marks the path as a
    // directory, which a bundle is.
    CFURLRef const url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<UInt8 const*>(bundlePath.c_str()),
                                                                 static_cast<CFIndex>(bundlePath.size()), true);
    CFBundleRef const bundle = CFBundleCreate(nullptr, url);
    // By the Core Foundation create rule this reference is the caller's to release, and the bundle
    // no longer needs it. Doing it before the check avoids a leak when the bundle is null.
    CFRelease(url);
    ASSERT_NE(bundle, nullptr);
    ResFileRefNum file = 0;
    // Has to come before GetMenu(), which searches the open resource files and takes no bundle.
    ASSERT_EQ(CFBundleOpenBundleResourceFiles(bundle, &file, nullptr), noErr);
    MenuRef const menu = GetMenu(19000);
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> texts;
    // Menu items count from 1, hence the inclusive upper bound.
    for (MenuItemIndex item = 1; item <= CountMenuItems(menu); ++item)
    {
        std::string text;
        CarbonUI::CMenuModel::Instance().ItemText(menu, item, text);
        texts.push_back(text);
    }
    // Compared as an ordered list, with a dash for each separator, so moving an entry fails as
    // surely as rewording it.
    std::vector<std::string> const expected = {
        "Georeference...", "Transform...", "Mosaic...", "Tile...", "GeoCrop...", "-",
        "Specify Reference File...", "Export Reference File...", "Convert To GeoTIFF...", "-",
        "Specify Coordinate System...", "Import Coordinate System...", "Export Coordinate System...", "-",
        "Load Geodetic Data Source...", "Edit Geodetic Data Source...", "-", "Preferences...", "-",
        "Ask Halvoren A Question...",
    };
    EXPECT_EQ(texts, expected);
    CFRelease(bundle);
    CarbonUI::CMenuModel::Instance().Reset();
    Carbon::ResetResourceFiles();
}

} // namespace
