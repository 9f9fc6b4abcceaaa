// The Transform command inside the editor: its record read from and written to descriptors, the
// pixel-size rules over pairs of systems, the remembered resampling, the run over the document's
// layers and channels as one History state, its failures, and the entries.

#include "TransformTestFixture.h"

#include "Common/Code/Photoshop/CPSException.h"

#include <gtest/gtest.h>

#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <utility>

namespace
{

using namespace TransformTest;

// --- The record ---------------------------------------------------------------------------------

TEST_F(TransformCommandTest, ARecordedDescriptorReplaysToTheSameRecord)
{
    // Reading a record calculates against the current document, so one has to be open first: 40 x
    // 30 pixels of 2 m in UTM zone 32.
    OpenUtm();
    struct RoundTrip
    {
        char const* name;
        // In the second case cos(60) = 0.5, so a height of 2e-5 degrees gives a width of 2e-5 /
        // 0.5 = 4e-5.
        std::optional<double> latitude;
        double expectedX; // 0: the width is the height
    } const cases[] = {{"'PxSY' alone: square pixels", std::nullopt, 0.0},
                       {"'PxSY' and 'CnLt': custom, width = height / cos(latitude)", 60.0, 2e-5 / 0.5}};
    for (RoundTrip const& c : cases)
    {
        Host::CDescriptor descriptor = Destination("EPSG", "4326");
        descriptor.Put('PxSY', Host::CValue::Float(2e-5));
        if (c.latitude)
            descriptor.Put('CnLt', Host::CValue::Float(*c.latitude));
        CTransformationData const data = Read(descriptor);
        EXPECT_DOUBLE_EQ(data.GetPixelSizeY(), 2e-5) << c.name;
        EXPECT_NEAR(data.GetPixelSizeX(), c.expectedX == 0.0 ? 2e-5 : c.expectedX, 1e-15) << c.name;
        // No 'PCMd' is in the descriptor, so the mode follows from the keys that are: a latitude
        // beside the height makes it custom, the height alone means square pixels.
        EXPECT_EQ(data.GetPixelCalculationMode(),
                  c.latitude ? ORV::kPixelCalculationCustom : ORV::kPixelCalculationSquarePixels)
            << c.name;
        EXPECT_TRUE(data.GetRasterizationRequired()) << c.name;

        std::optional<Host::CDescriptor> const written = Written(data);
        ASSERT_TRUE(written) << c.name;
        // The written record leaves the mode out and keeps what replay needs to work it out:
        // height and central latitude. For square pixels the latitude must be one whose cosine is
        // 1, or the replayed width would differ from the height.
        EXPECT_EQ(written->Find('PCMd'), nullptr) << c.name;
        EXPECT_EQ(written->Find('PxSX'), nullptr) << c.name << ": a geographic destination records the latitude";
        ASSERT_NE(written->Find('CnLt'), nullptr) << c.name;
        CTransformationData const replayed = Read(*written);
        EXPECT_DOUBLE_EQ(replayed.GetPixelSizeX(), data.GetPixelSizeX()) << c.name;
        EXPECT_DOUBLE_EQ(replayed.GetPixelSizeY(), data.GetPixelSizeY()) << c.name;
        EXPECT_DOUBLE_EQ(replayed.GetCentralLatitude(), data.GetCentralLatitude()) << c.name;
    }
}

TEST_F(TransformCommandTest, ADestinationWithoutAGCCodeIsRecordedByItsEPSGCodeAndReplays)
{
    OpenUtm();
    // EPSG 3035 is a projected system in metres, so the record is expected to hold the width
    // itself under 'PxSX', where the geographic case above holds a latitude to derive it from.
    Host::CDescriptor descriptor = Destination("EPSG", "3035");
    descriptor.Put('PxSY', Host::CValue::Float(25.0));
    descriptor.Put('RsMt', Host::CValue::Enumerated('RsTp', 'Biln'));
    CTransformationData const data = Read(descriptor);
    std::optional<Host::CDescriptor> const written = Written(data);
    ASSERT_TRUE(written);
    ASSERT_NE(written->Find('CSIs'), nullptr);
    EXPECT_EQ(written->Find('CSIs')->GetText(), "EPSG");
    EXPECT_EQ(written->Find('CSCo')->GetText(), "3035");
    EXPECT_DOUBLE_EQ(written->Find('PxSX')->GetFloat(), 25.0);
    EXPECT_EQ(written->Find('RsMt')->GetEnumValue(), PIFourCC('Biln'));
    // Replayed in custom mode with the recorded width and height.
    CTransformationData const replayed = Read(*written);
    EXPECT_TRUE(*replayed.GetDestinationCoordinateSystem() == *Epsg("3035"));
    // The first descriptor had just 'PxSY'. The written one has width and height both, which reads
    // back as custom, so the mode changes over a replay while the sizes do not.
    EXPECT_EQ(replayed.GetPixelCalculationMode(), ORV::kPixelCalculationCustom);
    EXPECT_DOUBLE_EQ(replayed.GetPixelSizeX(), 25.0);
    EXPECT_DOUBLE_EQ(replayed.GetPixelSizeY(), 25.0);
    EXPECT_EQ(replayed.GetResamplingMethod(), GeoTransform::kBilinear);
}

TEST_F(TransformCommandTest, ScriptErrorsComeInTheirOrderAndUnusableValuesAreRefused)
{
    OpenUtm();
    double const nan = std::numeric_limits<double>::quiet_NaN();
    struct ErrorCase
    {
        char const* name;
        char const* system;
        // Put into a descriptor that names just the destination, so what is missing counts as
        // well: 'PxSX' as text without 'PxSY' breaks two rules, and the wrong type is reported
        // before the missing height. For 'PCMd' it is the other way round: the missing height
        // comes first.
        std::vector<std::pair<PIFourCC, Host::CValue>> keys;
        char const* message;
    } const cases[] = {
        {"E1", "4326", {{'PxSY', Host::CValue::Text("1")}}, "Pixel size Y must be a number."},
        {"E2 before E3", "4326", {{'PxSX', Host::CValue::Text("1")}}, "Pixel size X must be a number."},
        {"E3", "4326", {{'PxSX', Host::CValue::Float(1.0)}},
         "To specify pixel size X value, pixel size Y value must also be specified."},
        {"E4", "4326", {{'CnLt', Host::CValue::Text("1")}}, "Central latitude must be a number."},
        {"E5", "4326", {{'CnLt', Host::CValue::Float(1.0)}},
         "To specify a central latitude value, pixel size Y value must also be specified."},
        {"E6", "4326", {{'RsMt', Host::CValue::Text("Biln")}}, "Resampling method must be an integer."},
        {"E7 before E8", "4326", {{'PCMd', Host::CValue::Text("x")}},
         "To specify pixel pixel calculation method, pixel size Y value must also be specified."},
        {"E8", "4326", {{'PxSY', Host::CValue::Float(1e-5)}, {'PCMd', Host::CValue::Text("x")}},
         "Pixel calculation mode must be an integer."},
        {"E9", "4326", {{'PxSY', Host::CValue::Float(1e-5)}, {'PCMd', Host::CValue::Integer(int32_t('PCRt'))}},
         "Invalid pixel calculation mode for the specified coordinate systems."},
        {"E10", "4326", {{'PxSY', Host::CValue::Float(0.0)}}, "Insufficient parameters to calculate the transformation."},
        {"negative height", "4326", {{'PxSY', Host::CValue::Float(-1e-5)}}, "Pixel size Y must be a finite number above 0."},
        {"NaN height", "4326", {{'PxSY', Host::CValue::Float(nan)}}, "Pixel size Y must be a finite number above 0."},
        {"negative width", "3857", {{'PxSY', Host::CValue::Float(2.0)}, {'PxSX', Host::CValue::Float(-2.0)}},
         "Pixel size X must be a finite number above 0."},
        {"pole", "4326", {{'PxSY', Host::CValue::Float(1e-5)}, {'CnLt', Host::CValue::Float(90.0)}},
         "Central latitude must be a finite number of degrees between -90 and 90, both excluded."},
        {"south pole", "4326", {{'PxSY', Host::CValue::Float(1e-5)}, {'CnLt', Host::CValue::Float(-90.0)}},
         "Central latitude must be a finite number of degrees between -90 and 90, both excluded."},
        {"huge latitude", "4326", {{'PxSY', Host::CValue::Float(1e-5)}, {'CnLt', Host::CValue::Float(1e300)}},
         "Central latitude must be a finite number of degrees between -90 and 90, both excluded."},
        {"NaN latitude", "4326", {{'PxSY', Host::CValue::Float(1e-5)}, {'CnLt', Host::CValue::Float(nan)}},
         "Central latitude must be a finite number of degrees between -90 and 90, both excluded."},
    };
    for (ErrorCase const& c : cases)
    {
        Host::CDescriptor descriptor = Destination("EPSG", c.system);
        for (auto const& [key, value] : c.keys)
            descriptor.Put(key, value);
        try
        {
            Read(descriptor);
            ADD_FAILURE() << c.name << ": read";
        }
        catch (Common::CException const& error)
        {
            EXPECT_EQ(error.GetString().toStdString(), c.message) << c.name;
        }
    }
    // A latitude just inside the range is taken.
    Host::CDescriptor inside = Destination("EPSG", "4326");
    inside.Put('PxSY', Host::CValue::Float(1e-5));
    inside.Put('CnLt', Host::CValue::Float(89.5));
    // cos(89.5) is about 0.0087265, so the width comes to about 1.146e-3 degrees, some 115 times
    // the height. At 90 the cosine would reach 0 and the width would have no bound, which is why
    // the poles are excluded.
    EXPECT_NEAR(Read(inside).GetPixelSizeX(), 1e-5 / std::cos(89.5 * M_PI / 180.0), 1e-12);
}

TEST_F(TransformCommandTest, TheHostsInterpolationWinsOnceWhenItChanged)
{
    OpenUtm();
    using Common::Photoshop::CPSPreferences;
    Common::Preferences::CPreferences::SetInteger(Common::Preferences::kCommonPrefImageResamplingMethod, 0, Group());
    struct Step
    {
        char const* name;
        std::optional<PIFourCC> host; // nullopt: no 'IntM'
        GeoTransform::EResamplingType expected;
    } const steps[] = {
        {"first look: the product's choice, the host's code remembered", 'Bcbc', GeoTransform::kNearestNeighbour},
        {"unchanged host: the product's choice", 'Bcbc', GeoTransform::kNearestNeighbour},
        {"changed host: the host's choice", 'Blnr', GeoTransform::kBilinear},
        {"unchanged again: the product's choice", 'Blnr', GeoTransform::kNearestNeighbour},
        {"a bicubic variant of another version is unknown", 794, GeoTransform::kNearestNeighbour},
        {"no 'IntM': the product's choice", std::nullopt, GeoTransform::kNearestNeighbour},
        {"changed to nearest", 'Nrst', GeoTransform::kNearestNeighbour},
        {"a bicubic variant of this version", 1104, GeoTransform::kBicubic},
    };
    // The steps depend on their order. Constructing a CTransformationData compares the host's code
    // with the one remembered from the previous look, takes the host's choice if it differs and is
    // known, and remembers the new code; so 'Blnr' wins at its first look and loses at its second.
    // The very first look has nothing to compare with and just remembers.
    for (Step const& step : steps)
    {
        if (step.host)
            engine.Application().SetInterpolation(*step.host);
        else
            engine.Application().RemoveInterpolation();
        EXPECT_EQ(CTransformationData().GetResamplingMethod(), step.expected) << step.name;
    }
    int stored = 0;
    EXPECT_TRUE(CPSPreferences::GetInteger(Common::Photoshop::kPSPrefTransformResampling, stored, Group()));
    EXPECT_EQ(stored, 1104);

    struct Code
    {
        // A number may be known in one host version and not in another: 794 is bicubic in 9 but
        // unknown in 10, where 1104 is bicubic, and 1105 is bicubic in 8 but unknown in 9.
        int code, version;
        std::optional<GeoTransform::EResamplingType> expected;
    } const codes[] = {{int('Nrst'), 10, GeoTransform::kNearestNeighbour}, {int('Blnr'), 10, GeoTransform::kBilinear},
                       {int('Bcbc'), 9, GeoTransform::kBicubic},          {794, 9, GeoTransform::kBicubic},
                       {795, 9, GeoTransform::kBicubic},                  {794, 10, std::nullopt},
                       {1104, 10, GeoTransform::kBicubic},                {1105, 8, GeoTransform::kBicubic},
                       {1105, 9, std::nullopt},                           {int('Xxxx'), 10, std::nullopt}};
    for (Code const& c : codes)
    {
        // An unknown code throws here, yet the step with 794 above ended in the product's choice:
        // the record has to absorb this failure and fall back.
        if (c.expected)
            EXPECT_EQ(ORV::PSInterpolationType2ResamplingType(c.code, c.version), *c.expected) << c.code << " " << c.version;
        else
            EXPECT_THROW(ORV::PSInterpolationType2ResamplingType(c.code, c.version), Common::CException)
                << c.code << " " << c.version;
    }
}

TEST_F(TransformCommandTest, AStripSizeBelowOneReadsAsTheDefault)
{
    // 1 is the smallest strip size that is taken as stored; 0 and -3 fall below it and give 50.
    for (auto const& [stored, expected] : {std::pair{0, 50.0}, std::pair{-3, 50.0}, std::pair{1, 1.0}, std::pair{2, 2.0}})
    {
        Common::Photoshop::CPSPreferences::SetInteger(Common::Photoshop::kPSPrefTransformStripSize, stored, Group());
        EXPECT_EQ(CTransformationData().GetStripSize(), expected) << stored;
    }
}

TEST_F(TransformCommandTest, TheEstimateFromTheDocumentFollowsThePairOfSystems)
{
    struct Pair
    {
        char const* name;
        char const* source;
        double px, py; // the document's pixel
        char const* destination;
        // Systems of the same kind keep the document's pixel ratio, as 0.02 x 0.01 stays 0.02 x
        // 0.01 from 4326 to NAD83. Between degrees and metres that ratio has no direct meaning, so
        // square pixels are expected.
        ORV::EPixelCalculationMode mode;
        // The tolerance follows how well the expected number is known: 2 / 110574.3 is about
        // 1.81e-5 degrees and is held to 1e-9, while 0.01 degrees as 1110 m is a rough figure and
        // gets 20 m.
        double expectedY, expectedX, tolerance;
    } const pairs[] = {
        {"UTM to itself: the document's own pixels", "32632", 2.0, 3.0, "32632", ORV::kPixelCalculationKeepRatio, 3.0, 2.0, 1e-12},
        {"UTM to 4326: square pixels in degrees", "32632", 2.0, 2.0, "4326", ORV::kPixelCalculationSquarePixels,
         2.0 / 110574.3, 2.0 / 110574.3, 1e-9}, // metres per degree along the meridian at the equator
        {"4326 to itself", "4326", 0.02, 0.01, "4326", ORV::kPixelCalculationKeepRatio, 0.01, 0.02, 1e-12},
        {"4326 to NAD83: keep ratio", "4326", 0.02, 0.01, "4269", ORV::kPixelCalculationKeepRatio, 0.01, 0.02, 1e-6},
        {"4326 to UTM: square pixels in metres", "4326", 0.01, 0.01, "32632", ORV::kPixelCalculationSquarePixels,
         1110.0, 1110.0, 20.0},
    };
    int n = 0;
    for (Pair const& c : pairs)
    {
        // The comparisons give 1 or 0 and so pick the origin: codes starting with 4 are geographic
        // here and get (9, 46) in degrees, those starting with 3 are UTM and get (500000, 5100000)
        // in metres. The counter gives each document its own name.
        Open(Painted(20, 10), c.source, 9.0 * (c.source[0] == '4') + 500000.0 * (c.source[0] == '3'),
             46.0 * (c.source[0] == '4') + 5100000.0 * (c.source[0] == '3'), c.px, c.py, "estimate" + std::to_string(n++));
        CTransformationData data;
        data.SetDestinationCoordinateSystem(Epsg(c.destination), {});
        data.CalculateFromDocument();
        EXPECT_EQ(data.GetPixelCalculationMode(), c.mode) << c.name;
        EXPECT_NEAR(data.GetPixelSizeY(), c.expectedY, c.tolerance) << c.name;
        EXPECT_NEAR(data.GetPixelSizeX(), c.expectedX, c.tolerance) << c.name;
        EXPECT_TRUE(data.IsCalculated()) << c.name;
        EXPECT_TRUE(data.GetDestinationTransform()) << c.name;
    }
    // Midpoint over the UTM document: the latitude of its middle, the width height / cos.
    OpenUtm();
    CTransformationData data;
    data.SetDestinationCoordinateSystem(Epsg("4326"), {});
    data.CalculateFromDocument();
    // Replaces the square-pixel result with one for the document's middle latitude. At about 46.04
    // degrees the cosine is about 0.694, so the width is about 1.44 times the height.
    data.Calculate(ORV::kPixelCalculationMidpoint);
    EXPECT_NEAR(data.GetCentralLatitude(), 46.04, 0.05);
    EXPECT_NEAR(data.GetPixelSizeX(), data.GetPixelSizeY() / std::cos(data.GetCentralLatitude() * M_PI / 180.0), 1e-15);
    // Keeping the ratio is refused between UTM and 4326, although the same mode is right for two
    // systems of one kind.
    EXPECT_THROW(data.Calculate(static_cast<ORV::EPixelCalculationMode>(ORV::kPixelCalculationKeepRatio)), Common::CException);
}

// --- The run ------------------------------------------------------------------------------------

// The bounds of a source rectangle's outline (world coordinates of the source system) carried to
// the destination system by GDAL and PROJ, longitude before latitude: forty points along each edge.
struct SBounds
{
    // Starts inside out, so the first point sets all four sides. If no point is added the sides
    // stay infinite and a comparison with them fails.
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
};

// A straight edge in one system is in general a curve in the other, so its extremes may lie
// between the corners; hence points along the edges and not just the four corners.
SBounds OutlineIn(int sourceEpsg, int destinationEpsg, double left, double top, double right, double bottom)
{
    OGRSpatialReference source, destination;
    EXPECT_EQ(source.importFromEPSG(sourceEpsg), OGRERR_NONE);
    EXPECT_EQ(destination.importFromEPSG(destinationEpsg), OGRERR_NONE);
    // EPSG puts latitude first for 4326 and GDAL follows that unless told otherwise; this keeps x
    // as longitude or easting. It has to be set before the transformation is created.
    source.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    destination.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    std::unique_ptr<OGRCoordinateTransformation> const transformation(
        OGRCreateCoordinateTransformation(&source, &destination));
    SBounds bounds;
    // Creation answers null when no transformation is found. Returning the inside-out bounds then
    // lets the caller's checks fail, instead of crashing on the null pointer in the loop.
    if (!transformation)
    {
        ADD_FAILURE() << "no transformation from EPSG:" << sourceEpsg << " to EPSG:" << destinationEpsg;
        return bounds;
    }
    constexpr int kSteps = 40;
    // Both ends are included, so t takes 41 values from 0 to 1 and the corners are covered. Over a
    // width of 80 m the points are 2 m apart.
    for (int i = 0; i <= kSteps; ++i)
    {
        double const t = double(i) / kSteps;
        double const x = left + t * (right - left), y = bottom + t * (top - bottom);
        for (auto [px, py] : {std::pair{x, top}, std::pair{x, bottom}, std::pair{left, y}, std::pair{right, y}})
        {
            if (!transformation->Transform(1, &px, &py))
            {
                ADD_FAILURE() << "(" << px << ", " << py << ") cannot be transformed";
                continue;
            }
            bounds.minX = std::min(bounds.minX, px);
            bounds.maxX = std::max(bounds.maxX, px);
            bounds.minY = std::min(bounds.minY, py);
            bounds.maxY = std::max(bounds.maxY, py);
        }
    }
    return bounds;
}

TEST_F(TransformCommandTest, ABackgroundOnlyDocumentIsReprojectedAsOneStateThatUndoAndRedoFollow)
{
    ORV::Core::CDocument* const document = OpenUtm();
    // A copy, because the run replaces the document's georeference and the old one is needed again
    // after undo.
    ORV::Core::Geo::CGeoreferenceInfo const before(*document->GetGeoreference());
    std::size_t const states = Active().history.States().size();
    Host::CDescriptor descriptor = Destination("EPSG", "4326");
    // One degree of latitude is about 111 km, so this is about 1.8e-5 degrees or 2 m, close to the
    // document's own pixel.
    descriptor.Put('PxSY', Host::CValue::Float(2.0 / 111000.0));
    std::optional<Host::CDescriptor> recorded;
    ASSERT_EQ(PlayTransform(descriptor, &recorded), kPINoError) << Boxes().join('\n').toStdString();
    EXPECT_TRUE(recorded.has_value());
    auto const& history = Active().history.States();
    ASSERT_EQ(history.size(), states + 1);
    EXPECT_EQ(history.back().name, "Transform");

    CReprojectionFilter const& filter = *CReprojectionFilter::Get();
    int width = 0, height = 0;
    // The filter's size is that of the canvas before trimming, so the document may be narrower but
    // not wider.
    CReprojectionFilter::Get()->GetDestinationSize(width, height);
    EXPECT_LE(Content().Width(), width); // trimmed at most
    EXPECT_GT(Content().Width(), 0);
    ORV::Core::Geo::CGeoreferenceInfo const after(*document->GetGeoreference());
    ExpectSameGeoreference(after, filter.m_destinationGeoreference, "the document takes the filter's georeference");
    // Independently of the filter: north-up square pixels of the size asked for, and each side of the
    // canvas within half a pixel of the outline of the 80 x 60 m source. With nearest-neighbour
    // sampling a pixel is painted when its centre lies inside the outline, and the trim keeps the
    // outermost painted row and column only, so no side strays further.
    double const pixel = 2.0 / 111000.0;
    // Page points (0, 0), (1, 0) and (0, 1) give the step for one column and one row. The row step
    // is negative in y, as page rows run down and latitude runs up.
    Common::CVertex<double> const origin = after.Page2World(Common::CVertex<double>(0, 0));
    Common::CVertex<double> const right = after.Page2World(Common::CVertex<double>(1, 0));
    Common::CVertex<double> const down = after.Page2World(Common::CVertex<double>(0, 1));
    EXPECT_NEAR(right.GetX() - origin.GetX(), pixel, 1e-12);
    EXPECT_NEAR(right.GetY() - origin.GetY(), 0.0, 1e-12);
    EXPECT_NEAR(down.GetX() - origin.GetX(), 0.0, 1e-12);
    EXPECT_NEAR(down.GetY() - origin.GetY(), -pixel, 1e-12);
    // 40 columns and 30 rows of 2 m: 500000 + 80 = 500080 for the east side and 5100000 - 60 =
    // 5099940 for the south side.
    SBounds const outline = OutlineIn(32632, 4326, 500000.0, 5100000.0, 500080.0, 5099940.0);
    Common::CVertex<double> const southEast =
        after.Page2World(Common::CVertex<double>(Content().Width(), Content().Height()));
    EXPECT_NEAR(origin.GetX(), outline.minX, pixel / 2) << "west";
    EXPECT_NEAR(origin.GetY(), outline.maxY, pixel / 2) << "north";
    EXPECT_NEAR(southEast.GetX(), outline.maxX, pixel / 2) << "east";
    EXPECT_NEAR(southEast.GetY(), outline.minY, pixel / 2) << "south";
    EXPECT_TRUE(ORV::Core::Geo::CGeoreferenceInfo(after).GetCoordinateSystem()->GetType() == RezIvur::BCoordSys::kGeodeticCoordSys);
    EXPECT_EQ(Content().layers.Count(), 1);
    // The former background has become an ordinary layer, which can be transparent outside the
    // outline, as a background cannot.
    EXPECT_FALSE(Content().layers.HasBackground());
    int32_t const transformedWidth = Content().Width();

    // One step back must restore canvas size and georeference together; had the run left several
    // states, the document would stop halfway.
    ASSERT_EQ(SelectHistory('Prvs'), kPINoError);
    EXPECT_EQ(Content().Width(), 40);
    EXPECT_EQ(Content().Height(), 30);
    ExpectSameGeoreference(*document->GetGeoreference(), before, "undo");
    ASSERT_EQ(SelectHistory('Nxt '), kPINoError);
    EXPECT_EQ(Content().Width(), transformedWidth);
    ExpectSameGeoreference(*document->GetGeoreference(), after, "redo");
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(TransformCommandTest, AlphaChannelsComeBackReprojectedWithNoTemporaryLayerLeft)
{
    Host::CDocumentContent content = Painted(40, 30);
    // Two different levels, so that channels coming back swapped or doubled would show.
    for (double const level : {0.25, 0.75})
    {
        Host::CDocumentContent::Channel channel;
        channel.name = "Alpha " + std::to_string(level);
        channel.plane = Host::CPixelPlanes(40, 30, 1, 8);
        channel.plane.Fill(0, level);
        content.channels.push_back(channel);
    }
    Open(std::move(content), "32632", 500000.0, 5100000.0, 2.0, 2.0);
    // Trimming is off so that the corners outside the turned picture stay on the canvas and can be
    // checked below.
    Common::Photoshop::CPSPreferences::SetBoolean(Common::Photoshop::kPSPrefTrimEdgesAfterTransform, false, Group());
    Host::CDescriptor descriptor = Destination("EPSG", "32633"); // the next zone: a turned picture
    descriptor.Put('PxSY', Host::CValue::Float(2.0));
    ASSERT_EQ(PlayTransform(descriptor), kPINoError) << Boxes().join('\n').toStdString();
    Host::CDocumentContent const& result = Content();
    ASSERT_EQ(result.channels.size(), 2u);
    EXPECT_EQ(result.layers.Count(), 1) << "only the reprojected picture";
    for (std::size_t c = 0; c < 2; ++c)
    {
        double const level = c == 0 ? 0.25 : 0.75;
        Host::CPixelPlanes const& plane = result.channels[c].plane;
        EXPECT_EQ(plane.Width(), result.Width());
        // The middle of the canvas lies inside the picture. One 8-bit step is allowed for: 0.25 *
        // 255 = 63.75 is stored as 64, which reads as 0.251.
        EXPECT_NEAR(plane.Get(0, result.Width() / 2, result.Height() / 2), level, 1.0 / 255) << c;
        // The corners lie outside the turned picture: white.
        EXPECT_NEAR(plane.Get(0, 0, 0), 1.0, 1.0 / 255) << c;
    }
}

TEST_F(TransformCommandTest, LayersKeepTheirNamesVisibilityAndLocksAndTextStaysText)
{
    Host::CDocumentContent content = Painted(40, 30);
    content.layers.DropBackground();
    Host::CHostLayer hidden;
    hidden.name = "Hidden locked";
    // Hidden and locked, yet its pixels have to be replaced; whatever the run changes to get at
    // them must be back in place at the end.
    hidden.visible = false;
    hidden.locks.position = true;
    hidden.locks.transparency = true;
    hidden.pixels = Host::CPixelPlanes(10, 8, 4, 8);
    hidden.pixels.Fill(0, 0.5);
    hidden.pixels.Fill(3, 1.0);
    hidden.left = 4;
    hidden.top = 3;
    content.layers.Insert(1, hidden);
    Host::CHostLayer text;
    text.name = "Label";
    text.kind = Host::CHostLayer::EKind::eText;
    text.pixels = Host::CPixelPlanes(12, 4, 4, 8);
    text.pixels.Fill(3, 1.0);
    text.left = 20;
    text.top = 10;
    content.layers.Insert(2, text);
    content.layers.Select(2);
    Open(std::move(content), "32632", 500000.0, 5100000.0, 2.0, 2.0);
    // Layer option 0 is set here so the outcome does not hang on the default; under it the text
    // layer has to stay text.
    Common::Photoshop::CPSPreferences::SetInteger(Common::Photoshop::kPSPrefTransformLayersOption, 0, Group());
    // Without trimming the canvas keeps its top left corner, so positions simply double: the label
    // goes from (20, 10) to (40, 20) and its width from 12 to 24, the hidden layer's width from 10
    // to 20.
    Common::Photoshop::CPSPreferences::SetBoolean(Common::Photoshop::kPSPrefTrimEdgesAfterTransform, false, Group());
    Host::CDescriptor descriptor = Destination("EPSG", "32632");
    descriptor.Put('PxSY', Host::CValue::Float(1.0)); // twice the resolution
    ASSERT_EQ(PlayTransform(descriptor), kPINoError) << Boxes().join('\n').toStdString();

    Host::CDocumentContent const& result = Content();
    ASSERT_EQ(result.layers.Count(), 2);
    Host::CHostLayer const& first = *result.layers.At(1);
    EXPECT_EQ(first.name, "Hidden locked");
    EXPECT_FALSE(first.visible);
    EXPECT_TRUE(first.locks.position);
    EXPECT_TRUE(first.locks.transparency);
    EXPECT_FALSE(first.locks.all);
    EXPECT_EQ(first.Bounds().Width(), 20);
    Host::CHostLayer const& label = *result.layers.At(2);
    EXPECT_EQ(label.name, "Label");
    EXPECT_EQ(label.kind, Host::CHostLayer::EKind::eText) << "moved and scaled, not rasterised";
    EXPECT_EQ(label.Bounds().Width(), 24);
    EXPECT_EQ(label.Bounds().left, 40);
    EXPECT_EQ(label.Bounds().top, 20);
}

TEST_F(TransformCommandTest, TrimmingMovesTheGeoreferenceOnlyByTheTopLeftTrim)
{
    Host::CDescriptor descriptor = Destination("EPSG", "32633");
    descriptor.Put('PxSY', Host::CValue::Float(2.0));
    std::optional<Host::CDocumentContent> untrimmed;
    std::optional<ORV::Core::Geo::CGeoreferenceInfo> untrimmedGeoreference;
    // The untrimmed run comes first, since the trimmed one is measured against its copied content
    // and georeference. Apart from the document's name, the preference is what differs between the
    // two.
    for (bool const trim : {false, true})
    {
        Common::Photoshop::CPSPreferences::SetBoolean(Common::Photoshop::kPSPrefTrimEdgesAfterTransform, trim, Group());
        Host::CDocumentContent content = Painted(40, 30);
        content.layers.DropBackground();
        Host::CHostLayer layer;
        layer.name = "Middle";
        layer.pixels = Host::CPixelPlanes(20, 12, 4, 8);
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 20; ++x)
            {
                for (int32_t p = 0; p < 3; ++p)
                    layer.pixels.Set(p, x, y, ((x * 11 + y * 7 + p * 50) % 200) / 255.0);
                layer.pixels.Set(3, x, y, 1.0);
            }
        // 20 x 12 pixels at (10, 9) on a 40 x 30 canvas leave empty margins on four sides, so
        // trimming has something to cut at the top left as well as at the bottom right.
        layer.left = 10;
        layer.top = 9;
        content.layers.Insert(1, layer);
        ORV::Core::CDocument* const document =
            Open(std::move(content), "32632", 500000.0, 5100000.0, 2.0, 2.0, trim ? "trimmed" : "untrimmed");
        ASSERT_EQ(PlayTransform(descriptor), kPINoError) << Boxes().join('\n').toStdString();
        if (!trim)
        {
            untrimmed = Content();
            untrimmedGeoreference = *document->GetGeoreference();
            continue;
        }
        Host::CDocumentContent const& trimmed = Content();
        ASSERT_LT(trimmed.Width(), untrimmed->Width());
        ASSERT_LT(trimmed.Height(), untrimmed->Height());
        // The trimmed canvas is the untrimmed one seen from (dx, dy).
        Common::CVertex<double> const origin =
            document->GetGeoreference()->Page2World(Common::CVertex<double>(0.0, 0.0));
        // The trimmed canvas's corner in world coordinates, read as a page position of the
        // untrimmed canvas, is the number of columns and rows cut at the left and top. Trimming
        // cuts whole pixels, so it must lie within 1e-6 of an integer.
        Common::CVertex<double> const offset = untrimmedGeoreference->World2Page(origin);
        double const dx = std::round(offset.GetX()), dy = std::round(offset.GetY());
        EXPECT_NEAR(offset.GetX(), dx, 1e-6);
        EXPECT_NEAR(offset.GetY(), dy, 1e-6);
        EXPECT_GT(dx, 0.0);
        EXPECT_GT(dy, 0.0);
        Host::CHostLayer const& a = *untrimmed->layers.At(1);
        Host::CHostLayer const& b = *trimmed.layers.At(1);
        // Every third pixel in both directions is compared. With dx = 7 and dy = 5, say, (3, 0) in
        // the trimmed canvas must match (10, 5) in the untrimmed one.
        for (int32_t y = 0; y < trimmed.Height(); y += 3)
            for (int32_t x = 0; x < trimmed.Width(); x += 3)
                ASSERT_EQ(b.AlphaAt(x, y), a.AlphaAt(x + int32_t(dx), y + int32_t(dy))) << x << " " << y;
    }
}

TEST_F(TransformCommandTest, AFailureInTheThirdLayerLeavesTheDocumentAsItWas)
{
    Host::CDocumentContent content = Painted(40, 30);
    content.layers.DropBackground();
    for (int i = 0; i < 3; ++i)
    {
        Host::CHostLayer layer;
        layer.name = "Layer " + std::to_string(i + 1);
        layer.pixels = Host::CPixelPlanes(8, 8, 4, 8);
        layer.pixels.Fill(i, 1.0);
        layer.pixels.Fill(3, 1.0);
        layer.left = 4 + 8 * i;
        layer.top = 4;
        content.layers.Insert(i + 1, layer);
    }
    ORV::Core::CDocument* const document = Open(std::move(content), "32632", 500000.0, 5100000.0, 2.0, 2.0);
    Common::Photoshop::CPSPreferences::SetInteger(Common::Photoshop::kPSPrefTransformLayersOption, 0, Group());
    ORV::Core::Geo::CGeoreferenceInfo const before(*document->GetGeoreference());
    Host::CDocumentContent const contentBefore = Content();
    std::size_t const states = Active().history.States().size();

    // One failure after two calls let through: layers 1 and 2 are already transformed when the
    // third fails, so there is finished work to roll back.
    engine.Faults().Fail("Play:HLrf", kPIInvalidEventParameters, 1, 2);
    Host::CDescriptor descriptor = Destination("EPSG", "32633");
    descriptor.Put('PxSY', Host::CValue::Float(2.0));
    std::optional<Host::CDescriptor> recorded;
    // The command answers with the cancel code even though nobody cancelled; the box checked below
    // is what tells the user of the failure.
    EXPECT_EQ(PlayTransform(descriptor, &recorded), kPIUserCanceled) << "the run failed: so does the command";
    EXPECT_FALSE(recorded.has_value()) << "a failed Transform is not recorded";
    engine.Faults().Clear();
    QStringList const boxes = Boxes();
    EXPECT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.filter("critical").size() >= 1 || !boxes.isEmpty()) << boxes.join('\n').toStdString();
    EXPECT_EQ(Active().history.States().size(), states) << "no Transform state";
    EXPECT_TRUE(Content() == contentBefore);
    // Compared as well as the content, since old pixels under a new georeference would be
    // misplaced on the map.
    ExpectSameGeoreference(*document->GetGeoreference(), before, "the georeference");
}

