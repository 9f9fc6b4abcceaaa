// Control points at sub-pixel positions and the half-pixel rule of pixel-is-point GeoTIFFs,
// compared with what GDAL (with its defaults, as any other GIS program reads) makes of the
// same files.

#include "georeference/BGeoReferenceManager.h"
#include "georeference/BRefGeoTIFF.h"

#include "support/GdalRefTestSupport.h"
#include "support/TextRefPlatformSupport.h"
#include "support/TextRefTestSupport.h"

#include <gdal_alg.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using GeoReferenceManager::BGeoReferenceManager;
using GeoReferenceManager::BRefGeoTIFF;
using RezIvur::BGeoReference;
using RezIvur::BPointPair;
using RezIvur::BString;
using namespace GdalRefTest;

namespace
{

// Builds small GeoTIFFs with fractional control points or rotated geotransforms, reads them
// through three library roads and holds the results against GDAL's reading of the same file. What
// was read is then written into a plain copy, and GDAL reads that copy to close the circle.
// Pixel-is-area and pixel-is-point files are both covered, since only the latter need a half-pixel
// shift. The last test saves fractional points to RSF and TAB and checks how they are rounded.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
// In pixels, not metres: on the 30 m grids used here it amounts to 0.00000003 m. World coordinates
// of control points are compared separately.
constexpr double kPixelTolerance = 1e-9;
constexpr unsigned int kStrict =
    BGeoReferenceManager::kThrowTransformErrors | BGeoReferenceManager::kThrowCoordSysErrors;

// The three ways the library reads a GeoTIFF: by type (strict), by extension (quiet) and by
// trying every format.
struct ReadPath
{
    char const* name;
    // The wrapper gives calls with different arguments and error handling one signature, so a test
    // can loop over them; each call fills and returns a new reference.
    std::function<BGeoReference(BString const&)> read;
};

// The list is built on the first call and then shared. Tests take entry 0 when they need a single
// strict read, so the typed road has to stay first.
std::vector<ReadPath> const& ReadPaths()
{
    static std::vector<ReadPath> const paths{
        {"typed",
         [](BString const& file) {
             BGeoReference ref;
             BGeoReferenceManager::Read(RezIvur::kReferenceGeoTIFF, file, ref, kWidth, kHeight,
                                        RezIvur::kAffineTransform, kStrict);
             return ref;
         }},
        {"by extension",
         [](BString const& file) {
             BGeoReference ref;
             BGeoReferenceManager::Read(file, ref, kWidth, kHeight, RezIvur::kAffineTransform);
             return ref;
         }},
        {"TryOpeningForRead",
         [](BString const& file) {
             BGeoReference ref;
             // EXPECT rather than ASSERT, because a fatal assertion returns without a value and
             // this lambda must return a reference. After a failure the caller still gets ref and
             // checks its contents.
             EXPECT_TRUE(BGeoReferenceManager::TryOpeningForRead(file, ref, kWidth, kHeight, RezIvur::kAffineTransform));
             return ref;
         }},
    };
    return paths;
}

class SubPixelPositionsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(TextRefTest::LoadDataSource()); }

    std::string Path(std::string const& name) const { return m_folder.Path(name); }

    // A TIFF of the test size with no georeferencing, marked pixel-is-point or not.
    std::string MakePlainTiff(std::string const& name, bool pixelIsPoint) const
    {
        TiffSpec spec;
        spec.width = kWidth;
        spec.height = kHeight;
        spec.pixelIsPoint = pixelIsPoint;
        // A fatal assertion cannot be used in a function that returns a string, so after a failure
        // the path is returned all the same.
        EXPECT_TRUE(MakeTiff(Path(name), spec));
        return Path(name);
    }

    TextRefTest::Folder m_folder;
};

// World positions of a slightly rotated 30 m grid, each moved by up to a tenth of a pixel so
// that more than three points make a real least-squares fit.
std::vector<Gcp> OnRotatedGrid(std::vector<std::pair<double, double>> const& pixels)
{
    std::vector<Gcp> gcps;
    int i = 0;
    for (auto const& [pixel, line] : pixels)
    {
        // The shift depends only on the index, so runs are repeatable and two cases with the same
        // pixel list get the same world positions. For i = 0 it is 3.0 * sin(0.3) = 0.887 in X and
        // 2.5 * cos(0.1) = 2.488 in Y, both under the 3 m that make a tenth of a pixel.
        double const noiseX = 3.0 * std::sin(1.7 * i + 0.3);
        double const noiseY = 2.5 * std::cos(2.3 * i + 0.1);
        gcps.push_back({"P" + std::to_string(i + 1), pixel, line, 512345.25 + 30.0 * pixel + 2.0 * line + noiseX,
                        4012345.75 + 1.5 * pixel - 29.5 * line + noiseY, 0.0});
        ++i;
    }
    return gcps;
}

