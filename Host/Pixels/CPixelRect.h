#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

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

    CPixelRect Intersected(CPixelRect const& other) const
    {
        return CPixelRect{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                          std::min(bottom, other.bottom)};
    }
    bool Contains(CPixelRect const& other) const
    {
        return other.IsEmpty() || (!IsEmpty() && other.left >= left && other.top >= top && other.right <= right &&
                                   other.bottom <= bottom);
    }
    // The pixels of both, when they form one rectangle.
    std::optional<CPixelRect> UnitedIfRectangle(CPixelRect const& other) const
    {
        if (Contains(other))
            return *this;
        if (other.Contains(*this))
            return other;
        bool const sameColumns = left == other.left && right == other.right;
        bool const sameRows = top == other.top && bottom == other.bottom;
        if ((sameColumns && other.top <= bottom && top <= other.bottom) ||
            (sameRows && other.left <= right && left <= other.right))
            return CPixelRect{std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                              std::max(bottom, other.bottom)};
        return std::nullopt;
    }
    // The pixels of this one outside the other, when they form one rectangle (perhaps empty).
    std::optional<CPixelRect> WithoutIfRectangle(CPixelRect const& other) const
    {
        CPixelRect const cut = Intersected(other);
        if (cut.IsEmpty())
            return *this;
        if (cut == *this)
            return CPixelRect{};
        CPixelRect rest = *this;
        if (cut.left == left && cut.right == right)
        {
            if (cut.top == top)
                rest.top = cut.bottom;
            else if (cut.bottom == bottom)
                rest.bottom = cut.top;
            else
                return std::nullopt;
            return rest;
        }
        if (cut.top == top && cut.bottom == bottom)
        {
            if (cut.left == left)
                rest.left = cut.right;
            else if (cut.right == right)
                rest.right = cut.left;
            else
                return std::nullopt;
            return rest;
        }
        return std::nullopt;
    }
};

} // namespace Host
