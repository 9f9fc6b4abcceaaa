/*
 * Carries out the crop, canvas size, image size, rotate, flip and trim events on a document's
 * content. Each handler reads its descriptor into locals, turns lengths into whole pixels where it
 * takes them, and tests the request before the first call that alters the content, so an early
 * return leaves nothing half done. Canvas size and trim, like crop, end in the content's own Crop
 * with a computed rectangle. The optional record of what was applied is filled between the last
 * check and the first change, so a refused event does not touch it either. New checks belong above
 * that point.
 */
#include "Host/Documents/CImageEvents.h"

#include "Host/Pixels/CPixelUnits.h"
#include "Host/Engine/CReference.h"
#include "Host/Documents/CPixelLimits.h"
#include "Host/Documents/CTrimBounds.h"
#include "Platform/Photoshop/PICodes.h"

#include <algorithm>
#include <cmath>

namespace Host
{

namespace
{

// A value of another type counts as missing: the caller gets the fallback, not an error.
bool BooleanOr(CDescriptor const& descriptor, PIFourCC key, bool fallback)
{
    CValue const* value = descriptor.Find(key);
    return value != nullptr && value->Type() == kPITypeBoolean ? value->GetBoolean() : fallback;
}

// Only the value is looked at, not the enumeration type it was stored under, so callers must
// compare the result with the values they accept.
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
    // A unit float in any unit but the angle one matches none of the branches and is refused, not
    // read as degrees.
    if (value->Type() == kPITypeUnitFloat && value->GetUnit() == kPIUnitAngle)
        degrees = value->GetFloat();
    else if (value->Type() == kPITypeFloat)
        degrees = value->GetFloat();
    else if (value->Type() == kPITypeInteger)
        degrees = value->GetInteger();
    else
        return false;
    // Infinity and NaN are refused here because Rotate feeds the result to fmod, cos and sin. The
    // output has been written by then, so callers must go by the return value.
    return std::isfinite(degrees);
}

// The anchor a canvas-size value names: its start, its end, or the centre for anything else.
PIFourCC AnchorOf(PIFourCC anchor, PIFourCC start, PIFourCC end)
{
    // Unknown names collapse to 'Cntr' here, so both the offset and the recorded anchor come from
    // one of three values.
    return anchor == start || anchor == end ? anchor : PIFourCC('Cntr');
}

// The offset of the old canvas inside the new one along one axis.
int32_t AnchorOffset(PIFourCC anchor, PIFourCC start, PIFourCC end, int32_t extra)
{
    if (anchor == start)
        return 0;
    if (anchor == end)
        return extra;
    // The extra is negative when the canvas shrinks, and the division drops the fraction towards
    // zero. An extra of 5 puts 2 pixels before the old canvas and 3 after; -5 takes 2 from the
    // start and 3 from the end.
    return extra / 2;
}

CValue Pixels(double value)
{
    return CValue::UnitFloat(kPIUnitPixels, value);
}

// Whether a document reference, or nothing, names what a canvas event acts on.
bool NamesCanvas(CDescriptor const& descriptor)
{
    CValue const* target = descriptor.Find('null');
    // The emptiness test has to come before First(), which is asked only of a reference that has
    // an entry.
    return target == nullptr || (target->Type() == kPITypeObjectReference && !target->GetReference().IsEmpty()
                                 && target->GetReference().First().desiredClass == kPIClassDocument);
}

bool ReadRectangle(CDescriptor const& rectangle, double resolution, CDocumentContent const& content, CPixelRect& area)
{
    // The order matters: even positions are horizontal edges and odd ones vertical, which is how
    // the loop picks width or height as the whole length for the conversion.
    PIFourCC const keys[] = {'Left', 'Top ', 'Rght', 'Btom'};
    int32_t* const edges[] = {&area.left, &area.top, &area.right, &area.bottom};
    for (int at = 0; at < 4; ++at)
    {
        CValue const* value = rectangle.Find(keys[at]);
        double const whole = (at % 2 == 0) ? content.Width() : content.Height();
        double pixels = 0.0;
        // All four edges are required. A failure part way leaves the earlier edges already
        // written, so the caller must drop the area.
        if (value == nullptr || !CPixelUnits::ToPixels(*value, resolution, whole, pixels) || !CPixelLimits::Round(pixels, *edges[at]))
            return false;
    }
    return true;
}

} // namespace