struct GcpCase
{
    char const* name;
    bool pixelIsPoint;
    // Pairs of column and line. They may be negative or lie far outside the 64 by 48 image, and an
    // affine fit needs at least three that are not on one line.
    std::vector<std::pair<double, double>> pixels;
};

void PrintTo(GcpCase const& c, std::ostream* out)
{
    *out << c.name;
}

// The half-pixel and fraction lists appear once as area and once as point, so those pairs of cases
// differ in nothing but the flag. Three points determine the affine transform exactly; the longer
// lists leave residuals and test the least-squares fit.
std::vector<GcpCase> GcpCases()
{
    return {
        {"HalfPixelsArea", false, {{-1910.5, -7430.5}, {120.5, 3.5}, {0.5, 240.5}, {300.5, 199.5}}},
        {"HalfPixelsPoint", true, {{-1910.5, -7430.5}, {120.5, 3.5}, {0.5, 240.5}, {300.5, 199.5}}},
        {"FractionsPoint", true, {{49.5005, 51.8182}, {3.25, 7.125}, {80.875, 2.0625}}},
        {"FractionsArea", false, {{49.5005, 51.8182}, {3.25, 7.125}, {80.875, 2.0625}}},
        {"NegativePoint", true, {{-12.75, -3.5}, {-0.25, 40.4}, {60.1, -8.9}, {33.3, 21.7}, {-7.125, 15.0625}}},
        {"SixArea", false, {{0.1, 0.2}, {63.9, 0.7}, {0.3, 47.6}, {63.2, 47.9}, {31.4159, 27.1828}, {12.5, 36.5}}},
        {"SixPoint", true, {{-0.5, -0.5}, {62.5, 0.25}, {0.75, 46.5}, {63.5, 47.5}, {31.4159, 27.1828}, {12.5, 36.5}}},
    };
}

// Takes the parameter from WithParamInterface because the base fixture already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class SubPixelGcpTable : public SubPixelPositionsTest, public ::testing::WithParamInterface<GcpCase>
{
};

// Points are matched by position in the list, so order matters. Pixel positions get a tolerance
// because the half-pixel shift may round them, while world coordinates must agree to within a few
// units in the last place. Ids and heights are not compared here.
void ExpectSameGcps(std::vector<Gcp> const& actual, std::vector<Gcp> const& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE("GCP " + std::to_string(i));
        EXPECT_NEAR(actual[i].pixel, expected[i].pixel, kPixelTolerance);
        EXPECT_NEAR(actual[i].line, expected[i].line, kPixelTolerance);
        EXPECT_DOUBLE_EQ(actual[i].x, expected[i].x);
        EXPECT_DOUBLE_EQ(actual[i].y, expected[i].y);
    }
}

// The returned entries point into the id strings of gcps, which must therefore outlive the list
// and stay unmodified while it is in use. That is also why the argument is a non-const reference.
std::vector<GDAL_GCP> ToGdal(std::vector<Gcp>& gcps)
{
    std::vector<GDAL_GCP> list;
    // GDAL_GCP wants a writable char pointer for its info text, which a string literal cannot
    // supply; static keeps the buffer valid after the return.
    static char empty[] = "";
    for (Gcp& gcp : gcps)
        list.push_back(GDAL_GCP{gcp.id.data(), empty, gcp.pixel, gcp.line, gcp.x, gcp.y, gcp.z});
    return list;
}

