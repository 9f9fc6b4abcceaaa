#pragma once

#include "Platform/RezIvur/BPoint.h"
#include "Platform/RezIvur/BString.h"

#include <cstdint>

namespace RezIvur
{

// A control point: a pixel position (column, row) paired with a world position (x, y, z),
// with a label and an enabled flag. Fits use the enabled pairs only.
class BPointPair
{
public:
    BPointPair() = default;
    BPointPair(long column, long row, double x, double y, double z, BString const& label, bool enabled);

    std::int32_t GetColumn() const { return m_column; }
    std::int32_t GetRow() const { return m_row; }
    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    double GetZ() const { return m_z; }
    BString const& GetLabel() const { return m_label; }
    BString const& GetName() const { return m_label; }
    bool IsEnabled() const { return m_enabled; }
    bool GetEnabled() const { return m_enabled; }

    // (column, row, 0) and (x, y, z).
    BPoint GetSourcePoint() const;
    BPoint GetTargetPoint() const;

    void SetColumn(long column);
    void SetRow(long row);
    void SetX(double x) { m_x = x; }
    void SetY(double y) { m_y = y; }
    void SetZ(double z) { m_z = z; }
    void SetLabel(BString const& label) { m_label = label; }
    void SetName(BString const& label) { m_label = label; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    bool operator==(BPointPair const& other) const;
    bool operator!=(BPointPair const& other) const { return !(*this == other); }

private:
    std::int32_t m_column = 0;
    std::int32_t m_row = 0;
    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
    BString m_label;
    bool m_enabled = true;
};

} // namespace RezIvur
