/*
 * Fills the options of a transform build in one call. The default shifts come by pointer and go
 * through the public setter, so the constructor and later changes treat null alike.
 */
#include "Platform/RezIvur/BCoordTransformSettings.h"

namespace RezIvur
{

BCoordTransformSettings::BCoordTransformSettings(QWidget* parent, BPolygon boundary, bool useDialog,
                                                 bool requireShift, bool ignoreHistory,
                                                 std::vector<BDatumShiftInfo> const* defaultShifts,
                                                 bool ignoreGridShifts)
    : m_parent(parent), m_boundary(std::move(boundary)), m_useDialog(useDialog), m_requireShift(requireShift),
      m_ignoreHistory(ignoreHistory), m_ignoreGridShifts(ignoreGridShifts)
{
    SetDefaultShifts(defaultShifts);
}

void BCoordTransformSettings::SetDefaultShifts(std::vector<BDatumShiftInfo> const* defaultShifts)
{
    // Null empties the list, so shifts set earlier do not linger.
    if (defaultShifts)
        m_defaultShifts = *defaultShifts;
    else
        m_defaultShifts.clear();
}

} // namespace RezIvur
