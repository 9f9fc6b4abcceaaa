#pragma once

#include "Platform/RezIvur/BPoint.h"
#include "Platform/RezIvur/BRect.h"
#include "Platform/RezIvur/BRectangle.h"

#include <vector>

namespace RezIvur
{

// A closed polygonal area given by its corners in order (the last joins the first).
class BPolygon
{
public:
    BPolygon() = default;
    explicit BPolygon(std::vector<BPoint> corners) : m_corners(std::move(corners)) {}
    // The four corners of the rectangle, counter-clockwise from (min x, min y).
    explicit BPolygon(BRectangle const& rectangle);

    std::vector<BPoint> const& GetCorners() const { return m_corners; }
    void AddCorner(BPoint const& corner) { m_corners.push_back(corner); }
    bool IsEmpty() const { return m_corners.size() < 3; }
    BRect GetBoundingRect() const;
    // Even-odd rule; points on an edge may fall either way.
    bool Contains(BPoint const& point) const;

    bool operator==(BPolygon const& other) const { return m_corners == other.m_corners; }
    bool operator!=(BPolygon const& other) const { return !(*this == other); }

private:
    std::vector<BPoint> m_corners;
};

} // namespace RezIvur