// Transforms the editor's run or the record refuses: the command fails as a whole, after a box.
TEST_F(TransformCommandTest, ATransformThatCannotBeSetUpFailsRecordsNothingAndLeavesTheDocument)
{
    struct Case
    {
        char const* name;
        char const* issuer;
        char const* system;
        // The source is 80 x 60 m: at 1e-12 m per pixel it would need 8e13 columns, and at 1e12 or
        // 1e308 it covers a vanishing part of one pixel. 1e308 is still a finite double, so a test
        // for infinity would let it through.
        double pixelSize;
        char const* box; // a part of the box's text, or null for any box
    } const cases[] = {
        {"pixel size 1e-12", "EPSG", "32633", 1e-12, nullptr},
        {"pixel size 1e12", "EPSG", "32633", 1e12, nullptr},
        {"pixel size 1e308", "EPSG", "32633", 1e308, nullptr},
        {"geocentric", "EPSG", "4978", 2.0, "is geocentric, not a horizontal coordinate system"},
        {"vertical", "EPSG", "5773", 2.0, "is vertical, not a horizontal coordinate system"},
        {"compound", "EPSG", "5972", 2.0, "is compound, not a horizontal coordinate system"},
    };
    ORV::Core::CDocument* const document = OpenUtm();
    ORV::Core::Geo::CGeoreferenceInfo const before(*document->GetGeoreference());
    Host::CDocumentContent const contentBefore = Content();
    std::size_t const states = Active().history.States().size();
    for (Case const& c : cases)
    {
        Host::CDescriptor descriptor = Destination(c.issuer, c.system);
        descriptor.Put('PxSY', Host::CValue::Float(c.pixelSize));
        std::optional<Host::CDescriptor> recorded;
        EXPECT_EQ(PlayTransform(descriptor, &recorded), kPIUserCanceled) << c.name;
        EXPECT_FALSE(recorded.has_value()) << c.name << ": nothing is recorded";
        QString const boxes = Boxes().join('\n');
        EXPECT_FALSE(boxes.isEmpty()) << c.name << ": the failure is shown";
        if (c.box != nullptr)
        {
            EXPECT_TRUE(boxes.contains(QString::fromUtf8(c.box))) << c.name << ": " << boxes.toStdString();
        }
        EXPECT_EQ(Active().history.States().size(), states) << c.name << ": no Transform state";
        EXPECT_TRUE(Content() == contentBefore) << c.name;
        ExpectSameGeoreference(*document->GetGeoreference(), before, c.name);
    }
}

