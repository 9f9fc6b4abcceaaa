#pragma once

#include "Platform/Photoshop/PIDescriptorRegistry.h"

namespace Host
{

// The descriptor registry suite over the engine's registry.
class CRegistrySuite
{
public:
    static PIDescriptorRegistrySuite1* Table();
};

} // namespace Host