PIResult CImageEvents::Crop(CDocumentContent& content, CDescriptor const& descriptor, std::string& state, CDescriptor* applied)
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
        // The rectangle is measured at the document's present resolution, since it lies on the
        // pixels as they are now; 'Rslt' is read later and affects only the target size.
        if (!to->IsObject() || !ReadRectangle(to->GetObject(), content.resolution, content, area))
            return kPIInvalidEventParameters;
        double angle = 0.0;
        // The angle is looked at only when a rectangle is given. One that cannot be read gets the
        // same answer as one that is not zero.
        if (descriptor.Has('Angl') && (!ReadAngle(descriptor, angle) || angle != 0.0))
            return kPIServiceNotProvided;
    }
    if (area.IsEmpty() || !CDocumentContent::IsAcceptableSize(area.Width(), area.Height()))
        return kPIInvalidEventParameters;

    // The target size starts as the area's own, so a crop without 'Wdth' and 'Hght' does not
    // resample.
    double width = area.Width();
    double height = area.Height();
    double resolution = content.resolution;
    CValue const* newResolution = descriptor.Find('Rslt');
    if (newResolution != nullptr && !CPixelUnits::ToResolution(*newResolution, resolution))
        return kPIInvalidEventParameters;
    // Distances are converted at the new resolution, so 'Rslt' has to be read first: 2 inches at
    // 300 pixels per inch asks for 600 pixels.
    if (!CPixelUnits::KeyToPixels(descriptor, 'Wdth', resolution, area.Width(), width)
        || !CPixelUnits::KeyToPixels(descriptor, 'Hght', resolution, area.Height(), height))
        return kPIInvalidEventParameters;
    int32_t w = 0, h = 0;
    if (!CPixelLimits::Round(width, w) || !CPixelLimits::Round(height, h) || !CDocumentContent::IsAcceptableSize(w, h))
        return kPIInvalidEventParameters;
    // Compared after rounding, so a fractional request that lands on the area's own size does not
    // resample.
    bool const resampled = w != area.Width() || h != area.Height();
    // The crop moves the layers by the negated corner of the area, widened to 64 bits first so
    // that negating the lowest 32-bit value cannot overflow. The scale factors are relative to the
    // cropped area, not the canvas: an area 400 wide brought to 200 gives 0.5. Both tests must
    // precede content.Crop, as nothing here could undo it.
    if (!CPixelLimits::CanShiftLayers(content.layers, -int64_t{area.left}, -int64_t{area.top})
        || (resampled
            && !CPixelLimits::CanScaleLayers(content.layers, w / static_cast<double>(area.Width()), h / static_cast<double>(area.Height()),
                                             -int64_t{area.left}, -int64_t{area.top})))
        return kPIInvalidEventParameters;

    if (applied != nullptr)
    {
        *applied = CDescriptor{};
        if (to != nullptr)
        {
            CDescriptor rectangle;
            rectangle.Put('Top ', Pixels(area.top));
            rectangle.Put('Left', Pixels(area.left));
            rectangle.Put('Btom', Pixels(area.bottom));
            rectangle.Put('Rght', Pixels(area.right));
            applied->Put('T   ', CValue::Object('Rctn', rectangle));
            applied->Put('Angl', CValue::UnitFloat(kPIUnitAngle, 0.0));
            // 0 stands for "not resampled".
            applied->Put('Wdth', Pixels(resampled ? w : 0));
            // Both sizes are recorded together: if only the width changed, the height is still
            // written as its real value, not 0.
            applied->Put('Hght', Pixels(resampled ? h : 0));
            if (newResolution != nullptr)
                applied->Put('Rslt', CValue::UnitFloat(kPIUnitDensity, resolution));
        }
    }
    // Cropping goes first because the area is in the old pixel coordinates and w by h is the size
    // wanted for the cropped part.
    content.Crop(area);
    content.Deselect();
    if (resampled)
        content.Resample(w, h);
    content.resolution = resolution;
    state = "Crop";
    return kPINoError;
}

