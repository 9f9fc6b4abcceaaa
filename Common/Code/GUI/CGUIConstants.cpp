/*
 * Translates the product name on the first call and returns that same string afterwards.
 */
#include "Common/Code/GUI/CGUIConstants.h"

#include <QCoreApplication>

namespace Common::GUI
{

CString const& CGUIConstants::ProductName()
{
    static CString const text(QCoreApplication::translate("Common", "Orvella"));
    return text;
}

} // namespace Common::GUI
