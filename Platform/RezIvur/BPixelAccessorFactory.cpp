/*
 * Checks the channel count and the depth before allocating a BPixelAccessor, so callers must test
 * the result for null.
 */
#include "Platform/RezIvur/BPixelAccessorFactory.h"

namespace RezIvur
{

BPixelAccessor* BPixelAccessorFactory::Create(int dataOrder, unsigned int channels, unsigned int depth,
                                              bool topLeftOrigin)
{
    if (channels == 0 || (depth != 8 && depth != 16 && depth != 32))
        return nullptr;
    return new BPixelAccessor(dataOrder, channels, depth, topLeftOrigin);
}

} // namespace RezIvur
