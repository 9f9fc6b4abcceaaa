#pragma once

#include "Host/Documents/CLayerStack.h"
#include "Host/Pixels/CPixelPlanes.h"
#include "Host/Pixels/CPixelRect.h"
#include "Platform/Photoshop/PITypes.h"

#include <string>
#include <vector>

namespace Host
{

// Colour modes as the document's 'Md  ' enumeration gives them.
enum : PIFourCC
{
    kModeRGB = 'RGBC',
    kModeGray = 'Gryc',
    kModeCMYK = 'ECMY',
    kModeLab = 'LbCl',
    kModeBitmap = 'Btmp'
};

// What a document holds apart from its name and file: its pixels (the colour planes of its mode,
// then a transparency plane when it has one), resolution, mode, selection and alpha channels.
// Every History entry keeps one of these whole, so undo and redo restore it exactly; copies share
// the planes they do not change, so a state costs only the planes it wrote.
class CDocumentContent
{
public:
    struct Channel
    {
        std::string name;
        CPixelPlanes plane; // one 8-bit plane, 255 = selected
        bool operator==(Channel const& other) const = default;
    };

    // Colour planes of a mode; 0 for a mode this editor does not keep.
    static int32_t ColourPlanes(PIFourCC mode);
    static bool IsKnownMode(PIFourCC mode) { return ColourPlanes(mode) > 0; }
    // The depths a mode can have: bitmap 1, the others 8, 16 and 32.
    static bool IsDepthOfMode(PIFourCC mode, int32_t depth);

    // Sizes this editor keeps: 1 to 30000 pixels a side, at most 2^28 pixels.
    static bool IsAcceptableSize(int64_t width, int64_t height);

    // A document of the size filled with white (or fully transparent).
    static CDocumentContent Blank(int32_t width, int32_t height, double resolution, PIFourCC mode, int32_t depth, bool transparent = false);

    int32_t Width() const { return pixels.Width(); }
    int32_t Height() const { return pixels.Height(); }
    int32_t Depth() const { return pixels.Depth(); }
    CPixelRect Bounds() const { return CPixelRect{0, 0, Width(), Height()}; }

    // The white of each plane: no ink for CMYK, L 100 and a, b 0 for Lab, transparent for the
    // transparency plane.
    std::vector<double> BackgroundFills() const;

    bool HasSelection() const;
    // The bounds of the selected pixels; empty when nothing is selected.
    CPixelRect SelectionBounds() const;
    // The area inside the document is selected (an empty intersection deselects).
    void SelectRect(CPixelRect const& area);
    void SelectAll() { SelectRect(Bounds()); }
    void Deselect() { selection = CPixelPlanes(); }
    void InvertSelection();
    // The mask as the selection; an all-black mask deselects.
    void SelectMask(CPixelPlanes const& mask);
    // The selected pixels take the background colour.
    void ClearSelectedPixels();

    // The canvas becomes `area` (it may reach outside the document; new pixels are background).
    void Crop(CPixelRect const& area);
    void Resample(int32_t width, int32_t height);
    void Rotate(double degrees);
    void Flip(bool horizontal);

    bool operator==(CDocumentContent const& other) const = default;

    CPixelPlanes pixels;
    double resolution = 72.0;
    PIFourCC mode = kModeRGB;
    bool transparency = false;
    CPixelPlanes selection; // empty, or one 8-bit plane of the document's size
    std::vector<Channel> channels;
    // 0 for the composite, 1.. for the component channels, then the alpha channels.
    int32_t selectedChannel = 0;
    // The layers: `pixels` are the background's while there is one.
    CLayerStack layers;
};

} // namespace Host
