#pragma once

#include "Host/Pixels/CChannelPlane.h"
#include "Platform/Photoshop/PIChannelPorts.h"

namespace Host
{

// Moves samples between a plane and a plug-in's pixel memory. Rectangles are in document pixels
// (the plane's first sample is at its left, top) with exclusive ends; the memory's data is the rectangle's top left pixel, and each pixel lies at
// bitOffset + row x rowBits + column x colBits bits from it (1-bit samples from the high bit down).
// The memory's depth must be the plane's, except that an 8-bit memory may read a 16-bit or 32-bit
// plane as its preview (CPreviewSample). Anything outside the plane or a memory description that
// does not fit is refused ('Parm') before a sample moves.
class CChannelPixels
{
public:
    static PIResult Read(CChannelPlane const& plane, VRect const& rect, PixelMemoryDesc const& memory);
    // `rect` lies in the destination rectangle of `scaling`; each of its pixels takes the nearest
    // pixel of the source rectangle.
    static PIResult ReadScaled(CChannelPlane const& plane, VRect const& rect, PSScaling const& scaling,
                               PixelMemoryDesc const& memory);
    static PIResult Write(CChannelPlane const& plane, VRect const& rect, PixelMemoryDesc const& memory);

    // Whether the rectangle (in the plane's own coordinates) lies inside it and is not empty.
    static bool IsInside(CChannelPlane const& plane, VRect const& rect);
    // A rectangle in document pixels in the plane's own coordinates.
    static VRect ToPlane(CChannelPlane const& plane, VRect rect);
    static bool FitsPlane(CChannelPlane const& plane, PixelMemoryDesc const& memory);
};

} // namespace Host
