#pragma once

#include "Platform/ADM/ADMItem.h"

namespace Host
{

// The item suite table over the engine's dialog manager model.
class CADMItemSuite
{
public:
    static ADMItemSuite9 const* Table();
};

} // namespace Host
