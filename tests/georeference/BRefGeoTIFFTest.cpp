/*
 * Runs the GeoTIFF reader and writer against real files that each test makes in its own folder.
 * Both come in two forms: the strict one takes flag bits and reports failures by throwing, the
 * quiet one returns a bool. Bit 0 makes the transform count and bit 1 the coordinate system. Most
 * written results are read back through the reader under test, and several through GDAL alone as
 * well, so that a mistake shared by reader and writer cannot cancel itself out. Tests of refused
 * writes compare the file's bytes before and after.
 */
#include "georeference/BRefGeoTIFF.h"

#include "support/GdalRefTestSupport.h"
#include "support/TextRefTestSupport.h"

#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BException.h"
#include "Platform/RezIvur/BFileAccessException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidCoordSysException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidReferenceFileException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidTransformException.h"
#include "Platform/RezIvur/BLogger.h"

#include <cpl_vsi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using GeoReferenceManager::BRefGeoTIFF;
using RezIvur::BGeoReference;
using RezIvur::BPointPair;
using RezIvur::BString;
using namespace GdalRefTest;

namespace
{

// GDAL order: x origin, x per column, x per row, y origin, y per column, y per row. Pixel corner
// (8, 8) therefore lies at 500000 + 240 = 500240 and 4000000 - 240 = 3999760.
constexpr GeoTransform kUtmGeoTransform{500000, 30, 0, 4000000, 0, -30};

// Returns a copy of the expected exception, so its texts can be examined after the handler has
// ended. An empty result comes with a recorded test failure, but the test goes on, so callers must
// assert the result before they dereference it. The handler for E has to stand before the one for
// the base class, which would otherwise take derived exceptions first. Exceptions of other
// families pass through to the test framework.
template <class E> std::optional<E> Catch(std::function<void()> const& call)
{
    try
    {
        call();
    }
    catch (E const& e)
    {
        return e;
    }
    catch (RezIvur::BException const& e)
    {
        ADD_FAILURE() << "another platform exception: " << e.what();
        return std::nullopt;
    }
    ADD_FAILURE() << "nothing was thrown";
    return std::nullopt;
}

class BRefGeoTIFFTest : public ::testing::Test
{
protected:
    std::string Path(std::string const& name) const { return m_folder.Path(name); }
    BString File(std::string const& name) const { return m_folder.File(name); }

    // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. The
    // path comes back even when the file could not be made, and later steps then fail on it.
    std::string MakeTiff(std::string const& name, TiffSpec const& spec) const
    {
        std::string const path = Path(name);
        EXPECT_TRUE(GdalRefTest::MakeTiff(path, spec));
        return path;
    }

    // Gives the georeference back by value, so nothing of it is left when the read throws. A test
    // that wants to see what a failed read had already filled in must call Read itself.
    static BGeoReference StrictRead(std::string const& path, unsigned int flags)
    {
        BGeoReference ref;
        BRefGeoTIFF::Read(BString(path), flags, ref, 8, 8);
        return ref;
    }

