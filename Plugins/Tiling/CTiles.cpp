#include "Plugins/Tiling/CTiles.h"

#include <algorithm>

namespace ORV::Tile
{

namespace
{

// The last pixel of a span of size pixels from start, clipped to an axis of limit pixels.
int32_t LastPixel(int32_t start, long long size, int32_t limit)
{
    long long const last = static_cast<long long>(start) + size - 1;
    return last >= limit ? limit - 1 : static_cast<int32_t>(last);
}

// A start moved back by the margin, not before the first pixel.
int32_t Widened(int32_t start, int32_t margin)
{
    return static_cast<int32_t>(std::max(static_cast<long long>(start) - margin, 0LL));
}

} // namespace

CTiles::CTiles(CTilesData const& data)
    : m_tilesData(data), m_tiles(static_cast<std::size_t>(std::max(data.m_tilesDown, 0)),
                                 std::vector<VRect>(static_cast<std::size_t>(std::max(data.m_tilesAcross, 0)),
                                                    VRect{0, 0, 0, 0}))
{
}

void CTiles::CalculateTilesByTilesSize()
{
    for (int32_t row = 0; row < static_cast<int32_t>(m_tiles.size()); ++row)
        for (int32_t column = 0; column < static_cast<int32_t>(m_tiles[row].size()); ++column)
        {
            VRect& tile = m_tiles[row][column];
            tile.left = column * m_tilesData.m_tilePixelWidth;
            tile.right = LastPixel(tile.left, m_tilesData.m_tilePixelWidth, m_tilesData.m_imageWidth);
            tile.top = row * m_tilesData.m_tilePixelHeight;
            tile.bottom = LastPixel(tile.top, m_tilesData.m_tilePixelHeight, m_tilesData.m_imageHeight);
        }
    AddMargins();
}

void CTiles::CalculateTilesByTilesNumber()
{
    std::vector<int> const columns = CalculateStartCoordinates(
        m_tilesData.m_tilesAcross, m_tilesData.m_tilePixelWidth, m_tilesData.m_imageWidth);
    std::vector<int> const rows = CalculateStartCoordinates(
        m_tilesData.m_tilesDown, m_tilesData.m_tilePixelHeight, m_tilesData.m_imageHeight);
    for (std::size_t row = 0; row < m_tiles.size(); ++row)
        for (std::size_t column = 0; column < m_tiles[row].size(); ++column)
        {
            VRect& tile = m_tiles[row][column];
            tile.left = columns[column];
            tile.right = LastPixel(tile.left, m_tilesData.m_tilePixelWidth, m_tilesData.m_imageWidth);
            tile.top = rows[row];
            tile.bottom = LastPixel(tile.top, m_tilesData.m_tilePixelHeight, m_tilesData.m_imageHeight);
        }
    AddMargins();
}

VRect CTiles::GetTile(int row, int column) const
{
    return m_tiles[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

std::size_t CTiles::GetTileCount() const
{
    std::size_t count = 0;
    for (std::vector<VRect> const& row : m_tiles)
        count += row.size();
    return count;
}

std::vector<int> CTiles::CalculateStartCoordinates(int count, int tileSize, int imageSize) const
{
    if (count <= 0)
        return {};
    // Shortening the lengths after the first by one pixel per pass, the earliest first, until the
    // tiles fit the axis, comes to this: with E pixels too many over n - 1 seams, each seam
    // overlaps by E / (n - 1) pixels and the first E mod (n - 1) seams by one more.
    std::vector<int> starts(static_cast<std::size_t>(count), 0);
    long long const excess = static_cast<long long>(count) * tileSize - imageSize;
    long long const seams = count - 1;
    for (long long seam = 1; seam <= seams; ++seam)
    {
        long long overlap = 0;
        if (excess > 0)
            overlap = excess / seams + (seam <= excess % seams ? 1 : 0);
        long long const start = starts[static_cast<std::size_t>(seam - 1)] + tileSize - overlap;
        starts[static_cast<std::size_t>(seam)] = static_cast<int>(start);
    }
    return starts;
}

void CTiles::AddMargins()
{
    int32_t const width = m_tilesData.m_imageWidth;
    int32_t const height = m_tilesData.m_imageHeight;
    for (std::vector<VRect>& row : m_tiles)
        for (VRect& tile : row)
        {
            tile.left = Widened(tile.left, m_tilesData.m_marginPixelsX);
            tile.right =
                LastPixel(tile.right, static_cast<long long>(m_tilesData.m_marginPixelsX) + 1, width);
            tile.top = Widened(tile.top, m_tilesData.m_marginPixelsY);
            tile.bottom =
                LastPixel(tile.bottom, static_cast<long long>(m_tilesData.m_marginPixelsY) + 1, height);
        }
}

} // namespace ORV::Tile
