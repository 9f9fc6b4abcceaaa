#include "Host/Documents/CHostLayer.h"

#include <algorithm>
#include <vector>

namespace Host
{

bool CHostLayer::HasPixels() const
{
    return kind == EKind::eRaster || kind == EKind::eText || kind == EKind::eVideo || kind == EKind::e3D;
}

CPixelRect CHostLayer::Extent() const
{
    if (pixels.IsEmpty())
        return CPixelRect{};
    return CPixelRect{left, top, left + pixels.Width(), top + pixels.Height()};
}

CPixelRect CHostLayer::Bounds() const
{
    if (pixels.IsEmpty())
        return CPixelRect{};
    // A sample is transparent when all its bytes are 0, at every depth (a float 0 included).
    CPixelRect const opaque = pixels.NonZeroBounds(pixels.PlaneCount() - 1);
    if (opaque.IsEmpty())
        return CPixelRect{};
    return CPixelRect{left + opaque.left, top + opaque.top, left + opaque.right, top + opaque.bottom};
}

void CHostLayer::ExtendTo(CPixelRect const& area, int32_t colourPlanes, int32_t depth)
{
    if (area.IsEmpty())
        return;
    if (pixels.IsEmpty())
    {
        pixels = CPixelPlanes(area.Width(), area.Height(), colourPlanes + 1, depth);
        left = area.left;
        top = area.top;
        return;
    }
    CPixelRect const extent = Extent();
    if (extent.Contains(area))
        return;
    // The planes are made anew: they keep the pixels that are not fully transparent and no margin of
    // transparent ones around them, so a layer that was cut down before it grows costs only its size.
    CPixelRect const kept = Bounds();
    CPixelRect const grown = kept.IsEmpty() ? area
                                            : CPixelRect{std::min(kept.left, area.left), std::min(kept.top, area.top),
                                                         std::max(kept.right, area.right), std::max(kept.bottom, area.bottom)};
    std::vector<double> const fills(static_cast<std::size_t>(pixels.PlaneCount()), 0.0);
    pixels = pixels.Cropped(
        CPixelRect{grown.left - left, grown.top - top, grown.right - left, grown.bottom - top}, fills);
    left = grown.left;
    top = grown.top;
}

double CHostLayer::AlphaAt(int32_t x, int32_t y) const
{
    if (pixels.IsEmpty())
        return 0.0;
    int32_t const px = x - left;
    int32_t const py = y - top;
    if (px < 0 || py < 0 || px >= pixels.Width() || py >= pixels.Height())
        return 0.0;
    return pixels.Get(pixels.PlaneCount() - 1, px, py);
}

} // namespace Host