// The expected values come from GDAL's view of the file and not from the case's own pixel list,
// because in a pixel-is-point file the two differ: a listed 120.5 is read back as 121.
TEST_P(SubPixelGcpTable, ReadFitAndWriteAsGdalDoes)
{
    GcpCase const& c = GetParam();
    TiffSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.pixelIsPoint = c.pixelIsPoint;
    spec.gcps = OnRotatedGrid(c.pixels);
    spec.gcpProjection = WktOf("EPSG:32633");
    std::string const path = Path("gcps.tif");
    ASSERT_TRUE(MakeTiff(path, spec));

    GdalView const gdal = ReadWithGdal(path);
    ASSERT_EQ(gdal.gcps.size(), c.pixels.size());
    ASSERT_EQ(gdal.areaOrPoint, c.pixelIsPoint ? "Point" : "Area");
    // A modifiable copy, since ToGdal needs writable ids; it has to live until the fit below is
    // done.
    std::vector<Gcp> gdalGcps = gdal.gcps;
    std::vector<GDAL_GCP> const gdalList = ToGdal(gdalGcps);
    GeoTransform gdalFit{};
    // The final TRUE accepts an approximate fit, so points that deviate from the best transform
    // are allowed.
    ASSERT_TRUE(GDALGCPsToGeoTransform(static_cast<int>(gdalList.size()), gdalList.data(), gdalFit.data(), TRUE));

    for (ReadPath const& readPath : ReadPaths())
    {
        SCOPED_TRACE(readPath.name);
        BGeoReference const ref = readPath.read(BString(path));
        std::vector<Gcp> read;
        for (BPointPair const& pair : ref.GetPointPairVector())
        {
            EXPECT_TRUE(pair.IsEnabled());
            read.push_back({pair.GetLabel().ToUtf8(), pair.GetPixelColumn(), pair.GetPixelRow(), pair.GetX(),
                            pair.GetY(), pair.GetZ()});
        }
        ExpectSameGcps(read, gdal.gcps);
        // Bounded by both sizes, because a count mismatch in ExpectSameGcps ends only that helper
        // and execution continues here.
        for (std::size_t i = 0; i < read.size() && i < gdal.gcps.size(); ++i)
            EXPECT_EQ(read[i].id, gdal.gcps[i].id);
        ASSERT_TRUE(ref.HasMathTransform());
        EXPECT_LT(PixelError(gdalFit, AffineOf(ref), kWidth, kHeight), kPixelTolerance);
        ASSERT_TRUE(ref.HasCoordSys());
        EXPECT_TRUE(*ref.GetCoordSys() == *Epsg("32633"));
    }

    // Written back into a copy without georeferencing, GDAL finds the same control points.
    BGeoReference const ref = ReadPaths()[0].read(BString(path));
    // The copy carries the same area or point flag as the source, so the shift applied on reading
    // has to be undone on writing for the positions to match.
    std::string const copy = MakePlainTiff("copy.tif", c.pixelIsPoint);
    // The copy is named twice because a GeoTIFF holds its georeferencing itself: the reference
    // file and the image are one file.
    BGeoReferenceManager::Save(RezIvur::kReferenceGeoTIFF, BString(copy), ref, kWidth, kHeight, BString(copy), kStrict);
    GdalView const back = ReadWithGdal(copy);
    EXPECT_EQ(back.areaOrPoint, gdal.areaOrPoint);
    ExpectSameGcps(back.gcps, gdal.gcps);
    EXPECT_TRUE(SameCoordSys(back.gcpProjection, WktOf("EPSG:32633")));
}

INSTANTIATE_TEST_SUITE_P(FractionalControlPoints, SubPixelGcpTable, ::testing::ValuesIn(GcpCases()),
                         [](::testing::TestParamInfo<GcpCase> const& param) { return std::string(param.param.name); });

// A pixel-is-point file stores a control point at the centre of the pixel it names: the stored
// (0, 0) is (0.5, 0.5) in corner positions, and is stored as (0, 0) again.
TEST_F(SubPixelPositionsTest, PointFilesStoreControlPointsAtPixelCentres)
{
    TiffSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.pixelIsPoint = true;
    spec.gcps = OnRotatedGrid({{0, 0}, {10, 0}, {0, 10}});
    std::string const path = Path("centres.tif");
    ASSERT_TRUE(MakeTiff(path, spec));

    BGeoReference ref;
    BRefGeoTIFF::Read(BString(path), 1, ref, kWidth, kHeight);
    ASSERT_EQ(ref.GetPointPairVector().size(), 3u);
    EXPECT_DOUBLE_EQ(ref.GetPointPairVector()[0].GetPixelColumn(), 0.5);
    EXPECT_DOUBLE_EQ(ref.GetPointPairVector()[0].GetPixelRow(), 0.5);
    EXPECT_DOUBLE_EQ(ref.GetPointPairVector()[1].GetPixelColumn(), 10.5);

    std::string const copy = MakePlainTiff("copy.tif", true);
    BRefGeoTIFF::Write(BString(copy), 1, ref);
    // With this option GDAL leaves out its half-pixel shift and reports the positions as stored,
    // so (0, 0) is expected here and not (0.5, 0.5).
    CPLSetThreadLocalConfigOption("GTIFF_POINT_GEO_IGNORE", "TRUE");
    GdalView const raw = ReadWithGdal(copy);
    // Passing null removes the setting again. Left in place, it would change how later tests on
    // this thread read pixel-is-point files.
    CPLSetThreadLocalConfigOption("GTIFF_POINT_GEO_IGNORE", nullptr);
    ExpectSameGcps(raw.gcps, spec.gcps);
}

