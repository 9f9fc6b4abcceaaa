/*
 * Drives the TAB writer and reader of BRefTAB through real files and compares bytes, points,
 * transforms and coordinate systems with what was put in. Calls that take flags report failure by
 * exception; the overloads without flags mostly report it by returning false, so many tests run
 * the same input through both. The early tests pin the text format and the failure rules. The
 * later fixture saves one system after another beside a TIFF and has both GDAL and BRefTAB::Read
 * take the result back, or checks that a refused save left the older file alone.
 */
#include "georeference/BRefTAB.h"

#include "support/GdalRefTestSupport.h"
#include "support/TextRefPlatformSupport.h"
#include "support/TextRefTestSupport.h"

#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BException.h"
#include "Platform/RezIvur/BFileAccessException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidCoordSysException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidReferenceFileException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidTransformException.h"
#include "Platform/RezIvur/BIdentifier.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using GeoReferenceManager::BRefTAB;
using RezIvur::BGeoReference;
using RezIvur::BPointPair;
using RezIvur::BString;
using namespace GdalRefTest;

namespace
{

// Runs the call and hands back a copy of the expected exception, so that a test can inspect its
// details afterwards. A different platform exception, or none, is recorded as a non-fatal failure
// and gives an empty optional, so callers assert on the result before dereferencing it. The
// handler for E has to stay ahead of the one for BException, because handlers are tried in order.
// Exceptions outside the platform's hierarchy pass through to the test framework.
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

constexpr char kHeader[] = "!table\n!version 300\n!charset WindowsLatin1\n\nDefinition Table\n"
                           "  File \"image.tif\"\n  Type \"RASTER\"\n";
// Ends without a newline, and so does the written file: the byte comparisons below append this
// directly after the last point.
constexpr char kDefaultClause[] = "CoordSys Earth Projection 1, 0\nUnits \"Degree\"";

// GoogleTest builds a new fixture object for each test, so each has its own m_folder and file
// names can be reused between tests.
class BRefTABTest : public ::testing::Test
{
protected:
    // Path serves the standard-string helpers and File the BRefTAB calls; both resolve the name
    // against the same folder.
    std::string Path(std::string const& name) const { return m_folder.Path(name); }
    BString File(std::string const& name) const { return m_folder.File(name); }
    // These tests never create this image; they need only its path, from which the writer takes
    // the name for the File line.
    BString DataFile() const { return File("images/image.tif"); }

    // Returns the full path, so that a test can write a file and pass it on in one expression.
    std::string WriteTab(std::string const& name, std::string const& contents) const
    {
        TextRefTest::WriteBytes(Path(name), contents);
        return Path(name);
    }

