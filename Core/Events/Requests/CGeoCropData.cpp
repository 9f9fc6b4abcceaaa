/*
 * Turns two crop corners, each held with its own coordinate mode, into whole pixel positions and
 * checks that they span a rectangle inside the current document. GetPixel takes a point to page
 * coordinates, through the coordinate system and the georeference where its mode needs them, and
 * RoundValue then applies the round option. No result is cached, so a later call can differ once
 * the current document or the round option has changed. Validate runs the same conversions and
 * throws at the first failure.
 */
#include "Core/Events/Requests/CGeoCropData.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Core/Geo/CExceptionCoordinateSystemMissing.h"
#include "Core/Geo/CExceptionNonGeoreferenced.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BException.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace ORV
{

namespace
{

// Absorbs small conversion errors, so that rounding up does not turn 10.0004 into 11 and rounding
// down does not turn 9.9996 into 9.
constexpr double kWholeNumberTolerance = 0.001;
constexpr int kGeodeticType = 1;

// The text is translated on the first call, not at program load, so translators installed by then
// take effect; later calls return the same string.
Common::CString const& kErrorCannotCalculate()
{
    static Common::CString const text(
        QCoreApplication::translate("CGeoCropData", "Cannot calculate pixel coordinate: check input values."));
    return text;
}

Common::CString const& kErrorGeometryMismatch()
{
    static Common::CString const text(
        QCoreApplication::translate("CGeoCropData", "The crop parameters do not match the document's geometry."));
    return text;
}

Common::CString const& kErrorInvalidGeometry()
{
    static Common::CString const text(QCoreApplication::translate("CGeoCropData", "Invalid crop geometry."));
    return text;
}

[[noreturn]] void Fail(Common::CString const& text, Common::CString const& detail = Common::CString())
{
    Common::CException error(text, Common::CException::eNormal, CEXCEPTION_LOCATION);
    error.SetDetail(detail);
    throw error;
}

// Clamped to the signed 32-bit range; NaN goes to the lowest value.
int32_t ClampToInt32(double value)
{
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    // Written as a negation because every ordered comparison with NaN is false: value < lowest
    // would let NaN reach the cast, whose result is undefined for values that do not fit.
    if (!(value >= lowest))
        return std::numeric_limits<int32_t>::min();
    if (value > highest)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// The end values themselves count as clamped, since after ClampToInt32 they cannot be told from
// values beyond the range.
bool IsClamped(double value)
{
    return value <= std::numeric_limits<int32_t>::min() || value >= std::numeric_limits<int32_t>::max();
}

bool IsClamped(Common::CVertex<double> const& pixel)
{
    return IsClamped(pixel.GetX()) || IsClamped(pixel.GetY());
}

} // namespace

// The numbers mean nothing without their mode, so both are replaced together.
void CGeoCropData::SetUpperLeft(RezIvur::BPoint const& point, ECoordinateSelectionMode mode)
{
    m_upperLeft = point;
    m_upperLeftMode = mode;
}

void CGeoCropData::SetLowerRight(RezIvur::BPoint const& point, ECoordinateSelectionMode mode)
{
    m_lowerRight = point;
    m_lowerRightMode = mode;
}

void CGeoCropData::GetUpperLeft(RezIvur::BPoint& point, ECoordinateSelectionMode& mode) const
{
    point = m_upperLeft;
    mode = m_upperLeftMode;
}

void CGeoCropData::GetLowerRight(RezIvur::BPoint& point, ECoordinateSelectionMode& mode) const
{
    point = m_lowerRight;
    mode = m_lowerRightMode;
}

int32_t CGeoCropData::RoundValue(double value) const
{
    // Halves go away from zero: 2.5 gives trunc(3.0) = 3 and -2.5 gives -trunc(3.0) = -3. NaN and
    // infinities fail the tolerance test below and reach ClampToInt32 through the switch.
    double const nearest = value >= 0 ? std::trunc(value + 0.5) : -std::trunc(0.5 - value);
    if (std::fabs(value - nearest) <= kWholeNumberTolerance)
        return ClampToInt32(nearest);
    switch (m_roundOption)
    {
    case eRoundClosest:
        return ClampToInt32(nearest);
    case eRoundUp:
        return ClampToInt32(std::ceil(value));
    // floor also moves negative values down: -0.3 becomes -1, which Validate refuses for an upper
    // left corner, while eRoundUp makes it 0.
    default:
        return ClampToInt32(std::floor(value));
    }
}

Common::CVertex<double> CGeoCropData::GetPixel(RezIvur::BPoint const& point, ECoordinateSelectionMode mode) const
{
    Common::CVertex<double> page(point.GetX(), point.GetY());
    switch (mode)
    {
    case eCoordinatePixel:
        break;
    case eCoordinateGeodetic:
    case eCoordinateProjected:
    {
        Core::CDocument const* const document = Core::CDocumentList::Get()->GetCurrentDocument();
        if (document == nullptr)
            throw Core::CExceptionNonGeoreferenced(CEXCEPTION_LOCATION);
        Core::Geo::CGeoreferenceInfo const& georeference = *document->GetGeoreference();
        Common::CVertex<double> world(point.GetX(), point.GetY());
        if (mode == eCoordinateGeodetic)
        {
            RezIvur::BSharedPtr<RezIvur::BCoordSys> const system = georeference.GetCoordinateSystem();
            if (!system)
                throw Core::CExceptionCoordinateSystemMissing(CEXCEPTION_LOCATION);
            // World2Page is given coordinates in the document's own system, so a longitude and
            // latitude are converted first unless that system is itself geodetic.
            if (system->GetType() != kGeodeticType)
            {
                RezIvur::BPoint const converted = system->ConvertFromGeodetic(point);
                world = Common::CVertex<double>(converted.GetX(), converted.GetY());
            }
        }
        page = georeference.World2Page(world);
        break;
    }
    default:
        throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
    }
    // Points given as pixels are rounded too, so fractional input follows the same option as
    // converted input.
    return Common::CVertex<double>(RoundValue(page.GetX()), RoundValue(page.GetY()));
}

Common::CVertex<double> CGeoCropData::GetPixelUpperLeft() const
{
    return GetPixel(m_upperLeft, m_upperLeftMode);
}

Common::CVertex<double> CGeoCropData::GetPixelLowerRight() const
{
    return GetPixel(m_lowerRight, m_lowerRightMode);
}

void CGeoCropData::Validate() const
{
    // Tested before the corners because GetPixel converts pixel points without needing a document.
    Core::CDocument const* const document = Core::CDocumentList::Get()->GetCurrentDocument();
    if (document == nullptr)
        Fail(kErrorGeometryMismatch());
    Common::Photoshop::CDocumentGeometry const geometry = document->GetGeometry();
    Common::CVertex<double> upperLeft;
    Common::CVertex<double> lowerRight;
    // Platform exceptions become the calculation message; exceptions of other types thrown by
    // GetPixel pass through unchanged.
    try
    {
        upperLeft = GetPixelUpperLeft();
        lowerRight = GetPixelLowerRight();
    }
    catch (RezIvur::BException const&)
    {
        Fail(kErrorCannotCalculate());
    }
    // A corner that is no finite number or lies beyond the 32-bit range was clamped to one of its
    // ends: it lies outside every document.
    if (IsClamped(upperLeft) || IsClamped(lowerRight) || upperLeft.GetX() < 0 || upperLeft.GetY() < 0 || lowerRight.GetX() > geometry.width - 1 ||
        lowerRight.GetY() > geometry.height - 1)
    {
        // Where the corners fall, unless one of them is no number at all.
        Common::CString detail;
        if (!IsClamped(upperLeft) && !IsClamped(lowerRight))
            detail = Common::CString(QCoreApplication::translate("CGeoCropData", "The corners fall at pixels (%1, %2) and (%3, %4); the image's pixels run from (0, 0) to (%5, %6).")
                                         .arg(upperLeft.GetX(), 0, 'g', 10)
                                         .arg(upperLeft.GetY(), 0, 'g', 10)
                                         .arg(lowerRight.GetX(), 0, 'g', 10)
                                         .arg(lowerRight.GetY(), 0, 'g', 10)
                                         .arg(geometry.width - 1)
                                         .arg(geometry.height - 1));
        Fail(kErrorGeometryMismatch(), detail);
    }
    // The order test is strict on both axes: (5, 5) to (5, 9) fails on x. Together with the limits
    // on the lower right corner above, it also keeps the upper left corner inside the right and
    // bottom edges.
    if (upperLeft.GetX() >= lowerRight.GetX() || upperLeft.GetY() >= lowerRight.GetY())
        Fail(kErrorInvalidGeometry());
}

} // namespace ORV
