#pragma once

#include "Host/Engine/CDescriptor.h"

namespace Host
{

// Distances of played descriptors turned into document pixels.
class CPixelUnits
{
public:
    // A unit float (or plain number, taken as pixels) in pixels: '#Pxl' as it is, '#Rlt' a distance
    // at 72 per inch, '#Prc' a percentage of `whole`. false for any other type or unit.
    static bool ToPixels(CValue const& value, double resolution, double whole, double& pixels);
    // The key's value in pixels; false when the key is there but cannot be read as a distance.
    // A missing key leaves `pixels` and answers true.
    static bool KeyToPixels(CDescriptor const& descriptor, PIFourCC key, double resolution, double whole, double& pixels);
    // A resolution in pixels per inch: a '#Rsl' unit float or a plain number, above 0.
    static bool ToResolution(CValue const& value, double& resolution);
    // Half-up rounding of a pixel position or size.
    static int32_t Round(double pixels);
};

} // namespace Host
