#include "Plugins/General/CMenuLauncher.h"

#include "Common/Code/GUI/CSafeMessageBox.h"
#include "Common/Code/Utilities/CommonConstants.h"

#include <QObject>

#ifndef ORVELLA_VERSION
#define ORVELLA_VERSION "2.0.0"
#endif

namespace ORV::Core
{

Common::CString CMenuLauncher::AboutText()
{
    return Common::CString(QObject::tr("%1 %2\nGeoreferencing for %3.")
                               .arg(Common::kProductName(), QStringLiteral(ORVELLA_VERSION),
                                    Common::kHostApplicationName()));
}

void CMenuLauncher::OnOpenAboutDialog()
{
    Common::GUI::CSafeMessageBox::information(Common::kProductName(), AboutText(), 1);
}

} // namespace ORV::Core
