#pragma once

#include "Host/Documents/CHostLayer.h"
#include "Host/Documents/CLayerStack.h"
#include "Host/Pixels/CPixelRect.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Host
{

// What keeps the editor's pixel arithmetic expressible: every position within
// CPixelRect::kMaxCoordinate of the canvas origin, and every plane an executor makes of a size
// CDocumentContent::IsAcceptableSize allows. Executors check a change with these before they make
// it, and refuse it otherwise; nothing out of range is ever clamped or mapped to another value.
class CPixelLimits
{
public:
    // Half-up rounding of a pixel position, offset or size; false when the value is not finite or
    // lies beyond kMaxCoordinate.
    static bool Round(double pixels, int32_t& rounded);
    // Whether planes of the size with their centre at (centreX, centreY) stay within reach.
    static bool CanPlace(double centreX, double centreY, double width, double height);
    // Whether planes of the size (once rounded) are of a size the editor keeps.
    static bool CanMake(double width, double height);
    // Whether the layer moved by (dx, dy) stays within reach, its planes and its position.
    static bool CanMove(CHostLayer const& layer, int64_t dx, int64_t dy);
    // Whether the layer's planes can grow to cover the areas as well, as CHostLayer::ExtendTo grows
    // them (a fill, a channel applied, layers merged into it).
    static bool CanExtend(CHostLayer const& layer, std::vector<CPixelRect> const& areas);
    // The size of planes of the size turned by the angle, as CPixelPlanes::Rotated makes them.
    static std::pair<double, double> RotatedSize(double width, double height, double degrees);
    // Whether the pixels inside `bounds`, turned by the angle about the pivot as CLayerPixels::Rotate
    // turns a layer, make planes of an acceptable size within reach.
    static bool CanTurn(CPixelRect const& bounds, double degrees, double pivotX, double pivotY);

    // Whether every layer of the stack can take the change the canvas makes to it: a shift (crop,
    // canvas size, trim), a scale after a shift (image size, a resampled crop) or a turn about the
    // canvas's centre (rotate).
    static bool CanShiftLayers(CLayerStack const& layers, int64_t dx, int64_t dy);
    static bool CanScaleLayers(CLayerStack const& layers, double sx, double sy, int64_t dx = 0, int64_t dy = 0);
    static bool CanRotateLayers(CLayerStack const& layers, double degrees, int32_t width, int32_t height, int32_t newWidth,
                                int32_t newHeight);
};

} // namespace Host
