#pragma once

#include "Platform/ADM/ADMDialogGroup.h"

namespace Host
{

// The dialog group suite table over the engine's dialog manager model.
class CADMDialogGroupSuite
{
public:
    static ADMDialogGroupSuite1 const* Table();
};

} // namespace Host
