#pragma once

#include "Common/Code/General/CVertex.h"
#include "Platform/RezIvur/BPoint.h"

#include <cstdint>

namespace ORV
{

// How a geo-crop corner is given: x and y are a column and row, a longitude and latitude in decimal
// degrees of the geodetic system under the document's coordinate system, or world coordinates.
enum ECoordinateSelectionMode : int32_t
{
    eCoordinatePixel = 0,
    eCoordinateGeodetic = 1,
    eCoordinateProjected = 2
};

// The geo-crop command's parameters: the two corners of the crop, each in its own kind of
// coordinates, and the rule for a corner that falls inside a pixel. Every conversion works on the
// document list's current document at the time of the call. Copies are independent.
class CGeoCropData
{
public:
    enum EPixelRoundOption : int32_t
    {
        eRoundClosest = 0,
        eRoundUp = 1,
        eRoundDown = 2
    };

    CGeoCropData() = default;

    void SetUpperLeft(RezIvur::BPoint const& point, ECoordinateSelectionMode mode);
    void SetLowerRight(RezIvur::BPoint const& point, ECoordinateSelectionMode mode);
    void GetUpperLeft(RezIvur::BPoint& point, ECoordinateSelectionMode& mode) const;
    void GetLowerRight(RezIvur::BPoint& point, ECoordinateSelectionMode& mode) const;
    void SetPixelRoundOption(EPixelRoundOption option) { m_roundOption = option; }
    EPixelRoundOption GetPixelRoundOption() const { return m_roundOption; }

    // The whole pixel coordinate of `value` under the round option; a value within 0.001 of a whole
    // number is that number. Values beyond the signed 32-bit range (and NaN) are clamped to its ends,
    // so that they fail Validate.
    int32_t RoundValue(double value) const;
    // The pixel position (whole numbers) of a point given in `mode`. Geodetic and projected points
    // need a georeferenced current document (CExceptionNonGeoreferenced), geodetic ones also a
    // coordinate system (CExceptionCoordinateSystemMissing); another mode throws CExceptionUnknownEnum.
    Common::CVertex<double> GetPixel(RezIvur::BPoint const& point, ECoordinateSelectionMode mode) const;
    Common::CVertex<double> GetPixelUpperLeft() const;
    Common::CVertex<double> GetPixelLowerRight() const;
    // Throws CException when the two corners describe no rectangle inside the current document:
    // "Cannot calculate pixel coordinate: check input values." for a platform failure (or a corner
    // that is not a finite number), "The crop parameters do not match the document's geometry." for a
    // corner outside it, "Invalid crop geometry." for an empty rectangle, in that order.
    void Validate() const;

private:
    RezIvur::BPoint m_upperLeft;
    RezIvur::BPoint m_lowerRight;
    ECoordinateSelectionMode m_upperLeftMode = eCoordinatePixel;
    ECoordinateSelectionMode m_lowerRightMode = eCoordinatePixel;
    EPixelRoundOption m_roundOption = eRoundClosest;
};

} // namespace ORV
