/*
 * Derives a document's colour channel count from its mode and converts pixel lengths to points.
 */
#include "Host/Documents/CHostDocument.h"

namespace Host
{

int32_t CHostDocument::ColorChannelCount() const
{
    switch (mode)
    {
    case kModeRGB:
    case kModeLab:
        return 3;
    case kModeCMYK:
        return 4;
    default:
        return 1;
    }
}

double CHostDocument::PixelsToDistance(int32_t pixels) const
{
    // 600 pixels at 300 per inch give 144 points; without a positive resolution the pixel count is
    // returned, which avoids dividing by zero.
    return resolution > 0.0 ? pixels * 72.0 / resolution : static_cast<double>(pixels);
}

} // namespace Host
