#pragma once

#include "Platform/ADM/ADMTracker.h"

namespace Host
{

// The tracker suite table over the engine's dialog manager model.
class CADMTrackerSuite
{
public:
    static ADMTrackerSuite1 const* Table();
};

} // namespace Host
