#pragma once

#include <cstdint>

namespace Host
{

// A rectangle of document pixels; right and bottom are exclusive, as the editor reports bounds.
struct CPixelRect
{
    // The furthest a position may lie from the canvas origin, either way: the difference of any
    // two positions within it, and a position plus any canvas size, still fit an int32_t.
    static constexpr int64_t kMaxCoordinate = (int64_t{1} << 30) - 1;

    // Whether edges worked out in wider arithmetic all lie within kMaxCoordinate.
    static constexpr bool IsExpressible(int64_t left, int64_t top, int64_t right, int64_t bottom)
    {
        auto const within = [](int64_t value) { return value >= -kMaxCoordinate && value <= kMaxCoordinate; };
        return within(left) && within(top) && within(right) && within(bottom);
    }

    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    // Wide, so that no pair of edges overflows.
    int64_t Width() const { return int64_t{right} - left; }
    int64_t Height() const { return int64_t{bottom} - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(CPixelRect const& other) const = default;
};

} // namespace Host
