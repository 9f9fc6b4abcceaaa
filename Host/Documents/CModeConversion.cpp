/*
 * Converts a document's content between colour modes, depths and resolutions as a descriptor asks.
 * Convert checks the request step by step, then works on a separate copy and assigns it to the
 * caller's content last, so a refused request leaves the content as it was. A change of mode goes
 * through ToMode, which takes each pixel to RGB and from there to the new mode; depth and
 * resolution are applied to the result afterwards. Samples are handled as fractions from 0 to 1
 * whatever the depth.
 */
#include "Host/Documents/CModeConversion.h"

#include "Host/Pixels/CPixelUnits.h"
#include "Platform/Photoshop/PICodes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Host
{

namespace
{

using Colour = std::array<double, 3>; // RGB, 0..1

double ToLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double FromLinear(double c)
{
    // Lab and other wide colours can fall outside what RGB holds, so the value is cut to 0..1
    // before the curve is applied.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// X and Z of the D65 white, with Y taken as 1. Both directions must use the same white, or neutral
// greys would pick up a tint.
constexpr double kWhiteX = 0.95047;
constexpr double kWhiteZ = 1.08883;

double LabF(double t)
{
    // The two branches meet at the threshold 216 / 24389, where both give 24 / 116, about 0.207,
    // so there is no jump in dark tones.
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

double LabFInverse(double f)
{
    double const cube = f * f * f;
    // Testing the cube against the threshold of LabF picks the branch that undoes the one taken
    // there.
    return cube > 216.0 / 24389.0 ? cube : (116.0 * f - 16.0) / (24389.0 / 27.0);
}

// The samples of one pixel (normalised) as RGB.
Colour PixelToRGB(CDocumentContent const& content, int32_t x, int32_t y)
{
    CPixelPlanes const& p = content.pixels;
    switch (content.mode)
    {
    case kModeRGB:
        return {p.Get(0, x, y), p.Get(1, x, y), p.Get(2, x, y)};
    case kModeCMYK:
    {
        // A sample of 1 is full ink here. Cyan 0.5 with black 0.2 gives red 0.5 * 0.8 = 0.4.
        double const k = p.Get(3, x, y);
        return {(1 - p.Get(0, x, y)) * (1 - k), (1 - p.Get(1, x, y)) * (1 - k), (1 - p.Get(2, x, y)) * (1 - k)};
    }
    case kModeLab:
    {
        double const l = p.Get(0, x, y) * 100.0;
        // The a and b samples are stored with an offset of 128 over a range of 255, so a neutral
        // colour is 128 / 255 and not 0.5.
        double const a = p.Get(1, x, y) * 255.0 - 128.0;
        double const b = p.Get(2, x, y) * 255.0 - 128.0;
        double const fy = (l + 16.0) / 116.0;
        double const X = kWhiteX * LabFInverse(fy + a / 500.0);
        double const Y = LabFInverse(fy);
        double const Z = kWhiteZ * LabFInverse(fy - b / 200.0);
        return {FromLinear(3.2404542 * X - 1.5371385 * Y - 0.4985314 * Z), FromLinear(-0.9692660 * X + 1.8760108 * Y + 0.0415560 * Z),
                FromLinear(0.0556434 * X - 0.2040259 * Y + 1.0572252 * Z)};
    }
    // Grey and bitmap have one colour plane, which is used for all three colours.
    default:
    {
        double const g = p.Get(0, x, y);
        return {g, g, g};
    }
    }
}

void RGBToPixel(Colour const& rgb, PIFourCC mode, CPixelPlanes& p, int32_t x, int32_t y)
{
    switch (mode)
    {
    case kModeRGB:
        for (int32_t c = 0; c < 3; ++c)
            p.Set(c, x, y, rgb[static_cast<std::size_t>(c)]);
        break;
    case kModeCMYK:
    {
        // Black takes all that the three inks share: RGB (0.4, 0.8, 0.8) gives black 0.2, cyan (1
        // - 0.4 - 0.2) / 0.8 = 0.5 and no magenta or yellow. Pure black would divide by zero, so
        // its inks are set to 0.
        double const k = 1.0 - std::max({rgb[0], rgb[1], rgb[2]});
        for (int32_t c = 0; c < 3; ++c)
            p.Set(c, x, y, k >= 1.0 ? 0.0 : (1.0 - rgb[static_cast<std::size_t>(c)] - k) / (1.0 - k));
        p.Set(3, x, y, k);
        break;
    }
    case kModeLab:
    {
        double const r = ToLinear(rgb[0]), g = ToLinear(rgb[1]), b = ToLinear(rgb[2]);
        double const X = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / kWhiteX;
        double const Y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
        double const Z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / kWhiteZ;
        double const fx = LabF(X), fy = LabF(Y), fz = LabF(Z);
        p.Set(0, x, y, (116.0 * fy - 16.0) / 100.0);
        p.Set(1, x, y, (500.0 * (fx - fy) + 128.0) / 255.0);
        p.Set(2, x, y, (200.0 * (fy - fz) + 128.0) / 255.0);
        break;
    }
    case kModeBitmap:
        p.Set(0, x, y, (0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]) >= 0.5 ? 1.0 : 0.0);
        break;
    default:
        // The weights add up to 1, so a neutral colour keeps its value. They are applied to the
        // encoded samples, without ToLinear.
        p.Set(0, x, y, 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]);
        break;
    }
}

} // namespace

PIFourCC CModeConversion::ModeOfClass(PIFourCC cls)
{
    switch (cls)
    {
    case 'RGBM':
    case kModeRGB:
        return kModeRGB;
    case 'Grys':
    case kModeGray:
        return kModeGray;
    case 'CMYM':
    case kModeCMYK:
        return kModeCMYK;
    case 'LbCM':
    case kModeLab:
        return kModeLab;
    case 'BtmM':
    case kModeBitmap:
        return kModeBitmap;
    // 0 tells Convert that the class is no known mode.
    default:
        return 0;
    }
}

std::string CModeConversion::ModeName(PIFourCC mode)
{
    switch (mode)
    {
    case kModeRGB:
        return "RGB Color";
    case kModeGray:
        return "Grayscale";
    case kModeCMYK:
        return "CMYK Color";
    case kModeLab:
        return "Lab Color";
    case kModeBitmap:
        return "Bitmap";
    default:
        return "Mode Change";
    }
}

CDocumentContent CModeConversion::ToMode(CDocumentContent const& content, PIFourCC mode)
{
    // The copy carries over everything that is not replaced below.
    CDocumentContent result = content;
    result.mode = mode;
    bool const keepTransparency = content.transparency && mode != kModeBitmap;
    result.transparency = keepTransparency;
    // A bitmap has one bit, and a one-bit source becomes 8 bits in any other mode; otherwise the
    // depth stays.
    int32_t const depth = mode == kModeBitmap ? 1 : (content.Depth() == 1 ? 8 : content.Depth());
    result.pixels = CPixelPlanes(content.Width(), content.Height(), CDocumentContent::ColourPlanes(mode) + (keepTransparency ? 1 : 0), depth);
    for (int32_t y = 0; y < content.Height(); ++y)
        for (int32_t x = 0; x < content.Width(); ++x)
            RGBToPixel(PixelToRGB(content, x, y), mode, result.pixels, x, y);
    if (keepTransparency)
    {
        // Transparency is the last plane, and its number shifts with the colour planes: from RGB
        // to CMYK it goes from plane 3 to plane 4.
        int32_t const from = content.pixels.PlaneCount() - 1;
        int32_t const to = result.pixels.PlaneCount() - 1;
        for (int32_t y = 0; y < content.Height(); ++y)
            for (int32_t x = 0; x < content.Width(); ++x)
                result.pixels.Set(to, x, y, content.pixels.Get(from, x, y));
    }
    // The channels of the old mode need not exist in the new one, so the selection goes back to
    // the first.
    result.selectedChannel = 0;
    return result;
}

PIResult CModeConversion::Convert(CDocumentContent& content, CDescriptor const& descriptor, std::string& state)
{
    PIFourCC mode = content.mode;
    double resolution = content.resolution;
    if (CValue const* to = descriptor.Find('T   '))
    {
        if (!to->IsObject() && !to->IsClass())
            return kPIInvalidEventParameters;
        mode = ModeOfClass(to->GetClass());
        if (mode == 0)
            return kPIServiceNotProvided;
        // Only an object can carry a resolution; a bare class leaves it unchanged.
        if (to->IsObject())
            if (CValue const* r = to->GetObject().Find('Rslt');
                r != nullptr && !CPixelUnits::ToResolution(*r, resolution))
                return kPIInvalidEventParameters;
    }
    // The same default as in ToMode, used when the descriptor names no depth.
    int32_t depth = mode == kModeBitmap ? 1 : (content.Depth() == 1 ? 8 : content.Depth());
    if (CValue const* d = descriptor.Find('Dpth'))
    {
        if (d->Type() != kPITypeInteger)
            return kPIInvalidEventParameters;
        depth = d->GetInteger();
    }
    if (!CDocumentContent::IsDepthOfMode(mode, depth))
        return kPIInvalidEventParameters;
    // The editor makes bitmaps from grey documents only.
    if (mode == kModeBitmap && content.mode != kModeGray && content.mode != kModeBitmap)
        return kPIEventNotAvailable;
    // A request that would change nothing is refused, not reported as a success.
    if (mode == content.mode && depth == content.Depth() && resolution == content.resolution)
        return kPIEventNotAvailable;

    CDocumentContent converted = mode == content.mode ? content : ToMode(content, mode);
    converted.pixels = converted.pixels.WithDepth(depth);
    if (resolution != content.resolution)
    {
        // The pixel size follows the resolution, so the printed size stays: 600 pixels at 72
        // become 1200 at 144. The result is checked before any resampling is done.
        int32_t const w = CPixelUnits::Round(content.Width() * resolution / content.resolution);
        int32_t const h = CPixelUnits::Round(content.Height() * resolution / content.resolution);
        if (!CDocumentContent::IsAcceptableSize(w, h))
            return kPIInvalidEventParameters;
        converted.Resample(w, h);
        converted.resolution = resolution;
    }
    // A change of mode names the step even when the depth changes with it.
    state = mode != content.mode ? ModeName(mode) : std::to_string(depth) + " Bits/Channel";
    content = std::move(converted);
    return kPINoError;
}

} // namespace Host
