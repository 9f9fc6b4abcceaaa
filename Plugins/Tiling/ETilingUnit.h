#pragma once

namespace ORV::Tile
{

// The unit of a length typed in the Tile dialog.
enum unit : int
{
    ePixels = 0,
    // The units of the document's coordinate system, through its pixel size.
    eGroundUnits = 1,
    // Percent of the image's width (horizontal lengths) or height (vertical lengths).
    ePercent = 2
};

} // namespace ORV::Tile
