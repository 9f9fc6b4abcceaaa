/*
 * Runs a PROJ operation and the pipeline parsed from its own definition over the same sample
 * points, and hands out the pipeline only if they match throughout. For gets the text from
 * DefinitionOf, looks for an earlier verdict under it, and otherwise parses it and calls Agrees,
 * which compares point by point through SameAt and Close. Verdicts and shared definitions live in
 * two maps that last as long as the process, guarded by one mutex. That mutex is never held during
 * calls into PROJ, so a slow check on one thread does not hold up lookups on another.
 */
#include "Platform/GeoTransform/BFastOperation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

namespace GeoTransform
{
namespace
{
struct Point
{
    double x;
    double y;
};

// The globe's lattice, in degrees either way round, wide enough to hold points beyond the poles.
constexpr double kLatticeStep = 4.0;
constexpr int kBoxSide = 65;
// Share of the box's extent added on each side: a box from 0 to 100 is sampled from -10 to 110.
constexpr double kBoxMargin = 0.1;
constexpr double kDegreeTolerance = 1e-9;

// The angular units share one tolerance, restated for radians, and ignore the value. Units without
// a case of their own get a relative tolerance with a floor: a value of 5000000 may be off by
// 0.005, a value of 0.2 by 1e-9.
double ToleranceOf(BConversionPipeline::EUnit unit, double value)
{
    switch (unit)
    {
    case BConversionPipeline::kDegrees:
        return kDegreeTolerance;
    case BConversionPipeline::kRadians:
        return kDegreeTolerance * M_PI / 180.0;
    case BConversionPipeline::kMetres:
        return 1e-6;
    default:
        return kDegreeTolerance * std::max(1.0, std::fabs(value));
    }
}

// Converts in place. On failure the point keeps its input, so the result must be checked before
// the point is used as an image.
bool ByProj(PJ* operation, PJ_DIRECTION direction, Point& point)
{
    PJ_COORD const result = proj_trans(operation, direction, proj_coord(point.x, point.y, 0.0, 0.0));
    bool const ok = std::isfinite(result.xy.x) && std::isfinite(result.xy.y) && result.xy.x != HUGE_VAL &&
                    result.xy.y != HUGE_VAL;
    if (!ok)
    {
        // The same operation goes on to convert further samples, so a failed one must not leave
        // its error set on it.
        proj_errno_reset(operation);
        return false;
    }
    point.x = result.xy.x;
    point.y = result.xy.y;
    return true;
}

std::vector<Point> GlobeLattice()
{
    std::vector<Point> points;
    // 360 / 4 + 1 = 91 positions a side, which takes in both -180 and 180 and gives 8281 points.
    int const side = static_cast<int>(360.0 / kLatticeStep) + 1;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            points.push_back({-180.0 + i * kLatticeStep, -180.0 + j * kLatticeStep});
    // Just inside and just beyond the poles and the antimeridian, and the origin's neighbourhood.
    for (double u : {-180.0, -179.9999999, -90.0, -1e-12, 0.0, 1e-12, 45.0, 90.0, 179.9999999, 180.0})
        for (double v : {-90.0000001, -90.0, -89.9999999, -1e-12, 1e-12, 89.9999999, 90.0, 90.0000001})
        {
            // Either coordinate may be the latitude, so each pair goes in both ways round.
            points.push_back({u, v});
            points.push_back({v, u});
        }
    return points;
}

// A lattice over the box of the points, a little wider.
std::vector<Point> BoxLattice(std::vector<Point> const& around)
{
    if (around.empty())
        return {};
    double minX = around.front().x, maxX = minX, minY = around.front().y, maxY = minY;
    for (Point const& point : around)
    {
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y);
        maxY = std::max(maxY, point.y);
    }
    // Both margins are taken before any bound moves; widening minX first would enlarge the extent
    // used for maxX.
    double const marginX = kBoxMargin * (maxX - minX), marginY = kBoxMargin * (maxY - minY);
    minX -= marginX;
    maxX += marginX;
    minY -= marginY;
    maxY += marginY;
    std::vector<Point> points;
    // The 65 points span 64 intervals, so the first and last lie exactly on the widened bounds.
    for (int i = 0; i < kBoxSide; ++i)
        for (int j = 0; j < kBoxSide; ++j)
            points.push_back(
                {minX + (maxX - minX) * i / (kBoxSide - 1), minY + (maxY - minY) * j / (kBoxSide - 1)});
    return points;
}

// Failing is a result to be matched too: both failing counts as agreement, one failing alone as a
// difference. The coordinates are compared only when both converted.
bool SameAt(BConversionPipeline const& pipeline, PJ* operation, PJ_DIRECTION direction, Point const& input)
{
    Point expected = input;
    bool const projOk = ByProj(operation, direction, expected);
    double x = input.x, y = input.y;
    bool const ours = direction == PJ_FWD ? pipeline.Forward(x, y) : pipeline.Inverse(x, y);
    if (projOk != ours)
        return false;
    if (!ours)
        return true;
    bool const forward = direction == PJ_FWD;
    // Forward results are in the pipeline's output unit and axis order, inverse results in its
    // input ones.
    return BFastOperation::Close(forward ? pipeline.GetOutputUnit() : pipeline.GetInputUnit(),
                                 forward ? pipeline.GetOutputLatitudeAxis() : pipeline.GetInputLatitudeAxis(), x, y,
                                 expected.x, expected.y);
}

} // namespace

