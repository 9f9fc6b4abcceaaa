/*
 * Reads the marquee's bounds as floating-point edges and turns them into an inclusive rectangle of
 * whole pixels.
 */
#include "Core/General/CSelectionGetterPlugin.h"

#include "Common/Code/Photoshop/CMarqueeDesc.h"

#include <cmath>

namespace ORV
{

CSelectionGetterPlugin::CSelectionGetterPlugin() = default;

CSelectionGetterPlugin::~CSelectionGetterPlugin() = default;

bool CSelectionGetterPlugin::GetSelection(QRect& rect)
{
    FloatRect bounds{};
    bool exists = false;
    Common::Photoshop::CMarqueeDesc::GetMarqueeBounds(bounds, exists);
    // Without a marquee the caller's rectangle is left untouched.
    if (!exists)
        return false;
    // Edges are rounded to the nearest pixel: 9.6 and 20.2 become 10 and 20, giving columns 10 to
    // 19.
    int const left = static_cast<int>(std::lround(bounds.left));
    int const top = static_cast<int>(std::lround(bounds.top));
    int const right = static_cast<int>(std::lround(bounds.right));
    int const bottom = static_cast<int>(std::lround(bounds.bottom));
    // The marquee's right and bottom edges lie after its last pixel.
    rect = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    return true;
}

} // namespace ORV
