#include "Common/Code/GUI/CParentWindow.h"

#include "Common/Code/Utilities/CommonConstants.h"

namespace Common::GUI
{

CParentWindow::CParentWindow() : QWidget(nullptr) {}

CParentWindow::~CParentWindow() = default;

bool CParentWindow::eventFilter(QObject* watched, QEvent* event)
{
    // QObject's filter returns false, so watched events go on to their target.
    return QObject::eventFilter(watched, event);
}

void CParentWindow::childEvent(QChildEvent*) {}

CString CParentWindow::GetWindowName()
{
    return CString(QStringLiteral("HostApplicationWindowName") + kProductName());
}

} // namespace Common::GUI