    TextRefTest::Folder m_folder;
};

// Stores the pairs with kNoTransform, so no fit is asked for and the writer has to work from the
// points themselves.
BGeoReference WithPairs(std::vector<BPointPair> const& pairs)
{
    BGeoReference ref;
    ref.SetPointPairVector(pairs, RezIvur::kNoTransform);
    return ref;
}

TEST_F(BRefTABTest, CornerPointsFromTheTransformAndTheDefaultClauseByteForByte)
{
    // The six numbers are x per column, x per row, x origin, then the same for y. Corners are
    // taken at the last pixel index, not at the image size: for 100 by 50 pixels the south-east
    // corner is (99, 49), which gives 500000 + 99 * 30 = 502970 and 4000000 - 49 * 30 = 3998530.
    // No system is set, and even with flags 3 that yields the default clause instead of an
    // exception.
    BGeoReference const ref = WithAffine({30, 0, 500000, 0, -30, 4000000});
    BRefTAB::Write(File("a.tab"), 3, ref, 100, 50, DataFile());

    std::string const expected = std::string(kHeader) +
                                 "  (500000.00000000000, 4000000.00000000000) (0, 0) Label \"NW\",\n"
                                 "  (502970.00000000000, 4000000.00000000000) (99, 0) Label \"NE\",\n"
                                 "  (502970.00000000000, 3998530.00000000000) (99, 49) Label \"SE\",\n"
                                 "  (500000.00000000000, 3998530.00000000000) (0, 49) Label \"SW\"\n" +
                                 kDefaultClause;
    EXPECT_EQ(TextRefTest::ReadBytes(Path("a.tab")), expected);
    // Nothing else may remain next to the finished file.
    EXPECT_TRUE(TextRefTest::FilesBeside(Path("a.tab")).isEmpty());
}

TEST_F(BRefTABTest, StoredPointsAreWrittenInOrderEnabledOrNotWithTheEnginesClause)
{
    // The first point has column 17 in an image said to be 10 wide and a Z of 7, the second is
    // disabled. All three must still come out in this order, with Z and the enabled state leaving
    // no trace in the text.
    BGeoReference ref = WithPairs({BPointPair(17, 3, 1234.5, -0.25, 7.0, BString(L"first"), true),
                                   BPointPair(0, 0, 1.0, 2.0, 0.0, BString(L"off"), false),
                                   BPointPair(5, 6, 3.0, 4.0, 0.0, BString(L"last"), true)});
    ref.SetCoordSys(Epsg("32633"));
    BString const clause = RezIvur::BCoordSysRepository::Instance()->WriteCoordSysToMIFString(*ref.GetCoordSys());
    // The expected text ends with this clause, so an empty one would let the test pass without
    // checking that any system is written.
    ASSERT_FALSE(clause.IsEmpty());

    EXPECT_TRUE(BRefTAB::Write(File("b.tab"), ref, 10, 10, DataFile()));

    std::string const expected = std::string(kHeader) +
                                 "  (1234.50000000000, -0.25000000000) (17, 3) Label \"first\",\n"
                                 "  (1.00000000000, 2.00000000000) (0, 0) Label \"off\",\n"
                                 "  (3.00000000000, 4.00000000000) (5, 6) Label \"last\"\n" +
                                 clause.ToUtf8();
    EXPECT_EQ(TextRefTest::ReadBytes(Path("b.tab")), expected);
}

TEST_F(BRefTABTest, WriterFailuresLeaveAnExistingFileAsItWas)
{
    // The known contents let the byte comparison further down prove that none of the failed writes
    // touched the file.
    std::string const path = WriteTab("keep.tab", "previous contents");
    BGeoReference const affine = WithAffine({30, 0, 500000, 0, -30, 4000000});

    // No control point can be made without a size, whatever the flags.
    for (unsigned int const flags : {0u, 3u})
    {
        // A width of 0 leaves no corner to compute, and the reference stores no points either,
        // hence the count of 0 in the message.
        auto const thrown = Catch<RezIvur::BGeoReferenceInvalidReferenceFileException>(
            [&] { BRefTAB::Write(BString(path), flags, affine, 0, 50, DataFile()); });
        ASSERT_TRUE(thrown);
        EXPECT_EQ(thrown->GetDetails(), L"Can't generate a valid TAB file <" + BString(path) +
                                            L">.  We require at least 1 point, this reference only has (0).");
    }
    // An empty reference has neither points nor a transform; this overload answers false where the
    // one with flags throws.
    EXPECT_FALSE(BRefTAB::Write(BString(path), BGeoReference(), 100, 50, DataFile()));

    // A system without a MapInfo clause.
    BGeoReference withoutClause = affine;
    // A default-constructed system is present but has no clause, which differs from having no
    // system at all: with bit 1 set, the first throws and the second gets the default clause.
    withoutClause.SetCoordSys(RezIvur::BSharedPtr<RezIvur::BCoordSys>(new RezIvur::BCoordSys()));
    ASSERT_TRUE(RezIvur::BCoordSysRepository::Instance()->WriteCoordSysToMIFString(*withoutClause.GetCoordSys()).IsEmpty());
    auto const thrown = Catch<RezIvur::BGeoReferenceInvalidCoordSysException>(
        [&] { BRefTAB::Write(BString(path), 3, withoutClause, 100, 50, DataFile()); });
    ASSERT_TRUE(thrown);
    EXPECT_EQ(thrown->GetDetails(),
              L"Couldn't generate a MIF clause for CoordSys " + withoutClause.GetCoordSys()->GetName() + L".");

    // This check has to come before the next write, which succeeds and replaces the contents.
    EXPECT_EQ(TextRefTest::ReadBytes(path), std::string("previous contents"));
    EXPECT_TRUE(TextRefTest::FilesBeside(path).isEmpty());

    // With bit 1 clear the default clause stands in.
    BRefTAB::Write(BString(path), 1, withoutClause, 100, 50, DataFile());
    std::string const written = TextRefTest::ReadBytes(path).value_or("");
    EXPECT_EQ(written.substr(written.size() - std::string(kDefaultClause).size()), kDefaultClause);
}

// Here the overload without flags throws as well, instead of returning false; only the details
// differ between the two. The reader behaves differently for a missing file, as
// MissingFileThrowsFileAccessOrReadsFalse shows.
TEST_F(BRefTABTest, UnwritablePlacesThrowFileAccess)
{
    BGeoReference const affine = WithAffine({30, 0, 500000, 0, -30, 4000000});
    BString const missing = File("no/such/folder/a.tab");
    auto const strict =
        Catch<RezIvur::BFileAccessException>([&] { BRefTAB::Write(missing, 3, affine, 100, 50, DataFile()); });
    ASSERT_TRUE(strict);
    EXPECT_EQ(strict->GetDetails(), L"Couldn't open TAB file <" + missing + L"> for writing.");
    auto const quiet = Catch<RezIvur::BFileAccessException>([&] { BRefTAB::Write(missing, affine, 100, 50, DataFile()); });
    ASSERT_TRUE(quiet);
    EXPECT_EQ(quiet->GetDetails(), BString(L"TAB write could not open file"));
}

// One line of text and the point it should give. When isPoint is false the remaining values are
// never compared and are just filled with zeros.
struct LineCase
{
    char const* line;
    bool isPoint;
    double x;
    double y;
    double column;
    double row;
    wchar_t const* label;
};

// The cases show that map coordinates come before pixel column and row, that the Label keyword
// ignores case, and that spaces between the groups, the label text and a trailing comma are
// optional. Words in place of numbers read as 0. Tabs do not separate tokens, and another keyword
// or a missing row means the line is no point.
TEST_F(BRefTABTest, PointLinesFollowTheTokenRules)
{
    LineCase const cases[] = {
        {"  (10.5, 20.25) (3, 4) LABEL \"A B\"", true, 10.5, 20.25, 3, 4, L"A B"},
        {"(1,2)(3,4) Label", true, 1, 2, 3, 4, L""},
        {"(1e3, -2.5) (12.7, -3.9) label \"x\",", true, 1000, -2.5, 12.7, -3.9, L"x"},
        {"(east, north) (col, row) Label \"n\"", true, 0, 0, 0, 0, L"n"},
        {"(1,\t2)\t(3,\t4)\tLabel\t\"tab\"", false, 0, 0, 0, 0, L""},
        {"(1, 2) (3, 4) Name \"n\"", false, 0, 0, 0, 0, L""},
        {"(1, 2) (3) Label", false, 0, 0, 0, 0, L""},
    };
    for (LineCase const& c : cases)
    {
        SCOPED_TRACE(c.line);
        std::string const path =
            WriteTab("points.tab", std::string("!table\nType \"RASTER\"\n") + c.line + "\n");
        BGeoReference ref;
        // Flags 0 are needed because one point cannot determine an affine transform and the file
        // has no clause; with stricter flags the read would throw before the point could be
        // checked.
        BRefTAB::Read(BString(path), 0, ref, RezIvur::kAffineTransform, 10, 10);
        std::vector<BPointPair> const& pairs = ref.GetPointPairVector();
        ASSERT_EQ(pairs.size(), c.isPoint ? 1u : 0u);
        if (!c.isPoint)
            continue;
        EXPECT_DOUBLE_EQ(pairs[0].GetX(), c.x);
        EXPECT_DOUBLE_EQ(pairs[0].GetY(), c.y);
        EXPECT_DOUBLE_EQ(pairs[0].GetPixelColumn(), c.column);
        EXPECT_DOUBLE_EQ(pairs[0].GetPixelRow(), c.row);
        EXPECT_EQ(pairs[0].GetLabel(), BString(c.label));
        // The text holds neither a height nor an enabled state, so each point read gets Z 0 and is
        // enabled.
        EXPECT_DOUBLE_EQ(pairs[0].GetZ(), 0.0);
        EXPECT_TRUE(pairs[0].IsEnabled());
    }
}

// The match is case-sensitive, unlike the Label keyword: !TABLE or "Raster" is enough to reject
// the file, even though a valid point follows.
TEST_F(BRefTABTest, BothMarkersAreNeededExactlyAsWritten)
{
    std::string const point = "(1, 2) (3, 4) Label \"p\"\n";
    for (std::string const& header : {std::string("!TABLE\nType \"RASTER\"\n"), std::string("!table\nType \"Raster\"\n"),
                                      std::string("Type \"RASTER\"\n")})
    {
        SCOPED_TRACE(header);
        std::string const path = WriteTab("bad.tab", header + point);
        // Clearing the flags does not relax this check, so both the loosest and the strictest
        // value must throw.
        for (unsigned int const flags : {0u, 3u})
        {
            BGeoReference ref;
            auto const thrown = Catch<RezIvur::BGeoReferenceInvalidReferenceFileException>(
                [&] { BRefTAB::Read(BString(path), flags, ref, RezIvur::kAffineTransform, 10, 10); });
            ASSERT_TRUE(thrown);
            EXPECT_EQ(thrown->GetDetails(), L"File <" + BString(path) +
                                                L"> is an invalid TAB file.  It must have a \"!table\" and be Type "
                                                L"\"RASTER\".");
        }
        BGeoReference quiet;
        EXPECT_FALSE(BRefTAB::Read(BString(path), quiet, RezIvur::kAffineTransform, 10, 10));
    }
    // Both on one line, anywhere in the file.
    std::string const path = WriteTab("one.tab", point + "!table RASTER\n");
    BGeoReference ref;
    EXPECT_TRUE(BRefTAB::Read(BString(path), ref, RezIvur::kAffineTransform, 10, 10));
}

TEST_F(BRefTABTest, MissingFileThrowsFileAccessOrReadsFalse)
{
    BString const missing = File("missing.tab");
    BGeoReference ref;
    auto const thrown = Catch<RezIvur::BFileAccessException>(
        [&] { BRefTAB::Read(missing, 3, ref, RezIvur::kAffineTransform, 10, 10); });
    ASSERT_TRUE(thrown);
    EXPECT_EQ(thrown->GetDetails(), L"Could not open the reference file <" + missing + L"> for reading.");
    // The reader's overload without flags turns a missing file into false, whereas the writer's
    // lets the file access exception out.
    EXPECT_FALSE(BRefTAB::Read(missing, ref, RezIvur::kAffineTransform, 10, 10));
}

// Control points and a clause each follow their own flag bit.
TEST_F(BRefTABTest, FlagsDecideWhichFailuresAreThrown)
{
    std::string const header = "!table\nDefinition Table\n  Type \"RASTER\"\n";
    std::string const onePoint = "  (1, 2) (3, 4) Label \"only\"\n";
    // Three points not on one line, just enough to fix an affine transform: one column adds 10 to
    // x and one row takes 10 from y.
    std::string const threePoints = "  (0, 0) (0, 0) Label \"a\",\n  (10, 0) (1, 0) Label \"b\",\n"
                                    "  (0, -10) (0, 1) Label \"c\"\n";
    std::string const unreadable = "CoordSys Nonsense Projection 999\n";

    std::string const noClause = WriteTab("noclause.tab", header + threePoints + unreadable);
    BGeoReference lenient;
    // With only bit 0 set a usable transform is demanded and found, while the unreadable clause is
    // passed over and simply leaves the reference without a system. Adding bit 1 below turns the
    // same clause into an exception.
    BRefTAB::Read(BString(noClause), 1, lenient, RezIvur::kAffineTransform, 2, 2);
    EXPECT_EQ(lenient.GetPointPairVector().size(), 3u);
    EXPECT_TRUE(lenient.HasMathTransform());
    EXPECT_FALSE(lenient.HasCoordSys());
    BGeoReference strict;
    auto const coordSys = Catch<RezIvur::BGeoReferenceInvalidCoordSysException>(
        [&] { BRefTAB::Read(BString(noClause), 3, strict, RezIvur::kAffineTransform, 2, 2); });
    ASSERT_TRUE(coordSys);
    EXPECT_EQ(coordSys->GetLocation(), BString(L"BRefTab::Read"));
    EXPECT_EQ(coordSys->GetDetails(), L"Could not parse TAB MIF clause in File <" + BString(noClause) + L">");

    std::string const unfit = WriteTab("unfit.tab", header + onePoint + unreadable);
    BGeoReference pointsOnly;
    // One point gives two equations for the six affine coefficients, so no transform can be
    // fitted. With flags 0 the point is kept all the same; with bit 0 set the identical file
    // throws the transform exception.
    BRefTAB::Read(BString(unfit), 0, pointsOnly, RezIvur::kAffineTransform, 2, 2);
    EXPECT_EQ(pointsOnly.GetPointPairVector().size(), 1u);
    EXPECT_FALSE(pointsOnly.HasMathTransform());
    auto const transform = Catch<RezIvur::BGeoReferenceInvalidTransformException>(
        [&] { BRefTAB::Read(BString(unfit), 1, pointsOnly, RezIvur::kAffineTransform, 2, 2); });
    ASSERT_TRUE(transform);
    EXPECT_EQ(transform->GetLocation(), BString(L"BRefTAB::Read"));

    std::string const markersOnly = WriteTab("empty.tab", header);
    BGeoReference nothing;
    // A file with both markers but no points is valid when flags are 0 and leaves the reference
    // empty. The overload without flags reports false for it, since there is nothing to use.
    BRefTAB::Read(BString(markersOnly), 0, nothing, RezIvur::kAffineTransform, 2, 2);
    EXPECT_FALSE(nothing.HasPointPairs());
    EXPECT_FALSE(nothing.HasMathTransform());
    EXPECT_FALSE(BRefTAB::Read(BString(markersOnly), nothing, RezIvur::kAffineTransform, 2, 2));
}

TEST_F(BRefTABTest, WrittenFileReadsBackWithItsPointsAndSystem)
{
    // The Z of 3 and the disabled second point are there to be lost: the format stores neither, so
    // the checks below expect Z 0 and enabled points, not the original values.
    BGeoReference ref = WithPairs({BPointPair(0, 0, 500000.123456789012, 4000000.5, 3.0, BString(L"one"), true),
                                   BPointPair(99, 0, 502970.25, 4000000.5, 0.0, BString(L"two"), false),
                                   BPointPair(0, 49, 500000.125, 3998530.75, 0.0, BString(L"three"), true)});
    ref.SetCoordSys(Epsg("32633"));
    BRefTAB::Write(File("round.tab"), 3, ref, 100, 50, DataFile());

    BGeoReference back;
    BRefTAB::Read(File("round.tab"), 3, back, RezIvur::kAffineTransform, 100, 50);
    std::vector<BPointPair> const& pairs = back.GetPointPairVector();
    ASSERT_EQ(pairs.size(), 3u);
    for (std::size_t i = 0; i < pairs.size(); ++i)
    {
        BPointPair const& original = ref.GetPointPairVector()[i];
        // Eleven decimals are written. Near 500000 neighbouring doubles lie about 5.8e-11 apart,
        // and farther still near 4000000, so a tolerance of 1e-11 in effect asks for the identical
        // value.
        EXPECT_NEAR(pairs[i].GetX(), original.GetX(), 1e-11);
        EXPECT_NEAR(pairs[i].GetY(), original.GetY(), 1e-11);
        EXPECT_EQ(pairs[i].GetColumn(), original.GetColumn());
        EXPECT_EQ(pairs[i].GetRow(), original.GetRow());
        EXPECT_EQ(pairs[i].GetLabel(), original.GetLabel());
        EXPECT_DOUBLE_EQ(pairs[i].GetZ(), 0.0);
        EXPECT_TRUE(pairs[i].IsEnabled());
    }
    // The three points do not lie on one line, so the affine fit with flags 3 succeeds.
    EXPECT_TRUE(back.HasMathTransform());
    ASSERT_TRUE(back.HasCoordSys());
    EXPECT_TRUE(back.GetCoordSys()->IsNearlyEqual(*ref.GetCoordSys()));
}

TEST_F(BRefTABTest, GdalReadsTheWrittenFileBesideItsImageAlike)
{
    std::string const image = Path("image.tif");
    // The image is made with nothing but a size. GDAL is later given only the image path and finds
    // image.tab by its matching base name, so the two names have to stay the same.
    ASSERT_TRUE(GdalRefTest::MakeTiff(image, TiffSpec{100, 50}));
    Affine const affine{30, 0, 500000, 0, -30, 4000000};
    BGeoReference ref = WithAffine(affine);
    ref.SetCoordSys(Epsg("32633"));
    BRefTAB::Write(File("image.tab"), 3, ref, 100, 50, BString(image));

    GdalView const gdal = ReadWithGdal(image);
    ASSERT_TRUE(gdal.hasGeoTransform);
    EXPECT_LT(PixelError(gdal.geoTransform, affine, 100, 50), 1e-9);
    EXPECT_TRUE(SameCoordSys(gdal.projection, WktOf("EPSG:32633"))) << gdal.projection;
}


// ---- the coordinate-system clause, as GDAL and our reader take it back ----

constexpr long kImageWidth = 100;
constexpr long kImageHeight = 50;
// Stands in the target file before each save, so a refused write can be told from one that
// truncated or replaced the file.
constexpr char kOldFile[] = "an older TAB file\n";

// Adds the loaded data source and a real image.tif to the fixture, because GDAL needs an image to
// open beside the TAB file.
class TabCoordSys : public BRefTABTest
{
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on the folder,
    // the data source and the image.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        ASSERT_TRUE(TextRefTest::LoadDataSource());
        ASSERT_TRUE(GdalRefTest::MakeTiff(Path("image.tif"), TiffSpec{kImageWidth, kImageHeight}));
    }