TEST_F(TransformCommandTest, ExecuteIsFalseOverAFailedLayerAndDeletesNoUserLayer)
{
    Host::CDocumentContent content = Painted(40, 30);
    content.layers.DropBackground();
    for (int i = 0; i < 3; ++i)
    {
        Host::CHostLayer layer;
        layer.name = "User " + std::to_string(i + 1);
        layer.pixels = Host::CPixelPlanes(8, 8, 4, 8);
        layer.pixels.Fill(3, 1.0);
        layer.left = 4 + 8 * i;
        layer.top = 4;
        content.layers.Insert(i + 1, layer);
    }
    Open(std::move(content), "32632", 500000.0, 5100000.0, 2.0, 2.0);
    Host::CDescriptor descriptor = Destination("EPSG", "32633");
    descriptor.Put('PxSY', Host::CValue::Float(2.0));
    CTransformationData data = Read(descriptor);
    data.SetProcessLayersOption(ORV::kProcessLayersLeaveIntact);
    // First the third filter call fails, with two layers already done, then the very first
    // duplication, with none done. Both faults run on the same document, which has to be back in
    // its old state after each.
    for (auto const& [fault, skip] : {std::pair{"Play:HLrf", 2}, std::pair{"Play:Dplc", 0}})
    {
        Host::CDocumentContent const contentBefore = Content();
        engine.Faults().Fail(fault, kPIInvalidEventParameters, 1, skip);
        // This overload takes the record and reports failure by false, with the document put back;
        // the one without arguments, used in the next test, throws instead.
        EXPECT_FALSE(CReprojectionFilter::Get()->Execute(data)) << fault;
        engine.Faults().Clear();
        EXPECT_TRUE(Content() == contentBefore) << fault;
        EXPECT_FALSE(Boxes().isEmpty()) << fault << ": the failure is shown";
    }
}

