#pragma once

#include "Host/Pixels/CChannelPlane.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Host
{

// Samples as stored (uint8_t for depths 1 and 8, uint16_t for 16, float for 32) and as fractions
// of their full scale (0..1). Every reading and writing of planes goes through these, so that a
// loop over rows gives the very samples a loop over single samples gives.
class CSampleScale
{
public:
    static constexpr double FullScale(int32_t depth)
    {
        switch (depth)
        {
        case 1:
        case 32:
            return 1.0;
        case 16:
            return CChannelPlane::kEditorMaximum16;
        default:
            return 255.0;
        }
    }

    static double Value(uint8_t raw, int32_t depth) { return raw / FullScale(depth); }
    static double Value(uint16_t raw, int32_t) { return raw / CChannelPlane::kEditorMaximum16; }
    static double Value(float raw, int32_t) { return raw; }

    // The stored sample of a value: clamped to 0..1 and rounded (a 1-bit sample is 1 from one
    // half on); a 32-bit sample keeps the value as it is.
    template <typename T> static T Encode(double value, int32_t depth);

    // What writing a stored sample's value back stores: the sample itself, except a 16-bit sample
    // above the editor's range (clamped to it) and a 1-bit one above 1 (made 1).
    template <typename T> static T Canonical(T raw, int32_t depth);
};

template <> inline uint8_t CSampleScale::Encode<uint8_t>(double value, int32_t depth)
{
    double const clamped = std::clamp(value, 0.0, 1.0);
    if (depth == 1)
        return clamped >= 0.5 ? 1 : 0;
    return static_cast<uint8_t>(std::lround(clamped * 255.0));
}

template <> inline uint16_t CSampleScale::Encode<uint16_t>(double value, int32_t)
{
    return static_cast<uint16_t>(std::lround(std::clamp(value, 0.0, 1.0) * CChannelPlane::kEditorMaximum16));
}

template <> inline float CSampleScale::Encode<float>(double value, int32_t)
{
    return static_cast<float>(value);
}

template <> inline uint8_t CSampleScale::Canonical<uint8_t>(uint8_t raw, int32_t depth)
{
    return depth == 1 && raw > 1 ? uint8_t{1} : raw;
}

template <> inline uint16_t CSampleScale::Canonical<uint16_t>(uint16_t raw, int32_t)
{
    constexpr auto kTop = static_cast<uint16_t>(CChannelPlane::kEditorMaximum16);
    return raw > kTop ? kTop : raw;
}

template <> inline float CSampleScale::Canonical<float>(float raw, int32_t)
{
    return raw;
}

} // namespace Host