    // A transform in the middle of the system's area of use, 30 units a pixel.
    static BGeoReference OnSystem(RezIvur::BSharedPtr<RezIvur::BCoordSys> const& system, Affine& affine)
    {
        RezIvur::BPoint const centre = system->GetGeodeticExtents().GetCentre();
        RezIvur::BPoint origin = centre;
        // This step suits coordinates in degrees. A projected system gets 30.25 of its own units
        // instead, and its centre must first be converted from geodetic coordinates.
        double pixel = 0.0001;
        if (system->GetType() == RezIvur::BCoordSys::kProjectedCoordSys)
        {
            origin = system->ConvertFromGeodetic(centre);
            pixel = 30.25;
        }
        affine = {pixel, 0, origin.GetX(), 0, -pixel, origin.GetY()};
        BGeoReference ref = WithAffine(affine);
        ref.SetCoordSys(system);
        return ref;
    }

    // Saves the system as image.tab over an older file. Either the save is refused and the older
    // file is as it was, or GDAL and our reader both give back the system and the transform.
    // True when it was written.
    bool SaveReadsBackOrIsRefused(RezIvur::BSharedPtr<RezIvur::BCoordSys> const& system)
    {
        std::string const tab = WriteTab("image.tab", kOldFile);
        Affine affine{};
        BGeoReference const ref = OnSystem(system, affine);
        bool written = true;
        try
        {
            BRefTAB::Write(BString(tab), 3, ref, kImageWidth, kImageHeight, File("image.tif"));
        }
        catch (RezIvur::BGeoReferenceInvalidCoordSysException const&)
        {
            written = false;
        }
        if (!written)
        {
            EXPECT_EQ(TextRefTest::ReadBytes(tab), kOldFile);
            // The overload without flags must refuse the same system, by returning false, and
            // again leave the older file and the folder untouched. The image is the only neighbour
            // allowed.
            EXPECT_FALSE(BRefTAB::Write(BString(tab), ref, kImageWidth, kImageHeight, File("image.tif")));
            EXPECT_EQ(TextRefTest::ReadBytes(tab), kOldFile);
            EXPECT_EQ(TextRefTest::FilesBeside(tab), QStringList({"image.tif"}));
            return false;
        }

        std::string const wkt = system->ToWKT(RezIvur::BCoordSys::kWKT2).ToUtf8();
        GdalView const gdal = ReadWithGdal(Path("image.tif"));
        EXPECT_TRUE(gdal.hasGeoTransform);
        EXPECT_LT(PixelError(gdal.geoTransform, affine, kImageWidth, kImageHeight), 1e-9);
        EXPECT_TRUE(SameSystemToProj(gdal.projection, wkt)) << gdal.projection << "\n" << wkt;

        BGeoReference back;
        // Flags 3 make the read throw if either the transform or the clause cannot be used, so a
        // partial result cannot slip through.
        BRefTAB::Read(BString(tab), 3, back, RezIvur::kAffineTransform, kImageWidth, kImageHeight);
        EXPECT_TRUE(back.HasCoordSys() && back.GetCoordSys()->IsNearlyEqual(*system));
        // Reorders the numbers into GDAL's layout, origin first in each row: {30.25, 0, X, 0,
        // -30.25, Y} becomes {X, 30.25, 0, Y, 0, -30.25}.
        EXPECT_LT(PixelError(GdalRefTest::GeoTransform{affine[2], affine[0], affine[1], affine[5], affine[3], affine[4]},
                             AffineOf(back), kImageWidth, kImageHeight),
                  1e-6);
        return true;
    }
};

