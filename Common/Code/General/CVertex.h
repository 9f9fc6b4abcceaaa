/*
 * Stores a point's two coordinates by value behind the virtual interface of its base. SetXY and
 * Swap go through the virtual accessors, so a class that overrides SetX or GetX changes them too.
 */
#pragma once

#include "Common/Code/General/CVertexBase.h"
#include "Platform/RezIvur/BPoint.h"

namespace Common
{

template <class T> class CVertex : public CVertexBase<T>
{
public:
    CVertex() = default;
    CVertex(T x, T y) : m_x(x), m_y(y) {}
    CVertex(CVertex const&) = default;
    CVertex& operator=(CVertex const&) = default;
    ~CVertex() override = default;

    T GetX() const override { return m_x; }
    T GetY() const override { return m_y; }
    void GetXY(T& x, T& y) const override
    {
        x = m_x;
        y = m_y;
    }
    void SetX(T x) override { m_x = x; }
    void SetY(T y) override { m_y = y; }
    void SetXY(T x, T y) override
    {
        SetX(x);
        SetY(y);
    }
    void Swap() override
    {
        // The old x is saved first because the next step overwrites it: (3, 5) becomes (5, 3).
        T const x = GetX();
        SetX(GetY());
        SetY(x);
    }
    void Print() override {}

    // Exact: no tolerance.
    bool operator==(CVertex const& other) const { return GetX() == other.GetX() && GetY() == other.GetY(); }
    bool operator!=(CVertex const& other) const { return !(*this == other); }

    RezIvur::BPoint ToBPoint() const
    {
        return RezIvur::BPoint(static_cast<double>(GetX()), static_cast<double>(GetY()), 0.0);
    }

private:
    // T() zeroes the built-in number types, so a default-made vertex is never uninitialised.
    T m_x = T();
    T m_y = T();
};

} // namespace Common
