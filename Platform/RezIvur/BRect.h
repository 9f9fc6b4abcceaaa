#pragma once

#include "Platform/RezIvur/BPoint.h"

namespace RezIvur
{

// Axis-aligned rectangle held as min x, max x, min y, max y (in that order).
class BRect
{
public:
    BRect() = default;
    BRect(double minX, double maxX, double minY, double maxY);

    double GetMinX() const { return m_minX; }
    double GetMaxX() const { return m_maxX; }
    double GetMinY() const { return m_minY; }
    double GetMaxY() const { return m_maxY; }
    void SetMinX(double v) { m_minX = v; }
    void SetMaxX(double v) { m_maxX = v; }
    void SetMinY(double v) { m_minY = v; }
    void SetMaxY(double v) { m_maxY = v; }
    void Set(double minX, double maxX, double minY, double maxY);

    double GetWidth() const { return m_maxX - m_minX; }
    double GetHeight() const { return m_maxY - m_minY; }
    BPoint GetCentre() const;
    bool IsEmpty() const { return !(m_maxX > m_minX && m_maxY > m_minY); }

    // Edges count as inside: touching rectangles intersect.
    bool Intersects(BRect const& other) const;
    bool Contains(BRect const& other) const;
    bool Contains(BPoint const& point) const;

    // Grows the rectangle to include the point or the other rectangle.
    void Include(BPoint const& point);
    void Include(BRect const& other);

    bool operator==(BRect const& other) const;
    bool operator!=(BRect const& other) const { return !(*this == other); }

private:
    double m_minX = 0.0;
    double m_maxX = 0.0;
    double m_minY = 0.0;
    double m_maxY = 0.0;
};

} // namespace RezIvur
