/*
 * Turns one 16-bit or float sample into a byte by scaling its white to 255, rounding to nearest
 * and clamping; FromDepth loads the raw bytes and picks the conversion.
 */
#include "Host/Pixels/CPreviewSample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Host
{

uint8_t CPreviewSample::FromSixteenBit(uint16_t sample)
{
    double const scaled = std::round(static_cast<double>(sample) * 255.0 / kSixteenBitWhite);
    return static_cast<uint8_t>(std::clamp(scaled, 0.0, 255.0));
}

uint8_t CPreviewSample::FromFloat(float sample)
{
    // Written as a negation so that NaN, which compares false with everything, also gives 0.
    if (!(sample > 0.0f))
        return 0;
    double const clamped = std::min(static_cast<double>(sample), 1.0);
    return static_cast<uint8_t>(std::lround(clamped * 255.0));
}

uint8_t CPreviewSample::FromDepth(uint8_t const* sample, int32_t depth)
{
    if (depth == 16)
    {
        uint16_t value = 0;
        std::memcpy(&value, sample, sizeof value);
        return FromSixteenBit(value);
    }
    float value = 0.0f;
    std::memcpy(&value, sample, sizeof value);
    return FromFloat(value);
}

} // namespace Host
