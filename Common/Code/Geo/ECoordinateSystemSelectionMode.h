#pragma once

namespace Common::Geo
{

// How a georeference's coordinate system was chosen.
enum ECoordinateSystemSelectionMode : int
{
    // Given by identifier, by the picker, or none.
    eCoordinateSystemSelectionModeGiven = 0,
    // The same as another open document's.
    eCoordinateSystemSelectionModeSameAsDocument = 1
};

} // namespace Common::Geo
