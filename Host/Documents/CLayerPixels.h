#pragma once

#include "Host/Documents/CDocumentContent.h"
#include "Host/Documents/CHostLayer.h"

#include <vector>

namespace Host
{

// What the layer events do to pixels: fills and clears through the selection, compositing for
// merges and flattening, scaling and rotation of a layer's pixels.
class CLayerPixels
{
public:
    // The colour planes' values of a gray level (0 black .. 1 white) in the document's mode.
    static std::vector<double> GrayColour(CDocumentContent const& content, double level);
    // Whether a canvas pixel is to be filled: selected, or every pixel when nothing is selected.
    static bool IsPicked(CDocumentContent const& content, int32_t x, int32_t y);

    // The picked pixels of the layer take the colour at the opacity (0..1). With the transparency
    // locked, only pixels that are not fully transparent change.
    static void FillLayer(CDocumentContent const& content, CHostLayer& layer,
                          std::vector<double> const& colour, double opacity);
    // The picked pixels of the background take the colour at the opacity.
    static void FillBackground(CDocumentContent& content, std::vector<double> const& colour, double opacity);
    // The selected pixels of the layer become transparent.
    static void ClearLayer(CDocumentContent const& content, CHostLayer& layer);

    // The layer painted over `below` (another layer), which grows to take it.
    static void CompositeOnto(CHostLayer const& layer, CHostLayer& below, int32_t colourPlanes);
    // The layer painted over the canvas pixels (the colour planes of `pixels`).
    static void CompositeOntoCanvas(CHostLayer const& layer, CPixelPlanes& pixels, int32_t colourPlanes);

    // The layer's pixels scaled to the size with the centre of their bounds kept.
    static void Scale(CHostLayer& layer, int32_t width, int32_t height);
    // The layer's pixels turned clockwise by the angle about the point (document pixels).
    static void Rotate(CHostLayer& layer, double degrees, double pivotX, double pivotY);
    // The background's pixels as a layer of their own (fully opaque unless they carry transparency).
    static CHostLayer LayerOfBackground(CDocumentContent const& content);
};

} // namespace Host
