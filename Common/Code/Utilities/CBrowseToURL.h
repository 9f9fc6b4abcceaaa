#pragma once

#include "Common/Code/General/CString.h"

namespace Common
{
namespace Network
{

CString const& START_BROWSER_MESSAGE();
CString const& IELOCATION();
CString const& kOpenCommand();

class CBrowseToURL
{
public:
    // Opens an http or https URL in the user's browser; 0 on success, else the launch status.
    static int BrowseToURL(CString const& url);
    // Nothing to do on this platform; the result carries no meaning.
    static bool BrowseByFileAssociation(CString const& url);
    static bool FindIE(CString const& path);
    static bool CheckRegistryForWebBrowser(CString const& path);
};

} // namespace Network
} // namespace Common
