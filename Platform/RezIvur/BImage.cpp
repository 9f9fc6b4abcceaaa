/*
 * Supplies the image base class with its destructor and the default clipping of rectangles to the
 * image bounds.
 */
#include "Platform/RezIvur/BImage.h"

#include <algorithm>

namespace RezIvur
{

BImage::~BImage() = default;

BIntRect BImage::NormalizeRect(BIntRect const& rect) const
{
    // Bounds are inclusive, hence the minus one: in an image 100 wide, columns -5 to 120 become 0
    // to 99.
    BIntRect cut{std::max(rect.left, 0), std::min(rect.right, m_width - 1), std::max(rect.top, 0),
                 std::min(rect.bottom, m_height - 1)};
    // Every miss returns the same default rectangle, so the leftover bounds of a failed cut never
    // reach the caller.
    if (cut.IsEmpty())
        return BIntRect{};
    return cut;
}

} // namespace RezIvur