TEST_F(TransformCommandTest, AFailingRunDeletesOnlyTheDuplicateItMadeAndShowsEveryFailure)
{
    // Run outside a History step, so that nothing the editor rolls back hides what the run did.
    Host::CDocumentContent content = Painted(40, 30);
    content.layers.DropBackground();
    for (int i = 0; i < 2; ++i)
    {
        Host::CHostLayer layer;
        layer.name = "User " + std::to_string(i + 1);
        layer.pixels = Host::CPixelPlanes(8, 8, 4, 8);
        layer.pixels.Fill(3, 1.0);
        layer.left = 4 + 8 * i;
        layer.top = 4;
        content.layers.Insert(i + 1, layer);
    }
    Open(std::move(content), "32632", 500000.0, 5100000.0, 2.0, 2.0);
    Host::CDescriptor descriptor = Destination("EPSG", "32633");
    descriptor.Put('PxSY', Host::CValue::Float(2.0));
    CReprojectionFilter& filter = *CReprojectionFilter::Get();
    // Execute without arguments works from the filter's own fields, so the record and the source
    // georeference are set by hand here.
    filter.m_data = Read(descriptor);
    filter.m_data.SetProcessLayersOption(ORV::kProcessLayersLeaveIntact);
    filter.SetSourceGeoreference(*ORV::Core::CDocumentList::Get()->GetCurrentDocument()->GetGeoreference());
    struct FaultCase
    {
        char const* name;
        char const* call;
        int skip;
    } const cases[] = {
        {"the layer count cannot be read (before the layers are touched)", "ActionControl.Get", 0},
        {"the first duplicate cannot be made (the source is selected)", "Play:Dplc", 0},
        {"the first layer's filter call fails (its duplicate exists)", "Play:HLrf", 0},
    };
    for (FaultCase const& c : cases)
    {
        // Drops the boxes shown so far, so that the check at the end of the case sees those of its
        // own fault.
        Boxes();
        // The fault strikes once, so the clean-up after it in the same run, which also needs the
        // host, is not hit.
        engine.Faults().Fail(c.call, kPIInvalidEventParameters, 1, c.skip);
        EXPECT_THROW(filter.Execute(), std::exception) << c.name;
        engine.Faults().Clear();
        Host::CDocumentContent const& after = Content();
        // ASSERT comes before At(2), which needs two layers. A third would be a leftover
        // duplicate, a single one would mean that a layer of the user was deleted.
        ASSERT_EQ(after.layers.Count(), 2) << c.name << ": the user's layers stay, the duplicate went";
        EXPECT_EQ(after.layers.At(1)->name, "User 1") << c.name;
        EXPECT_EQ(after.layers.At(2)->name, "User 2") << c.name;
        QStringList const boxes = Boxes();
        EXPECT_FALSE(boxes.isEmpty()) << c.name << ": the failure is shown, not taken for a cancel";
    }
}