bool BFastOperation::Close(BConversionPipeline::EUnit unit, int latitudeAxis, double x, double y, double expectedX,
                           double expectedY)
{
    double const values[2] = {x, y}, expected[2] = {expectedX, expectedY};
    bool const angular = unit == BConversionPipeline::kDegrees || unit == BConversionPipeline::kRadians;
    // Without a known latitude axis no parallel can be worked out, so each coordinate is held to
    // its own tolerance.
    if (!angular || latitudeAxis < 0)
        return std::fabs(x - expectedX) <= ToleranceOf(unit, expectedX) &&
               std::fabs(y - expectedY) <= ToleranceOf(unit, expectedY);
    double const tolerance = ToleranceOf(unit, 0.0);
    double const latitude = expected[latitudeAxis];
    // Written as a negated comparison so that a NaN latitude is refused.
    if (!(std::fabs(values[latitudeAxis] - latitude) <= tolerance))
        return false;
    // A longitude's error grows as the parallels shrink; at a pole it is any.
    double const toRadians = unit == BConversionPipeline::kDegrees ? M_PI / 180.0 : 1.0;
    // At latitude 60 the cosine is 0.5, so longitudes may differ by 2e-9 degrees. Longitudes are
    // not wrapped: at the equator, 180 against -180 is a difference of 360 and fails.
    double const parallel = std::cos(latitude * toRadians);
    int const longitudeAxis = 1 - latitudeAxis;
    return std::fabs(values[longitudeAxis] - expected[longitudeAxis]) * parallel <= tolerance;
}

