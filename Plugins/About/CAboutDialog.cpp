#include "Plugins/About/CAboutDialog.h"

#include "Common/Code/Photoshop/CPixmap.h"

#include <QLabel>

namespace ORV::About
{

CAboutDialog::CAboutDialog(QWidget* parent, char const* name, bool modal, unsigned int flags)
    : CAboutDialogBase(parent, name, modal, flags)
{
    // A picture that cannot be loaded leaves the label empty; the box still opens.
    pixmapAbout->setPixmap(Common::Raster::CPixmap(Common::CString(kPictureName), Common::Raster::CPixmap::eResourceFile));
}

CAboutDialog::~CAboutDialog() = default;

} // namespace ORV::About
