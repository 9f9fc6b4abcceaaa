#include "Host/Documents/CImageEvents.h"

#include "Host/Pixels/CPixelUnits.h"
#include "Host/Engine/CReference.h"
#include "Host/Documents/CPixelLimits.h"
#include "Platform/Photoshop/PICodes.h"

#include <algorithm>
#include <cmath>

namespace Host
{

namespace
{

bool BooleanOr(CDescriptor const& descriptor, PIFourCC key, bool fallback)
{
    CValue const* value = descriptor.Find(key);
    return value != nullptr && value->Type() == kPITypeBoolean ? value->GetBoolean() : fallback;
}

PIFourCC EnumValueOr(CDescriptor const& descriptor, PIFourCC key, PIFourCC fallback)
{
    CValue const* value = descriptor.Find(key);
    return value != nullptr && value->Type() == kPITypeEnumerated ? value->GetEnumValue() : fallback;
}

// The angle of 'Angl' in degrees: a '#Ang' unit float or a plain number.
bool ReadAngle(CDescriptor const& descriptor, double& degrees)
{
    CValue const* value = descriptor.Find('Angl');
    if (value == nullptr)
        return false;
    if (value->Type() == kPITypeUnitFloat && value->GetUnit() == kPIUnitAngle)
        degrees = value->GetFloat();
    else if (value->Type() == kPITypeFloat)
        degrees = value->GetFloat();
    else if (value->Type() == kPITypeInteger)
        degrees = value->GetInteger();
    else
        return false;
    return std::isfinite(degrees);
}

// The offset of the old canvas inside the new one along one axis.
int32_t AnchorOffset(PIFourCC anchor, PIFourCC start, PIFourCC end, int32_t extra)
{
    if (anchor == start)
        return 0;
    if (anchor == end)
        return extra;
    return extra / 2;
}

bool ReadRectangle(CDescriptor const& rectangle, double resolution, CDocumentContent const& content, CPixelRect& area)
{
    PIFourCC const keys[] = {'Left', 'Top ', 'Rght', 'Btom'};
    int32_t* const edges[] = {&area.left, &area.top, &area.right, &area.bottom};
    for (int at = 0; at < 4; ++at)
    {
        CValue const* value = rectangle.Find(keys[at]);
        double const whole = (at % 2 == 0) ? content.Width() : content.Height();
        double pixels = 0.0;
        if (value == nullptr || !CPixelUnits::ToPixels(*value, resolution, whole, pixels) || !CPixelLimits::Round(pixels, *edges[at]))
            return false;
    }
    return true;
}

} // namespace

PIResult CImageEvents::Crop(CDocumentContent& content, CDescriptor const& descriptor, std::string& state)
{
    CPixelRect area;
    CValue const* to = descriptor.Find('T   ');
    if (to == nullptr)
    {
        if (!content.HasSelection())
            return kPIEventNotAvailable;
        area = content.SelectionBounds();
    }
    else
    {
        if (!to->IsObject() || !ReadRectangle(to->GetObject(), content.resolution, content, area))
            return kPIInvalidEventParameters;
        double angle = 0.0;
        if (descriptor.Has('Angl') && (!ReadAngle(descriptor, angle) || angle != 0.0))
            return kPIServiceNotProvided;
    }
    if (area.IsEmpty() || !CDocumentContent::IsAcceptableSize(area.Width(), area.Height()))
        return kPIInvalidEventParameters;

    double width = area.Width();
    double height = area.Height();
    double resolution = content.resolution;
    CValue const* newResolution = descriptor.Find('Rslt');
    if (newResolution != nullptr && !CPixelUnits::ToResolution(*newResolution, resolution))
        return kPIInvalidEventParameters;
    if (!CPixelUnits::KeyToPixels(descriptor, 'Wdth', resolution, area.Width(), width)
        || !CPixelUnits::KeyToPixels(descriptor, 'Hght', resolution, area.Height(), height))
        return kPIInvalidEventParameters;
    int32_t w = 0, h = 0;
    if (!CPixelLimits::Round(width, w) || !CPixelLimits::Round(height, h) || !CDocumentContent::IsAcceptableSize(w, h))
        return kPIInvalidEventParameters;
    bool const resampled = w != area.Width() || h != area.Height();
    if (!CPixelLimits::CanShiftLayers(content.layers, -int64_t{area.left}, -int64_t{area.top})
        || (resampled
            && !CPixelLimits::CanScaleLayers(content.layers, w / static_cast<double>(area.Width()), h / static_cast<double>(area.Height()),
                                             -int64_t{area.left}, -int64_t{area.top})))
        return kPIInvalidEventParameters;

    content.Crop(area);
    content.Deselect();
    if (resampled)
        content.Resample(w, h);
    content.resolution = resolution;
    state = "Crop";
    return kPINoError;
}

PIResult CImageEvents::CanvasSize(CDocumentContent& content, CDescriptor const& descriptor, std::string& state)
{
    bool const relative = BooleanOr(descriptor, 'Rltv', false);
    double width = relative ? 0.0 : content.Width();
    double height = relative ? 0.0 : content.Height();
    if (!CPixelUnits::KeyToPixels(descriptor, 'Wdth', content.resolution, content.Width(), width)
        || !CPixelUnits::KeyToPixels(descriptor, 'Hght', content.resolution, content.Height(), height))
        return kPIInvalidEventParameters;
    int32_t roundedWidth = 0, roundedHeight = 0;
    if (!CPixelLimits::Round(width, roundedWidth) || !CPixelLimits::Round(height, roundedHeight))
        return kPIInvalidEventParameters;
    int64_t const newWidth = roundedWidth + int64_t{relative ? content.Width() : 0};
    int64_t const newHeight = roundedHeight + int64_t{relative ? content.Height() : 0};
    if (!CDocumentContent::IsAcceptableSize(newWidth, newHeight))
        return kPIInvalidEventParameters;

    auto const extraX = static_cast<int32_t>(newWidth - content.Width());
    auto const extraY = static_cast<int32_t>(newHeight - content.Height());
    int32_t const left = AnchorOffset(EnumValueOr(descriptor, 'Hrzn', 'Cntr'), 'Left', 'Rght', extraX);
    int32_t const top = AnchorOffset(EnumValueOr(descriptor, 'Vrtc', 'Cntr'), 'Top ', 'Bttm', extraY);
    if (!CPixelLimits::CanShiftLayers(content.layers, left, top))
        return kPIInvalidEventParameters;
    content.Crop(CPixelRect{-left, -top, static_cast<int32_t>(newWidth) - left, static_cast<int32_t>(newHeight) - top});
    state = "Canvas Size";
    return kPINoError;
}

PIResult CImageEvents::ImageSize(CDocumentContent& content, CDescriptor const& descriptor, std::string& state)
{
    double resolution = content.resolution;
    CValue const* newResolution = descriptor.Find('Rslt');
    if (newResolution != nullptr && !CPixelUnits::ToResolution(*newResolution, resolution))
        return kPIInvalidEventParameters;

    bool const hasWidth = descriptor.Has('Wdth');
    bool const hasHeight = descriptor.Has('Hght');
    double width = content.Width();
    double height = content.Height();
    if (!CPixelUnits::KeyToPixels(descriptor, 'Wdth', resolution, content.Width(), width)
        || !CPixelUnits::KeyToPixels(descriptor, 'Hght', resolution, content.Height(), height))
        return kPIInvalidEventParameters;
    if (hasWidth != hasHeight && BooleanOr(descriptor, 'CnsP', true))
    {
        if (hasWidth)
            height = content.Height() * width / content.Width();
        else
            width = content.Width() * height / content.Height();
    }
    else if (!hasWidth && !hasHeight && descriptor.Has('Intr'))
    {
        // A new resolution that resamples keeps the print size.
        width = content.Width() * resolution / content.resolution;
        height = content.Height() * resolution / content.resolution;
    }
    int32_t w = 0, h = 0;
    if (!CPixelLimits::Round(width, w) || !CPixelLimits::Round(height, h) || !CDocumentContent::IsAcceptableSize(w, h))
        return kPIInvalidEventParameters;
    bool const resampled = w != content.Width() || h != content.Height();
    if (resampled
        && !CPixelLimits::CanScaleLayers(content.layers, w / static_cast<double>(content.Width()), h / static_cast<double>(content.Height())))
        return kPIInvalidEventParameters;

    if (resampled)
        content.Resample(w, h);
    content.resolution = resolution;
    state = "Image Size";
    return kPINoError;
}

PIResult CImageEvents::Rotate(CDocumentContent& content, CDescriptor const& descriptor, std::string& state)
{
    double degrees = 0.0;
    if (!ReadAngle(descriptor, degrees))
        return kPIInvalidEventParameters;
    CValue const* target = descriptor.Find('null');
    if (target != nullptr && (target->Type() != kPITypeObjectReference || target->GetReference().IsEmpty()
                              || target->GetReference().First().desiredClass != kPIClassDocument))
        return kPIServiceNotProvided;
    double const radians = std::fmod(std::abs(degrees), 180.0) * 3.14159265358979323846 / 180.0;
    double const w = std::abs(content.Width() * std::cos(radians)) + std::abs(content.Height() * std::sin(radians));
    double const h = std::abs(content.Width() * std::sin(radians)) + std::abs(content.Height() * std::cos(radians));
    if (!CDocumentContent::IsAcceptableSize(std::lround(w), std::lround(h)))
        return kPIInvalidEventParameters;
    auto const [turnedWidth, turnedHeight] = CPixelLimits::RotatedSize(content.Width(), content.Height(), degrees);
    if (!CPixelLimits::CanRotateLayers(content.layers, degrees, content.Width(), content.Height(), static_cast<int32_t>(turnedWidth),
                                       static_cast<int32_t>(turnedHeight)))
        return kPIInvalidEventParameters;
    content.Rotate(degrees);
    state = "Rotate Canvas";
    return kPINoError;
}

PIResult CImageEvents::Flip(CDocumentContent& content, CDescriptor const& descriptor, std::string& state)
{
    PIFourCC const axis = EnumValueOr(descriptor, 'Axis', 0);
    if (axis != 'Hrzn' && axis != 'Vrtc')
        return kPIInvalidEventParameters;
    content.Flip(axis == 'Hrzn');
    state = axis == 'Hrzn' ? "Flip Canvas Horizontal" : "Flip Canvas Vertical";
    return kPINoError;
}

PIResult CImageEvents::Trim(CDocumentContent& content, CDescriptor const& descriptor, CStringIdTable& ids, std::string& state)
{
    CValue const* basedOn = descriptor.Find(ids.Add("trimBasedOn"));
    PIFourCC const basis = basedOn != nullptr && basedOn->Type() == kPITypeEnumerated ? basedOn->GetEnumValue() : 'Trns';
    bool const transparent = basis == 'Trns';
    bool const bottomRight = basis == ids.Add("bottomRightPixelColor");
    if (!transparent && !bottomRight && basis != ids.Add("topLeftPixelColor"))
        return kPIInvalidEventParameters;
    if (transparent && !content.transparency)
        return kPIEventNotAvailable;

    CPixelPlanes const& pixels = content.pixels;
    int32_t const cornerX = bottomRight ? content.Width() - 1 : 0;
    int32_t const cornerY = bottomRight ? content.Height() - 1 : 0;
    auto const isTrimmed = [&](int32_t x, int32_t y) {
        if (transparent)
            return pixels.Get(pixels.PlaneCount() - 1, x, y) == 0.0;
        for (int32_t plane = 0; plane < pixels.PlaneCount(); ++plane)
            if (pixels.Get(plane, x, y) != pixels.Get(plane, cornerX, cornerY))
                return false;
        return true;
    };
    CPixelRect kept{content.Width(), content.Height(), 0, 0};
    for (int32_t y = 0; y < content.Height(); ++y)
        for (int32_t x = 0; x < content.Width(); ++x)
            if (!isTrimmed(x, y))
            {
                kept.left = std::min(kept.left, x);
                kept.top = std::min(kept.top, y);
                kept.right = std::max(kept.right, x + 1);
                kept.bottom = std::max(kept.bottom, y + 1);
            }
    if (kept.IsEmpty())
        return kPIInvalidEventParameters;
    CPixelRect const area{BooleanOr(descriptor, 'Left', true) ? kept.left : 0, BooleanOr(descriptor, 'Top ', true) ? kept.top : 0,
                          BooleanOr(descriptor, 'Rght', true) ? kept.right : content.Width(),
                          BooleanOr(descriptor, 'Btom', true) ? kept.bottom : content.Height()};
    if (!CPixelLimits::CanShiftLayers(content.layers, -int64_t{area.left}, -int64_t{area.top}))
        return kPIInvalidEventParameters;
    content.Crop(area);
    state = "Trim";
    return kPINoError;
}

} // namespace Host