// Whole-pixel control points in pixel-is-area files read, fit and write exactly as whole pixels
// always have.
TEST_F(SubPixelPositionsTest, WholePixelControlPointsAreUnchanged)
{
    TiffSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.gcps = OnRotatedGrid({{0, 0}, {63, 1}, {2, 47}, {60, 45}, {-5, 30}});
    std::string const path = Path("whole.tif");
    ASSERT_TRUE(MakeTiff(path, spec));

    // GeoTIFF tie points carry no names: GDAL numbers them.
    std::vector<Gcp> const numbered = ReadWithGdal(path).gcps;
    ASSERT_EQ(numbered.size(), spec.gcps.size());
    // The positions are whole, so the casts to long lose nothing, even for the point at column -5.
    // Labels come from GDAL's numbering, because the names P1, P2 and so on are not stored.
    std::vector<BPointPair> whole;
    for (Gcp const& gcp : numbered)
        whole.emplace_back(static_cast<long>(gcp.pixel), static_cast<long>(gcp.line), gcp.x, gcp.y, gcp.z,
                           BString(gcp.id), true);
    // Fitted directly from the whole-pixel points, without a file in between. The comparison in
    // the loop uses == and no tolerance, so a read path must arrive at an equal transform.
    RezIvur::BMathTransform const expectedFit(RezIvur::kAffineTransform, whole, kWidth, kHeight, true);

    for (ReadPath const& readPath : ReadPaths())
    {
        SCOPED_TRACE(readPath.name);
        BGeoReference const ref = readPath.read(BString(path));
        EXPECT_EQ(ref.GetPointPairVector(), whole);
        ASSERT_TRUE(ref.HasMathTransform());
        EXPECT_TRUE(*ref.GetMathTransform() == expectedFit);
    }

    BGeoReference ref;
    // Starts from the points in memory rather than from a reference that was read, so a reading
    // error cannot cancel out a writing error.
    ref.SetPointPairVector(whole, RezIvur::kAffineTransform, kWidth, kHeight);
    std::string const copy = MakePlainTiff("copy.tif", false);
    BRefGeoTIFF::Write(BString(copy), 1, ref);
    GdalView const back = ReadWithGdal(copy);
    ASSERT_EQ(back.gcps.size(), spec.gcps.size());
    for (std::size_t i = 0; i < spec.gcps.size(); ++i)
    {
        // Compared exactly: a whole pixel in an area file needs no shift, so there is no rounding
        // to forgive.
        EXPECT_EQ(back.gcps[i].pixel, spec.gcps[i].pixel);
        EXPECT_EQ(back.gcps[i].line, spec.gcps[i].line);
    }
}

// A geotransform written into a pixel-is-point TIFF by GDAL itself, with GDAL's defaults.
bool MakePointTiffWithGdal(std::string const& path, GeoTransform gt)
{
    // Declared first and so destroyed last, after the dataset has been closed.
    RezIvur::BGDALDriverGuard drivers;
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
    // A missing driver also ends as a null dataset, so one check covers both failures.
    GDALDataset* dataset = driver ? driver->Create(path.c_str(), kWidth, kHeight, 1, GDT_Byte, nullptr) : nullptr;
    if (!dataset)
        return false;
    dataset->SetMetadataItem("AREA_OR_POINT", "Point");
    dataset->SetGeoTransform(gt.data());
    dataset->SetProjection(WktOf("EPSG:32633").c_str());
    // Closing writes the pending metadata and georeferencing to disk; callers reopen the file by
    // path and need it complete.
    GDALClose(dataset);
    return true;
}

