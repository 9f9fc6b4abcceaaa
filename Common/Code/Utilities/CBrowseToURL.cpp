#include "Common/Code/Utilities/CBrowseToURL.h"

#include <QObject>

#include "Common/Code/Utilities/MacLaunchFunctions.h"

namespace Common
{
namespace Network
{

CString const& START_BROWSER_MESSAGE()
{
    static CString const text(QObject::tr("Please start your browser manually and go to: "));
    return text;
}

CString const& IELOCATION()
{
    static CString const text("\\Internet Explorer\\IEXPLORE.EXE");
    return text;
}

CString const& kOpenCommand()
{
    static CString const text("open");
    return text;
}

int CBrowseToURL::BrowseToURL(CString const& url) { return hlLaunchURL(url.ToString().c_str()); }

bool CBrowseToURL::BrowseByFileAssociation(CString const&) { return false; }

bool CBrowseToURL::FindIE(CString const&) { return true; }

bool CBrowseToURL::CheckRegistryForWebBrowser(CString const&) { return true; }

} // namespace Network
} // namespace Common
