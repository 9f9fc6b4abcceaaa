#pragma once

#include "Platform/Kozavir/CProjObject.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BCoordTransformSettings.h"
#include "Platform/RezIvur/BDatumShiftInfo.h"
#include "Platform/RezIvur/BPoint.h"
#include "Platform/RezIvur/BSharedPtr.h"
#include "Platform/RezIvur/BTransformCandidate.h"

#include <functional>
#include <vector>

namespace RezIvur
{

// Converts coordinates from one system to another. Built with settings, it settles the datum
// shift first: the candidates come from PROJ's operation factory (offline: only grids present on
// this system), filtered by the settings, and one is chosen by the default shifts, the history
// of earlier choices for the pair, the datum-shift picker when asked, or else the best one.
class BCoordTransform
{
public:
    // How the datum shift was settled.
    enum EDatumShiftState : int
    {
        kDatumShiftNotEstablished = 0,
        kDatumShiftEstablished = 1,
        kDatumShiftCancelled = 2, // the user cancelled the picker; the preselected shift is used
        kDatumShiftNoValidShift = 3,
        kDatumShiftNotRequired = 4,         // one datum: nothing to shift
        kDatumShiftAcceptedWithoutShift = 5 // the ballpark operation
    };

    // The candidates between two systems for the settings' area of interest (in degrees, null when
    // there is none), before the settings' other filters.
    using CandidateProvider = std::function<std::vector<BTransformCandidate>(
        BCoordSys const& source, BCoordSys const& destination, BCoordTransformSettings const& settings,
        BRect const* areaOfInterest)>;

    // PROJ's best operation, with no datum-shift choice. Throws BKozavirException when no operation
    // can be built.
    BCoordTransform(BCoordSys const& source, BCoordSys const& destination);
    // Settles the datum shift as the settings say (running the picker when they ask for it).
    // Throws BKozavirException when a system is missing or invalid, when the area of interest
    // cannot be converted, or when no candidate passes the settings.
    BCoordTransform(BSharedPtr<BCoordSys> const& source, BSharedPtr<BCoordSys> const& destination,
                    BCoordTransformSettings const& settings, bool optimiseFor2D);
    BCoordTransform(BCoordTransform const&) = delete;
    BCoordTransform& operator=(BCoordTransform const&) = delete;
    ~BCoordTransform();

    // Throw BKozavirException when the point cannot be converted.
    BPoint ConvertSourceToTarget(BPoint const& point) const;
    BPoint ConvertTargetToSource(BPoint const& point) const;
    // Every point in place; throws BKozavirException (the list then partly converted) when one
    // cannot be converted.
    void ConvertSourceToTarget(std::vector<BPoint>& points) const;
    void ConvertTargetToSource(std::vector<BPoint>& points) const;

    BCoordSys const& GetSource() const { return m_source; }
    BCoordSys const& GetDestination() const { return m_destination; }
    BCoordSys const& GetSourceCoordSys() const { return m_source; }
    BCoordSys const& GetTargetCoordSys() const { return m_destination; }
    bool IsValid() const { return static_cast<bool>(m_operation); }
    // The chosen operation (in the engine's context), x = easting or longitude; null when invalid.
    PJ* GetOperation() const { return m_operation.Get(); }
    bool IsOptimisedFor2D() const { return m_optimiseFor2D; }

    // The chosen chain (empty without a datum shift) and how it was settled.
    std::vector<BDatumShiftInfo> const& GetDSInfo() const { return m_shifts; }
    int GetDatumShiftStateType() const { return m_state; }
    // The chosen operation's name (empty for the simple constructor).
    BString const& GetOperationName() const { return m_operationName; }

    // PROJ's candidates, as the constructor sees them without a test provider.
    static std::vector<BTransformCandidate> FindCandidates(BCoordSys const& source,
                                                           BCoordSys const& destination,
                                                           BCoordTransformSettings const& settings,
                                                           BRect const* areaOfInterest);
    // Tests: replace the candidates (an empty function returns to PROJ's).
    static void SetCandidateProviderForTesting(CandidateProvider provider);
    // Forgets every remembered choice.
    static void ClearHistory();

private:
    static CandidateProvider& Provider();
    void Settle(BCoordTransformSettings const& settings);
    void BuildOperation(BTransformCandidate const& candidate);
    BPoint Convert(BPoint const& point, PJ_DIRECTION direction) const;
    void Convert(std::vector<BPoint>& points, PJ_DIRECTION direction) const;

    BCoordSys m_source;
    BCoordSys m_destination;
    Kozavir::CProjObject m_operation;
    std::vector<BDatumShiftInfo> m_shifts;
    BString m_operationName;
    int m_state = kDatumShiftNotEstablished;
    bool m_optimiseFor2D = false;
};

} // namespace RezIvur
