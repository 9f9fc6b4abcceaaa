/*
 * Grows a bounding box around points, or takes one directly from given limits. Reset() turns the
 * box inside out so that the first point fixes all sides, Update() then widens it, and Set()
 * replaces it outright. The getters search all four corners rather than rely on their order,
 * whereas IsProperArea() does check that order.
 */
#pragma once

#include <algorithm>
#include <limits>

#include "Common/Code/General/CVertex.h"
#include "Platform/RezIvur/BRect.h"

namespace Common
{

// An axis-aligned box held as four corners: 1 (min x, min y), 2 (max x, min y),
// 3 (min x, max y), 4 (max x, max y). The y axis points up, as in map coordinates.
template <class V, class T> class CExtents
{
public:
    // Starts empty and invalid, ready for Update().
    CExtents() { Reset(std::numeric_limits<T>::max()); }
    CExtents(CExtents const&) = default;
    virtual ~CExtents() = default;

    CExtents& operator=(CExtents const&) = default;
    CExtents& operator=(RezIvur::BRect const& rect)
    {
        Set(static_cast<T>(rect.GetMinX()), static_cast<T>(rect.GetMinY()), static_cast<T>(rect.GetMaxX()),
            static_cast<T>(rect.GetMaxY()));
        return *this;
    }

    // With the largest value every later Update moves all four corners.
    void Reset(T v)
    {
        // Minimum sides start at v and maximum sides at -v, so any ordinary point lies beyond
        // both.
        m_corner1.SetXY(v, v);
        m_corner2.SetXY(-v, v);
        m_corner3.SetXY(v, -v);
        m_corner4.SetXY(-v, -v);
        m_valid = false;
    }

    // Minimum before maximum; nothing is sorted.
    void Set(T x1, T y1, T x2, T y2)
    {
        m_corner1.SetXY(x1, y1);
        m_corner2.SetXY(x2, y1);
        m_corner3.SetXY(x1, y2);
        m_corner4.SetXY(x2, y2);
        m_valid = true;
    }

    // Each side is stored in two corners, and both are moved together. After Reset() with the
    // largest value, the point (3, 5) puts all corners at (3, 5); adding (7, 1) gives the box from
    // (3, 1) to (7, 5).
    void Update(V const& point)
    {
        T const x = point.GetX();
        T const y = point.GetY();
        bool changed = false;
        changed |= Lower(m_corner1, &V::GetX, &V::SetX, x);
        changed |= Lower(m_corner3, &V::GetX, &V::SetX, x);
        changed |= Raise(m_corner2, &V::GetX, &V::SetX, x);
        changed |= Raise(m_corner4, &V::GetX, &V::SetX, x);
        changed |= Lower(m_corner1, &V::GetY, &V::SetY, y);
        changed |= Lower(m_corner2, &V::GetY, &V::SetY, y);
        changed |= Raise(m_corner3, &V::GetY, &V::SetY, y);
        changed |= Raise(m_corner4, &V::GetY, &V::SetY, y);
        // A point inside the box moves nothing and leaves the flag as it was.
        if (changed)
            m_valid = true;
    }

    // True after Set() or an Update() that moved a corner. A box around a single point is valid
    // but not a proper area.
    bool IsValid() const { return m_valid; }

    // Looks at all corners because Set() accepts its limits in either order.
    T GetMinX() const { return std::min({m_corner1.GetX(), m_corner2.GetX(), m_corner3.GetX(), m_corner4.GetX()}); }
    T GetMaxX() const { return std::max({m_corner1.GetX(), m_corner2.GetX(), m_corner3.GetX(), m_corner4.GetX()}); }
    T GetMinY() const { return std::min({m_corner1.GetY(), m_corner2.GetY(), m_corner3.GetY(), m_corner4.GetY()}); }
    T GetMaxY() const { return std::max({m_corner1.GetY(), m_corner2.GetY(), m_corner3.GetY(), m_corner4.GetY()}); }
    // GetMiddlePoint() goes through these two, so an override affects the middle as well.
    virtual T GetTop() const { return GetMaxY(); }
    virtual T GetBottom() const { return GetMinY(); }

    V GetMiddlePoint() const
    {
        T const maxX = GetMaxX();
        T const bottom = GetBottom();
        // Adds half of the signed distance to one side: for x from 2 to 10 this is 10 + (2 - 10) *
        // 0.5 = 6.
        return V(maxX + (GetMinX() - maxX) * 0.5, bottom + (GetTop() - bottom) * 0.5);
    }

    // Every edge has a positive length.
    bool IsProperArea() const
    {
        return m_corner2.GetX() > m_corner1.GetX() && m_corner3.GetY() > m_corner1.GetY() &&
               m_corner4.GetX() > m_corner3.GetX() && m_corner4.GetY() > m_corner2.GetY();
    }

    // BRect takes both x limits first and then both y limits, unlike Set().
    RezIvur::BRect ToBRect() const { return RezIvur::BRect(GetMinX(), GetMaxX(), GetMinY(), GetMaxY()); }

    // Corners 1 to 4 as above.
    V const& GetCorner(int index) const
    {
        switch (index)
        {
        case 1:
            return m_corner1;
        case 2:
            return m_corner2;
        case 3:
            return m_corner3;
        // Also answers for any index outside 1 to 4.
        default:
            return m_corner4;
        }
    }

private:
    using Getter = T (V::*)() const;
    using Setter = void (V::*)(T);

    // The comparison is strict, so an equal value writes nothing and reports no change. Update()
    // combines these results to decide validity.
    static bool Lower(V& corner, Getter get, Setter set, T value)
    {
        if (!(value < (corner.*get)()))
            return false;
        (corner.*set)(value);
        return true;
    }

    static bool Raise(V& corner, Getter get, Setter set, T value)
    {
        if (!(value > (corner.*get)()))
            return false;
        (corner.*set)(value);
        return true;
    }

    bool m_valid = false;
    V m_corner1;
    V m_corner2;
    V m_corner3;
    V m_corner4;
};

} // namespace Common