namespace
{
std::string ProjString(PJ_CONTEXT* context, PJ* operation)
{
    // The text belongs to the PROJ object, so it is copied before the object can be destroyed.
    // Null means the operation has no such form and becomes an empty string.
    char const* const text = proj_as_proj_string(context, operation, PJ_PROJ_5, nullptr);
    return text ? std::string(text) : std::string();
}

// Every operation PROJ could choose between the two systems, whatever grids they need.
std::string SharedDefinition(PJ_CONTEXT* context, PJ* source, PJ* target)
{
    PJ_OPERATION_FACTORY_CONTEXT* const factory = proj_create_operation_factory_context(context, nullptr);
    if (factory == nullptr)
        return {};
    proj_operation_factory_context_set_spatial_criterion(context, factory,
                                                         PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
    // Candidates are listed whether or not their grids are installed, so a missing grid cannot
    // hide an alternative with another definition.
    proj_operation_factory_context_set_grid_availability_use(context, factory, PROJ_GRID_AVAILABILITY_IGNORED);
    PJ_OBJ_LIST* const list = proj_create_operations(context, source, target, factory);
    std::string shared;
    int const count = list ? proj_list_get_count(list) : 0;
    for (int i = 0; i < count; ++i)
    {
        PJ* const candidate = proj_list_get(context, list, i);
        std::string const definition = candidate ? ProjString(context, candidate) : std::string();
        proj_destroy(candidate);
        // One candidate that cannot be exported, or that differs from those before it, rules out a
        // shared definition. The first has nothing to be compared with, hence i > 0.
        if (definition.empty() || (i > 0 && definition != shared))
        {
            shared.clear();
            break;
        }
        shared = definition;
    }
    proj_list_destroy(list);
    proj_operation_factory_context_destroy(factory);
    return shared;
}

std::string WktOf(PJ_CONTEXT* context, PJ* crs)
{
    char const* const text = crs ? proj_as_wkt(context, crs, PJ_WKT2_2019, nullptr) : nullptr;
    return text ? std::string(text) : std::string();
}

// Guards both maps below. It is not recursive, so a function that takes it must not be called with
// it held.
std::mutex& CacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Verdicts by definition (null: PROJ converts), and the shared definitions of pairs of systems.
std::map<std::string, std::shared_ptr<BConversionPipeline const>>& Verdicts()
{
    static std::map<std::string, std::shared_ptr<BConversionPipeline const>> verdicts;
    return verdicts;
}

std::map<std::string, std::string>& SharedDefinitions()
{
    static std::map<std::string, std::string> definitions;
    return definitions;
}
} // namespace

std::string BFastOperation::DefinitionOf(PJ_CONTEXT* context, PJ* operation, bool& alternatives)
{
    // Exporting an operation that holds alternatives fails; PROJ would log it.
    PJ_LOG_LEVEL const level = proj_log_level(context, PJ_LOG_NONE);
    std::string definition = ProjString(context, operation);
    // Set from the operation's own export alone, so it stays true even when the candidates turn
    // out to share one definition.
    alternatives = definition.empty();
    if (alternatives)
    {
        PJ* const source = proj_get_source_crs(context, operation);
        PJ* const target = proj_get_target_crs(context, operation);
        std::string const key = WktOf(context, source) + '\n' + WktOf(context, target);
        // A key of one character is just the separator, meaning neither system could be written as
        // text; unrelated pairs would then share an entry.
        if (source != nullptr && target != nullptr && key.size() > 1)
        {
            {
                // The inner scope releases the lock before the candidates are listed and before it
                // is taken again to store. Two threads may work out the same pair at once; the
                // later one overwrites the entry.
                std::lock_guard<std::mutex> const lock(CacheMutex());
                auto const found = SharedDefinitions().find(key);
                if (found != SharedDefinitions().end())
                    definition = found->second;
            }
            if (definition.empty())
            {
                definition = SharedDefinition(context, source, target);
                std::lock_guard<std::mutex> const lock(CacheMutex());
                SharedDefinitions()[key] = definition;
            }
        }
        proj_destroy(source);
        proj_destroy(target);
    }
    proj_log_level(context, level);
    return definition;
}

bool BFastOperation::Agrees(PJ_CONTEXT* context, BConversionPipeline const& pipeline, PJ* operation)
{
    // The samples beyond the domain fail on purpose; PROJ would log each.
    PJ_LOG_LEVEL const level = proj_log_level(context, PJ_LOG_NONE);
    std::vector<Point> const globe = GlobeLattice();
    std::vector<Point> forwardImages, inverseImages;
    for (Point const& point : globe)
    {
        // Separate copies, because each conversion overwrites its point and both directions must
        // start from the same sample.
        Point forward = point, inverse = point;
        if (ByProj(operation, PJ_FWD, forward))
            forwardImages.push_back(forward);
        if (ByProj(operation, PJ_INV, inverse))
            inverseImages.push_back(inverse);
    }
    auto const allSame = [&](std::vector<Point> const& points, PJ_DIRECTION direction) {
        return std::all_of(points.begin(), points.end(),
                           [&](Point const& point) { return SameAt(pipeline, operation, direction, point); });
    };
    // The globe's points may mean little as projected coordinates, so each direction is also fed
    // the images made by the other. The boxes then fill the gaps between images and reach past
    // them, where failures have to match as well. The first mismatch ends the comparison.
    bool const agrees = allSame(globe, PJ_FWD) && allSame(globe, PJ_INV) && allSame(inverseImages, PJ_FWD) &&
                        allSame(forwardImages, PJ_INV) && allSame(BoxLattice(inverseImages), PJ_FWD) &&
                        allSame(BoxLattice(forwardImages), PJ_INV);
    proj_log_level(context, level);
    return agrees;
}

std::shared_ptr<BConversionPipeline const> BFastOperation::For(PJ_CONTEXT* context, PJ* operation)
{
    bool alternatives = false;
    std::string const definition = DefinitionOf(context, operation, alternatives);
    if (definition.empty())
        return nullptr;
    // The prefix keeps an operation that chooses among alternatives apart from a plain one with
    // the same text, so neither inherits a verdict reached by testing the other.
    std::string const key = (alternatives ? "alternatives " : "") + definition;
    {
        std::lock_guard<std::mutex> const lock(CacheMutex());
        auto const found = Verdicts().find(key);
        // A stored null is returned as well: it is a verdict, not a missing entry.
        if (found != Verdicts().end())
            return found->second;
    }
    std::shared_ptr<BConversionPipeline const> pipeline = BConversionPipeline::Parse(definition);
    if (pipeline && !Agrees(context, *pipeline, operation))
        pipeline.reset();
    // A rejected or unparsable pipeline is stored as null, which spares later calls the parsing
    // and sampling.
    std::lock_guard<std::mutex> const lock(CacheMutex());
    Verdicts()[key] = pipeline;
    return pipeline;
}

} // namespace GeoTransform