// --- Entries ------------------------------------------------------------------------------------

TEST_F(TransformCommandTest, TheFilterEntryNeverReportsAFailureAsSuccess)
{
    using Entry = ORV::CPluginEntry<CReprojectionFilter>;
    struct Case
    {
        char const* name;
        // The throwing bodies name int32_t as their return type, since a lambda that just throws
        // would be deduced as void and could not be stored in this std::function.
        std::function<int32_t()> body;
        // What the host receives in 16 bits, where 0 is success. A failure whose low 16 bits are
        // 0, such as 0x10000, must therefore become 1; 0x1FFF6 keeps its low bits 0xFFF6, which is
        // -10.
        int16_t expected;
    } const cases[] = {
        {"success", [] { return 0; }, 0},
        {"host error 0", []() -> int32_t { throw Common::Photoshop::CPSException(0, CEXCEPTION_LOCATION); }, 1},
        {"host error -108", []() -> int32_t { throw Common::Photoshop::CPSException(-108, CEXCEPTION_LOCATION); }, -108},
        {"host error 0x10000", []() -> int32_t { throw Common::Photoshop::CPSException(0x10000, CEXCEPTION_LOCATION); }, 1},
        {"host error 0x1FFF6", []() -> int32_t { throw Common::Photoshop::CPSException(0x1FFF6, CEXCEPTION_LOCATION); },
         int16_t(0xFFF6)},
        {"product error", []() -> int32_t { throw Common::CException(CString("x"), Common::CException::eNormal, CEXCEPTION_LOCATION); }, 1},
        {"anything", []() -> int32_t { throw 5; }, 1},
    };
    for (Case const& c : cases)
    {
        // Call turns what the body throws into a code, even the bare int 5 that is no
        // std::exception; FilterResult then narrows that code to what the host takes.
        int32_t const code = Entry::Call(engine.BasicSuite(), [&](CReprojectionFilter&) { return c.body(); });
        EXPECT_EQ(Entry::FilterResult(code), c.expected) << c.name;
    }
    // A negative code that fits passes unchanged; 0x20000 has low bits 0 and becomes 1.
    EXPECT_EQ(Entry::FilterResult(-128), -128);
    EXPECT_EQ(Entry::FilterResult(0x20000), 1);
    // Takes the boxes the failures above have shown, so they do not remain in the log.
    Boxes();
}

} // namespace
