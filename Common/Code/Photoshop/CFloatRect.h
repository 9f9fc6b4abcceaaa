#pragma once

#include "Common/Code/Photoshop/FloatRect.h"

namespace Common::Photoshop
{

// A FloatRect that starts all zero, and the operations on FloatRect.
class CFloatRect : public FloatRect
{
public:
    CFloatRect() : FloatRect{0.0, 0.0, 0.0, 0.0} {}

    // True when the left side is not less than the right or the top not less than the bottom.
    static bool IsEmpty(FloatRect const& r);
    // The smaller top and left, the larger bottom and right. Neither rectangle is tested for
    // emptiness: an all-zero rectangle pulls the union out to the origin.
    static FloatRect Union(FloatRect const& a, FloatRect const& b);
};

} // namespace Common::Photoshop
