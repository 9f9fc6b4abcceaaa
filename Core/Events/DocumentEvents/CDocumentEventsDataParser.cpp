/*
 * Turns the descriptors of document edits into plain parameter structs and pixel offsets. The
 * public readers share a few helpers: one insists on a given unit, one converts distances to
 * pixels, and one opens the nested object under 'T   ' for the length of a callback. Nothing is
 * caught here, so a failed read reaches the caller, and a struct may then be partly filled.
 */
#include "Core/Events/DocumentEvents/CDocumentEventsDataParser.h"

#include "Common/Code/General/CExceptionNotImplemented.h"
#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Core/Events/FourCharCode.h"
#include "Core/Geo/CExceptionUnexpectedClassID.h"

#include <optional>

namespace ORV::Core::Events
{

using Common::Photoshop::CPIActionDesc;

namespace
{

constexpr uint32_t kPixels = FourCharCode("#Pxl");
constexpr uint32_t kPoints = FourCharCode("#Rlt");
constexpr uint32_t kAngle = FourCharCode("#Ang");
constexpr uint32_t kDensity = FourCharCode("#Rsl");
constexpr double kPointsPerInch = 72.0;

// A unit value whose unit must be the expected one.
double ReadUnitValue(CPIActionDesc const& descriptor, uint32_t key, uint32_t expectedUnit)
{
    uint32_t unit = 0;
    double value = 0.0;
    descriptor.GetUnitFloat(key, &unit, &value);
    if (unit != expectedUnit)
        throw Common::CExceptionNotImplemented(__FILE__, __LINE__);
    return value;
}

// Reads 'T   ' as an object, hands it to read and frees it, also when read throws.
template <typename TRead>
void WithTargetObject(CPIActionDesc const& descriptor, uint32_t* cls, TRead read)
{
    uint32_t objectClass = 0;
    _ADsc* handle = nullptr;
    descriptor.GetObject(FourCharCode("T   "), &objectClass, &handle);
    // This local owns the handle, which is why it is freed during unwinding too. The callback must
    // not keep the object, since it dies on return.
    CPIActionDesc object(handle, true);
    if (cls != nullptr)
        *cls = objectClass;
    read(object, objectClass);
}

// Both outputs are assigned only after both offsets were read, so a throw leaves the caller's dx
// and dy as they were.
void ReadMoveOffsets(CPIActionDesc& descriptor, int& dx, int& dy)
{
    double horizontal = 0.0;
    double vertical = 0.0;
    if (descriptor.HasKey(FourCharCode("T   ")))
    {
        WithTargetObject(descriptor, nullptr, [&](CPIActionDesc& object, uint32_t) {
            // Looked up at the first offset given in points and reused for the second; offsets in
            // pixels cause no document query.
            std::optional<double> resolution;
            auto const offset = [&](uint32_t key) {
                uint32_t unit = 0;
                double value = 0.0;
                object.GetUnitFloat(key, &unit, &value);
                if (unit == kPoints && !resolution)
                    resolution = Common::Photoshop::CDocumentDesc::GetCurrentDocumentResolution();
                // The fallback never affects a result: pixels ignore the resolution, points have
                // just set it, and other units throw.
                return DistanceToPixels(unit, value, resolution.value_or(kPointsPerInch));
            };
            horizontal = offset(FourCharCode("Hrzn"));
            vertical = offset(FourCharCode("Vrtc"));
        });
    }
    // The cast drops the fraction towards zero, so 10.9 gives 10 and -10.9 gives -10.
    dx = static_cast<int>(horizontal);
    dy = static_cast<int>(vertical);
}

} // namespace

double DistanceToPixels(uint32_t unit, double value, double resolution)
{
    if (unit == kPixels)
        return value;
    // At 144 pixels per inch, 36 points become 144 / 72 * 36 = 72 pixels.
    if (unit == kPoints)
        return resolution / kPointsPerInch * value;
    throw Common::CExceptionNotImplemented(__FILE__, __LINE__);
}

void GetTrimEventParameters(CPIActionDesc& descriptor, TrimEventParams& params)
{
    // An absent key keeps the side's current value, while a key that is present overwrites it,
    // also with false.
    auto const read = [&](uint32_t key, bool& side) {
        if (!descriptor.HasKey(key))
            return;
        unsigned char value = 0;
        descriptor.GetBoolean(key, &value);
        side = value != 0;
    };
    read(FourCharCode("Top "), params.top);
    read(FourCharCode("Btom"), params.bottom);
    read(FourCharCode("Left"), params.left);
    read(FourCharCode("Rght"), params.right);
}

void GetMoveSelectionEventParameters(CPIActionDesc& descriptor, int& dx, int& dy)
{
    ReadMoveOffsets(descriptor, dx, dy);
}

void GetMoveLayerEventParameters(CPIActionDesc& descriptor, int& dx, int& dy)
{
    ReadMoveOffsets(descriptor, dx, dy);
}

void GetPixelAspectRatioEventParameters(CPIActionDesc& descriptor, PixelAspectRatioEventParams& params)
{
    WithTargetObject(descriptor, nullptr, [&](CPIActionDesc& object, uint32_t cls) {
        // The class ID comes from a string and is known only at run time. It is checked before the
        // value is read, so params stays unchanged when the class is wrong.
        if (cls != Common::Photoshop::CPSActionControl::StringIDToTypeID("pixelScaleFactor"))
            throw CExceptionUnexpectedClassID(__FILE__, __LINE__);
        object.GetFloat(FourCharCode("Vl  "), &params.value);
    });
}

// The resolution has to be read first, because the width, height and rectangle may be in points
// and are converted with it. Absent keys leave their fields as the caller set them.
void GetCropEventParameters(CPIActionDesc& descriptor, CropEventParams& params)
{
    auto const distance = [](CPIActionDesc const& from, uint32_t key, double resolution) {
        uint32_t unit = 0;
        double value = 0.0;
        from.GetUnitFloat(key, &unit, &value);
        return DistanceToPixels(unit, value, resolution);
    };
    if (descriptor.HasKey(FourCharCode("Rslt")))
        params.resolution = ReadUnitValue(descriptor, FourCharCode("Rslt"), kDensity);
    if (descriptor.HasKey(FourCharCode("Wdth")))
        params.width = distance(descriptor, FourCharCode("Wdth"), params.resolution);
    if (descriptor.HasKey(FourCharCode("Hght")))
        params.height = distance(descriptor, FourCharCode("Hght"), params.resolution);
    if (descriptor.HasKey(FourCharCode("Angl")))
        params.angle = ReadUnitValue(descriptor, FourCharCode("Angl"), kAngle);
    if (descriptor.HasKey(FourCharCode("T   ")))
    {
        // Once 'T   ' is present, its four sides are required; they are not tested one by one.
        WithTargetObject(descriptor, nullptr, [&](CPIActionDesc& object, uint32_t) {
            params.left = distance(object, FourCharCode("Left"), params.resolution);
            params.top = distance(object, FourCharCode("Top "), params.resolution);
            params.right = distance(object, FourCharCode("Rght"), params.resolution);
            params.bottom = distance(object, FourCharCode("Btom"), params.resolution);
        });
    }
}

void GetFitImagetEventParameters(CPIActionDesc& descriptor, FitImagetEventParams& params)
{
    // Both sizes must be in pixels; points throw here instead of being converted. If the height
    // fails, the width has already been stored.
    params.width = ReadUnitValue(descriptor, FourCharCode("Wdth"), kPixels);
    params.height = ReadUnitValue(descriptor, FourCharCode("Hght"), kPixels);
}

void GetFlipSelectionEventParameters(CPIActionDesc& descriptor, FlipSelectionEventParams& params)
{
    uint32_t type = 0;
    // The enumeration's type is read but dropped; only its value is passed on.
    descriptor.GetEnumerated(FourCharCode("Axis"), &type, &params.axis);
}

void GetRotateSelectionEventParameters(CPIActionDesc& descriptor, RotateSelectionEventParams& params)
{
    params.angle = ReadUnitValue(descriptor, FourCharCode("Angl"), kAngle);
}

} // namespace ORV::Core::Events