    // The framework builds a new fixture object for each test, so tests may use the same file
    // names without meeting each other's files.
    TextRefTest::Folder m_folder;
};

// Parameters are in the order a to f, with x = a * column + b * row + c and y = d * column + e *
// row + f. This differs from the GDAL order: c and f are the origins there at index 0 and 3. The
// ASSERT leaves only this helper; the calling test carries on.
void ExpectAffine(BGeoReference const& ref, Affine const& expected)
{
    ASSERT_TRUE(ref.HasMathTransform());
    Affine const actual = AffineOf(ref);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "parameter " << "abcdef"[i];
}

// Pixel-is-area files take the geotransform as it is; pixel-is-point files store the centre of
// the upper-left pixel, half a pixel right of and below its corner.
TEST_F(BRefGeoTIFFTest, GeotransformReadsByTheHalfPixelRule)
{
    struct Case
    {
        bool pixelIsPoint;
        Affine expected;
    };
    // Both files hold the same geotransform. For the point file the corner is half of 30 away from
    // the stored centre: 500000 - 15 = 499985 to the left and 4000000 + 15 = 4000015 upwards.
    for (Case const& c : {Case{false, {30, 0, 500000, 0, -30, 4000000}}, Case{true, {30, 0, 499985, 0, -30, 4000015}}})
    {
        SCOPED_TRACE(c.pixelIsPoint ? "Point" : "Area");
        TiffSpec spec;
        spec.pixelIsPoint = c.pixelIsPoint;
        spec.geoTransform = kUtmGeoTransform;
        spec.projection = WktOf("EPSG:32633");
        std::string const path = MakeTiff(c.pixelIsPoint ? "point.tif" : "area.tif", spec);

        // With both bits set, a transform or a system that could not be read would throw here
        // instead of being left out.
        BGeoReference const strict = StrictRead(path, 3);
        ExpectAffine(strict, c.expected);
        ASSERT_TRUE(strict.HasCoordSys());
        EXPECT_TRUE(*strict.GetCoordSys() == *Epsg("32633"));

        BGeoReference quiet;
        EXPECT_TRUE(BRefGeoTIFF::Read(BString(path), quiet, 8, 8));
        ExpectAffine(quiet, c.expected);
    }
}

TEST_F(BRefGeoTIFFTest, WritingIntoPointAndAreaFilesRoundTripsAndGdalAgrees)
{
    // This is the corner-based transform whose first pixel centre is exactly 500000, 4000000. The
    // same values must come back from both kinds of file, so the writer has to shift by half a
    // pixel for one and not for the other.
    Affine const written{30, 0, 499985, 0, -30, 4000015};
    for (bool const pixelIsPoint : {false, true})
    {
        SCOPED_TRACE(pixelIsPoint ? "Point" : "Area");
        TiffSpec spec;
        spec.pixelIsPoint = pixelIsPoint;
        std::string const path = MakeTiff(pixelIsPoint ? "point.tif" : "area.tif", spec);
        BGeoReference ref = WithAffine(written);
        ref.SetCoordSys(Epsg("32633"));

        BRefGeoTIFF::Write(BString(path), 3, ref);

        BGeoReference const back = StrictRead(path, 3);
        ExpectAffine(back, written);
        ASSERT_TRUE(back.HasCoordSys());
        EXPECT_TRUE(*back.GetCoordSys() == *ref.GetCoordSys());

        // GDAL makes its own half-pixel correction for point files, so its geotransform is
        // corner-based in both cases and can be compared with the written one directly. The area
        // or point setting the file was made with must survive the write.
        GdalView const gdal = ReadWithGdal(path);
        ASSERT_TRUE(gdal.hasGeoTransform);
        EXPECT_EQ(gdal.areaOrPoint, pixelIsPoint ? "Point" : "Area");
        EXPECT_LT(PixelError(gdal.geoTransform, written, 8, 8), 1e-9);
        EXPECT_TRUE(SameCoordSys(gdal.projection, WktOf("EPSG:32633")));
    }
}

TEST_F(BRefGeoTIFFTest, PointFileStoresTheCentreOfTheFirstPixel)
{
    TiffSpec spec;
    spec.pixelIsPoint = true;
    std::string const path = MakeTiff("point.tif", spec);
    BRefGeoTIFF::Write(BString(path), 1, WithAffine({30, 0, 499985, 0, -30, 4000015}));

    // Read raw, as the file stores it.
    CPLSetThreadLocalConfigOption("GTIFF_POINT_GEO_IGNORE", "TRUE");
    // With the option on, GDAL leaves out its half-pixel correction and hands over the stored tie
    // point: 499985 + 15 = 500000 and 4000015 - 15 = 4000000.
    GdalView const raw = ReadWithGdal(path);
    // A null value takes the override away again for this thread. It is done before the first
    // ASSERT, because an early return would leave the option on for later tests and move their
    // point files by half a pixel.
    CPLSetThreadLocalConfigOption("GTIFF_POINT_GEO_IGNORE", nullptr);
    ASSERT_TRUE(raw.hasGeoTransform);
    EXPECT_DOUBLE_EQ(raw.geoTransform[0], 500000);
    EXPECT_DOUBLE_EQ(raw.geoTransform[3], 4000000);
}

// Fields run label, pixel, line, x, y, z. The pixel positions have fractions so that rounding
// shows: they become (11, 20), (100, 20), (10, 81) and (100, 80), while the ground points form an
// exact rectangle of 900 by 600.
std::vector<Gcp> FourGcps()
{
    return {{"A", 10.7, 20.2, 1000, 2000, 0}, {"B", 100.2, 20.4, 1900, 2000, 0}, {"C", 10.4, 80.6, 1000, 1400, 0},
            {"D", 99.5, 79.5, 1900, 1400, 0}};
}

TEST_F(BRefGeoTIFFTest, ControlPointsAreRoundedEnabledLabelledAndFitted)
{
    TiffSpec spec;
    spec.gcps = FourGcps();
    spec.gcpProjection = WktOf("EPSG:32633");
    std::string const path = MakeTiff("gcps.tif", spec);

    // The file has nothing wrong with it, so the flags must make no difference: they decide what
    // happens on failure, not what is read.
    for (unsigned int const flags : {0u, 3u})
    {
        SCOPED_TRACE(flags);
        BGeoReference const ref = StrictRead(path, flags);
        std::vector<BPointPair> const& pairs = ref.GetPointPairVector();
        ASSERT_EQ(pairs.size(), 4u);
        EXPECT_EQ(pairs[0].GetColumn(), 11); // 10.7 to the nearest pixel
        EXPECT_EQ(pairs[0].GetRow(), 20);
        EXPECT_EQ(pairs[3].GetColumn(), 100); // 99.5 rounds away from zero
        // GeoTIFF tie points carry no names: GDAL numbers them.
        EXPECT_EQ(pairs[0].GetLabel(), BString(ReadWithGdal(path).gcps[0].id));
        EXPECT_DOUBLE_EQ(pairs[1].GetX(), 1900);
        for (BPointPair const& pair : pairs)
            EXPECT_TRUE(pair.IsEnabled());
        EXPECT_TRUE(ref.HasMathTransform());
        ASSERT_TRUE(ref.HasCoordSys());
        EXPECT_TRUE(*ref.GetCoordSys() == *Epsg("32633"));
    }
}

TEST_F(BRefGeoTIFFTest, ControlPointsThatCannotBeFittedFollowTheFlags)
{
    TiffSpec spec;
    // Two points give four equations, too few for the six parameters of an affine transform.
    spec.gcps = {{"A", 0, 0, 10, 20, 0}, {"B", 5, 0, 15, 20, 0}};
    std::string const path = MakeTiff("two.tif", spec);

    BGeoReference const lenient = StrictRead(path, 0);
    EXPECT_EQ(lenient.GetPointPairVector().size(), 2u);
    EXPECT_FALSE(lenient.HasMathTransform());

    // The quiet reader counts the points alone as a success, even though no transform could be
    // fitted to them.
    BGeoReference quiet;
    EXPECT_TRUE(BRefGeoTIFF::Read(BString(path), quiet, 8, 8));
    EXPECT_EQ(quiet.GetPointPairVector().size(), 2u);
    EXPECT_FALSE(quiet.HasMathTransform());

    auto const thrown = Catch<RezIvur::BGeoReferenceInvalidTransformException>([&] { StrictRead(path, 3); });
    ASSERT_TRUE(thrown);
    EXPECT_EQ(thrown->GetLocation(), BString(L"BRefGeoTIFF::Read"));
}

// A control point whose pixel position is not a number cannot be made into a point pair.
TEST_F(BRefGeoTIFFTest, ControlPointsThatCannotBeMadeAreACountMismatch)
{
    TiffSpec spec;
    // Tie points are stored as doubles, so the NaN survives in the file and GDAL still reports two
    // points. Only one of them becomes a point pair, which gives the 2 and the 1 in the message.
    spec.gcps = {{"A", 0, 0, 10, 20, 0}, {"B", std::nan(""), 0, 15, 20, 0}};
    std::string const path = MakeTiff("nan.tif", spec);
    // Losing a point is an error of the file itself and throws even with both bits clear, unlike a
    // fit that fails. The quiet reader likewise returns false here.
    for (unsigned int const flags : {0u, 3u})
    {
        auto const thrown = Catch<RezIvur::BGeoReferenceInvalidReferenceFileException>([&] { StrictRead(path, flags); });
        ASSERT_TRUE(thrown);
        EXPECT_EQ(thrown->GetDetails(),
                  BString(L"Number of points specified in the GeoTIFF (2) differs from the number read (1)."));
    }
    BGeoReference quiet;
    EXPECT_FALSE(BRefGeoTIFF::Read(BString(path), quiet, 8, 8));
}

// A geotransform holds an affine transform only.
TEST_F(BRefGeoTIFFTest, TransformWithoutAnAffineFormFollowsBitZero)
{
    std::vector<BPointPair> pairs;
    // A quadratic polynomial has six coefficients for each axis, so six points are the least that
    // can fix it. The product term below makes it non-affine: at (100, 100) x is 1000 + 100 =
    // 1100, where the linear part alone gives 1000.
    int const pixels[6][2] = {{0, 0}, {100, 0}, {0, 100}, {100, 100}, {50, 20}, {20, 70}};
    for (auto const& p : pixels)
        pairs.emplace_back(p[0], p[1], 10.0 * p[0] + 0.01 * p[0] * p[1], -10.0 * p[1], 0.0, BString(L"p"), true);
    BGeoReference fitted;
    fitted.SetPointPairVector(pairs, RezIvur::kQuadraticPolynomialTransform, 101, 101);
    // Only the transform is carried over, not the points it was fitted to. With points present the
    // writer could store those as control points and would not need an affine form.
    BGeoReference ref;
    ref.SetMathTransform(fitted.GetMathTransform());
    ref.SetCoordSys(Epsg("32633"));

    std::string const path = MakeTiff("poly.tif", TiffSpec{});
    std::optional<std::string> const before = TextRefTest::ReadBytes(path);
    EXPECT_THROW(BRefGeoTIFF::Write(BString(path), 3, ref), RezIvur::BGeoReferenceInvalidTransformException);
    EXPECT_EQ(TextRefTest::ReadBytes(path), before);

    // Bit 0 clear: the system is written without a transform.
    BRefGeoTIFF::Write(BString(path), 2, ref);
    // A missing transform is no error for the strict reader even with bit 0 set; only one that is
    // present and unusable would be.
    BGeoReference const back = StrictRead(path, 3);
    EXPECT_FALSE(back.HasMathTransform());
    EXPECT_TRUE(back.HasCoordSys());
}

TEST_F(BRefGeoTIFFTest, WritesEnabledPairsAsGcpsWithTheirSystemAsGcpProjection)
{
    std::string const path = MakeTiff("out.tif", TiffSpec{});
    BGeoReference ref;
    std::vector<BPointPair> pairs;
    pairs.emplace_back(0, 0, 1000.0, 2000.0, 0.0, BString(L"NW"), true);
    pairs.emplace_back(100, 0, 1900.0, 2000.0, 0.0, BString(L"NE"), true);
    // The disabled pair is the third of four, so leaving it out moves SE to index 2. That is why
    // the checks below expect pixel 100 and y 1400 there.
    pairs.emplace_back(0, 60, 1000.0, 1400.0, 0.0, BString(L"SW"), false);
    pairs.emplace_back(100, 60, 1900.0, 1400.0, 0.0, BString(L"SE"), true);
    ref.SetPointPairVector(pairs, RezIvur::kAffineTransform, 101, 61);
    ref.SetCoordSys(Epsg("32633"));

    BRefGeoTIFF::Write(BString(path), 3, ref);

    GdalView const gdal = ReadWithGdal(path);
    ASSERT_EQ(gdal.gcps.size(), 3u);
    EXPECT_DOUBLE_EQ(gdal.gcps[2].pixel, 100);
    EXPECT_DOUBLE_EQ(gdal.gcps[2].y, 1400);
    EXPECT_TRUE(SameCoordSys(gdal.gcpProjection, WktOf("EPSG:32633")));
    // The system belongs to the control points, so it must not show up as the projection of a
    // geotransform as well.
    EXPECT_TRUE(gdal.projection.empty());
}

TEST_F(BRefGeoTIFFTest, FileWithoutGeoreferencingReadsEmptyOrFalse)
{
    std::string const path = MakeTiff("plain.tif", TiffSpec{});
    // A world file beside the TIFF is not the TIFF's own georeferencing.
    TextRefTest::WriteBytes(Path("plain.tfw"), "30\n0\n0\n-30\n500015\n3999985\n");

    // GDAL by default takes a geotransform from a .tfw file beside a TIFF, so an empty result
    // shows that the reader keeps such files out. A file with no georeferencing is not an error to
    // the strict reader, while the quiet one answers false.
    BGeoReference const strict = StrictRead(path, 3);
    EXPECT_FALSE(strict.HasMathTransform());
    EXPECT_FALSE(strict.HasCoordSys());
    EXPECT_FALSE(strict.HasPointPairs());
    BGeoReference quiet;
    EXPECT_FALSE(BRefGeoTIFF::Read(BString(path), quiet, 8, 8));
}

// Only a transform that maps no area is a zero pixel size.
TEST_F(BRefGeoTIFFTest, RotatedByAQuarterTurnIsNotAZeroPixelSize)
{
    TiffSpec spec;
    // Both terms that usually hold the pixel size are zero, but the determinant is 0 * 0 - 30 * 30
    // = -900. The transform can be inverted and must be accepted; testing those two terms alone
    // would refuse it.
    spec.geoTransform = GeoTransform{500000, 0, 30, 4000000, 30, 0};
    std::string const path = MakeTiff("rotated.tif", spec);
    ExpectAffine(StrictRead(path, 3), {0, 30, 500000, 30, 0, 4000000});
}

TEST_F(BRefGeoTIFFTest, FailedWriteLeavesTheFileAsItWas)
{
    TiffSpec spec;
    spec.geoTransform = kUtmGeoTransform;
    spec.projection = WktOf("EPSG:32633");
    std::string const path = MakeTiff("keep.tif", spec);
    std::optional<std::string> const before = TextRefTest::ReadBytes(path);

    // GeoTIFF keys cannot express an Equal Earth system: GDAL accepts the geotransform, then the
    // system does not reach the file and the read-back check fails.
    BGeoReference ref = WithAffine({10, 0, 100, 0, -10, 200});
    ref.SetCoordSys(Epsg("8857"));
    // Guards the test itself: without a system in the reference, the write below would have no
    // reason to fail.
    ASSERT_TRUE(ref.HasCoordSys());
    auto const thrown = Catch<RezIvur::BGeoReferenceInvalidCoordSysException>([&] { BRefGeoTIFF::Write(BString(path), 3, ref); });
    ASSERT_TRUE(thrown);
    EXPECT_EQ(thrown->GetDetails(), L"Unable to save Coordinate System <" + ref.GetCoordSys()->GetName() +
                                        L"> to GeoTIFF file <" + BString(path) + L">");

    // The geotransform was accepted before the failure, so equal bytes prove that this half of the
    // write did not reach the file either. No helper file may stay beside it.
    EXPECT_EQ(TextRefTest::ReadBytes(path), before);
    EXPECT_TRUE(TextRefTest::FilesBeside(path).isEmpty()) << TextRefTest::FilesBeside(path).join(", ").toStdString();

    // Without bit 1 the transform is written and the system is left out.
    BRefGeoTIFF::Write(BString(path), 1, ref);
    ExpectAffine(StrictRead(path, 0), {10, 0, 100, 0, -10, 200});
}

TEST_F(BRefGeoTIFFTest, OnlyLocalTiffFilesAreOpened)
{
    // A PNG is an image GDAL reads, but not a TIFF.
    std::string const png = Path("image.png");
    {
        // The guard has to live until both datasets are closed, and the block ends its life before
        // the reader and writer are called.
        RezIvur::BGDALDriverGuard drivers;
        GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("PNG");
        ASSERT_NE(driver, nullptr);
        GDALDataset* source = GDALDataset::FromHandle(GDALOpen(MakeTiff("source.tif", TiffSpec{}).c_str(), GA_ReadOnly));
        // Closing the copy is what completes the PNG on disk. The source is closed after it, since
        // the copy is made from it.
        GDALClose(driver->CreateCopy(png.c_str(), source, FALSE, nullptr, nullptr, nullptr));
        GDALClose(source);
    }
    // A TIFF in GDAL's memory file system, reachable only through a /vsi name.
    TiffSpec spec;
    spec.geoTransform = kUtmGeoTransform;
    std::string const memory = "/vsimem/refs-gdal-test.tif";
    // The qualified name calls the support function directly; the fixture's own MakeTiff would put
    // the name inside the test folder.
    ASSERT_TRUE(GdalRefTest::MakeTiff(memory, spec));

    // The last name is GDAL's way to address the first directory inside a TIFF. The file behind
    // it, made in the block above, is a good local TIFF, so it is the form of the name that is
    // refused.
    for (std::string const& name : {png, memory, std::string("GTIFF_DIR:1:") + Path("source.tif")})
    {
        SCOPED_TRACE(name);
        auto const thrown = Catch<RezIvur::BGeoReferenceInvalidReferenceFileException>([&] { StrictRead(name, 0); });
        ASSERT_TRUE(thrown);
        EXPECT_EQ(thrown->GetDetails(), L"Could not open the file <" + BString(name) +
                                            L"> as a GeoReference file for reading.");
        BGeoReference quiet;
        EXPECT_FALSE(BRefGeoTIFF::Read(BString(name), quiet, 8, 8));
        // With flags 0 neither the transform nor the system is insisted on, yet a file that cannot
        // be opened still throws.
        auto const refused =
            Catch<RezIvur::BFileAccessException>([&] { BRefGeoTIFF::Write(BString(name), 0, WithAffine({1, 0, 0, 0, -1, 0})); });
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->GetLocation(), BString(L"BRefGeoTIFF::Write"));
    }
    // The memory file lives in the process and not in the test folder, so removing the folder
    // would not remove it.
    VSIUnlink(memory.c_str());
}

