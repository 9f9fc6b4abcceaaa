#include "Host/Documents/CLayerPixels.h"

#include "Host/Pixels/CPixelUnits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Host
{

std::vector<double> CLayerPixels::GrayColour(CDocumentContent const& content, double level)
{
    int32_t const planes = CDocumentContent::ColourPlanes(content.mode);
    std::vector<double> colour(static_cast<std::size_t>(planes), level);
    if (content.mode == kModeCMYK)
    {
        std::fill(colour.begin(), colour.end(), 0.0);
        colour.back() = 1.0 - level;
    }
    else if (content.mode == kModeLab)
    {
        std::fill(colour.begin(), colour.end(), 0.5);
        colour.front() = level;
    }
    return colour;
}

bool CLayerPixels::IsPicked(CDocumentContent const& content, int32_t x, int32_t y)
{
    if (content.selection.IsEmpty())
        return true;
    return content.selection.Get(0, x, y) >= 0.5;
}

void CLayerPixels::FillLayer(CDocumentContent const& content, CHostLayer& layer,
                             std::vector<double> const& colour, double opacity)
{
    CPixelRect const area = content.selection.IsEmpty() ? content.Bounds() : content.SelectionBounds();
    if (area.IsEmpty())
        return;
    int32_t const colourPlanes = static_cast<int32_t>(colour.size());
    if (!layer.locks.transparency)
        layer.ExtendTo(area, colourPlanes, content.Depth());
    if (layer.pixels.IsEmpty())
        return;
    int32_t const alpha = layer.pixels.PlaneCount() - 1;
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x)
        {
            int32_t const px = x - layer.left;
            int32_t const py = y - layer.top;
            if (px < 0 || py < 0 || px >= layer.pixels.Width() || py >= layer.pixels.Height() ||
                !IsPicked(content, x, y))
                continue;
            double const before = layer.pixels.Get(alpha, px, py);
            if (layer.locks.transparency && before <= 0.0)
                continue;
            for (int32_t plane = 0; plane < colourPlanes && plane < alpha; ++plane)
            {
                double const old = layer.pixels.Get(plane, px, py);
                layer.pixels.Set(plane, px, py,
                                 opacity * colour[static_cast<std::size_t>(plane)] + (1.0 - opacity) * old);
            }
            if (!layer.locks.transparency)
                layer.pixels.Set(alpha, px, py, opacity + (1.0 - opacity) * before);
        }
}

void CLayerPixels::FillBackground(CDocumentContent& content, std::vector<double> const& colour,
                                  double opacity)
{
    int32_t const colourPlanes = std::min(static_cast<int32_t>(colour.size()), content.pixels.PlaneCount());
    for (int32_t y = 0; y < content.Height(); ++y)
        for (int32_t x = 0; x < content.Width(); ++x)
        {
            if (!IsPicked(content, x, y))
                continue;
            for (int32_t plane = 0; plane < colourPlanes; ++plane)
            {
                double const old = content.pixels.Get(plane, x, y);
                content.pixels.Set(plane, x, y,
                                   opacity * colour[static_cast<std::size_t>(plane)] + (1.0 - opacity) * old);
            }
        }
}

void CLayerPixels::ClearLayer(CDocumentContent const& content, CHostLayer& layer)
{
    if (layer.pixels.IsEmpty() || content.selection.IsEmpty())
        return;
    int32_t const alpha = layer.pixels.PlaneCount() - 1;
    CPixelRect const area = content.SelectionBounds();
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x)
        {
            int32_t const px = x - layer.left;
            int32_t const py = y - layer.top;
            if (px >= 0 && py >= 0 && px < layer.pixels.Width() && py < layer.pixels.Height() &&
                IsPicked(content, x, y))
                layer.pixels.Set(alpha, px, py, 0.0);
        }
}

void CLayerPixels::CompositeOnto(CHostLayer const& layer, CHostLayer& below, int32_t colourPlanes)
{
    if (layer.pixels.IsEmpty() || !layer.visible)
        return;
    below.ExtendTo(layer.Extent(), colourPlanes, layer.pixels.Depth());
    int32_t const alpha = layer.pixels.PlaneCount() - 1;
    int32_t const belowAlpha = below.pixels.PlaneCount() - 1;
    double const opacity = layer.opacity / 100.0;
    for (int32_t py = 0; py < layer.pixels.Height(); ++py)
        for (int32_t px = 0; px < layer.pixels.Width(); ++px)
        {
            double const a = layer.pixels.Get(alpha, px, py) * opacity;
            if (a <= 0.0)
                continue;
            int32_t const bx = layer.left + px - below.left;
            int32_t const by = layer.top + py - below.top;
            double const under = below.pixels.Get(belowAlpha, bx, by);
            double const out = a + (1.0 - a) * under;
            for (int32_t plane = 0; plane < alpha && plane < belowAlpha; ++plane)
            {
                double const value = (a * layer.pixels.Get(plane, px, py) +
                                      (1.0 - a) * under * below.pixels.Get(plane, bx, by)) /
                                     out;
                below.pixels.Set(plane, bx, by, value);
            }
            below.pixels.Set(belowAlpha, bx, by, out);
        }
}

