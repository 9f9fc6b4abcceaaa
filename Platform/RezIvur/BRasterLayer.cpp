/*
 * Derives a raster's size, world extent and pixel resolution. A size set by SetRasterSize comes
 * before the image's, and both the extent and the resolution build on that size and on the
 * georeference's transform.
 */
#include "Platform/RezIvur/BRasterLayer.h"

#include <cmath>
#include <exception>

namespace RezIvur
{

BRasterLayer::BRasterLayer() = default;

BRasterLayer::~BRasterLayer() = default;

void BRasterLayer::SetRasterSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

int BRasterLayer::GetRasterWidth() const
{
    // Zero counts as a set size; only a negative value, the initial state, falls back to the
    // image.
    if (m_width >= 0)
        return m_width;
    return m_image ? m_image->GetWidth() : 0;
}

int BRasterLayer::GetRasterHeight() const
{
    if (m_height >= 0)
        return m_height;
    return m_image ? m_image->GetHeight() : 0;
}

BRect BRasterLayer::GetMBR() const
{
    BSharedPtr<BMathTransform> const& transform = m_geoReference.GetMathTransform();
    // Minimum 1 above maximum 0 makes a rectangle that IsEmpty reports as empty.
    if (!transform || !transform->IsValid())
        return BRect(1.0, 0.0, 1.0, 0.0);
    double const width = GetRasterWidth();
    double const height = GetRasterHeight();
    double const corners[4][2] = {{0.0, 0.0}, {width, 0.0}, {width, height}, {0.0, height}};
    BRect rect(1.0, 0.0, 1.0, 0.0);
    bool first = true;
    for (auto const& corner : corners)
    {
        double x = corner[0], y = corner[1];
        transform->ConvertSourceToTarget(x, y);
        // The first corner replaces the inverted start values, which would otherwise stay in the
        // bounds.
        if (first)
            rect.Set(x, x, y, y);
        else
            rect.Include(BPoint(x, y));
        first = false;
    }
    return rect;
}

void BRasterLayer::GetResolution(double& x, double& y) const
{
    x = y = 0.0;
    BSharedPtr<BMathTransform> const& transform = m_geoReference.GetMathTransform();
    if (!transform || !transform->IsValid())
        return;
    // A transform that throws leaves the resolution unknown, reported as 0.
    try
    {
        double const cx = GetRasterWidth() / 2.0, cy = GetRasterHeight() / 2.0;
        double x0 = cx, y0 = cy, x1 = cx + 1.0, y1 = cy, x2 = cx, y2 = cy + 1.0;
        transform->ConvertSourceToTarget(x0, y0);
        transform->ConvertSourceToTarget(x1, y1);
        transform->ConvertSourceToTarget(x2, y2);
        // The length of the whole step, so rotation is allowed for: a one-column step that moves
        // (3, 4) in the world gives 5.
        x = std::hypot(x1 - x0, y1 - y0);
        y = std::hypot(x2 - x0, y2 - y0);
    }
    catch (std::exception const&)
    {
        x = y = 0.0;
    }
}

} // namespace RezIvur
