#pragma once

#include "Platform/Photoshop/PIChannelPorts.h"
#include "Plugins/Tiling/CTilesData.h"

#include <cstddef>
#include <vector>

namespace ORV::Tile
{

// The rectangle of every tile of an image, worked out when it is asked for: the grid keeps no
// table, so its memory does not grow with the number of tiles. Rectangles are inclusive (right is
// the last column, bottom the last row of the tile) and include the overlap margins. Build, choose
// exactly one of the two layouts, then read the tiles; before a layout is chosen every tile is the
// zero rectangle.
class CTiles
{
public:
    explicit CTiles(CTilesData const& data);

    // Every tile starts at a multiple of the tile size; the last column and row are clipped at the
    // image edge.
    void CalculateTilesByTilesSize();
    // Every tile keeps the full tile size; neighbours overlap just enough for the last tile to end
    // on the image edge.
    void CalculateTilesByTilesNumber();

    // No range check: 0 <= row < tiles down, 0 <= column < tiles across.
    VRect GetTile(int row, int column) const;
    // Tiles across times tiles down; none when either is below one.
    std::size_t GetTileCount() const;

    // The start of each of count tiles of tileSize pixels along an axis of imageSize pixels; the
    // earlier seams take the extra pixel of overlap.
    std::vector<int> CalculateStartCoordinates(int count, int tileSize, int imageSize) const;
    // The start of the tile at index (0 <= index < count) of that list.
    static int StartCoordinate(int index, int count, int tileSize, int imageSize);

private:
    enum class ELayout
    {
        eNone,
        eBySize,
        eByNumber
    };

    // The first pixel of the tile at index along one axis, before the margins.
    int32_t Start(int index, int count, int32_t tileSize, int32_t imageSize) const;

    CTilesData m_tilesData;
    ELayout m_layout = ELayout::eNone;
};

} // namespace ORV::Tile
