/*
 * Answers yes or no, before any pixels are touched, to whether a change keeps layers within the
 * coordinate range and at a size the document accepts. Sizes go through CanMake and positions
 * through IsWithin, with RotatedSize supplying the dimensions of a turned plane. The three checks
 * over a layer stack stop at the first layer that fails, so a true result holds for the whole
 * stack. Nothing here alters a layer or keeps state between calls.
 */
#include "Host/Documents/CPixelLimits.h"

#include "Host/Documents/CDocumentContent.h"
#include "Host/Pixels/CPixelUnits.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace Host
{

namespace
{

// A rounded position may move by half a pixel, a turned plane's size by one.
constexpr double kSlack = 2.0;

// Tests an edge that has not been rounded yet, so it stops kSlack short of the limit: the later
// rounding can then not carry the edge past it. NaN and infinity fail.
bool IsWithin(double value)
{
    return std::isfinite(value) && std::abs(value) <= static_cast<double>(CPixelRect::kMaxCoordinate) - kSlack;
}

} // namespace

bool CPixelLimits::CanMake(double width, double height)
{
    // The 1e9 bound comes before std::llround, whose result is unspecified for a value its return
    // type cannot hold. The size itself is judged after rounding, so 99.6 counts as 100.
    return std::isfinite(width) && std::isfinite(height) && std::abs(width) < 1e9 && std::abs(height) < 1e9
        && CDocumentContent::IsAcceptableSize(std::llround(width), std::llround(height));
}

bool CPixelLimits::Round(double pixels, int32_t& rounded)
{
    // The range test has to precede the conversion to 32 bits. On failure `rounded` keeps its
    // former value.
    if (!std::isfinite(pixels) || std::abs(pixels) > static_cast<double>(CPixelRect::kMaxCoordinate))
        return false;
    rounded = CPixelUnits::Round(pixels);
    return true;
}

bool CPixelLimits::CanPlace(double centreX, double centreY, double width, double height)
{
    return IsWithin(centreX - width / 2.0) && IsWithin(centreX + width / 2.0) && IsWithin(centreY - height / 2.0)
        && IsWithin(centreY + height / 2.0);
}

bool CPixelLimits::CanMove(CHostLayer const& layer, int64_t dx, int64_t dy)
{
    // Widened to 64 bits first, so adding an offset to a 32-bit position does not wrap before the
    // range test sees it.
    int64_t const left = int64_t{layer.left} + dx;
    int64_t const top = int64_t{layer.top} + dy;
    bool const planes = !layer.pixels.IsEmpty();
    // A layer without pixels is tested as a single point, so its position still has to stay in
    // range.
    return CPixelRect::IsExpressible(left, top, left + (planes ? layer.pixels.Width() : 0), top + (planes ? layer.pixels.Height() : 0));
}

bool CPixelLimits::CanExtend(CHostLayer const& layer, std::vector<CPixelRect> const& areas)
{
    std::optional<CPixelRect> covered;
    if (!layer.pixels.IsEmpty())
        covered = layer.Extent();
    for (CPixelRect const& area : areas)
    {
        // An empty area must not stretch the union toward its own corner.
        if (area.IsEmpty())
            continue;
        if (!covered)
            covered = area;
        else
            covered = CPixelRect{std::min(covered->left, area.left), std::min(covered->top, area.top), std::max(covered->right, area.right),
                                 std::max(covered->bottom, area.bottom)};
    }
    // With neither planes nor a non-empty area there is nothing to allocate, hence true.
    return !covered || CanMake(static_cast<double>(covered->Width()), static_cast<double>(covered->Height()));
}

std::pair<double, double> CPixelLimits::RotatedSize(double width, double height, double degrees)
{
    // Size of the upright box around the turned rectangle. The absolute cosine and sine make the
    // quadrant irrelevant: 100 by 50 gives 50 by 100 at 90 degrees, and 106 by 106 at 45.
    double const radians = std::fmod(degrees, 360.0) * std::numbers::pi / 180.0;
    double const c = std::abs(std::cos(radians));
    double const s = std::abs(std::sin(radians));
    return {std::round(width * c + height * s), std::round(width * s + height * c)};
}

bool CPixelLimits::CanTurn(CPixelRect const& bounds, double degrees, double pivotX, double pivotY)
{
    double const radians = degrees * std::numbers::pi / 180.0;
    double const dx = (bounds.left + bounds.right) / 2.0 - pivotX;
    double const dy = (bounds.top + bounds.bottom) / 2.0 - pivotY;
    auto const [width, height] = RotatedSize(static_cast<double>(bounds.Width()), static_cast<double>(bounds.Height()), degrees);
    // The offset from pivot to centre is turned, then added back to the pivot. Bounds of 100 by 50
    // at the origin, turned 90 degrees about (0, 0), have the offset (50, 25), which becomes (-25,
    // 50); the 50 by 100 result spans x -50 to 0 and y 0 to 100.
    return CanMake(width, height)
        && CanPlace(pivotX + dx * std::cos(radians) - dy * std::sin(radians), pivotY + dx * std::sin(radians) + dy * std::cos(radians),
                    width, height);
}

bool CPixelLimits::CanShiftLayers(CLayerStack const& layers, int64_t dx, int64_t dy)
{
    for (int32_t index = 1; index <= layers.Count(); ++index)
        if (!CanMove(*layers.At(index), dx, dy))
            return false;
    return true;
}

bool CPixelLimits::CanScaleLayers(CLayerStack const& layers, double sx, double sy, int64_t dx, int64_t dy)
{
    for (int32_t index = 1; index <= layers.Count(); ++index)
    {
        CHostLayer const& layer = *layers.At(index);
        // Checked first and for empty layers too, since the shift applies to each layer before the
        // scale.
        if (!CanMove(layer, dx, dy))
            return false;
        if (layer.pixels.IsEmpty())
            continue;
        double const shiftedLeft = static_cast<double>(layer.left + dx);
        double const shiftedTop = static_cast<double>(layer.top + dy);
        double const left = shiftedLeft * sx;
        double const top = shiftedTop * sy;
        double const right = (shiftedLeft + layer.pixels.Width()) * sx;
        double const bottom = (shiftedTop + layer.pixels.Height()) * sy;
        // The size is taken from the scaled edges and held to at least one pixel: a layer 1 wide
        // scaled by 0.25 is checked as 1, not 0.
        if (!IsWithin(left) || !IsWithin(top) || !IsWithin(right) || !IsWithin(bottom)
            || !CanMake(std::max(1.0, std::round(right - left)), std::max(1.0, std::round(bottom - top))))
            return false;
    }
    return true;
}

bool CPixelLimits::CanRotateLayers(CLayerStack const& layers, double degrees, int32_t width, int32_t height, int32_t newWidth,
                                   int32_t newHeight)
{
    double const radians = degrees * std::numbers::pi / 180.0;
    double const cosine = std::cos(radians);
    double const sine = std::sin(radians);
    for (int32_t index = 1; index <= layers.Count(); ++index)
    {
        CHostLayer const& layer = *layers.At(index);
        if (layer.pixels.IsEmpty())
            continue;
        // As CLayerStack::Rotate turns it: its centre about the canvas's centre.
        double const dx = layer.left + layer.pixels.Width() / 2.0 - width / 2.0;
        // The offset is measured from the old canvas centre and later added to the new one. On a
        // 100 by 50 canvas turned 90 degrees to 50 by 100, a 20 by 10 layer at the origin has the
        // offset (-40, -20) and lands with its centre at (45, 10).
        double const dy = layer.top + layer.pixels.Height() / 2.0 - height / 2.0;
        auto const [turnedWidth, turnedHeight] = RotatedSize(layer.pixels.Width(), layer.pixels.Height(), degrees);
        if (!CanMake(turnedWidth, turnedHeight)
            || !CanPlace(newWidth / 2.0 + dx * cosine - dy * sine, newHeight / 2.0 + dx * sine + dy * cosine, turnedWidth,
                         turnedHeight))
            return false;
    }
    return true;
}

} // namespace Host
