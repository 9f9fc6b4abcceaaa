#pragma once

#include "Platform/RezIvur/BPoint.h"
#include "Platform/RezIvur/BString.h"

#include <cstdint>

namespace RezIvur
{

// A control point: a pixel position (column, row) paired with a world position (x, y, z),
// with a label and an enabled flag. Fits use the enabled pairs only.
//
// The pixel position is kept as given, fractions included (GIS programs place control points at
// sub-pixel positions); GetColumn and GetRow give it to the nearest whole pixel for the formats
// that store whole pixels.
class BPointPair
{
public:
    BPointPair() = default;
    BPointPair(long column, long row, double x, double y, double z, BString const& label, bool enabled);
    // Whole pixels given as int (the common case of literals) would otherwise be ambiguous
    // between the long and the double forms.
    BPointPair(int column, int row, double x, double y, double z, BString const& label, bool enabled);
    BPointPair(double column, double row, double x, double y, double z, BString const& label, bool enabled);

    // The pixel position to the nearest whole pixel (halves away from zero), saturated to the
    // 32-bit range; 0 for a position that is not a number.
    std::int32_t GetColumn() const { return ToWholePixel(m_column); }
    std::int32_t GetRow() const { return ToWholePixel(m_row); }
    // The pixel position as given.
    double GetPixelColumn() const { return m_column; }
    double GetPixelRow() const { return m_row; }
    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    double GetZ() const { return m_z; }
    BString const& GetLabel() const { return m_label; }
    BString const& GetName() const { return m_label; }
    bool IsEnabled() const { return m_enabled; }
    bool GetEnabled() const { return m_enabled; }

    // (column, row, 0) and (x, y, z), the pixel position as given.
    BPoint GetSourcePoint() const;
    BPoint GetTargetPoint() const;

    void SetColumn(long column);
    void SetRow(long row);
    void SetPixelPosition(double column, double row);
    void SetX(double x) { m_x = x; }
    void SetY(double y) { m_y = y; }
    void SetZ(double z) { m_z = z; }
    void SetLabel(BString const& label) { m_label = label; }
    void SetName(BString const& label) { m_label = label; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    // A pixel position to the nearest whole pixel, as GetColumn and GetRow give it.
    static std::int32_t ToWholePixel(double position);

    bool operator==(BPointPair const& other) const;
    bool operator!=(BPointPair const& other) const { return !(*this == other); }

private:
    double m_column = 0.0;
    double m_row = 0.0;
    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
    BString m_label;
    bool m_enabled = true;
};

} // namespace RezIvur
