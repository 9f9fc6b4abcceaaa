/*
 * Describes a pixel rectangle by inclusive bounds and derives its size, emptiness and pixel count
 * from them.
 */
#pragma once

#include <cstdint>

namespace RezIvur
{

// Integer rectangle of pixels; every bound is inclusive.
struct BIntRect
{
    // The defaults describe an empty rectangle: -1 - 0 + 1 gives width and height 0.
    int left = 0;
    int right = -1;
    int top = 0;
    int bottom = -1;

    int GetWidth() const { return right - left + 1; }
    int GetHeight() const { return bottom - top + 1; }
    bool IsEmpty() const { return right < left || bottom < top; }
    int64_t GetPixelCount() const
    {
        // The emptiness test keeps two negative sizes from multiplying to a positive count, and
        // widening first lets 50000 x 50000 give 2500000000, beyond a 32-bit int.
        return IsEmpty() ? 0 : static_cast<int64_t>(GetWidth()) * static_cast<int64_t>(GetHeight());
    }
    bool operator==(BIntRect const& other) const = default;
};

} // namespace RezIvur
