/*
 * Holds the fast evaluation of coordinate operations to PROJ's own results. BFastOperation::For
 * turns a PROJ operation into a BConversionPipeline, or returns null when the operation has to
 * stay with PROJ. The tests run supported operations both ways through the pipeline and through
 * proj_trans, and require the same failures and close values. Others check that unsupported,
 * disagreeing or ambiguous operations are refused, and that the parser rejects definitions outside
 * its range. The PROJ objects belong to the fixture, which frees them after each test.
 */
#include "Platform/GeoTransform/BConversionPipeline.h"
#include "Platform/GeoTransform/BFastOperation.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <string>
#include <vector>

using GeoTransform::BConversionPipeline;
using GeoTransform::BFastOperation;

namespace
{
// A context of the test's own, offline, that owns the operations made through it.
class FastOperationTest : public ::testing::Test
{
protected:
    // With the network off PROJ cannot fetch grids, so the operations it offers do not depend on a
    // connection.
    FastOperationTest() : m_context(proj_context_create()) { proj_context_set_enable_network(m_context, 0); }
    ~FastOperationTest() override
    {
        // The objects were made in this context, so they are destroyed before it.
        for (PJ* object : m_objects)
            proj_destroy(object);
        proj_context_destroy(m_context);
    }

    PJ* Keep(PJ* object)
    {
        // Null is passed through without being stored, so callers can wrap a PROJ call directly
        // and test the result afterwards.
        if (object != nullptr)
            m_objects.push_back(object);
        return object;
    }
    // The operation as the transformer receives it: longitude before latitude.
    PJ* Between(char const* source, char const* target)
    {
        // Both the raw operation and its normalized copy are kept, as normalizing makes a second
        // object. The result may hold several alternatives among which PROJ chooses by point,
        // unlike that of FirstCandidate.
        PJ* const operation = Keep(proj_create_crs_to_crs(m_context, source, target, nullptr));
        return operation ? Keep(proj_normalize_for_visualization(m_context, operation)) : nullptr;
    }
    // The first operation PROJ lists between the systems, on its own, as an editor's choice is.
    PJ* FirstCandidate(char const* source, char const* target)
    {
        PJ* const from = Keep(proj_create(m_context, source));
        PJ* const to = Keep(proj_create(m_context, target));
        PJ_OPERATION_FACTORY_CONTEXT* const factory = proj_create_operation_factory_context(m_context, nullptr);
        // PROJ's default criterion wants an operation's area to contain the whole area of
        // interest; this one also admits operations that only overlap it.
        proj_operation_factory_context_set_spatial_criterion(m_context, factory,
                                                             PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
        PJ_OBJ_LIST* const list = proj_create_operations(m_context, from, to, factory);
        // The list hands out an object of its own for the entry, so it stays valid after the list
        // is destroyed below. A null or empty list gives null.
        PJ* const first = list && proj_list_get_count(list) > 0 ? Keep(proj_list_get(m_context, list, 0)) : nullptr;
        proj_list_destroy(list);
        proj_operation_factory_context_destroy(factory);
        return first ? Keep(proj_normalize_for_visualization(m_context, first)) : nullptr;
    }
    PJ* Definition(char const* text) { return Keep(proj_create(m_context, text)); }

    PJ_CONTEXT* m_context;
    std::vector<PJ*> m_objects;
};

// One point in the axis order and units of the side it enters: degrees or metres, and latitude in
// x where the operation takes latitude first.
struct Sample
{
    double x;
    double y;
};

// The pipeline's answer against proj_trans's, in both directions: the same failures, and the same
// values within 1e-9 degrees (angular output) or 1e-6 m.
void ExpectSameAsProj(BConversionPipeline const& pipeline, PJ* operation, PJ_DIRECTION direction,
                      Sample const& sample, std::string const& label)
{
    // PROJ marks a failed conversion with HUGE_VAL in the coordinates, so the result itself tells
    // success from failure.
    PJ_COORD const expected = proj_trans(operation, direction, proj_coord(sample.x, sample.y, 0.0, 0.0));
    bool const projOk = std::isfinite(expected.xy.x) && std::isfinite(expected.xy.y) &&
                        expected.xy.x != HUGE_VAL && expected.xy.y != HUGE_VAL;
    // A sample that fails leaves its error on the operation; clearing it keeps the samples
    // independent of each other.
    proj_errno_reset(operation);
    // The pipeline converts in place, so it works on copies and the sample stays intact for the
    // message.
    double x = sample.x, y = sample.y;
    bool const ok = direction == PJ_FWD ? pipeline.Forward(x, y) : pipeline.Inverse(x, y);
    std::string const where = label + (direction == PJ_FWD ? " forward at " : " inverse at ") +
                              std::to_string(sample.x) + ", " + std::to_string(sample.y);
    // A fatal assertion leaves only this function, so the caller goes on to its next sample. When
    // both sides fail there are no values to compare.
    ASSERT_EQ(projOk, ok) << where;
    if (!ok)
        return;
    // The result of an inverse is in the units and axis order of the pipeline's input, so both are
    // taken from that side. Close needs them to choose the tolerance and to know which value is a
    // latitude.
    BConversionPipeline::EUnit const unit = direction == PJ_FWD ? pipeline.GetOutputUnit() : pipeline.GetInputUnit();
    int const latitudeAxis =
        direction == PJ_FWD ? pipeline.GetOutputLatitudeAxis() : pipeline.GetInputLatitudeAxis();
    EXPECT_TRUE(BFastOperation::Close(unit, latitudeAxis, x, y, expected.xy.x, expected.xy.y))
        << where << ": " << x << ", " << y << " against " << expected.xy.x << ", " << expected.xy.y;
}

// An operation with the points to send through it. The forward points are in the operation's input
// coordinates and the inverse points in its output coordinates. firstCandidate counts only when
// source is set.
struct OperationCase
{
    char const* label;
    char const* source; // a system's code, or null when target is a PROJ definition
    char const* target;
    bool firstCandidate;
    std::vector<Sample> forward;
    std::vector<Sample> inverse;
};

// Points inside the domains, on their edges and beyond them: the opposite of the LAEA centre and
// points outside its disc, the poles (which PROJ's Mercator maps far out, not refusing them),
// latitudes beyond 90 degrees.
std::vector<OperationCase> const& Operations()
{
    // Many points come in pairs about a limit. On the sphere of radius 6370997 the LAEA disc
    // reaches 2 * 6370997 = 12741994 m, so the inverse at 1.274e7 lies inside and at 1.275e7
    // outside. The centre there is (-100, 45), so (80, -45) is its antipode and (80.1, -45) a
    // point just beside it.
    static std::vector<OperationCase> const cases = {
        {"WGS 84 to Web Mercator", "EPSG:4326", "EPSG:3857", false,
         {{0, 0}, {-179.99, 85.051}, {180, -85.06}, {12.5, 89.9999}, {10, 90}, {10, -90}, {0, 90.1}, {200, 10},
          {-540, 1}, {1000, 0}},
         {{0, 0}, {-20037508.34, 20037508.34}, {1e7, -3e7}, {4.1e7, 100}, {-6.3e7, 2e6}}},
        {"WGS 84 to LAEA Europe, alternatives", "EPSG:4326", "EPSG:3035", false,
         {{10, 52}, {-170, -52}, {-169.9, -52}, {-170, -51.5}, {-180, 0}, {180, 90}, {0, -90}, {10, 52.0000001},
          {25, 91}},
         {{4321000, 3210000}, {4321000.0000001, 3210000}, {0, 0}, {-8e6, 3e6}, {4.3e6, 1.59e7}, {4.3e6, 1.6e7},
          {-1e7, -1e7}, {4321000 + 12.75e6, 3210000}, {4321000 + 12.76e6, 3210000}}},
        {"WGS 84 to LAEA Europe, one candidate", "EPSG:4326", "EPSG:3035", true,
         {{10, 52}, {-170, -52}, {-1, 35}, {179.99, -89.99}},
         {{4321000, 3210000}, {-8e6, 3e6}, {4.3e6, 1.6e7}, {2e7, 2e7}}},
        {"WGS 84 to World Mercator", "EPSG:4326", "EPSG:3395", false,
         {{0, 0}, {-179, 84}, {33, -80}, {0, 90}, {0, -90}, {0, 89.99999}},
         {{0, 0}, {2e7, 1.9e7}, {-3e6, -3e7}}},
        {"WGS 84 to ETRS89, no operation", "EPSG:4326", "EPSG:4258", false,
         {{1, 2}, {-200, 100}},
         {{3, 4}}},
        {"LAEA on the sphere, oblique", nullptr,
         "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=laea +lat_0=45 +lon_0=-100 "
         "+x_0=0 +y_0=0 +R=6370997",
         false,
         {{-100, 45}, {80, -45}, {80.1, -45}, {0, 0}, {-100, 90}},
         {{0, 0}, {1e6, -2e6}, {1.274e7, 0}, {1.275e7, 0}, {9e6, 9e6}}},
        {"LAEA on the ellipsoid, equatorial", nullptr,
         "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=laea +lat_0=0 +lon_0=20 "
         "+x_0=500000 +ellps=WGS84",
         false,
         {{20, 0}, {-160, 0}, {-159, 0.5}, {20, 90}, {20, -90}, {110, 0}},
         {{500000, 0}, {3e6, 4e6}, {1.3e7, 0}, {-2e7, 0}}},
        {"Mercator on the sphere with a scale", nullptr,
         "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=merc +lon_0=-60 +k=0.9 "
         "+R=6371000",
         false,
         {{-60, 0}, {120, 60}, {125, 60}, {-60, 90}, {0, -89.5}},
         {{0, 0}, {1e7, 1e7}, {-2.5e7, 0}}},
        {"Mercator on the ellipsoid with a true-scale latitude", nullptr,
         "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=merc +lat_ts=41 +lon_0=0 "
         "+x_0=100000 +ellps=GRS80",
         false,
         {{0, 41}, {-12, -70}, {0, 90}},
         {{0, 0}, {1e6, 5e6}, {-1e7, -2e7}}},
        {"projected to projected, through inverse steps and an axis swap", nullptr,
         "+proj=pipeline +step +proj=axisswap +order=2,1 +step +inv +proj=laea +lat_0=52 +lon_0=10 "
         "+x_0=4321000 +y_0=3210000 +ellps=GRS80 +step +proj=webmerc +lat_0=0 +lon_0=0 +x_0=0 +y_0=0 "
         "+ellps=WGS84",
         false,
         {{3210000, 4321000}, {2e6, 5e6}, {1.6e7, 4.3e6}, {3210000, 4321000 + 12.76e6}, {3.2e6 + 1.27e7, 4.3e6}},
         {{0, 0}, {1e6, 7e6}, {-2e7, 1.9e7}, {1e6, 4e7}}},
        {"latitude first, as the systems' own axes are", nullptr,
         "+proj=pipeline +step +proj=axisswap +order=2,1 +step +proj=unitconvert +xy_in=deg +xy_out=rad +step "
         "+proj=laea +lat_0=52 +lon_0=10 +x_0=4321000 +y_0=3210000 +ellps=GRS80 +step +proj=axisswap +order=2,1",
         false,
         {{52, 10}, {-52, -170}, {91, 0}, {0, 200}},
         {{3210000, 4321000}, {-5e6, 4e6}, {3210000, 4321000 + 12.76e6}}},
    };
    return cases;
}

TEST_F(FastOperationTest, SupportedOperationsConvertAsProjDoesInsideAndOutsideTheirDomains)
{
    for (OperationCase const& operationCase : Operations())
    {
        SCOPED_TRACE(operationCase.label);
        // A null source means that target holds a whole PROJ definition. Otherwise the flag picks
        // between a single operation and the one PROJ builds with its alternatives.
        PJ* const operation = operationCase.source == nullptr ? Definition(operationCase.target)
                              : operationCase.firstCandidate ? FirstCandidate(operationCase.source, operationCase.target)
                                                             : Between(operationCase.source, operationCase.target);
        ASSERT_NE(operation, nullptr);
        std::shared_ptr<BConversionPipeline const> const pipeline = BFastOperation::For(m_context, operation);
        // Null would mean that the operation was left to PROJ, and the comparison below would have
        // nothing to test.
        ASSERT_NE(pipeline, nullptr);
        for (Sample const& sample : operationCase.forward)
            ExpectSameAsProj(*pipeline, operation, PJ_FWD, sample, operationCase.label);
        for (Sample const& sample : operationCase.inverse)
            ExpectSameAsProj(*pipeline, operation, PJ_INV, sample, operationCase.label);
    }
}

// The expected failures are written out here instead of being read from proj_trans, so these
// limits hold on their own account.
TEST_F(FastOperationTest, DomainEdgesFailWhereProjFails)
{
    // LAEA Europe: its centre's antipode has no image, the inverse refuses points beyond the disc.
    PJ* const laea = FirstCandidate("EPSG:4326", "EPSG:3035");
    ASSERT_NE(laea, nullptr);
    auto const pipeline = BFastOperation::For(m_context, laea);
    ASSERT_NE(pipeline, nullptr);
    // The centre is at longitude 10, latitude 52, so the antipode is at 10 - 180 = -170 and -52.
    double x = -170.0, y = -52.0;
    EXPECT_FALSE(pipeline->Forward(x, y));
    // Twice the equatorial radius, plus a ten-thousandth, is about 12757550 m east of the centre,
    // past the edge of the disc. Both coordinates are set again because the calls take them by
    // reference.
    x = 4321000.0 + 2.0 * 6378137.0 * 1.0001;
    y = 3210000.0;
    EXPECT_FALSE(pipeline->Inverse(x, y));
    // Latitudes beyond the poles, longitudes beyond ten radians.
    PJ* const mercator = Between("EPSG:4326", "EPSG:3857");
    auto const web = BFastOperation::For(m_context, mercator);
    ASSERT_NE(web, nullptr);
    x = 0.0, y = 90.0001;
    EXPECT_FALSE(web->Forward(x, y));
    // 600 degrees is about 10.47 radians, just over the limit, whereas the -540 degrees in the
    // table above is about 9.42 and under it.
    x = 600.0, y = 0.0;
    EXPECT_FALSE(web->Forward(x, y));
}

TEST_F(FastOperationTest, OperationsWeDoNotEvaluateStayWithProj)
{
    struct Unsupported
    {
        char const* label;
        char const* source;
        char const* target;
    };
    // The cases cover different grounds for refusal: a projection method, an aspect, a datum
    // change, a step and a single extra parameter. The last would be an ordinary LAEA without
    // +over, which changes how PROJ wraps longitudes, so an unknown parameter must not be ignored.
    Unsupported const cases[] = {
        {"transverse Mercator", "EPSG:4326", "EPSG:32632"},
        {"Lambert conformal conic", "EPSG:4326", "EPSG:3034"},
        {"LAEA, polar aspect", "EPSG:4326", "EPSG:3575"},
        {"a datum shift", "EPSG:4326", "EPSG:4277"},
        {"a PROJ definition with a step we do not evaluate", nullptr,
         "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=cart +ellps=WGS84"},
        {"a parameter we do not evaluate", nullptr,
         "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=laea +lat_0=10 +ellps=GRS80 "
         "+over"},
    };
    for (Unsupported const& unsupported : cases)
    {
        SCOPED_TRACE(unsupported.label);
        PJ* const operation = unsupported.source ? Between(unsupported.source, unsupported.target)
                                                 : Definition(unsupported.target);
        // The operation has to exist, so that the null expected below comes from the refusal and
        // not from a failed lookup.
        ASSERT_NE(operation, nullptr);
        EXPECT_EQ(BFastOperation::For(m_context, operation), nullptr);
    }
}

TEST_F(FastOperationTest, APipelineThatDisagreesWithTheOperationIsRefused)
{
    PJ* const operation = FirstCandidate("EPSG:4326", "EPSG:3035");
    ASSERT_NE(operation, nullptr);
    // Each definition parses but differs from EPSG:3035 in one respect. A centre moved by 0.001
    // degrees shifts results by roughly a hundred metres, far above the tolerance of 1e-6 m. The
    // second puts a sphere in place of the ellipsoid, and the third takes the degrees as if they
    // were radians.
    char const* const definitions[] = {
        // Another centre, another ellipsoid, another unit.
        "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=laea +lat_0=52.001 +lon_0=10 "
        "+x_0=4321000 +y_0=3210000 +ellps=GRS80",
        "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=laea +lat_0=52 +lon_0=10 "
        "+x_0=4321000 +y_0=3210000 +R=6378137",
        "+proj=pipeline +step +proj=unitconvert +xy_in=rad +xy_out=rad +step +proj=laea +lat_0=52 +lon_0=10 "
        "+x_0=4321000 +y_0=3210000 +ellps=GRS80",
    };
    for (char const* definition : definitions)
    {
        SCOPED_TRACE(definition);
        auto const pipeline = BConversionPipeline::Parse(definition);
        // Parsing must succeed, so that the refusal is known to come from Agrees.
        ASSERT_NE(pipeline, nullptr);
        EXPECT_FALSE(BFastOperation::Agrees(m_context, *pipeline, operation));
    }
    // The counterpart to the refusals: the operation's own definition, parsed the same way, has to
    // agree. A single candidate carries no alternatives, so the flag stays false.
    bool alternatives = false;
    std::string const own = BFastOperation::DefinitionOf(m_context, operation, alternatives);
    EXPECT_FALSE(alternatives);
    auto const pipeline = BConversionPipeline::Parse(own);
    ASSERT_NE(pipeline, nullptr);
    EXPECT_TRUE(BFastOperation::Agrees(m_context, *pipeline, operation));
}

TEST_F(FastOperationTest, AlternativesShareTheirPipelineOrAreLeftToProj)
{
    // PROJ chooses per point between two operations from WGS 84 to LAEA Europe that differ only
    // in name; between WGS 84 and the Tokyo datum, the alternatives shift differently.
    bool alternatives = false;
    // A definition that is not empty, together with the flag, says that there are several
    // alternatives and that one pipeline serves them all.
    EXPECT_FALSE(BFastOperation::DefinitionOf(m_context, Between("EPSG:4326", "EPSG:3035"), alternatives).empty());
    EXPECT_TRUE(alternatives);
    PJ* const tokyo = Between("EPSG:4326", "EPSG:30163");
    ASSERT_NE(tokyo, nullptr);
    // An empty definition is how DefinitionOf says that no single pipeline stands for the
    // operation, and For then returns null.
    EXPECT_TRUE(BFastOperation::DefinitionOf(m_context, tokyo, alternatives).empty());
    EXPECT_EQ(BFastOperation::For(m_context, tokyo), nullptr);
}

TEST(ConversionPipelineTest, ParsesOnlyWhatItEvaluates)
{
    // One unsupported part refuses the whole definition, even where the rest could be evaluated.
    // The order of 1e300 does not fit an integer, and lat_ts and k both set the scale of the
    // Mercator. The last entry is refused although each step is of a known kind, because the units
    // do not match between them.
    char const* const refused[] = {
        "",
        "+proj=pipeline +ellps=GRS80 +step +proj=noop",
        "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=m",
        "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +z_in=m +z_out=km",
        "+proj=pipeline +step +proj=axisswap +order=2,1,4,3",
        "+proj=pipeline +step +proj=axisswap +axis=neu",
        "+proj=axisswap +order=1e300,1",
        "+proj=laea +lat_0=90 +ellps=GRS80",
        "+proj=laea +lat_0=45 +ellps=unknown",
        "+proj=merc +lat_ts=30 +k=0.5 +ellps=WGS84",
        "+proj=merc +a=6378137",
        // Radians into a step that takes metres.
        "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +inv +proj=merc +R=1",
    };
    for (char const* definition : refused)
        EXPECT_EQ(BConversionPipeline::Parse(definition), nullptr) << definition;
    auto const swap = BConversionPipeline::Parse("+proj=axisswap +order=2,-1");
    ASSERT_NE(swap, nullptr);
    // Order 2,-1 puts the second input first and the negated first input second, so (1, 2) becomes
    // (2, -1).
    double x = 1.0, y = 2.0;
    ASSERT_TRUE(swap->Forward(x, y));
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(y, -1.0);
    // The inverse starts from the values the forward call left in x and y, so it must restore the
    // first pair. Swapping and changing sign do not round, which is why exact equality is asked
    // for.
    ASSERT_TRUE(swap->Inverse(x, y));
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 2.0);
}
} // namespace
