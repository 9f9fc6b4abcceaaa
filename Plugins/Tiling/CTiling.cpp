#include "Plugins/Tiling/CTiling.h"

#include "Common/Code/GUI/CDisableHostAppMenuBar.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CParentWindow.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/GUI/CWindowFlags.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Core/General/CErrorReport.h"
#include "Plugins/Tiling/CTilingDialog.h"

#include <QDialog>
#include <QObject>

namespace ORV::Tile
{

namespace
{

// Customised frame with title and dialog border.
constexpr unsigned int kDialogWindowFlags = 0xd0;

} // namespace

int CTiling::RunTilingDialog(CTilingDialogData& data)
{
    try
    {
        CDisableHostAppMenuBar const menuBar;
        Common::GUI::CParentWindow const parent;
        CTilingDialog dialog(data, &parent, nullptr, true, Common::GUI::CWindowFlags::ToQt(kDialogWindowFlags));
        int const result = Common::GUI::CResponder::Get().Exec(dialog);
        return result == QDialog::Accepted && !dialog.Failed() ? 0 : kCancelled;
    }
    catch (...)
    {
        Core::CErrorReport::ShowCurrent(false);
        return kCancelled;
    }
}

int CTiling::ReplaceFileWarning()
{
    try
    {
        CDisableHostAppMenuBar const menuBar;
        Common::GUI::CParentWindow const parent;
        return Common::GUI::CMessageBox::warning(
            &parent, Common::kProductName(),
            QObject::tr("One or more files already exists. Would you like to replace the existing file(s)?"),
            Common::GUI::CMessageBox::YesAll, Common::GUI::CMessageBox::Cancel);
    }
    catch (...)
    {
        Core::CErrorReport::ShowCurrent(false);
        return Common::GUI::CMessageBox::No;
    }
}

void CTiling::ReadOnlyFileWarning()
{
    try
    {
        CDisableHostAppMenuBar const menuBar;
        Common::GUI::CParentWindow const parent;
        Common::GUI::CMessageBox::warning(&parent, Common::kProductName(),
                                          QObject::tr("One or more files are read only. Tiling is aborted."),
                                          Common::GUI::CMessageBox::Ok);
    }
    catch (...)
    {
        Core::CErrorReport::ShowCurrent(false);
    }
}

} // namespace ORV::Tile
