/*
 * Makes blank documents and carries out the edits that touch a whole document: selecting,
 * clearing, cropping, resizing, rotating and flipping. The selection is a one-plane, 8-bit mask of
 * the document's size, and empty planes stand for no selection. Each change of geometry is applied
 * to the pixels, the selection, the extra channels and the layers alike, so that they stay
 * aligned. BackgroundFills supplies the plane values for new, cleared and uncovered areas.
 */
#include "Host/Documents/CDocumentContent.h"

#include <algorithm>

namespace Host
{

// Transparency is not counted, so callers add one plane for it. An unknown mode gives 0.
int32_t CDocumentContent::ColourPlanes(PIFourCC mode)
{
    switch (mode)
    {
    case kModeRGB:
    case kModeLab:
        return 3;
    case kModeGray:
    case kModeBitmap:
        return 1;
    case kModeCMYK:
        return 4;
    default:
        return 0;
    }
}

bool CDocumentContent::IsDepthOfMode(PIFourCC mode, int32_t depth)
{
    if (!IsKnownMode(mode))
        return false;
    // One bit belongs to bitmaps alone; the other known modes share the three larger depths.
    if (mode == kModeBitmap)
        return depth == 1;
    return depth == 8 || depth == 16 || depth == 32;
}

bool CDocumentContent::IsAcceptableSize(int64_t width, int64_t height)
{
    // The area limit is 268435456 pixels: 16384 x 16384 just fits, while 30000 x 30000 passes the
    // side limits and fails here. The sides are tested first, so the 64-bit product cannot
    // overflow.
    return width >= 1 && height >= 1 && width <= 30000 && height <= 30000 && width * height <= (int64_t{1} << 28);
}

CDocumentContent CDocumentContent::Blank(int32_t width, int32_t height, double resolution, PIFourCC mode, int32_t depth, bool transparent)
{
    CDocumentContent content;
    content.mode = mode;
    content.resolution = resolution;
    content.transparency = transparent;
    content.pixels = CPixelPlanes(width, height, ColourPlanes(mode) + (transparent ? 1 : 0), depth);
    // Asked for after the planes exist, because the fills are counted from them. Transparent RGB
    // gets 1, 1, 1, 0: white and fully clear.
    std::vector<double> const fills = content.BackgroundFills();
    for (int32_t plane = 0; plane < content.pixels.PlaneCount(); ++plane)
        content.pixels.Fill(plane, fills[static_cast<std::size_t>(plane)]);
    return content;
}

// Gives one value for each plane, the colours first. White is full light in RGB and grey, no ink
// in CMYK, and full lightness with a and b at their middle in Lab. Planes after the colours get 0.
std::vector<double> CDocumentContent::BackgroundFills() const
{
    std::vector<double> fills;
    int32_t const colour = ColourPlanes(mode);
    for (int32_t plane = 0; plane < colour; ++plane)
    {
        if (mode == kModeCMYK)
            fills.push_back(0.0);
        else if (mode == kModeLab)
            fills.push_back(plane == 0 ? 1.0 : 0.5);
        else
            fills.push_back(1.0);
    }
    for (int32_t plane = colour; plane < pixels.PlaneCount(); ++plane)
        fills.push_back(0.0);
    return fills;
}

bool CDocumentContent::HasSelection() const
{
    return !SelectionBounds().IsEmpty();
}

CPixelRect CDocumentContent::SelectionBounds() const
{
    // A mask can also exist and hold nothing but zeros; its bounds then come out empty, so
    // HasSelection treats both cases alike.
    if (selection.IsEmpty())
        return CPixelRect{};
    return selection.NonZeroBounds(0);
}

void CDocumentContent::SelectRect(CPixelRect const& area)
{
    // Cuts the rectangle to the document: in one 100 wide, left -10 and right 150 become 0 and
    // 100. A rectangle wholly outside ends up empty and clears the selection.
    CPixelRect const inside{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, Width()), std::min(area.bottom, Height())};
    if (inside.IsEmpty())
    {
        Deselect();
        return;
    }
    selection = CPixelPlanes(Width(), Height(), 1, 8);
    selection.FillArea(0, inside, 1.0, 0.0);
}

