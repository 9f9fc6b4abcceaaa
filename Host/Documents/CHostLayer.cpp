#include "Host/Documents/CHostLayer.h"

#include <algorithm>
#include <iterator>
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
    // A sample is transparent when all its bytes are 0, at every depth (a float 0 included), so
    // the transparency plane is scanned as bytes.
    uint8_t const* alpha = pixels.Plane(pixels.PlaneCount() - 1);
    std::size_t const sample = pixels.BytesPerSample();
    std::size_t const row = static_cast<std::size_t>(pixels.Width()) * sample;
    int32_t minX = pixels.Width(), minY = -1, maxX = -1, maxY = -1;
    for (int32_t y = 0; y < pixels.Height(); ++y)
    {
        uint8_t const* line = alpha + static_cast<std::size_t>(y) * row;
        uint8_t const* end = line + row;
        uint8_t const* first = std::find_if(line, end, [](uint8_t b) { return b != 0; });
        if (first == end)
            continue;
        uint8_t const* last = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(line),
                                           [](uint8_t b) { return b != 0; })
                                  .base() -
                              1;
        minX = std::min(minX, static_cast<int32_t>(static_cast<std::size_t>(first - line) / sample));
        maxX = std::max(maxX, static_cast<int32_t>(static_cast<std::size_t>(last - line) / sample));
        if (minY < 0)
            minY = y;
        maxY = y;
    }
    if (maxY < 0)
        return CPixelRect{};
    return CPixelRect{left + minX, top + minY, left + maxX + 1, top + maxY + 1};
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
    CPixelRect const grown{std::min(extent.left, area.left), std::min(extent.top, area.top),
                           std::max(extent.right, area.right), std::max(extent.bottom, area.bottom)};
    if (grown == extent)
        return;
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
