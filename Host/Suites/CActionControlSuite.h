#pragma once

#include "Platform/Photoshop/PIActionControl.h"

namespace Host
{

// The action control suite over the engine: Play, Get, string IDs, notifiers and History suspension.
class CActionControlSuite
{
public:
    static PIActionControlSuite2* Table();
};

} // namespace Host