// Cuts out the text from "CoordSys " up to the end of that line, leaving the Units line behind. If
// no newline follows, the length exceeds what is left and substr stops at the end of the text;
// without a clause the result is empty.
std::string ClauseLine(std::string const& tab)
{
    std::size_t const at = tab.find("CoordSys ");
    return at == std::string::npos ? std::string() : tab.substr(at, tab.find('\n', at) - at);
}

TEST_F(TabCoordSys, BritishNationalGridIsWrittenOnOSGB1936AndGdalReadsItBack)
{
    Affine const affine{25, 0, 530000, 0, -25, 180000};
    BGeoReference ref = WithAffine(affine);
    ref.SetCoordSys(Epsg("27700"));
    BRefTAB::Write(File("image.tab"), 3, ref, kImageWidth, kImageHeight, File("image.tif"));

    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The parameters after the first two numbers are left to the comparisons below.
    EXPECT_EQ(ClauseLine(*TextRefTest::ReadBytes(Path("image.tab"))).rfind("CoordSys Earth Projection 8, 79, ", 0), 0u)
        << *TextRefTest::ReadBytes(Path("image.tab"));
    GdalView const gdal = ReadWithGdal(Path("image.tif"));
    ASSERT_TRUE(gdal.hasGeoTransform);
    EXPECT_LT(PixelError(gdal.geoTransform, affine, kImageWidth, kImageHeight), 1e-9);
    EXPECT_TRUE(SameCoordSys(gdal.projection, WktOf("EPSG:27700"))) << gdal.projection;

    BGeoReference back;
    BRefTAB::Read(File("image.tab"), 3, back, RezIvur::kAffineTransform, kImageWidth, kImageHeight);
    ASSERT_TRUE(back.HasCoordSys());
    EXPECT_TRUE(back.GetCoordSys()->IsNearlyEqual(*Epsg("27700")));
    // A clause names no system; the one read back is named after the EPSG system it is.
    EXPECT_EQ(back.GetCoordSys()->GetName(), Epsg("27700")->GetName());
    EXPECT_EQ(back.GetCoordSys()->GetIdentifier(BString(L"EPSG")).GetCode(), BString(L"27700"));
}

