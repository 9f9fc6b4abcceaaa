#include "Platform/RezIvur/BCoordTransform.h"

#include "Platform/Kozavir/CProjContext.h"
#include "Platform/RezIvur/BKozavirException.h"

#include <cmath>

namespace RezIvur
{

BCoordTransform::BCoordTransform(BCoordSys const& source, BCoordSys const& destination)
    : m_source(source), m_destination(destination)
{
    if (!source.IsValid() || !destination.IsValid())
        throw BKozavirException(L"BCoordTransform::BCoordTransform", L"A coordinate system is not valid.");
    PJ_CONTEXT* const context = Kozavir::CProjContext::Get();
    Kozavir::CProjObject const operation(proj_create_crs_to_crs_from_pj(
        context, source.GetGCCoordSys().GetPJ(), destination.GetGCCoordSys().GetPJ(), nullptr, nullptr));
    if (operation)
        m_operation.Reset(proj_normalize_for_visualization(context, operation.Get()));
    if (!m_operation)
    {
        std::string const text = Kozavir::CProjContext::GetLastErrorText();
        throw BKozavirException(L"BCoordTransform::BCoordTransform",
                                BString(text.empty() ? std::string("No transform between the systems.") : text));
    }
}

BCoordTransform::~BCoordTransform() = default;

BPoint BCoordTransform::Convert(BPoint const& point, PJ_DIRECTION direction) const
{
    PJ* const operation = m_operation.Get();
    proj_errno_reset(operation);
    PJ_COORD const result = proj_trans(operation, direction, proj_coord(point.GetX(), point.GetY(), point.GetZ(), 0.0));
    int const error = proj_errno(operation);
    if (error != 0 || !std::isfinite(result.xyz.x) || !std::isfinite(result.xyz.y) || result.xyz.x == HUGE_VAL)
    {
        char const* const text = error ? proj_context_errno_string(Kozavir::CProjContext::Get(), error) : nullptr;
        proj_errno_reset(operation);
        throw BKozavirException(direction == PJ_FWD ? BString(L"BCoordTransform::ConvertSourceToTarget")
                                                    : BString(L"BCoordTransform::ConvertTargetToSource"),
                                BString(text ? text : "The point cannot be converted."));
    }
    return BPoint(result.xyz.x, result.xyz.y, result.xyz.z);
}

BPoint BCoordTransform::ConvertSourceToTarget(BPoint const& point) const
{
    return Convert(point, PJ_FWD);
}

BPoint BCoordTransform::ConvertTargetToSource(BPoint const& point) const
{
    return Convert(point, PJ_INV);
}

} // namespace RezIvur
