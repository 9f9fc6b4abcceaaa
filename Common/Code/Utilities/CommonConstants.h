#pragma once

// The product's identity texts and install folders, built on first use.

#include "Common/Code/General/CString.h"

namespace Common
{

CString const& kCompanyName();
// Translated: the caption of every message box.
CString const& kProductName();
CString const& kHostApplicationName();
CString const& kInstallationDirectory();
CString const& kPluginDirectory();
CString const& kRegistryKeyHalvorenDebug();

} // namespace Common