PIResult CImageEvents::CanvasSize(CDocumentContent& content, CDescriptor const& descriptor, std::string& state, CDescriptor* applied)
{
    bool const relative = BooleanOr(descriptor, 'Rltv', false);
    // These defaults make a missing key mean "no change" on its axis: 0 to add when relative, the
    // present size otherwise.
    double width = relative ? 0.0 : content.Width();
    double height = relative ? 0.0 : content.Height();
    if (!CPixelUnits::KeyToPixels(descriptor, 'Wdth', content.resolution, content.Width(), width)
        || !CPixelUnits::KeyToPixels(descriptor, 'Hght', content.resolution, content.Height(), height))
        return kPIInvalidEventParameters;
    int32_t roundedWidth = 0, roundedHeight = 0;
    if (!CPixelLimits::Round(width, roundedWidth) || !CPixelLimits::Round(height, roundedHeight))
        return kPIInvalidEventParameters;
    // Summed in 64 bits, since a large rounded value plus the present size could overflow 32. On a
    // canvas 500 wide, a relative -100 gives 400.
    int64_t const newWidth = roundedWidth + int64_t{relative ? content.Width() : 0};
    int64_t const newHeight = roundedHeight + int64_t{relative ? content.Height() : 0};
    if (!CDocumentContent::IsAcceptableSize(newWidth, newHeight))
        return kPIInvalidEventParameters;

    // Narrowing back to 32 bits relies on the size check just above. A shrinking canvas gives
    // negative extras.
    auto const extraX = static_cast<int32_t>(newWidth - content.Width());
    auto const extraY = static_cast<int32_t>(newHeight - content.Height());
    PIFourCC const horizontal = AnchorOf(EnumValueOr(descriptor, 'Hrzn', 'Cntr'), 'Left', 'Rght');
    PIFourCC const vertical = AnchorOf(EnumValueOr(descriptor, 'Vrtc', 'Cntr'), 'Top ', 'Bttm');
    int32_t const left = AnchorOffset(horizontal, 'Left', 'Rght', extraX);
    int32_t const top = AnchorOffset(vertical, 'Top ', 'Bttm', extraY);
    if (!CPixelLimits::CanShiftLayers(content.layers, left, top))
        return kPIInvalidEventParameters;
    if (applied != nullptr)
    {
        *applied = CDescriptor{};
        applied->Put('Wdth', Pixels(static_cast<double>(newWidth)));
        applied->Put('Hght', Pixels(static_cast<double>(newHeight)));
        applied->Put('Hrzn', CValue::Enumerated('HrzL', horizontal));
        applied->Put('Vrtc', CValue::Enumerated('VrtL', vertical));
    }
    // Growing the canvas is a crop to a rectangle that reaches outside it. Going from 100 to 151
    // wide, centred, gives an extra of 51 and a left of 25, so the rectangle runs from -25 to 126.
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

    // Presence is kept apart from the values, because a width equal to the present one still
    // counts as given when the other side is worked out.
    bool const hasWidth = descriptor.Has('Wdth');
    bool const hasHeight = descriptor.Has('Hght');
    double width = content.Width();
    double height = content.Height();
    if (!CPixelUnits::KeyToPixels(descriptor, 'Wdth', resolution, content.Width(), width)
        || !CPixelUnits::KeyToPixels(descriptor, 'Hght', resolution, content.Height(), height))
        return kPIInvalidEventParameters;
    // Proportions matter only when exactly one side is given, and are kept unless 'CnsP' is false.
    // For 800 x 600 with a width of 400, the height becomes 600 * 400 / 800 = 300. The side given
    // is still unrounded here, so rounding happens once, below.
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
        // This needs the old content.resolution, which is replaced only at the end. 720 pixels at
        // 72 per inch become 3000 at 300; without 'Rslt' the ratio is 1 and the size stays.
        height = content.Height() * resolution / content.resolution;
    }
    int32_t w = 0, h = 0;
    if (!CPixelLimits::Round(width, w) || !CPixelLimits::Round(height, h) || !CDocumentContent::IsAcceptableSize(w, h))
        return kPIInvalidEventParameters;
    bool const resampled = w != content.Width() || h != content.Height();
    if (resampled
        && !CPixelLimits::CanScaleLayers(content.layers, w / static_cast<double>(content.Width()), h / static_cast<double>(content.Height())))
        return kPIInvalidEventParameters;

    // When the size is unchanged only the resolution is replaced, and the pixels are not touched.
    if (resampled)
        content.Resample(w, h);
    content.resolution = resolution;
    state = "Image Size";
    return kPINoError;
}

PIResult CImageEvents::Rotate(CDocumentContent& content, CDescriptor const& descriptor, std::string& state)
{
    double degrees = 0.0;
    // The angle is checked before the target, so a bad angle on a layer reference answers invalid
    // parameters, not "not provided".
    if (!ReadAngle(descriptor, degrees))
        return kPIInvalidEventParameters;
    CValue const* target = descriptor.Find('null');
    if (target != nullptr && (target->Type() != kPITypeObjectReference || target->GetReference().IsEmpty()
                              || target->GetReference().First().desiredClass != kPIClassDocument))
        return kPIServiceNotProvided;
    // The sizes below use only the absolute sine and cosine, which repeat every 180 degrees and
    // ignore the sign. So -270 reduces to 90, and 800 x 600 turns into 600 x 800.
    double const radians = std::fmod(std::abs(degrees), 180.0) * 3.14159265358979323846 / 180.0;
    double const w = std::abs(content.Width() * std::cos(radians)) + std::abs(content.Height() * std::sin(radians));
    double const h = std::abs(content.Width() * std::sin(radians)) + std::abs(content.Height() * std::cos(radians));
    // Rounding removes the tiny remainder that cos leaves at 90 degrees.
    if (!CDocumentContent::IsAcceptableSize(std::lround(w), std::lround(h)))
        return kPIInvalidEventParameters;
    auto const [turnedWidth, turnedHeight] = CPixelLimits::RotatedSize(content.Width(), content.Height(), degrees);
    // Unlike the size computed above, the layer check gets the angle as given, with its sign and
    // full turns.
    if (!CPixelLimits::CanRotateLayers(content.layers, degrees, content.Width(), content.Height(), static_cast<int32_t>(turnedWidth),
                                       static_cast<int32_t>(turnedHeight)))
        return kPIInvalidEventParameters;
    content.Rotate(degrees);
    state = "Rotate Canvas";
    return kPINoError;
}

