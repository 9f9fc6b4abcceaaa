#pragma once

#include "Platform/RezIvur/BPixelAccessor.h"
#include "Platform/RezIvur/BPixelDescriptor.h"

#include <cstdint>

namespace ORV::Reprojection
{

// How the image reader and writer present an editor colour mode to the raster transformer:
// grayscale, RGB, CMYK, or (Lab, and CMYK under an interpolating resampling) RGB converted on
// reading and back on writing. Nearest neighbour keeps CMYK as it is, so it never makes a lossy
// round trip through RGB.
class CImageModel
{
public:
    CImageModel(uint32_t colorMode, int resampling) : m_colorMode(colorMode), m_resampling(resampling) {}

    bool IsServed() const { return GetPlanes() != 0; }
    // 1 grayscale, 3 RGB (also Lab and converted CMYK), 4 CMYK, 0 for a mode not served.
    int GetPlanes() const;
    // Planes the editor's chain has (4 for CMYK even when 3 are presented).
    int GetChainPlanes() const;
    bool IsConversionToRGBRequired() const;
    bool IsUpdateColorBehindTransparencyRequired() const;
    // The descriptor for samples of that depth; an empty one for a mode not served.
    RezIvur::BPixelDescriptor GetPixelDescriptor(int depth) const;
    // A new accessor with its colour system (owned by the caller); null for a mode not served.
    RezIvur::BPixelAccessor* CreatePixelAccessor(int depth) const;

private:
    bool IsCMYKAsRGB() const;

    uint32_t m_colorMode;
    int m_resampling;
};

} // namespace ORV::Reprojection
