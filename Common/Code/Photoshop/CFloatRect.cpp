/*
 * Tests and merges rectangles held as four sides, leaving its arguments unchanged.
 */
#include "Common/Code/Photoshop/CFloatRect.h"

#include <algorithm>

namespace Common::Photoshop
{

// Negated less-than tests make a rectangle with a NaN side count as empty.
bool CFloatRect::IsEmpty(FloatRect const& r)
{
    return !(r.left < r.right) || !(r.top < r.bottom);
}

FloatRect CFloatRect::Union(FloatRect const& a, FloatRect const& b)
{
    return FloatRect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                     std::max(a.right, b.right)};
}

} // namespace Common::Photoshop
