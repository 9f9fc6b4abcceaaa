#pragma once

#include "Common/Code/General/CString.h"

namespace Common
{

// The product's fixed folders and the editor's application group. The installation folder
// (kInstallationDirectory, "/Applications/Halvoren/Orvella") lies under the install prefix: the
// environment setting ORVELLA_INSTALL_PREFIX, else the prefix of the installation the product's
// bundle was loaded from, else the prefix the product was built for; an empty prefix gives the
// folders exactly as named.
class CInstallation
{
public:
    // Tests and the stand-in editor: the prefix to use; an unset (null) one returns to the default.
    static void SetInstallPrefix(CString const* prefix);
    static CString GetInstallPrefix();
    // The prefix, then kInstallationDirectory.
    static CString GetInstallationDirectory();

    // The installation folder, then "/" and kPluginDirectory when that is not empty.
    static CString GetInstallDirectory();
    static CString GetApplicationDirectory();
    // The installation folder, then "/Tutorial data".
    static CString GetTutorialDataDirectory();
    // "PS" (this platform) then "CS", "CS2" or "CS3" for editor versions 8, 9 and 10; any other
    // version throws CException with kErrorUnknownVersion.
    static CString GetApplicationGroup();

    // "This version is not supported by %1. Please contact our technical support." (%1: the product).
    static CString const& kErrorUnknownVersion();
};

} // namespace Common