// Pixel-is-point files name the centre of the upper-left pixel, which lies half a pixel along
// the columns and half along the rows from its corner, rotation terms included.
TEST_F(SubPixelPositionsTest, RotatedPointGeotransformsReadAndWriteAsGdalDoes)
{
    struct Case
    {
        char const* name;
        // GDAL's order: X origin, X per column, X per line, then the same three for Y. The origin
        // is the corner, while the file names the centre. For the first case that is 500000 + 10 +
        // 2.5 = 500012.5 and 4000000 + 2 - 9 = 3999993; without the rotation terms it would be
        // 500010 and 3999991.
        GeoTransform gt;
    };
    // In the quarter turns the diagonal terms are zero, so the whole half-pixel shift comes from
    // the rotation terms and a reader that ignored them would not shift at all.
    Case const cases[] = {
        {"rotated", {500000, 20, 5, 4000000, 4, -18}},
        {"quarter turn", {500000, 0, 30, 4000000, 30, 0}},
        {"quarter turn back", {500000, 0, -30, 4000000, -30, 0}},
        {"sheared", {500000, 25, -3.5, 4000000, 1.25, -27}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string const path = Path("rotated.tif");
        ASSERT_TRUE(MakePointTiffWithGdal(path, c.gt));
        GdalView const gdal = ReadWithGdal(path);
        ASSERT_TRUE(gdal.hasGeoTransform);
        // Confirms the premise of the test: in an area file no half-pixel shift would be involved.
        ASSERT_EQ(gdal.areaOrPoint, "Point");

        for (ReadPath const& readPath : ReadPaths())
        {
            SCOPED_TRACE(readPath.name);
            BGeoReference const ref = readPath.read(BString(path));
            ASSERT_TRUE(ref.HasMathTransform());
            EXPECT_LT(PixelError(gdal.geoTransform, AffineOf(ref), kWidth, kHeight), kPixelTolerance);
        }

        BGeoReference ref = ReadPaths()[0].read(BString(path));
        // Marked as point so that the writer has to turn the corner origin back into a centre.
        // Each case replaces the files of the one before.
        std::string const copy = MakePlainTiff("copy.tif", true);
        BGeoReferenceManager::Save(RezIvur::kReferenceGeoTIFF, BString(copy), ref, kWidth, kHeight, BString(copy), kStrict);
        GdalView const back = ReadWithGdal(copy);
        ASSERT_TRUE(back.hasGeoTransform);
        EXPECT_EQ(back.areaOrPoint, "Point");
        EXPECT_LT(PixelError(back.geoTransform, AffineOf(ref), kWidth, kHeight), kPixelTolerance);
    }
}

// Formats that store whole pixels take the nearest one, never the one toward zero.
TEST_F(SubPixelPositionsTest, WholePixelFormatsRoundToTheNearestPixel)
{
    struct Position
    {
        double column, row;
        long nearestColumn, nearestRow;
    };
    // Halves go away from zero: 10.5 becomes 11 and -3.5 becomes -4. Cutting off the fraction
    // would give 10 and -3, and would also turn 7.51 into 7 and -2.6 into -2. The last entry is
    // whole and must not move.
    Position const positions[] = {{10.5, -3.5, 11, -4}, {20.49, 7.51, 20, 8}, {-2.6, 30.2, -3, 30}, {40.0, 40.0, 40, 40}};
    std::vector<BPointPair> pairs;
    for (Position const& p : positions)
        pairs.emplace_back(p.column, p.row, 500000.0 + 30.0 * p.column, 4000000.0 - 30.0 * p.row, 0.0, BString(L"p"),
                           true);
    BGeoReference ref;
    // Saving and reading below use kStrict, which asks for transform and coordinate system errors
    // to be thrown, so the reference is given both.
    ref.SetPointPairVector(pairs, RezIvur::kAffineTransform, kWidth, kHeight);
    ref.SetCoordSys(Epsg("32633"));
    std::string const image = MakePlainTiff("image.tif", false);

    struct Format
    {
        RezIvur::EReferenceType type;
        char const* file;
    };
    for (Format const& format : {Format{RezIvur::kReferenceRSF, "image.rsf"}, Format{RezIvur::kReferenceTAB, "image.tab"}})
    {
        SCOPED_TRACE(format.file);
        BString const file(Path(format.file));
        BGeoReferenceManager::Save(format.type, file, ref, kWidth, kHeight, BString(image), kStrict);
        BGeoReference back;
        BGeoReferenceManager::Read(format.type, file, back, kWidth, kHeight, RezIvur::kAffineTransform, kStrict);
        // Stops before the loop indexes the points that were read; a format that dropped a row
        // would otherwise be read past its end.
        ASSERT_EQ(back.GetPointPairVector().size(), pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i)
        {
            // Exact comparison is right here, because whole numbers of this size have exact double
            // values.
            EXPECT_EQ(back.GetPointPairVector()[i].GetPixelColumn(), positions[i].nearestColumn) << i;
            EXPECT_EQ(back.GetPointPairVector()[i].GetPixelRow(), positions[i].nearestRow) << i;
        }
    }
}

} // namespace
