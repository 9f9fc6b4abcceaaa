/*
 * Keeps an image's sample layout as given, unchecked, and derives the sample size from it.
 */
#include "Platform/RezIvur/BPixelDescriptor.h"

namespace RezIvur
{

BPixelDescriptor::BPixelDescriptor(unsigned int channels, unsigned int colorSpace, unsigned int bitsPerPixel,
                                   unsigned int samples)
    : m_channels(channels), m_colorSpace(colorSpace), m_bitsPerPixel(bitsPerPixel), m_samples(samples)
{
}

unsigned int BPixelDescriptor::GetBitsPerSample() const
{
    // Integer division drops a remainder: 24 bits over 3 samples give 8, 16 over 3 give 5.
    return m_samples == 0 ? 0 : m_bitsPerPixel / m_samples;
}

} // namespace RezIvur
