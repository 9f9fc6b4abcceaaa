/*
 * Wraps one BRect and leaves the empty test and the comparison to it. A default one holds the
 * all-zero BRect and so counts as empty.
 */
#pragma once

#include "Platform/RezIvur/BRect.h"

namespace RezIvur
{

// A rectangular area (an area of interest, a boundary).
class BRectangle
{
public:
    BRectangle() = default;
    // Explicit, so that a BRect does not turn into a BRectangle unnoticed.
    explicit BRectangle(BRect const& rect) : m_rect(rect) {}
    BRectangle(double minX, double maxX, double minY, double maxY) : m_rect(minX, maxX, minY, maxY) {}

    BRect const& GetRect() const { return m_rect; }
    void SetRect(BRect const& rect) { m_rect = rect; }
    bool IsEmpty() const { return m_rect.IsEmpty(); }

    bool operator==(BRectangle const& other) const { return m_rect == other.m_rect; }
    bool operator!=(BRectangle const& other) const { return !(*this == other); }

private:
    BRect m_rect;
};

} // namespace RezIvur
