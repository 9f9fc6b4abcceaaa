#pragma once

#include "Platform/Kozavir/CProjObject.h"
#include "Platform/RezIvur/BDatumShiftInfo.h"
#include "Platform/RezIvur/BRect.h"

#include <vector>

namespace RezIvur
{

// One way from a source system to a target system, as the operation factory offers it: the
// datum shifts of its chain (none for a conversion on one datum, none for the ballpark
// operation), whether it needs grid files, its area of use in degrees (empty: anywhere) and its
// accuracy in metres (negative: unknown). Test lists may leave the operation empty; a transform
// built on such a candidate converts through PROJ's default operation.
class BTransformCandidate
{
public:
    BTransformCandidate() = default;
    BTransformCandidate(BString name, std::vector<BDatumShiftInfo> shifts, bool usesGrids, bool ballpark,
                        BRect area = BRect(), double accuracy = -1.0)
        : m_name(std::move(name)), m_shifts(std::move(shifts)), m_usesGrids(usesGrids), m_ballpark(ballpark),
          m_area(area), m_accuracy(accuracy)
    {
    }

    BString const& GetName() const { return m_name; }
    std::vector<BDatumShiftInfo> const& GetShifts() const { return m_shifts; }
    bool UsesGrids() const { return m_usesGrids; }
    bool IsBallpark() const { return m_ballpark; }
    // A conversion on one datum: nothing to shift.
    bool NeedsNoShift() const { return !m_ballpark && m_shifts.empty(); }
    BRect const& GetArea() const { return m_area; }
    double GetAccuracy() const { return m_accuracy; }
    Kozavir::CProjObject const& GetOperation() const { return m_operation; }
    void SetOperation(Kozavir::CProjObject operation) { m_operation = std::move(operation); }

private:
    BString m_name;
    std::vector<BDatumShiftInfo> m_shifts;
    bool m_usesGrids = false;
    bool m_ballpark = false;
    BRect m_area;
    double m_accuracy = -1.0;
    Kozavir::CProjObject m_operation;
};

} // namespace RezIvur
