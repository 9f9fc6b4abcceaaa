/*
 * Records how an image's samples are laid out and derives the starting largest sample value from
 * the depth, so an unlisted depth starts with a maximum of 0.
 */
#include "Platform/RezIvur/BPixelAccessor.h"

namespace RezIvur
{

BPixelAccessor::BPixelAccessor(int dataOrder, unsigned int channels, unsigned int depth, bool topLeftOrigin)
    : m_dataOrder(dataOrder), m_channels(channels), m_depth(depth), m_topLeftOrigin(topLeftOrigin),
      m_maximumSampleValue(EditorMaximum(depth))
{
}

double BPixelAccessor::EditorMaximum(unsigned int depth)
{
    switch (depth)
    {
    case 8:
        return 255.0;
    case 16:
        return 32768.0;
    case 32:
        return 1.0;
    default:
        return 0.0;
    }
}

} // namespace RezIvur
