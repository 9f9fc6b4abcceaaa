#pragma once

#include "Platform/ADM/ADMDialog.h"

namespace Host
{

// The dialog suite tables (versions 9 and 10) over the engine's dialog manager model.
class CADMDialogSuite
{
public:
    static ADMDialogSuite9 const* Table9();
    static ADMDialogSuite10 const* Table10();
};

} // namespace Host
