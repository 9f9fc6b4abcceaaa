/*
 * Turns descriptor values into document pixels or a resolution, answering false when a value
 * cannot be read. KeyToPixels looks a key up and passes what it finds to ToPixels, which picks the
 * formula by type and unit. No state is kept, so callers supply resolution and whole each time.
 */
#include "Host/Pixels/CPixelUnits.h"

#include "Platform/Photoshop/PICodes.h"

#include <cmath>
#include <limits>

namespace Host
{

bool CPixelUnits::ToPixels(CValue const& value, double resolution, double whole, double& pixels)
{
    if (value.Type() == kPITypeFloat || value.Type() == kPITypeInteger)
    {
        pixels = value.Type() == kPITypeFloat ? value.GetFloat() : value.GetInteger();
        return std::isfinite(pixels);
    }
    if (value.Type() != kPITypeUnitFloat || !std::isfinite(value.GetFloat()))
        return false;
    switch (value.GetUnit())
    {
    case kPIUnitPixels:
        pixels = value.GetFloat();
        return true;
    case kPIUnitDistance:
        // 36 units at resolution 144 give 36 * 144 / 72 = 72 pixels.
        pixels = value.GetFloat() * resolution / 72.0;
        return true;
    case kPIUnitPercent:
        pixels = value.GetFloat() * whole / 100.0;
        return true;
    default:
        return false;
    }
}

bool CPixelUnits::KeyToPixels(CDescriptor const& descriptor, PIFourCC key, double resolution, double whole, double& pixels)
{
    CValue const* value = descriptor.Find(key);
    return value == nullptr || ToPixels(*value, resolution, whole, pixels);
}

bool CPixelUnits::ToResolution(CValue const& value, double& resolution)
{
    double number = 0.0;
    if (value.Type() == kPITypeUnitFloat && value.GetUnit() == kPIUnitDensity)
        number = value.GetFloat();
    else if (value.Type() == kPITypeFloat)
        number = value.GetFloat();
    else if (value.Type() == kPITypeInteger)
        number = value.GetInteger();
    else
        return false;
    if (!std::isfinite(number) || number <= 0.0)
        return false;
    // Written only once the number has passed, so a false answer leaves the caller's resolution
    // untouched.
    resolution = number;
    return true;
}

int32_t CPixelUnits::Round(double pixels)
{
    // Halves go up for negatives too: 2.5 gives 3, -2.5 gives -2.
    double const rounded = std::floor(pixels + 0.5);
    // The negated comparisons also catch NaN, so the cast never meets a value outside int32_t.
    if (!(rounded > std::numeric_limits<int32_t>::min()) || !(rounded < std::numeric_limits<int32_t>::max()))
        return 0;
    return static_cast<int32_t>(rounded);
}

} // namespace Host