TEST_F(TabCoordSys, AClauseOfAnotherSystemIsRefusedBeforeAnythingIsWritten)
{
    // The Swiss oblique Mercator has no MapInfo form that reads back as the same projection.
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const swiss = Epsg("21781");
    BString const clause = RezIvur::BCoordSysRepository::Instance()->WriteCoordSysToMIFString(*swiss);
    // Both preconditions matter: the clause exists, yet does not describe the system. That
    // separates this case from a system with no clause at all.
    ASSERT_FALSE(clause.IsEmpty());
    ASSERT_FALSE(RezIvur::BCoordSysRepository::Instance()->IsMIFClauseOf(clause, *swiss));

    std::string const tab = WriteTab("image.tab", kOldFile);
    Affine affine{};
    BGeoReference const ref = OnSystem(swiss, affine);
    // The refusal must hold for each of these flag values. Clearing bit 1 brings in the default
    // clause only when the engine has none to offer, not when the clause it offers is wrong.
    for (unsigned int flags : {3u, 1u, 0u})
    {
        auto const refused = Catch<RezIvur::BGeoReferenceInvalidCoordSysException>(
            [&] { BRefTAB::Write(BString(tab), flags, ref, kImageWidth, kImageHeight, File("image.tif")); });
        ASSERT_TRUE(refused.has_value()) << flags;
        EXPECT_EQ(refused->GetLocation(), BString(L"BRefTAB::Write"));
        EXPECT_NE(refused->GetDetails().find(clause), std::wstring::npos) << refused->GetDetails().ToUtf8();
        EXPECT_EQ(TextRefTest::ReadBytes(tab), kOldFile) << flags;
    }
    // The capture has to exist before the call. The overload without flags returns only false, so
    // the debug log is where the refusal leaves a message.
    TextRefTest::LogCapture log;
    EXPECT_FALSE(BRefTAB::Write(BString(tab), ref, kImageWidth, kImageHeight, File("image.tif")));
    EXPECT_EQ(TextRefTest::ReadBytes(tab), kOldFile);
    EXPECT_EQ(TextRefTest::FilesBeside(tab), QStringList({"image.tif"}));
    EXPECT_FALSE(log.At(RezIvur::kLogDebug).empty());
}

