/*
 * Lets code read, write and swap a point's two coordinates through virtual calls without knowing
 * how they are stored.
 */
#pragma once

namespace Common
{

// A planar point seen through its coordinates.
template <class T> class CVertexBase
{
public:
    virtual ~CVertexBase() = default;

    virtual T GetX() const = 0;
    virtual T GetY() const = 0;
    virtual void GetXY(T& x, T& y) const = 0;
    virtual void SetX(T x) = 0;
    virtual void SetY(T y) = 0;
    virtual void SetXY(T x, T y) = 0;
    virtual void Swap() = 0;
    virtual void Print() = 0;

protected:
    // Copying is protected, so outside code cannot assign through base references.
    CVertexBase() = default;
    CVertexBase(CVertexBase const&) = default;
    CVertexBase& operator=(CVertexBase const&) = default;
};

} // namespace Common
