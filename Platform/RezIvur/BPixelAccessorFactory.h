#pragma once

#include "Platform/RezIvur/BPixelAccessor.h"

namespace RezIvur
{

class BPixelAccessorFactory
{
public:
    // A new accessor owned by the caller; null for a depth other than 8, 16 or 32 or no channels.
    static BPixelAccessor* Create(int dataOrder, unsigned int channels, unsigned int depth, bool topLeftOrigin);
};

} // namespace RezIvur
