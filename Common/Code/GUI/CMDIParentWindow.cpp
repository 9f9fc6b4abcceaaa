/*
 * Holds only the defaulted constructor and destructor, defined out of line.
 */
#include "Common/Code/GUI/CMDIParentWindow.h"

namespace Common::GUI
{

CMDIParentWindow::CMDIParentWindow() = default;

CMDIParentWindow::~CMDIParentWindow() = default;

} // namespace Common::GUI
