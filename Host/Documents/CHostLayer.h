#pragma once

#include "Host/Pixels/CPixelPlanes.h"
#include "Host/Pixels/CPixelRect.h"

#include <cstdint>
#include <string>

namespace Host
{

// One layer of a document other than the background. Its pixels are planes of their own (the
// colour planes of the document's mode, then a transparency plane) placed with their left-top
// corner at (left, top) in document pixels; they may reach outside the canvas, where they are kept.
// Layers without pixels (group markers, adjustment layers) have empty planes.
struct CHostLayer
{
    enum class EKind
    {
        eRaster,
        eText,
        eGroupStart,
        eGroupEnd,
        eAdjustment,
        eVideo,
        e3D
    };

    struct Locks
    {
        bool transparency = false;
        bool composite = false;
        bool position = false;
        bool all = false;
        bool operator==(Locks const& other) const = default;
    };

    // The name the editor gives the marker layer that ends a group.
    static constexpr char const* kGroupEndName = "</Layer group>";

    int32_t id = 0;
    std::string name;
    EKind kind = EKind::eRaster;
    bool visible = true;
    bool hasEffects = false;
    bool effectsVisible = true;
    Locks locks;
    double opacity = 100.0;
    CPixelPlanes pixels;
    int32_t left = 0;
    int32_t top = 0;

    // Whether the layer carries pixels (raster, text, video and 3D layers do).
    bool HasPixels() const;
    // The area of the pixels that are not fully transparent, right and bottom exclusive; all zero
    // when there are none.
    CPixelRect Bounds() const;
    // The area the planes cover, whether their pixels are transparent or not.
    CPixelRect Extent() const;
    // The planes grow (with transparent pixels) to cover `area` as well. Planes that grow are made
    // anew around the pixels that are not fully transparent: a transparent margin is not kept.
    void ExtendTo(CPixelRect const& area, int32_t colourPlanes, int32_t depth);
    // Opacity of the pixel at document position (x, y): 0 outside the planes.
    double AlphaAt(int32_t x, int32_t y) const;

    bool operator==(CHostLayer const& other) const = default;
};

} // namespace Host