struct NationalSystem
{
    char const* epsg;
    // GDAL's MapInfo exporter has a clause that reads back as the system: its datum is in
    // MapInfo's table, and the projection has a MapInfo form with all its parameters.
    bool hasAClause;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NationalSystem. Failure messages then show EPSG:27700 rather than the raw bytes of the struct.
void PrintTo(NationalSystem const& system, std::ostream* out)
{
    *out << "EPSG:" << system.epsg;
}

class NationalSystems : public TabCoordSys, public ::testing::WithParamInterface<NationalSystem>
{
};

TEST_P(NationalSystems, ReadBackAlikeOrAreRefused)
{
    // Compares in both directions: the test fails if a listed system stops being written, and also
    // if one expected to be refused is suddenly accepted.
    EXPECT_EQ(SaveReadsBackOrIsRefused(Epsg(GetParam().epsg)), GetParam().hasAClause);
}

// The last argument names each case, such as EPSG27700, in place of an index. Test names must be
// unique and may hold only letters, digits and underscores, hence no colon.
INSTANTIATE_TEST_SUITE_P(
    Europe, NationalSystems,
    ::testing::Values(NationalSystem{"27700", true},
                      // DHDN, Amersfoort and MGI: only a custom datum, which reads back unnamed.
                      NationalSystem{"31467", false}, NationalSystem{"28992", false}, NationalSystem{"31287", false},
                      // Swiss oblique Mercator reads back as another projection method.
                      NationalSystem{"21781", false}, NationalSystem{"2056", false},
                      // The exporter's LAEA clause drops the false easting and northing.
                      NationalSystem{"3035", false}, NationalSystem{"28355", true}),
    [](::testing::TestParamInfo<NationalSystem> const& param) { return std::string("EPSG") + param.param.epsg; });

TEST_F(TabCoordSys, TheSystemsOfTheBaseDataSourceReadBackAlikeOrAreRefused)
{
    Kozavir::DS::CDataSource const& source = RezIvur::BCoordSysRepository::Instance()->GetDSInstance();
    std::vector<std::string> refused;
    std::set<std::wstring> zonedFamilies;
    for (Kozavir::DS::CSystemEntry const& entry : source.GetSystems())
    {
        // Every datum and projection of the data source, one zone of each zoned family.
        std::size_t const zone = entry.code.find(L"_zone_");
        // The part before "_zone_" is the family. Inserting it succeeds only the first time, so
        // A_zone_1 would be tested and A_zone_2 skipped; codes without that part are never
        // skipped.
        if (zone != std::wstring::npos && !zonedFamilies.insert(entry.code.substr(0, zone)).second)
            continue;
        SCOPED_TRACE(BString(entry.code).ToUtf8());
        RezIvur::BSharedPtr<RezIvur::BCoordSys> const system(
            RezIvur::BCoordSysRepository::Instance()->GetCoordSys(RezIvur::BIdentifier(L"GC", BString(entry.code))));
        ASSERT_TRUE(system && system->IsValid());
        // Each round starts by writing the older file again, so the result of one system cannot
        // leak into the next.
        if (!SaveReadsBackOrIsRefused(system))
            refused.push_back(BString(entry.code).ToUtf8());
    }
    // MapInfo has no RGF93 of its own: its nearest, the bare GRS 80 datum, reads back as another one.
    EXPECT_EQ(refused, std::vector<std::string>{"RGF93_coordinate_system"});
}

} // namespace

