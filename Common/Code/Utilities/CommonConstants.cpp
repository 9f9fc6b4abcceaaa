/*
 * Every accessor keeps its text in a function-local static, built on the first call and returned
 * by reference, so no text depends on the construction order of globals elsewhere.
 */
#include "Common/Code/Utilities/CommonConstants.h"

#include <QObject>

namespace Common
{

CString const& kCompanyName()
{
    static CString const text("Halvoren");
    return text;
}

CString const& kProductName()
{
    // tr runs on the first call only, so a translator installed after that call does not change
    // the text.
    static CString const text(QObject::tr("Orvella"));
    return text;
}

CString const& kHostApplicationName()
{
    static CString const text(QObject::tr("Photoshop"));
    return text;
}

CString const& kInstallationDirectory()
{
    static CString const text("/Applications/Halvoren/Orvella");
    return text;
}

CString const& kPluginDirectory()
{
    static CString const text("Orvella Plug-in");
    return text;
}

CString const& kRegistryKeyHalvorenDebug()
{
    static CString const text("SOFTWARE\\Halvoren\\Debug");
    return text;
}

} // namespace Common
