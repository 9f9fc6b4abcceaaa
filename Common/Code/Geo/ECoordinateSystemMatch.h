#pragma once

namespace Common::Geo
{

// How well a coordinate system is defined over an area.
enum ECoordinateSystemMatch : int
{
    eMatchInvalidExtents = 0,   // nothing was checked
    eMatchConversionFailed = 1, // the extents could not be converted to geodetic coordinates
    eMatchOutside = 2,          // the system's envelope does not meet the extents
    eMatchMiddleOutside = 3,    // it meets them but does not hold their middle point
    eMatchPartial = 4,          // it holds the middle point but not all of the extents
    eMatchInside = 5            // it holds all of the extents
};

} // namespace Common::Geo
