#pragma once

#include "Platform/RezIvur/BColorSystem.h"
#include "Platform/RezIvur/BSharedPtr.h"

namespace RezIvur
{

class BColorSystemFactory
{
public:
    // A colour system of that kind and largest sample value; empty for an unknown kind.
    static BSharedPtr<BColorSystem> Create(int colorSystem, double maximumValue);
};

} // namespace RezIvur
