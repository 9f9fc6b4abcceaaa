#include "Platform/RezIvur/BPointPair.h"

namespace RezIvur
{

BPointPair::BPointPair(long column, long row, double x, double y, double z, BString const& label, bool enabled)
    : m_column(static_cast<std::int32_t>(column)), m_row(static_cast<std::int32_t>(row)), m_x(x), m_y(y), m_z(z),
      m_label(label), m_enabled(enabled)
{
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
    m_column = static_cast<std::int32_t>(column);
}

void BPointPair::SetRow(long row)
{
    m_row = static_cast<std::int32_t>(row);
}

bool BPointPair::operator==(BPointPair const& other) const
{
    return m_column == other.m_column && m_row == other.m_row && m_x == other.m_x && m_y == other.m_y &&
           m_z == other.m_z && m_label == other.m_label && m_enabled == other.m_enabled;
}

} // namespace RezIvur
