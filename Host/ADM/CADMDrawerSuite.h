#pragma once

#include "Platform/ADM/ADMDrawer.h"

namespace Host
{

// The drawer suite table over the engine's dialog manager model.
class CADMDrawerSuite
{
public:
    static ADMDrawerSuite5 const* Table();
};

} // namespace Host
