#pragma once

#include "Host/ADM/CADMModel.h"

#include <string>
#include <vector>

namespace Host
{

// The dialog manager's resources in a plug-in bundle (our own formats, under Contents/Resources):
// - Menus.txt: menus as lines "menu ID NAME", each followed by its entries "entry 1 TEXT" (1 enabled,
//   0 disabled; TEXT "-" is a separator), UTF-8; "#" starts a comment line.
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
