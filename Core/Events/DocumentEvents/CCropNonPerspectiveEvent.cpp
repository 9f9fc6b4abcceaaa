/*
 * Converts a crop descriptor into pixel corners, an angle and a size when built, then passes
 * itself to document handlers. An angle in a foreign unit throws out of the constructor, while a
 * foreign unit in the rectangle or size only clears m_supported, so that event can still be
 * dispatched.
 */
#include "Core/Events/DocumentEvents/CCropNonPerspectiveEvent.h"

#include "Core/Events/CDocumentEventHandler.h"
#include "Common/Code/General/CExceptionNotImplemented.h"
#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"

namespace ORV::Core::Events
{

namespace
{

constexpr uint32_t kPixels = FourCharCode("#Pxl");
constexpr uint32_t kPoints = FourCharCode("#Rlt");
constexpr double kPointsPerInch = 72.0;

} // namespace

CCropNonPerspectiveEvent::CCropNonPerspectiveEvent(Common::Photoshop::CPIActionDesc& descriptor)
{
    using Common::Photoshop::CDocumentDesc;
    // Must come before ReadRectangle, which converts points with this resolution.
    m_resolution = static_cast<double>(CDocumentDesc::GetDocumentGeometryByID(CDocumentDesc::GetCurrentDocumentID()).resolution);
    if (descriptor.HasKey(FourCharCode("Angl")))
    {
        uint32_t unit = 0;
        descriptor.GetUnitFloat(FourCharCode("Angl"), &unit, &m_angle);
        if (unit != FourCharCode("#Ang"))
            throw Common::CExceptionNotImplemented(__FILE__, __LINE__);
    }
    if (descriptor.HasKey(FourCharCode("T   ")))
        ReadRectangle(descriptor);
}

void CCropNonPerspectiveEvent::ReadRectangle(Common::Photoshop::CPIActionDesc& descriptor)
{
    uint32_t cls = 0;
    _ADsc* handle = nullptr;
    descriptor.GetObject(FourCharCode("T   "), &cls, &handle);
    // The wrapper owns the handle, so the nested object is freed when the method ends.
    Common::Photoshop::CPIActionDesc rectangle(handle, true);
    auto const side = [&](uint32_t key, double& value) {
        uint32_t unit = 0;
        rectangle.GetUnitFloat(key, &unit, &value);
        // At 300 pixels per inch, 36 points become 300 / 72 * 36 = 150 pixels.
        if (unit == kPoints)
            value = m_resolution / kPointsPerInch * value;
        else if (unit != kPixels)
            m_supported = false;
    };
    side(FourCharCode("Left"), m_left);
    side(FourCharCode("Top "), m_top);
    side(FourCharCode("Rght"), m_right);
    side(FourCharCode("Btom"), m_bottom);
    // The sizes sit in the outer descriptor, beside the rectangle and not inside it. Points are
    // not converted here: a unit other than pixels makes the crop unsupported.
    auto const size = [&](uint32_t key, double& value) {
        uint32_t unit = 0;
        descriptor.GetUnitFloat(key, &unit, &value);
        if (unit != kPixels)
            m_supported = false;
    };
    size(FourCharCode("Wdth"), m_width);
    size(FourCharCode("Hght"), m_height);
    // A crop that also resizes cannot be followed (a NaN is not 0 either).
    if (!(m_width == 0.0) || !(m_height == 0.0))
        m_supported = false;
}

QRect CCropNonPerspectiveEvent::GetSourceRectangle() const
{
    return QRect(QPoint(static_cast<int>(m_left), static_cast<int>(m_top)), QPoint(static_cast<int>(m_right), static_cast<int>(m_bottom)));
}

void CCropNonPerspectiveEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CDocumentEventHandler*>(&handler))
        target->OnCropNonPerspective(*this);
}

} // namespace ORV::Core::Events
