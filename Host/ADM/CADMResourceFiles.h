#pragma once

#include "Host/ADM/CADMModel.h"

#include <string>
#include <vector>

namespace Host
{

// The dialog manager's resources in a plug-in bundle (our own formats, under Contents/Resources):
// - Menus.txt: the menus (Platform/Carbon/MenuResources.h).
// - Dialogs.txt: dialogs as lines "dialog ID WIDTH HEIGHT", each followed by its items
//   "item ID TYPE TOP LEFT BOTTOM RIGHT PICTURE DISABLED ROLLOVER TEXT" (bounds in the dialog's
//   coordinates, picture IDs 0 for none, TEXT the rest of the line and possibly empty), TYPE one of
//   picture (picture push button), picturestatic, text (static text), button (text push button),
//   user, popup, list or frame; item -5 gives only the bounds of a palette's menu button. UTF-8;
//   "#" starts a comment line.
// - ICON/ID.png: the icon of that ID.
class CADMResourceFiles
{
public:
    // The resources folder of the bundle at bundlePath, with a trailing separator.
    static std::string BundleResources(std::string const& bundlePath);
    // The entries of menu `menuID`; false when the file or the menu is not there or is malformed.
    static bool ReadMenu(std::string const& resources, int32_t menuID, std::vector<CADMModel::SMenuEntryResource>& entries);
    static bool ParseMenus(std::string const& text, int32_t menuID, std::vector<CADMModel::SMenuEntryResource>& entries);
    // Dialog `dialogID`; false when the file or the dialog is not there or is malformed.
    static bool ReadDialog(std::string const& resources, int32_t dialogID, CADMModel::SDialogResource& dialog);
    static bool ParseDialogs(std::string const& text, int32_t dialogID, CADMModel::SDialogResource& dialog);
    // Width and height from the icon's PNG header.
    static bool ReadIconSize(std::string const& resources, int32_t iconID, int32_t& width, int32_t& height);
};

} // namespace Host