void CLayerPixels::CompositeOntoCanvas(CHostLayer const& layer, CPixelPlanes& pixels, int32_t colourPlanes)
{
    if (layer.pixels.IsEmpty() || !layer.visible)
        return;
    int32_t const alpha = layer.pixels.PlaneCount() - 1;
    double const opacity = layer.opacity / 100.0;
    for (int32_t py = 0; py < layer.pixels.Height(); ++py)
        for (int32_t px = 0; px < layer.pixels.Width(); ++px)
        {
            int32_t const x = layer.left + px;
            int32_t const y = layer.top + py;
            if (x < 0 || y < 0 || x >= pixels.Width() || y >= pixels.Height())
                continue;
            double const a = layer.pixels.Get(alpha, px, py) * opacity;
            if (a <= 0.0)
                continue;
            for (int32_t plane = 0; plane < colourPlanes && plane < alpha; ++plane)
                pixels.Set(plane, x, y,
                           a * layer.pixels.Get(plane, px, py) + (1.0 - a) * pixels.Get(plane, x, y));
        }
}

void CLayerPixels::Scale(CHostLayer& layer, int32_t width, int32_t height)
{
    CPixelRect const bounds = layer.Bounds();
    if (bounds.IsEmpty() || width <= 0 || height <= 0)
        return;
    std::vector<double> const fills(static_cast<std::size_t>(layer.pixels.PlaneCount()), 0.0);
    CPixelPlanes const inside =
        layer.pixels.Cropped(CPixelRect{bounds.left - layer.left, bounds.top - layer.top,
                                        bounds.right - layer.left, bounds.bottom - layer.top},
                             fills);
    double const centreX = (bounds.left + bounds.right) / 2.0;
    double const centreY = (bounds.top + bounds.bottom) / 2.0;
    layer.pixels = inside.Resampled(width, height);
    layer.left = CPixelUnits::Round(centreX - width / 2.0);
    layer.top = CPixelUnits::Round(centreY - height / 2.0);
}

void CLayerPixels::Rotate(CHostLayer& layer, double degrees, double pivotX, double pivotY)
{
    CPixelRect const bounds = layer.Bounds();
    if (bounds.IsEmpty())
        return;
    std::vector<double> const fills(static_cast<std::size_t>(layer.pixels.PlaneCount()), 0.0);
    CPixelPlanes const inside =
        layer.pixels.Cropped(CPixelRect{bounds.left - layer.left, bounds.top - layer.top,
                                        bounds.right - layer.left, bounds.bottom - layer.top},
                             fills);
    double const radians = degrees * std::numbers::pi / 180.0;
    double const dx = (bounds.left + bounds.right) / 2.0 - pivotX;
    double const dy = (bounds.top + bounds.bottom) / 2.0 - pivotY;
    // Clockwise on the screen, where y grows downwards.
    double const centreX = pivotX + dx * std::cos(radians) - dy * std::sin(radians);
    double const centreY = pivotY + dx * std::sin(radians) + dy * std::cos(radians);
    layer.pixels = inside.Rotated(degrees, fills);
    layer.left = CPixelUnits::Round(centreX - layer.pixels.Width() / 2.0);
    layer.top = CPixelUnits::Round(centreY - layer.pixels.Height() / 2.0);
}

CHostLayer CLayerPixels::LayerOfBackground(CDocumentContent const& content)
{
    CHostLayer layer;
    int32_t const colourPlanes = CDocumentContent::ColourPlanes(content.mode);
    layer.pixels = CPixelPlanes(content.Width(), content.Height(), colourPlanes + 1, content.Depth());
    for (int32_t plane = 0; plane < colourPlanes; ++plane)
        for (int32_t y = 0; y < content.Height(); ++y)
            for (int32_t x = 0; x < content.Width(); ++x)
                layer.pixels.Set(plane, x, y, content.pixels.Get(plane, x, y));
    bool const transparent = content.transparency && content.pixels.PlaneCount() > colourPlanes;
    for (int32_t y = 0; y < content.Height(); ++y)
        for (int32_t x = 0; x < content.Width(); ++x)
            layer.pixels.Set(colourPlanes, x, y, transparent ? content.pixels.Get(colourPlanes, x, y) : 1.0);
    return layer;
}

} // namespace Host
