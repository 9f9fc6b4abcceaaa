/*
 * Turns a pair of coordinate systems into one PROJ operation and runs points through it. The
 * settings constructor goes through Settle, which gathers candidates, filters and orders them with
 * Usable, picks one by index and lets BuildOperation store the operation, its shift chain and its
 * name. The simple constructor skips all that and leaves the choice to PROJ. Both normalise the
 * operation for visualization, so Convert can pass x as easting or longitude whatever axis order
 * the systems declare. The remembered choices and the replaceable candidate provider are
 * function-local statics, shared by all transforms in the process.
 */
#include "Platform/RezIvur/BCoordTransform.h"

#include "Platform/Kozavir/CProjContext.h"
#include "Platform/RezIvur/BDatumShiftDialog.h"
#include "Platform/RezIvur/BKozavirException.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace RezIvur
{
namespace
{
constexpr wchar_t kLocation[] = L"BCoordTransform::BCoordTransform";
constexpr char kInversePrefix[] = "Inverse of ";

using HistoryKey = std::pair<std::wstring, std::wstring>;

// Maps a source and destination pair to the name of the operation last chosen for it. Settle reads
// and writes it, and ClearHistory empties it.
std::map<HistoryKey, BString>& History()
{
    static std::map<HistoryKey, BString> history;
    return history;
}

// The pair is ordered, so a choice made from A to B is not found when going from B to A. Keying on
// WKT2 text lets separate objects that describe the same system share one entry.
HistoryKey KeyOf(BCoordSys const& source, BCoordSys const& destination)
{
    return HistoryKey(source.ToWKT(BCoordSys::kWKT2).ToWString(),
                      destination.ToWKT(BCoordSys::kWKT2).ToWString());
}

PJ_CONTEXT* OfflineContext()
{
    PJ_CONTEXT* const context = Kozavir::CProjContext::Get();
    // Only the grids installed on this system; never fetch any from the network.
    proj_context_set_enable_network(context, 0);
    return context;
}

// Conversions such as map projections are left out, because they change the coordinates' form but
// not the datum.
bool IsTransformationType(PJ_TYPE type)
{
    return type == PJ_TYPE_TRANSFORMATION || type == PJ_TYPE_OTHER_COORDINATE_OPERATION;
}

// PROJ names an operation used backwards by putting a prefix before the forward name. "Inverse of
// X" gives "X" with reversed true, while plain "X" comes back unchanged with reversed false.
std::string WithoutInversePrefix(std::string const& text, bool& reversed)
{
    std::string const prefix(kInversePrefix);
    reversed = text.compare(0, prefix.size(), prefix) == 0;
    return reversed ? text.substr(prefix.size()) : text;
}

// Describes one step by its forward name plus a direction flag, so the same shift has one name
// both ways. The direction comes from the step's name; the method's own prefix is stripped just so
// that the method can be classified. A null name or method from PROJ becomes an empty string.
BDatumShiftInfo ShiftOf(PJ_CONTEXT* context, PJ* step)
{
    char const* const name = proj_get_name(step);
    bool reversed = false;
    std::string const shiftName = WithoutInversePrefix(name ? name : "", reversed);
    char const* method = nullptr;
    proj_coordoperation_get_method_info(context, step, &method, nullptr, nullptr);
    bool methodReversed = false;
    std::string const methodName = WithoutInversePrefix(method ? method : "", methodReversed);
    return BDatumShiftInfo(BDatumShiftInfo::ShiftTypeOfMethod(BString(methodName)), BString(shiftName),
                           reversed);
}

// Lists the datum shifts of an operation in the order they are applied. A lone transformation
// gives one entry. A concatenation of inverse projection, transformation and projection also gives
// one, since the two conversions are skipped. An operation made of conversions alone gives an
// empty chain.
std::vector<BDatumShiftInfo> ShiftsOf(PJ_CONTEXT* context, PJ* operation)
{
    std::vector<BDatumShiftInfo> shifts;
    PJ_TYPE const type = proj_get_type(operation);
    if (IsTransformationType(type))
    {
        shifts.push_back(ShiftOf(context, operation));
        return shifts;
    }
    if (type != PJ_TYPE_CONCATENATED_OPERATION)
        return shifts;
    int const count = proj_concatoperation_get_step_count(context, operation);
    for (int i = 0; i < count; ++i)
    {
        // PROJ returns a new object for each step, so the wrapper has to release it at the end of
        // each pass.
        Kozavir::CProjObject const step(proj_concatoperation_get_step(context, operation, i));
        if (step && IsTransformationType(proj_get_type(step.Get())))
            shifts.push_back(ShiftOf(context, step.Get()));
    }
    return shifts;
}

// PROJ reports unknown bounds as -1000, which the test against -180 catches. An area from west 170
// to east -170 fails the west > east test. Both give an empty rectangle, which Covers accepts for
// any area of interest.
BRect AreaOf(PJ_CONTEXT* context, PJ* operation)
{
    double west = 0.0;
    double south = 0.0;
    double east = 0.0;
    double north = 0.0;
    if (!proj_get_area_of_use(context, operation, &west, &south, &east, &north, nullptr) || west < -180.0 ||
        west > east)
        return BRect(); // unknown or across the antimeridian: not used to filter
    return BRect(west, east, south, north);
}

// Takes ownership of the operation. Everything is read through the raw pointer first and the
// wrapper is moved into the candidate last, so keep any new query above that move.
BTransformCandidate CandidateOf(PJ_CONTEXT* context, Kozavir::CProjObject operation)
{
    PJ* const op = operation.Get();
    bool const ballpark = proj_coordoperation_has_ballpark_transformation(context, op) != 0;
    char const* const name = proj_get_name(op);
    // A ballpark operation gets an empty chain, as it applies no real datum shift; the separate
    // flag tells it apart from an operation that needs none.
    BTransformCandidate candidate(BString(name ? name : ""),
                                  ballpark ? std::vector<BDatumShiftInfo>() : ShiftsOf(context, op),
                                  proj_coordoperation_get_grid_used_count(context, op) > 0, ballpark,
                                  AreaOf(context, op), proj_coordoperation_get_accuracy(context, op));
    candidate.SetOperation(std::move(operation));
    return candidate;
}

bool Covers(BTransformCandidate const& candidate, BRect const& area)
{
    return candidate.GetArea().IsEmpty() || candidate.GetArea().Contains(area);
}

// Applies the settings' filters, keeping the incoming order among the survivors. Index 0 of the
// result is what Settle falls back on, so the order matters as much as the filtering.
std::vector<BTransformCandidate> Usable(std::vector<BTransformCandidate> candidates,
                                        BCoordTransformSettings const& settings, BRect const* areaOfInterest)
{
    std::vector<BTransformCandidate> usable;
    for (BTransformCandidate& candidate : candidates)
    {
        if (settings.GetIgnoreGridShifts() && candidate.UsesGrids())
            continue;
        if (settings.GetRequireShift() && candidate.IsBallpark())
            continue;
        // The area test applies just to candidates that really shift the datum; one that needs no
        // shift, or a ballpark one, stays whatever its area says.
        bool const shifts = !candidate.NeedsNoShift() && !candidate.IsBallpark();
        if (shifts && areaOfInterest && !Covers(candidate, *areaOfInterest))
            continue;
        usable.push_back(std::move(candidate));
    }
    // The ballpark operation only when nothing better is offered.
    std::stable_partition(usable.begin(), usable.end(),
                          [](BTransformCandidate const& candidate) { return !candidate.IsBallpark(); });
    return usable;
}

// Gives the first match, or -1 when the name is not among the candidates, for instance because the
// settings have filtered out an earlier choice.
int IndexOfName(std::vector<BTransformCandidate> const& candidates, BString const& name)
{
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (candidates[i].GetName() == name)
            return static_cast<int>(i);
    return -1;
}

// A chain matches when it has the same steps in the same order, each with equal name and
// direction; the shift type is not compared. The size test must come before std::equal, which
// would otherwise read past the end of a shorter list. An empty list would match any candidate
// with an empty chain, so Settle calls this with a non-empty one.
int IndexOfShifts(std::vector<BTransformCandidate> const& candidates,
                  std::vector<BDatumShiftInfo> const& shifts)
{
    auto const sameStep = [](BDatumShiftInfo const& a, BDatumShiftInfo const& b)
    { return a.GetShiftName() == b.GetShiftName() && a.GetReversed() == b.GetReversed(); };
    for (std::size_t i = 0; i < candidates.size(); ++i)
    {
        std::vector<BDatumShiftInfo> const& chain = candidates[i].GetShifts();
        if (chain.size() == shifts.size() && std::equal(chain.begin(), chain.end(), shifts.begin(), sameStep))
            return static_cast<int>(i);
    }
    return -1;
}
} // namespace

BCoordTransform::BCoordTransform(BCoordSys const& source, BCoordSys const& destination)
    : m_source(source), m_destination(destination)
{
    if (!source.IsValid() || !destination.IsValid())
        throw BKozavirException(L"BCoordTransform::BCoordTransform", L"A coordinate system is not valid.");
    PJ_CONTEXT* const context = Kozavir::CProjContext::Get();
    Kozavir::CProjObject const operation(proj_create_crs_to_crs_from_pj(
        context, source.GetGCCoordSys().GetPJ(), destination.GetGCCoordSys().GetPJ(), nullptr, nullptr));
    // Normalising returns a new object, which the member owns; the unnormalised one is released
    // when the constructor ends. A failure in either step leaves the member null, so the single
    // check below covers both.
    if (operation)
        m_operation.Reset(proj_normalize_for_visualization(context, operation.Get()));
    if (!m_operation)
    {
        std::string const text = Kozavir::CProjContext::GetLastErrorText();
        throw BKozavirException(
            L"BCoordTransform::BCoordTransform",
            BString(text.empty() ? std::string("No transform between the systems.") : text));
    }
}

BCoordTransform::BCoordTransform(BSharedPtr<BCoordSys> const& source,
                                 BSharedPtr<BCoordSys> const& destination,
                                 BCoordTransformSettings const& settings, bool optimiseFor2D)
    : m_optimiseFor2D(optimiseFor2D)
{
    if (!source || !destination || !source->IsValid() || !destination->IsValid())
        throw BKozavirException(kLocation, L"A coordinate system is missing or not valid.");
    // The systems are copied here and not in the initialiser list, because the pointers may be
    // null until the check above has passed.
    m_source = *source;
    m_destination = *destination;
    Settle(settings);
}

BCoordTransform::~BCoordTransform() = default;

// Being a local static, the provider is constructed on first use, whatever the start-up order of
// other statics. While it is empty, Settle uses FindCandidates.
BCoordTransform::CandidateProvider& BCoordTransform::Provider()
{
    static CandidateProvider provider;
    return provider;
}

void BCoordTransform::SetCandidateProviderForTesting(CandidateProvider provider)
{
    Provider() = std::move(provider);
}

void BCoordTransform::ClearHistory()
{
    History().clear();
}

std::vector<BTransformCandidate> BCoordTransform::FindCandidates(BCoordSys const& source,
                                                                 BCoordSys const& destination,
                                                                 BCoordTransformSettings const& settings,
                                                                 BRect const* areaOfInterest)
{
    PJ_CONTEXT* const context = OfflineContext();
    PJ_OPERATION_FACTORY_CONTEXT* const factory = proj_create_operation_factory_context(context, nullptr);
    if (!factory)
        throw BKozavirException(kLocation, BString(Kozavir::CProjContext::GetLastErrorText()));
    // Operations whose grid files are not installed are dropped here, so the picker does not offer
    // a shift that could not be carried out.
    proj_operation_factory_context_set_grid_availability_use(
        context, factory, PROJ_GRID_AVAILABILITY_DISCARD_OPERATION_IF_MISSING_GRID);
    // This PROJ offers the ballpark operation whenever nothing else covers the area; require-shift
    // leaves it out afterwards (see Usable).
    (void)settings;
    if (areaOfInterest)
    {
        // PROJ expects west, south, east, north in degrees, so the rectangle must already be
        // geodetic. With strict containment an operation's area has to hold the whole rectangle;
        // without a rectangle, overlapping the area of the systems is enough.
        proj_operation_factory_context_set_area_of_interest(
            context, factory, areaOfInterest->GetMinX(), areaOfInterest->GetMinY(), areaOfInterest->GetMaxX(),
            areaOfInterest->GetMaxY());
        proj_operation_factory_context_set_spatial_criterion(context, factory,
                                                             PROJ_SPATIAL_CRITERION_STRICT_CONTAINMENT);
    }
    else
    {
        proj_operation_factory_context_set_spatial_criterion(context, factory,
                                                             PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
    }
    PJ_OBJ_LIST* const operations = proj_create_operations(context, source.GetGCCoordSys().GetPJ(),
                                                           destination.GetGCCoordSys().GetPJ(), factory);
    std::vector<BTransformCandidate> candidates;
    // A null list, which PROJ returns on failure, counts as no candidates and does not throw here;
    // Settle then reports that no shift fits.
    int const count = operations ? proj_list_get_count(operations) : 0;
    for (int i = 0; i < count; ++i)
    {
        // Each item is an object of its own, so the candidates stay usable after the list and the
        // factory are destroyed below.
        Kozavir::CProjObject operation(proj_list_get(context, operations, i));
        if (operation && proj_coordoperation_is_instantiable(context, operation.Get()))
            candidates.push_back(CandidateOf(context, std::move(operation)));
    }
    proj_list_destroy(operations);
    proj_operation_factory_context_destroy(factory);
    return candidates;
}

// Runs once, from the constructor. The order sets the priority: an operation without a shift wins
// outright, then the picker's answer, then the default shifts, then the history, then the first
// usable candidate.
void BCoordTransform::Settle(BCoordTransformSettings const& settings)
{
    BRect area;
    bool const hasArea = settings.HasBoundary();
    // The boundary is given in source coordinates, while PROJ's areas of use are in degrees, so
    // its bounding rectangle is converted before any filtering.
    if (hasArea)
        area = m_source.ConvertToGeodetic(settings.GetBoundary().GetBoundingRect());
    BRect const* const areaOfInterest = hasArea ? &area : nullptr;
    CandidateProvider const provider = Provider();
    std::vector<BTransformCandidate> usable =
        Usable(provider ? provider(m_source, m_destination, settings, areaOfInterest)
                        : FindCandidates(m_source, m_destination, settings, areaOfInterest),
               settings, areaOfInterest);

    // When the systems share a datum there is nothing to choose, so this returns before the
    // history, the default shifts and the picker come into play, and nothing is remembered.
    auto const sameDatum = std::find_if(usable.begin(), usable.end(),
                                        [](BTransformCandidate const& c) { return c.NeedsNoShift(); });
    if (sameDatum != usable.end())
    {
        BuildOperation(*sameDatum);
        m_state = kDatumShiftNotRequired;
        return;
    }
    if (usable.empty())
    {
        m_state = kDatumShiftNoValidShift;
        throw BKozavirException(kLocation,
                                L"No datum shift between the coordinate systems fits the settings.");
    }

    HistoryKey const key = KeyOf(m_source, m_destination);
    int chosen = 0;
    if (!settings.GetIgnoreHistory())
    {
        auto const remembered = History().find(key);
        // A remembered name that is no longer usable gives -1, and the maximum turns that back
        // into 0, the first candidate. A name found at index 2 gives 2.
        if (remembered != History().end())
            chosen = std::max(chosen, IndexOfName(usable, remembered->second));
    }
    if (!settings.GetDefaultShifts().empty())
    {
        int const preferred = IndexOfShifts(usable, settings.GetDefaultShifts());
        // Overrides the remembered choice, but only on a full match; otherwise the index found so
        // far stands.
        if (preferred >= 0)
            chosen = preferred;
    }

    bool cancelled = false;
    // The index settled so far goes in as the picker's preselection.
    if (settings.GetUseDialog())
        cancelled = !BDatumShiftDialog::Choose(usable, settings.GetParent(), chosen);

    BTransformCandidate const& choice = usable[static_cast<std::size_t>(chosen)];
    if (cancelled)
        m_state = kDatumShiftCancelled;
    else
        m_state = choice.IsBallpark() ? kDatumShiftAcceptedWithoutShift : kDatumShiftEstablished;
    // A cancelled picker still leads to a built operation, but it must not overwrite the choice
    // the user made earlier for this pair.
    if (!settings.GetIgnoreHistory() && !cancelled)
        History()[key] = choice.GetName();
    BuildOperation(choice);
}

void BCoordTransform::BuildOperation(BTransformCandidate const& candidate)
{
    PJ_CONTEXT* const context = OfflineContext();
    // A candidate may carry no operation, as one from a replaced provider can. PROJ's own pick for
    // the pair is then used, while the shifts and name reported are still the candidate's.
    if (candidate.GetOperation())
    {
        m_operation.Reset(proj_normalize_for_visualization(context, candidate.GetOperation().Get()));
    }
    else
    {
        Kozavir::CProjObject const operation(
            proj_create_crs_to_crs_from_pj(context, m_source.GetGCCoordSys().GetPJ(),
                                           m_destination.GetGCCoordSys().GetPJ(), nullptr, nullptr));
        if (operation)
            m_operation.Reset(proj_normalize_for_visualization(context, operation.Get()));
    }
    if (!m_operation)
    {
        std::string const text = Kozavir::CProjContext::GetLastErrorText();
        throw BKozavirException(
            kLocation, BString(text.empty() ? std::string("No transform between the systems.") : text));
    }
    // Set only once the operation exists, so the chain and name do not describe an operation that
    // failed to build.
    m_shifts = candidate.GetShifts();
    m_operationName = candidate.GetName();
}

BPoint BCoordTransform::Convert(BPoint const& point, PJ_DIRECTION direction) const
{
    PJ* const operation = m_operation.Get();
    // PROJ keeps the error number on the operation until it is cleared, so an earlier failure
    // would otherwise be taken for this point's.
    proj_errno_reset(operation);
    PJ_COORD const result =
        proj_trans(operation, direction, proj_coord(point.GetX(), point.GetY(), point.GetZ(), 0.0));
    int const error = proj_errno(operation);
    // The coordinates are tested as well as the error number, since PROJ marks a failed point with
    // HUGE_VAL, which is infinite. The fourth coordinate, time, is passed as 0.
    if (error != 0 || !std::isfinite(result.xyz.x) || !std::isfinite(result.xyz.y) ||
        result.xyz.x == HUGE_VAL)
    {
        char const* const text =
            error ? proj_context_errno_string(Kozavir::CProjContext::Get(), error) : nullptr;
        proj_errno_reset(operation);
        throw BKozavirException(direction == PJ_FWD ? BString(L"BCoordTransform::ConvertSourceToTarget")
                                                    : BString(L"BCoordTransform::ConvertTargetToSource"),
                                BString(text ? text : "The point cannot be converted."));
    }
    return BPoint(result.xyz.x, result.xyz.y, result.xyz.z);
}

// Converts the whole list in one PROJ call, which needs the coordinates as separate arrays. The
// results are copied back into the points afterwards, so an empty list returns before touching
// PROJ.
void BCoordTransform::Convert(std::vector<BPoint>& points, PJ_DIRECTION direction) const
{
    if (points.empty())
        return;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> z;
    x.reserve(points.size());
    y.reserve(points.size());
    z.reserve(points.size());
    for (BPoint const& point : points)
    {
        x.push_back(point.GetX());
        y.push_back(point.GetY());
        z.push_back(point.GetZ());
    }
    PJ* const operation = m_operation.Get();
    proj_errno_reset(operation);
    std::size_t const count = points.size();
    // Each array is walked in steps of one double and overwritten with the results. The null
    // pointer with count 0 means that no time values are given.
    proj_trans_generic(operation, direction, x.data(), sizeof(double), count, y.data(), sizeof(double), count,
                       z.data(), sizeof(double), count, nullptr, 0, 0);
    // The error number would not tell which point failed, so it is cleared and each result is
    // checked below.
    proj_errno_reset(operation);
    for (std::size_t i = 0; i < count; ++i)
    {
        // If point 2 of 5 fails, points 0 and 1 already hold converted values while 2 to 4 keep
        // their old ones, so a caller must not simply retry the same list.
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || x[i] == HUGE_VAL)
            throw BKozavirException(direction == PJ_FWD ? BString(L"BCoordTransform::ConvertSourceToTarget")
                                                        : BString(L"BCoordTransform::ConvertTargetToSource"),
                                    BString::Format("Point %zu cannot be converted.", i));
        points[i].Set(x[i], y[i], z[i]);
    }
}

BPoint BCoordTransform::ConvertSourceToTarget(BPoint const& point) const
{
    return Convert(point, PJ_FWD);
}

BPoint BCoordTransform::ConvertTargetToSource(BPoint const& point) const
{
    return Convert(point, PJ_INV);
}

void BCoordTransform::ConvertSourceToTarget(std::vector<BPoint>& points) const
{
    Convert(points, PJ_FWD);
}

void BCoordTransform::ConvertTargetToSource(std::vector<BPoint>& points) const
{
    Convert(points, PJ_INV);
}

} // namespace RezIvur
