#pragma once

#include <cstdint>

namespace ORV::Tile
{

// What a tile grid is built from: the image size and a tiling schema already in whole pixels.
struct CTilesData
{
    int32_t m_imageWidth = 0;
    int32_t m_imageHeight = 0;
    int32_t m_tilesAcross = 0;
    int32_t m_tilesDown = 0;
    int32_t m_tilePixelWidth = 0;
    int32_t m_tilePixelHeight = 0;
    // Added on the left and on the right of every tile.
    int32_t m_marginPixelsX = 0;
    // Added above and below every tile.
    int32_t m_marginPixelsY = 0;
};

} // namespace ORV::Tile
