/*
 * Stores a pixel position and its world position as doubles, and rounds the pixel position only
 * when a whole pixel is asked for. Positions given as integers pass through WholePixelOf first,
 * while those given as doubles are kept untouched.
 */
#include "Platform/RezIvur/BPointPair.h"

#include <cmath>
#include <limits>

namespace RezIvur
{
namespace
{
// The platform's whole-pixel positions are 32-bit; a long beyond that range wraps as it did when
// the pair stored them as 32-bit integers.
double WholePixelOf(long position)
{
    // Where long has 64 bits, 4294967297 becomes 1.
    return static_cast<double>(static_cast<std::int32_t>(position));
}
} // namespace

BPointPair::BPointPair(long column, long row, double x, double y, double z, BString const& label, bool enabled)
    : m_column(WholePixelOf(column)), m_row(WholePixelOf(row)), m_x(x), m_y(y), m_z(z), m_label(label),
      m_enabled(enabled)
{
}

BPointPair::BPointPair(int column, int row, double x, double y, double z, BString const& label, bool enabled)
    : BPointPair(static_cast<long>(column), static_cast<long>(row), x, y, z, label, enabled)
{
}

BPointPair::BPointPair(double column, double row, double x, double y, double z, BString const& label, bool enabled)
    : m_column(column), m_row(row), m_x(x), m_y(y), m_z(z), m_label(label), m_enabled(enabled)
{
}

std::int32_t BPointPair::ToWholePixel(double position)
{
    // NaN has to be caught first: it fails both range tests below and would reach the cast, whose
    // result is then undefined.
    if (std::isnan(position))
        return 0;
    double const rounded = std::round(position);
    // The limits are tested before the cast because converting a double outside the 32-bit range
    // is undefined. For example, 3e9 gives 2147483647 and -2.5 gives -3.
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

BPoint BPointPair::GetSourcePoint() const
{
    return BPoint(m_column, m_row, 0.0);
}

BPoint BPointPair::GetTargetPoint() const
{
    return BPoint(m_x, m_y, m_z);
}

void BPointPair::SetColumn(long column)
{
    m_column = WholePixelOf(column);
}

void BPointPair::SetRow(long row)
{
    m_row = WholePixelOf(row);
}

void BPointPair::SetPixelPosition(double column, double row)
{
    // Unlike SetColumn and SetRow, this neither wraps nor drops fractions.
    m_column = column;
    m_row = row;
}

bool BPointPair::operator==(BPointPair const& other) const
{
    // Compares the stored doubles, so columns 10.2 and 10.4 differ although GetColumn gives 10 for
    // both.
    return m_column == other.m_column && m_row == other.m_row && m_x == other.m_x && m_y == other.m_y &&
           m_z == other.m_z && m_label == other.m_label && m_enabled == other.m_enabled;
}

} // namespace RezIvur
