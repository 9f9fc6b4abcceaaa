#pragma once

#include <cstdint>

namespace Host
{

// A rectangle of document pixels; right and bottom are exclusive, as the editor reports bounds.
struct CPixelRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(CPixelRect const& other) const = default;
};

} // namespace Host
