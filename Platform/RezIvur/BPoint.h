/*
 * A point of three doubles that starts at the origin. Since z defaults to 0, plane code can leave
 * it out, but Set without a z resets z instead of keeping it.
 */
#pragma once

namespace RezIvur
{

class BPoint
{
public:
    BPoint() = default;
    BPoint(double x, double y, double z = 0.0) : m_x(x), m_y(y), m_z(z) {}

    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    double GetZ() const { return m_z; }
    void SetX(double x) { m_x = x; }
    void SetY(double y) { m_y = y; }
    void SetZ(double z) { m_z = z; }
    void Set(double x, double y, double z = 0.0);

    bool operator==(BPoint const& other) const;
    bool operator!=(BPoint const& other) const { return !(*this == other); }

private:
    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
};

} // namespace RezIvur
