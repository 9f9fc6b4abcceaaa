#pragma once

#include "Host/ADM/CADMModel.h"

#include <string>
#include <vector>

namespace Host
{

// The dialog manager's resources in a plug-in bundle (our own formats, under Contents/Resources):
// - Menus.txt: the menus (Platform/Carbon/MenuResources.h).
// - ICON/ID.png: the icon of that ID.
class CADMResourceFiles
{
public:
    // The resources folder of the bundle at bundlePath, with a trailing separator.
    static std::string BundleResources(std::string const& bundlePath);
    // The entries of menu `menuID`; false when the file or the menu is not there or is malformed.
    static bool ReadMenu(std::string const& resources, int32_t menuID, std::vector<CADMModel::SMenuEntryResource>& entries);
    static bool ParseMenus(std::string const& text, int32_t menuID, std::vector<CADMModel::SMenuEntryResource>& entries);
    // Width and height from the icon's PNG header.
    static bool ReadIconSize(std::string const& resources, int32_t iconID, int32_t& width, int32_t& height);
};

} // namespace Host
