#include "Plugins/General/CMenuLauncher.h"

#include "Common/Code/GUI/ADM/ADMSuites.h"
#include "Common/Code/GUI/CApplicationWrapper.h"
#include "Common/Code/GUI/CParentWindow.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/GUI/CWindowFlags.h"
#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Plugins/About/CAboutDialog.h"
#include "Plugins/MainPalette/CMainPaletteDialog.h"

namespace ORV::Core
{

namespace
{

using Common::GUI::CWindowFlags;

constexpr unsigned int kAboutWindowFlags = CWindowFlags::eTypeDialog | CWindowFlags::eStyleCustomize | CWindowFlags::eStyleTitle;

// The palette, when there is one (an About box after the Listener removed it makes none).
void EnablePalette(bool enable)
{
    if (MainPalette::CMainPaletteDialog::Exists() && MainPalette::CMainPaletteDialog::Get()->GetHandle() != nullptr)
        sADMDialog->Enable(MainPalette::CMainPaletteDialog::Get()->GetHandle(), enable);
}

} // namespace

void CMenuLauncher::OnOpenAboutDialog()
{
    EnablePalette(false);
    try
    {
        Common::GUI::CApplicationWrapper const application;
        Common::GUI::CParentWindow const parent;
        About::CAboutDialog dialog(parent.AsDialogParent(), nullptr, true, kAboutWindowFlags);
        Common::GUI::CResponder::Get().Exec(dialog);
    }
    catch (...)
    {
        EnablePalette(true);
        throw;
    }
    EnablePalette(true);
    if (Common::Photoshop::CDocumentDesc::GetDocumentsCount() > 0)
        Common::Photoshop::CDocumentDesc::SetDocumentCurrent(Common::Photoshop::CDocumentDesc::GetCurrentDocumentID());
}

} // namespace ORV::Core