PIResult CImageEvents::Flip(CDocumentContent& content, CDescriptor const& descriptor, std::string& state)
{
    if (!NamesCanvas(descriptor))
        return kPIServiceNotProvided;
    // The fallback 0 is neither axis, so a missing or mistyped 'Axis' ends in the error below.
    PIFourCC const axis = EnumValueOr(descriptor, 'Axis', 0);
    if (axis != 'Hrzn' && axis != 'Vrtc')
        return kPIInvalidEventParameters;
    content.Flip(axis == 'Hrzn');
    state = axis == 'Hrzn' ? "Flip Canvas Horizontal" : "Flip Canvas Vertical";
    return kPINoError;
}

PIResult CImageEvents::Trim(CDocumentContent& content, CDescriptor const& descriptor, CStringIdTable& ids, std::string& state,
                            CDescriptor* applied)
{
    CValue const* basedOn = descriptor.Find(ids.Add("trimBasedOn"));
    // A missing basis, or one that is not an enumeration, means transparent pixels; an enumeration
    // with an unknown value is refused below.
    PIFourCC const basis = basedOn != nullptr && basedOn->Type() == kPITypeEnumerated ? basedOn->GetEnumValue() : 'Trns';
    bool const transparent = basis == 'Trns';
    bool const bottomRight = basis == ids.Add("bottomRightPixelColor");
    if (!transparent && !bottomRight && basis != ids.Add("topLeftPixelColor"))
        return kPIInvalidEventParameters;
    // Without a background the transparency is that of the layers together.
    bool const layered = !content.layers.HasBackground();
    // Trimming by transparency needs either a transparency plane or layers without a background.
    if (transparent && !content.transparency && !layered)
        return kPIEventNotAvailable;

    // Pixel positions count from 0, so the bottom right corner of 800 x 600 is 799, 599. The
    // transparency bases get 0, 0.
    int32_t const cornerX = bottomRight ? content.Width() - 1 : 0;
    int32_t const cornerY = bottomRight ? content.Height() - 1 : 0;
    // Without a background the layers decide, even when the content has a transparency plane too.
    CTrimBounds::EBasis const kind = !transparent ? CTrimBounds::EBasis::kCornerColour
                                     : layered    ? CTrimBounds::EBasis::kLayerTransparency
                                                  : CTrimBounds::EBasis::kTransparency;
    CPixelRect const kept = CTrimBounds::Kept(content, kind, cornerX, cornerY);
    if (kept.IsEmpty())
        return kPIInvalidEventParameters;
    bool const left = BooleanOr(descriptor, 'Left', true);
    bool const top = BooleanOr(descriptor, 'Top ', true);
    bool const right = BooleanOr(descriptor, 'Rght', true);
    bool const bottom = BooleanOr(descriptor, 'Btom', true);
    // A side that is switched off keeps the canvas edge. If the kept part spans 50 to 700 of an
    // 800 wide canvas and 'Left' is false, the area runs from 0 to 700.
    CPixelRect const area{left ? kept.left : 0, top ? kept.top : 0, right ? kept.right : content.Width(), bottom ? kept.bottom : content.Height()};
    if (!CPixelLimits::CanShiftLayers(content.layers, -int64_t{area.left}, -int64_t{area.top}))
        return kPIInvalidEventParameters;
    if (applied != nullptr)
    {
        *applied = CDescriptor{};
        PIFourCC const basedOnKey = ids.Add("trimBasedOn");
        // The same id serves as the key and as the enumeration's type. The basis is written even
        // when the event left it out, so the record spells out the default.
        applied->Put(basedOnKey, CValue::Enumerated(basedOnKey, basis));
        applied->Put('Top ', CValue::Boolean(top));
        applied->Put('Btom', CValue::Boolean(bottom));
        applied->Put('Left', CValue::Boolean(left));
        applied->Put('Rght', CValue::Boolean(right));
    }
    content.Crop(area);
    state = "Trim";
    return kPINoError;
}

} // namespace Host
