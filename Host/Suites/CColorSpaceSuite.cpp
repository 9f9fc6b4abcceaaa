/*
 * Converts arrays of four-component colours in place, with RGB as the meeting point, so each space
 * needs only one way in and one way out. Convert scales the integer samples to 0..1, passes them
 * through ToRGB and FromRGB, then rounds them back to full scale. The 8-bit and 16-bit entries
 * differ only in sample type, call name and full scale. The source components also travel to
 * FromRGB, which lets a component that the target space does not use keep its value.
 */
#include "Host/Suites/CColorSpaceSuite.h"

#include "Host/Engine/CHostEngine.h"
#include "Platform/Photoshop/PIResults.h"

#include <algorithm>
#include <cmath>

namespace Host
{

namespace
{

// White's Y is 1 and so needs no constant. ToRGB multiplies by these two and FromRGB divides by
// them; both must use the same values, or neutral colours would gain a tint on a round trip.
constexpr double kWhiteX = 0.95047;
constexpr double kWhiteZ = 1.08883;

double ToLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double FromLinear(double c)
{
    // Lab can describe colours outside sRGB, so the linear value is cut to range, channel by
    // channel, before the curve is applied.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

double LabF(double t)
{
    // The cube root and the straight line meet at the limit: 24389/27 times 216/24389 is 8, and (8
    // + 16) / 116 is 6/29, the cube root of 216/24389.
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

double LabFInverse(double f)
{
    double const cube = f * f * f;
    // The limit applies to the cube, so f is cubed first and the straight line is used only when
    // the result is too small. Black arrives as f = 16/116 and gives 0.
    return cube > 216.0 / 24389.0 ? cube : (116.0 * f - 16.0) / (24389.0 / 27.0);
}

template <class Sample> PIResult Convert(char const* call, int32_t from, int32_t to, Sample (*colors)[4], int16_t count,
                                         double scale)
{
    if (PIResult fault = CHostEngine::Current().Enter(call))
        return fault;
    // A null array is accepted when the count is 0, since no colour is then read.
    if (!CColorSpaceSuite::IsKnownSpace(from) || !CColorSpaceSuite::IsKnownSpace(to) || count < 0 ||
        (colors == nullptr && count > 0))
        return kSPBadParameterError;
    // Tested after the spaces are checked, so an unknown space is refused even when both are
    // equal. The samples skip the trip through RGB and stay exactly as they were.
    if (from == to)
        return kPINoError;
    for (int16_t index = 0; index < count; ++index)
    {
        Sample* color = colors[index];
        std::array<double, 4> components{};
        for (std::size_t c = 0; c < 4; ++c)
            components[c] = color[c] / scale;
        std::array<double, 4> const result = CColorSpaceSuite::FromRGB(to, CColorSpaceSuite::ToRGB(from, components), components);
        // Clamping before the cast keeps the value inside the sample's range. At 8 bits, 0.5
        // becomes 127.5 and is rounded to 128.
        for (std::size_t c = 0; c < 4; ++c)
            color[c] = static_cast<Sample>(std::lround(std::clamp(result[c], 0.0, 1.0) * scale));
    }
    return kPINoError;
}

PIResult Convert8(int32_t from, int32_t to, uint8_t (*colors)[4], int16_t count)
{
    return Convert("ColorSpace.Convert8", from, to, colors, count, 255.0);
}

PIResult Convert16(int32_t from, int32_t to, uint16_t (*colors)[4], int16_t count)
{
    // The editor's 16-bit samples run 0..32768.
    return Convert("ColorSpace.Convert16", from, to, colors, count, 32768.0);
}

PIColorSpaceSuite1 s_suite = {Convert8, Convert16};

} // namespace

PIColorSpaceSuite1* CColorSpaceSuite::Suite()
{
    return &s_suite;
}

bool CColorSpaceSuite::IsKnownSpace(int32_t space)
{
    return space == kPIColorSpaceRGB || space == kPIColorSpaceCMYK || space == kPIColorSpaceLab || space == kPIColorSpaceGray;
}

CColorSpaceSuite::RGB CColorSpaceSuite::ToRGB(int32_t space, std::array<double, 4> const& c)
{
    switch (space)
    {
    case kPIColorSpaceCMYK:
    {
        double const k = c[3];
        return {(1 - c[0]) * (1 - k), (1 - c[1]) * (1 - k), (1 - c[2]) * (1 - k)};
    }
    case kPIColorSpaceLab:
    {
        // Undoes the packing of the samples: an 8-bit a of 128 is 128/255 here and comes out as 0,
        // which is neutral.
        double const l = c[1] * 100.0;
        double const a = c[2] * 255.0 - 128.0;
        double const b = c[3] * 255.0 - 128.0;
        double const fy = (l + 16.0) / 116.0;
        double const X = kWhiteX * LabFInverse(fy + a / 500.0);
        double const Y = LabFInverse(fy);
        double const Z = kWhiteZ * LabFInverse(fy - b / 200.0);
        return {FromLinear(3.2404542 * X - 1.5371385 * Y - 0.4985314 * Z),
                FromLinear(-0.9692660 * X + 1.8760108 * Y + 0.0415560 * Z),
                FromLinear(0.0556434 * X - 0.2040259 * Y + 1.0572252 * Z)};
    }
    case kPIColorSpaceGray:
        return {c[3], c[3], c[3]};
    default:
        return {c[1], c[2], c[3]};
    }
}

std::array<double, 4> CColorSpaceSuite::FromRGB(int32_t space, RGB const& rgb, std::array<double, 4> c)
{
    switch (space)
    {
    case kPIColorSpaceCMYK:
    {
        // Black takes all the ink the three colours share. RGB 0.5, 0.25, 0.25 gives k = 0.5 and
        // inks 0, 0.5, 0.5. Pure black has k = 1, where the division would be by zero, so its inks
        // are set to 0.
        double const k = 1.0 - std::max({rgb[0], rgb[1], rgb[2]});
        for (std::size_t i = 0; i < 3; ++i)
            c[i] = k >= 1.0 ? 0.0 : (1.0 - rgb[i] - k) / (1.0 - k);
        c[3] = k;
        return c;
    }
    case kPIColorSpaceLab:
    {
        double const r = ToLinear(rgb[0]), g = ToLinear(rgb[1]), b = ToLinear(rgb[2]);
        double const X = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / kWhiteX;
        double const Y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
        double const Z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / kWhiteZ;
        double const fx = LabF(X), fy = LabF(Y), fz = LabF(Z);
        c[1] = (116.0 * fy - 16.0) / 100.0;
        c[2] = (500.0 * (fx - fy) + 128.0) / 255.0;
        c[3] = (200.0 * (fy - fz) + 128.0) / 255.0;
        return c;
    }
    case kPIColorSpaceGray:
        // The weights add up to 1, so white stays at full scale. They are applied to the encoded
        // values, without the linearising step that Lab uses.
        return {0.0, 0.0, 0.0, 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]};
    default:
        c[1] = rgb[0];
        c[2] = rgb[1];
        c[3] = rgb[2];
        return c;
    }
}

} // namespace Host