// Other programs write control points at fractional pixels; GDAL takes them as written.
TEST_F(BRefTABTest, FractionalPixelPositionsReadAsGdalReadsThem)
{
    std::string const image = Path("image.tif");
    ASSERT_TRUE(GdalRefTest::MakeTiff(image, TiffSpec{100, 50}));
    // The fractions differ from point to point on purpose: they give a slightly skewed transform.
    // Cut down to (0, 0), (99, 0) and (0, 49), the same coordinates would give one without any
    // skew, and the comparison with GDAL would fail.
    WriteTab("image.tab", std::string(kHeader) +
                              "  (500000, 4000000) (0.5, 0.5) Label \"a\",\n"
                              "  (502985, 4000000) (99.5, 0.25) Label \"b\",\n"
                              "  (500000, 3998515) (0.75, 49.5) Label \"c\"\n"
                              "CoordSys Earth Projection 8, 104, \"m\", 15, 0, 0.9996, 500000, 0\nUnits \"m\"\n");
    GdalView const gdal = ReadWithGdal(image);
    ASSERT_TRUE(gdal.hasGeoTransform);

    BGeoReference ref;
    BRefTAB::Read(File("image.tab"), 3, ref, RezIvur::kAffineTransform, 100, 50);
    ASSERT_EQ(ref.GetPointPairVector().size(), 3u);
    // Checks the fractional position itself, so that a rounded column or row shows up here and not
    // just as a difference in the fitted transform.
    EXPECT_DOUBLE_EQ(ref.GetPointPairVector()[1].GetPixelColumn(), 99.5);
    EXPECT_DOUBLE_EQ(ref.GetPointPairVector()[1].GetPixelRow(), 0.25);
    EXPECT_LT(PixelError(gdal.geoTransform, AffineOf(ref), 100, 50), 1e-9);
}
