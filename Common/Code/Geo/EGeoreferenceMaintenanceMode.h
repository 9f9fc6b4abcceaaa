#pragma once

namespace Common::Geo
{

// How a georeference is kept: not at all, by its transform alone, or by control points.
enum EGeoreferenceMaintenanceMode : int
{
    eGeoreferenceMaintenanceModeNone = 0,
    eGeoreferenceMaintenanceModeTransform = 1,
    eGeoreferenceMaintenanceModePoints = 2
};

} // namespace Common::Geo
