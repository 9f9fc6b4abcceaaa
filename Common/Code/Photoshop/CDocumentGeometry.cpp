/*
 * Converts paper sizes to pixels and lists the corners or border of an image. Sizes count pixels
 * while points are positions from 0, so the last column is width - 1 and the last row height - 1.
 */
#include "Common/Code/Photoshop/CDocumentGeometry.h"

#include <cmath>
#include <cstring>

#include "Common/Code/Photoshop/CPSException.h"

namespace Common::Photoshop
{
namespace
{
constexpr double kA4WidthMM = 210.0;
constexpr double kA4HeightMM = 297.0;

// Rounds down, so a partial pixel is dropped: at 300 pixels per inch, 210 mm is 2480.31 and gives
// 2480, and 297 mm is 3507.87 and gives 3507.
int PixelsAcross(double millimetres, int resolution)
{
    return static_cast<int>(std::floor(resolution * (millimetres / CDocumentGeometry::m_MMPerInch)));
}
} // namespace

CDocumentGeometry::CDocumentGeometry(int width_, int height_, int resolution_)
    : width(width_), height(height_), resolution(resolution_)
{
}

CDocumentGeometry::CDocumentGeometry(char const* preset, int resolution_) : resolution(resolution_)
{
    // Null is tested first because strcmp must not be given one.
    if (preset == nullptr || std::strcmp(preset, A4Preset) != 0)
        throw CPSException('Parm', CEXCEPTION_LOCATION);
    width = PixelsAcross(kA4WidthMM, resolution);
    height = PixelsAcross(kA4HeightMM, resolution);
}

bool CDocumentGeometry::operator==(CDocumentGeometry const& other) const
{
    return width == other.width && height == other.height && resolution == other.resolution;
}

CVertex<double> CDocumentGeometry::GetCorner(ECornerLocation location) const
{
    double const right = static_cast<double>(width) - 1.0;
    double const bottom = static_cast<double>(height) - 1.0;
    switch (location)
    {
    case eTopRight:
        return CVertex<double>(right, 0.0);
    case eBottomLeft:
        return CVertex<double>(0.0, bottom);
    case eBottomRight:
        return CVertex<double>(right, bottom);
    case eTopLeft:
    default:
        return CVertex<double>(0.0, 0.0);
    }
}

void CDocumentGeometry::GetBoundingPoints(std::list<CVertex<double>>& points, bool cornersOnly) const
{
    if (cornersOnly)
    {
        // The enum numbers bottom-left before bottom-right, so the order is spelled out; enum
        // order would cross the image.
        for (ECornerLocation corner : {eTopLeft, eTopRight, eBottomRight, eBottomLeft})
            points.push_back(GetCorner(corner));
        return;
    }
    // Each loop stops one pixel short and leaves that corner to the next side: 4 by 3 gives 3 + 2
    // + 3 + 2 = 10 points.
    int const w = width - 1;
    int const h = height - 1;
    for (int x = 0; x <= w - 1; ++x)
        points.emplace_back(x, 0.0);
    for (int y = 0; y <= h - 1; ++y)
        points.emplace_back(w, y);
    for (int x = w; x >= 1; --x)
        points.emplace_back(x, h);
    for (int y = h; y >= 1; --y)
        points.emplace_back(0.0, y);
}

} // namespace Common::Photoshop