TEST_F(BRefGeoTIFFTest, QuietWriterReportsWhetherAnythingWasWritten)
{
    std::string const path = MakeTiff("quiet.tif", TiffSpec{});
    std::optional<std::string> const before = TextRefTest::ReadBytes(path);
    // An empty georeference has nothing to store: the answer is false and the bytes stay the same.
    EXPECT_FALSE(BRefGeoTIFF::Write(BString(path), BGeoReference()));
    EXPECT_EQ(TextRefTest::ReadBytes(path), before);

    EXPECT_TRUE(BRefGeoTIFF::Write(BString(path), WithAffine({2, 0, 10, 0, -2, 20})));
    ExpectAffine(StrictRead(path, 0), {2, 0, 10, 0, -2, 20});

    // Quiet does not mean free of exceptions: false is kept for having nothing to write, and a
    // file that cannot be opened still throws.
    auto const thrown = Catch<RezIvur::BFileAccessException>(
        [&] { BRefGeoTIFF::Write(BString(Path("missing.tif")), WithAffine({2, 0, 10, 0, -2, 20})); });
    ASSERT_TRUE(thrown);
    EXPECT_EQ(thrown->GetDetails(), BString(L"GeoTIFF write could not open file"));
}

TEST_F(BRefGeoTIFFTest, DriversAreGivenBackAfterEveryCall)
{
    std::string const path = MakeTiff("count.tif", TiffSpec{});
    // The count is shared by the whole process, so the test compares it with its starting value
    // instead of expecting zero.
    int const before = RezIvur::BGDALDriverGuard::GetCount();
    BGeoReference ref;
    BRefGeoTIFF::Read(BString(path), ref, 8, 8);
    BRefGeoTIFF::Write(BString(path), 0, WithAffine({1, 0, 0, 0, -1, 0}));
    // The throwing path matters most here, because a release placed after the failing step would
    // be skipped.
    EXPECT_THROW(StrictRead(Path("missing.tif"), 0), RezIvur::BGeoReferenceInvalidReferenceFileException);
    EXPECT_EQ(RezIvur::BGDALDriverGuard::GetCount(), before);
}

} // namespace
