#pragma once

#include <cstdint>

namespace Host
{

// The 8-bit preview value of a deeper sample, as the channel ports hand a plug-in's 8-bit preview
// buffer the pixels of a 16-bit or 32-bit plane. The one place that knows the 16-bit white.
class CPreviewSample
{
public:
    // White of a 16-bit sample; a preview value is the sample scaled to 0..255 and rounded.
    static constexpr double kSixteenBitWhite = 65535.0;

    static uint8_t FromSixteenBit(uint16_t sample);
    // 0 to 1 maps to 0 to 255 (rounded); outside that range, and NaN, clamp.
    static uint8_t FromFloat(float sample);
    // A sample of the plane depth (16 or 32) at `sample`, in native order.
    static uint8_t FromDepth(uint8_t const* sample, int32_t depth);
};

} // namespace Host
