#include "Host/Window/CCompositeImage.h"

#include "Host/Documents/CLayerEvents.h"

#include <algorithm>
#include <cmath>

namespace Host::Window
{

namespace
{

int Byte(double fraction)
{
    return static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * 255.0));
}

// CIE Lab (L 0..100, a and b about -128..127) to sRGB fractions, D50 white as the editor keeps it.
QRgb FromLab(double l, double a, double b)
{
    double const fy = (l + 16.0) / 116.0;
    double const fx = fy + a / 500.0;
    double const fz = fy - b / 200.0;
    auto const inverse = [](double t) { return t > 6.0 / 29.0 ? t * t * t : 3.0 * (6.0 / 29.0) * (6.0 / 29.0) * (t - 4.0 / 29.0); };
    double const x = 0.9642 * inverse(fx);
    double const y = inverse(fy);
    double const z = 0.8249 * inverse(fz);
    double const r = 3.1339 * x - 1.6169 * y - 0.4906 * z;
    double const g = -0.9788 * x + 1.9161 * y + 0.0335 * z;
    double const bl = 0.0719 * x - 0.2290 * y + 1.4052 * z;
    auto const gamma = [](double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055; };
    return qRgb(Byte(gamma(r)), Byte(gamma(g)), Byte(gamma(bl)));
}

} // namespace

QImage CCompositeImage::Of(CDocumentContent const& content)
{
    CPixelPlanes const pixels = CLayerEvents::Composite(content);
    int32_t const width = pixels.Width();
    int32_t const height = pixels.Height();
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    for (int32_t y = 0; y < height; ++y)
    {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int32_t x = 0; x < width; ++x)
        {
            switch (content.mode)
            {
            case kModeRGB:
                line[x] = qRgb(Byte(pixels.Get(0, x, y)), Byte(pixels.Get(1, x, y)), Byte(pixels.Get(2, x, y)));
                break;
            case kModeCMYK:
            {
                double const k = 1.0 - pixels.Get(3, x, y);
                line[x] = qRgb(Byte((1.0 - pixels.Get(0, x, y)) * k), Byte((1.0 - pixels.Get(1, x, y)) * k),
                               Byte((1.0 - pixels.Get(2, x, y)) * k));
                break;
            }
            case kModeLab:
                line[x] = FromLab(pixels.Get(0, x, y) * 100.0, pixels.Get(1, x, y) * 255.0 - 128.0, pixels.Get(2, x, y) * 255.0 - 128.0);
                break;
            default:
            {
                int const grey = Byte(pixels.Get(0, x, y));
                line[x] = qRgb(grey, grey, grey);
                break;
            }
            }
        }
    }
    return image;
}

} // namespace Host::Window
