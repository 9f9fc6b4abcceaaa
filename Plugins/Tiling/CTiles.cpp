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

CTiles::CTiles(CTilesData const& data) : m_tilesData(data) {}

void CTiles::CalculateTilesByTilesSize()
{
    m_layout = ELayout::eBySize;
}

void CTiles::CalculateTilesByTilesNumber()
{
    m_layout = ELayout::eByNumber;
}

int32_t CTiles::Start(int index, int count, int32_t tileSize, int32_t imageSize) const
{
    if (m_layout == ELayout::eBySize)
        return index * tileSize;
    return StartCoordinate(index, count, tileSize, imageSize);
}

VRect CTiles::GetTile(int row, int column) const
{
    if (m_layout == ELayout::eNone)
        return VRect{0, 0, 0, 0};
    CTilesData const& data = m_tilesData;
    VRect tile{};
    tile.left = Start(column, data.m_tilesAcross, data.m_tilePixelWidth, data.m_imageWidth);
    tile.right = LastPixel(tile.left, data.m_tilePixelWidth, data.m_imageWidth);
    tile.top = Start(row, data.m_tilesDown, data.m_tilePixelHeight, data.m_imageHeight);
    tile.bottom = LastPixel(tile.top, data.m_tilePixelHeight, data.m_imageHeight);

    tile.left = Widened(tile.left, data.m_marginPixelsX);
    tile.right = LastPixel(tile.right, static_cast<long long>(data.m_marginPixelsX) + 1, data.m_imageWidth);
    tile.top = Widened(tile.top, data.m_marginPixelsY);
    tile.bottom = LastPixel(tile.bottom, static_cast<long long>(data.m_marginPixelsY) + 1, data.m_imageHeight);
    return tile;
}

std::size_t CTiles::GetTileCount() const
{
    if (m_tilesData.m_tilesAcross < 1 || m_tilesData.m_tilesDown < 1)
        return 0;
    return static_cast<std::size_t>(m_tilesData.m_tilesAcross) * static_cast<std::size_t>(m_tilesData.m_tilesDown);
}

std::vector<int> CTiles::CalculateStartCoordinates(int count, int tileSize, int imageSize) const
{
    std::vector<int> starts;
    for (int index = 0; index < count; ++index)
        starts.push_back(StartCoordinate(index, count, tileSize, imageSize));
    return starts;
}

int CTiles::StartCoordinate(int index, int count, int tileSize, int imageSize)
{
    // Shortening the lengths after the first by one pixel per pass, the earliest first, until the
    // tiles fit the axis, comes to this: with E pixels too many over n - 1 seams, each seam
    // overlaps by E / (n - 1) pixels and the first E mod (n - 1) seams by one more.
    long long const excess = static_cast<long long>(count) * tileSize - imageSize;
    long long const seams = static_cast<long long>(count) - 1;
    long long overlaps = 0;
    if (excess > 0 && seams > 0)
        overlaps = index * (excess / seams) + std::min<long long>(index, excess % seams);
    return static_cast<int>(static_cast<long long>(index) * tileSize - overlaps);
}

} // namespace ORV::Tile
