#pragma once

#include "Platform/Photoshop/PIChannelPorts.h"
#include "Plugins/Tiling/CTilesData.h"

#include <cstddef>
#include <vector>

namespace ORV::Tile
{

// One rectangle per tile of an image. Rectangles are inclusive (right is the last column, bottom
// the last row of the tile) and include the overlap margins. Build, run exactly one of the two
// calculations, then read the tiles.
class CTiles
{
public:
    // Sizes the table (rows x columns of zero rectangles); computes nothing.
    explicit CTiles(CTilesData const& data);

    // Every tile starts at a multiple of the tile size; the last column and row are clipped at the
    // image edge.
    void CalculateTilesByTilesSize();
    // Every tile keeps the full tile size; neighbours overlap just enough for the last tile to end
    // on the image edge.
    void CalculateTilesByTilesNumber();

    // No range check: 0 <= row < tiles down, 0 <= column < tiles across.
    VRect GetTile(int row, int column) const;
    // The rectangles the table holds: tiles across times tiles down, none when either is below one.
    std::size_t GetTileCount() const;

    // The start of each of count tiles of tileSize pixels along an axis of imageSize pixels; the
    // earlier seams take the extra pixel of overlap.
    std::vector<int> CalculateStartCoordinates(int count, int tileSize, int imageSize) const;

private:
    // Widens every tile by the margins, clamped to the image.
    void AddMargins();

    CTilesData m_tilesData;
    std::vector<std::vector<VRect>> m_tiles;
};

} // namespace ORV::Tile
