#pragma once

#include "Platform/ADM/ADMEntry.h"
#include "Platform/ADM/ADMList.h"

namespace Host
{

// The list and entry suite tables over the engine's dialog manager model.
class CADMListSuite
{
public:
    static ADMListSuite4 const* List();
    static ADMEntrySuite6 const* Entry();
};

} // namespace Host
