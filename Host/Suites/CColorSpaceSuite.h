#pragma once

#include "Platform/Photoshop/PIColorSpace.h"

#include <array>

namespace Host
{

// The colour-space suite: Convert8 and Convert16 between RGB, CMYK, Lab and grey on arrays of
// four-component colours, with the formulas the editor's mode conversion uses (sRGB and D65 for
// Lab, simple under-colour removal for CMYK, luminance 0.299/0.587/0.114 for grey). Components:
// RGB and Lab in 1..3 (component 0 untouched), CMYK in 0..3 as ink (full scale = full ink), grey in
// 3 (full scale = white; a conversion to grey sets 0..2 to 0). Lab: L 0..100 over the full scale,
// a and b offset by half the scale (128 of 255). Call names "ColorSpace.Convert8", ".Convert16";
// an unknown space, a null array or a negative count answers 'Parm'.
class CColorSpaceSuite
{
public:
    using RGB = std::array<double, 3>; // 0..1

    static PIColorSpaceSuite1* Suite();

    // One colour's components (each 0..1 of full scale) to RGB and back.
    static RGB ToRGB(int32_t space, std::array<double, 4> const& components);
    static std::array<double, 4> FromRGB(int32_t space, RGB const& rgb, std::array<double, 4> components);
    static bool IsKnownSpace(int32_t space);
};

} // namespace Host
