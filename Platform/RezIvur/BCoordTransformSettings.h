#pragma once

#include "Platform/RezIvur/BDatumShiftInfo.h"
#include "Platform/RezIvur/BPolygon.h"

#include <vector>

class QWidget;

namespace RezIvur
{

// Options of one transform build. The boundary is the area of interest in source coordinates
// (an empty polygon: none); the datum shifts found must cover it. With require-shift a transform
// between different datums must carry a datum shift; ignore-grid-shifts leaves out shifts that
// need grid files; default shifts are preferred when they are among the candidates; without
// ignore-history the choice made last for the same pair of systems is preferred, and the choice
// made now is remembered.
class BCoordTransformSettings
{
public:
    BCoordTransformSettings() = default;
    // defaultShifts is copied (null: none).
    BCoordTransformSettings(QWidget* parent, BPolygon boundary, bool useDialog, bool requireShift,
                            bool ignoreHistory, std::vector<BDatumShiftInfo> const* defaultShifts,
                            bool ignoreGridShifts);

    QWidget* GetParent() const { return m_parent; }
    BPolygon const& GetBoundary() const { return m_boundary; }
    bool HasBoundary() const { return !m_boundary.IsEmpty(); }
    bool GetUseDialog() const { return m_useDialog; }
    bool GetRequireShift() const { return m_requireShift; }
    bool GetIgnoreHistory() const { return m_ignoreHistory; }
    std::vector<BDatumShiftInfo> const& GetDefaultShifts() const { return m_defaultShifts; }
    bool GetIgnoreGridShifts() const { return m_ignoreGridShifts; }

    void SetParent(QWidget* parent) { m_parent = parent; }
    void SetBoundary(BPolygon boundary) { m_boundary = std::move(boundary); }
    void ClearBoundary() { m_boundary = BPolygon(); }
    void SetUseDialog(bool useDialog) { m_useDialog = useDialog; }
    void SetRequireShift(bool requireShift) { m_requireShift = requireShift; }
    void SetIgnoreHistory(bool ignoreHistory) { m_ignoreHistory = ignoreHistory; }
    void SetDefaultShifts(std::vector<BDatumShiftInfo> const* defaultShifts);
    void SetIgnoreGridShifts(bool ignoreGridShifts) { m_ignoreGridShifts = ignoreGridShifts; }

private:
    QWidget* m_parent = nullptr;
    BPolygon m_boundary;
    bool m_useDialog = false;
    bool m_requireShift = true;
    bool m_ignoreHistory = false;
    std::vector<BDatumShiftInfo> m_defaultShifts;
    bool m_ignoreGridShifts = false;
};

} // namespace RezIvur
