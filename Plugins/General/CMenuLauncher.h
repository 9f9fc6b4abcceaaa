#pragma once

#include "Common/Code/General/CString.h"

namespace ORV::Core
{

// The commands of the main palette's menu; for now the About box.
class CMenuLauncher
{
public:
    // Shows the About box modally.
    static void OnOpenAboutDialog();
    static Common::CString AboutText();
};

} // namespace ORV::Core