void CDocumentContent::InvertSelection()
{
    // No mask means that nothing is selected, so the inverse is everything.
    if (selection.IsEmpty())
    {
        SelectAll();
        return;
    }
    selection.InvertBytes(0);
    // Inverting a full selection leaves only zeros, which is stored as no selection.
    if (!HasSelection())
        Deselect();
}

void CDocumentContent::SelectMask(CPixelPlanes const& mask)
{
    // A mask of another size is ignored and the old selection stays, since the mask must match the
    // pixels one to one.
    if (mask.Width() != Width() || mask.Height() != Height() || mask.PlaneCount() < 1)
        return;
    selection = mask.ExtractPlane(0).WithDepth(8);
    if (!HasSelection())
        Deselect();
}

void CDocumentContent::ClearSelectedPixels()
{
    if (!HasSelection())
        return;
    std::vector<double> const fills = BackgroundFills();
    // A pixel is replaced whole or not at all: masks of half strength or more count, and soft
    // edges are not blended. The transparency plane gets 0, so cleared pixels turn clear.
    for (int32_t y = 0; y < Height(); ++y)
        for (int32_t x = 0; x < Width(); ++x)
            if (selection.Get(0, x, y) >= 0.5)
                for (int32_t plane = 0; plane < pixels.PlaneCount(); ++plane)
                    pixels.Set(plane, x, y, fills[static_cast<std::size_t>(plane)]);
}

void CDocumentContent::Crop(CPixelRect const& area)
{
    pixels = pixels.Cropped(area, BackgroundFills());
    if (!selection.IsEmpty())
    {
        selection = selection.Cropped(area, {0.0});
        // The crop may have cut away the selected part, and a mask of zeros must not linger.
        if (!HasSelection())
            Deselect();
    }
    for (Channel& channel : channels)
        channel.plane = channel.plane.Cropped(area, {0.0});
    // The area's corner becomes the new origin: a crop from left 30, top 20 moves the layers by
    // -30 and -20, which keeps them over the same image content.
    layers.Shift(-area.left, -area.top);
}

void CDocumentContent::Resample(int32_t width, int32_t height)
{
    // Runs before the pixels change, because the factors need the old size: from 200 to 100 wide
    // gives 0.5. The test avoids dividing by zero, and the cast avoids whole-number division.
    if (Width() > 0 && Height() > 0)
        layers.Scale(static_cast<double>(width) / Width(), static_cast<double>(height) / Height());
    pixels = pixels.Resampled(width, height);
    if (!selection.IsEmpty())
        selection = selection.Resampled(width, height);
    for (Channel& channel : channels)
        channel.plane = channel.plane.Resampled(width, height);
}

void CDocumentContent::Rotate(double degrees)
{
    // Saved first, because Width() and Height() give the turned size once the pixels are replaced,
    // and the layers need both sizes to find their new places.
    int32_t const width = Width();
    int32_t const height = Height();
    pixels = pixels.Rotated(degrees, BackgroundFills());
    layers.Rotate(degrees, width, height, Width(), Height());
    if (!selection.IsEmpty())
        selection = selection.Rotated(degrees, {0.0});
    for (Channel& channel : channels)
        channel.plane = channel.plane.Rotated(degrees, {0.0});
}

void CDocumentContent::Flip(bool horizontal)
{
    // The layers get the document's size because they are mirrored within the whole document, not
    // each in its own place.
    layers.Flip(horizontal, Width(), Height());
    pixels = pixels.Flipped(horizontal);
    if (!selection.IsEmpty())
        selection = selection.Flipped(horizontal);
    for (Channel& channel : channels)
        channel.plane = channel.plane.Flipped(horizontal);
}

} // namespace Host
