/*
 * Checks reading and writing of a text format that holds control points: a header with version and
 * point count, one row for each point, then a tail that depends on the version. Expected files are
 * spelled out byte by byte, and broken ones are kept in tables run by parameterised tests. As with
 * the other formats, the strict calls throw by flag bits, bit 0 for the transform and bit 1 for
 * the coordinate system, and the quiet ones return a bool. Damage to the header, rows or required
 * tail lines throws whatever the flags are. Reading goes on in stages, so some failures leave the
 * points already in the result.
 */
#include "georeference/BRefRSF.h"

#include "support/TextRefPlatformSupport.h"
#include "support/TextRefTestSupport.h"

#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BGeoReferenceInvalidCoordSysException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidReferenceFileException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidTransformException.h"
#include "Platform/RezIvur/BKozavirException.h"
#include "Platform/RezIvur/BMathTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using GeoReferenceManager::BRefRSF;
using RezIvur::BCoordSys;
using RezIvur::BGeoReference;
using RezIvur::BPointPair;
using RezIvur::BSharedPtr;
using RezIvur::BString;

namespace
{

// Registered while the program's globals are set up, before any test runs, and owned by the test
// framework, which deletes it. The pointer kept below only gives the registration somewhere to
// happen.
class DataSourceEnvironment : public ::testing::Environment
{
public:
    // A fatal failure here keeps the framework from running the tests at all, so they do not fail
    // one by one for want of the data.
    void SetUp() override { ASSERT_TRUE(TextRefTest::LoadDataSource()); }
};

::testing::Environment* const g_dataSource = ::testing::AddGlobalTestEnvironment(new DataSourceEnvironment);

// Asks the repository anew on each call and owns what it gets. Two results are different objects,
// so tests compare the systems themselves and not the pointers.
BSharedPtr<BCoordSys> Utm11()
{
    return BSharedPtr<BCoordSys>(
        RezIvur::BCoordSysRepository::Instance()->GetCoordSys(RezIvur::BIdentifier(L"EPSG", L"32611")));
}

// Parameters follow x = a * column + b * row + c and y = d * column + e * row + f.
BGeoReference WithAffine(double a, double b, double c, double d, double e, double f)
{
    std::unique_ptr<RezIvur::BMathTransform> const transform(RezIvur::BMathTransform::CreateAffine(a, b, c, d, e, f));
    BGeoReference ref;
    ref.SetMathTransform(*transform);
    return ref;
}

// Each point brings a difficulty: more than five decimals in z, a disabled point, a negative
// column with a non-ASCII name, and a name of 300 characters. The x and y fractions are sums of
// powers of two, so they pass through decimal text without loss and can be compared exactly.
std::vector<BPointPair> SamplePoints()
{
    return {
        BPointPair(10, 20, 500000.5, 4000000.125, 12.345678, BString(L"Point one"), true),
        BPointPair(1000, 20, 530000.25, 4000000.0625, 0.0, BString(L"NE"), false),
        BPointPair(-5, 800, 499850.0, 3976000.0, -3.5, BString(L"Caf\u00E9 corner"), true),
        BPointPair(1000, 800, 530000.0, 3976000.0, 100.0, BString(std::wstring(300, L'n')), true),
    };
}

TEST(RsfRoundTrip, PointsNamesFlagsAndSystemComeBack)
{
    ASSERT_TRUE(Utm11()) << "the platform knows EPSG codes without a data source";
    TextRefTest::Folder folder;
    BGeoReference source;
    // The size 1001 by 801 gives columns 0 to 1000 and rows 0 to 800, which just takes in the
    // outermost points.
    source.SetPointPairVector(SamplePoints(), RezIvur::kAffineTransform, 1001, 801);
    source.SetCoordSys(Utm11());
    BRefRSF::Write(folder.File("r.rsf"), 3u, source, 1001, 801);

    auto const bytes = TextRefTest::ReadBytes(folder.Path("r.rsf"));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->substr(0, 4), "4 4\n");
    // Rows put the row before the column and y before x, so the point at column 10, row 20 is
    // written as 20 10. Coordinates get fifteen decimals and z five, which turns 12.345678 into
    // 12.34568.
    EXPECT_NE(bytes->find("\n\"Point one\" 20 10 0 4000000.125000000000000 500000.500000000000000 12.34568 1\n"),
              std::string::npos);
    EXPECT_NE(bytes->find("\n\"NE\" 20 1000 0 4000000.062500000000000 530000.250000000000000 0.00000 0\n"),
              std::string::npos);
    // The accented letter is the single byte E9 in the file; in UTF-8 it would take two.
    EXPECT_NE(bytes->find("\n\"Caf\xE9 corner\" 800 -5 0 "), std::string::npos);
    std::string const wkt = Utm11()->ToWKT().ToUtf8();
    // The fixed tail is four times five bytes for the NONE lines and two for the 0 line, 22 in
    // all. The WKT comes last and has no line end after it.
    EXPECT_EQ(bytes->substr(bytes->size() - wkt.size() - 22), "NONE\nNONE\nNONE\nNONE\n0\n" + wkt);

    for (bool strict : {true, false})
    {
        BGeoReference read;
        if (strict)
            BRefRSF::Read(folder.File("r.rsf"), 3u, read, RezIvur::kAffineTransform, 1001, 801);
        else
            ASSERT_TRUE(BRefRSF::Read(folder.File("r.rsf"), read, RezIvur::kAffineTransform, 1001, 801));
        ASSERT_EQ(read.GetPointPairVector().size(), 4u);
        std::vector<BPointPair> const expected = SamplePoints();
        for (std::size_t i = 0; i < 4; ++i)
        {
            BPointPair const& got = read.GetPointPairVector()[i];
            BPointPair const& want = expected[i];
            EXPECT_EQ(got.GetLabel(), want.GetLabel());
            EXPECT_EQ(got.GetColumn(), want.GetColumn());
            EXPECT_EQ(got.GetRow(), want.GetRow());
            EXPECT_EQ(got.GetX(), want.GetX());
            EXPECT_EQ(got.GetY(), want.GetY());
            // Rounding to five decimals moves z by at most half of the last digit, which is 5e-6.
            EXPECT_NEAR(got.GetZ(), want.GetZ(), 5e-6);
            EXPECT_EQ(got.IsEnabled(), want.IsEnabled());
        }
        ASSERT_TRUE(read.HasMathTransform());
        // The file holds no transform. Equality means that the fit was repeated from the same
        // pixels and unchanged ground coordinates.
        EXPECT_TRUE(*read.GetMathTransform() == *source.GetMathTransform());
        ASSERT_TRUE(read.HasCoordSys());
        EXPECT_TRUE(*read.GetCoordSys() == *Utm11());
    }
}

// Corners use the last pixel index, not the size: column 511 gives x = 2 * 511 + 100 = 1122 and
// row 255 gives y = 900 - 2 * 255 = 390. They run clockwise from NW, and without a system the file
// ends right after the 0.
TEST(RsfWrite, CornerPointsAreMadeFromTheTransform)
{
    TextRefTest::Folder folder;
    BRefRSF::Write(folder.File("c.rsf"), 3u, WithAffine(2, 0, 100, 0, -2, 900), 512, 256);
    EXPECT_EQ(TextRefTest::ReadBytes(folder.Path("c.rsf")),
              "4 4\n"
              "\"NW\" 0 0 0 900.000000000000000 100.000000000000000 0.00000 1\n"
              "\"NE\" 0 511 0 900.000000000000000 1122.000000000000000 0.00000 1\n"
              "\"SE\" 255 511 0 390.000000000000000 1122.000000000000000 0.00000 1\n"
              "\"SW\" 255 0 0 390.000000000000000 100.000000000000000 0.00000 1\n"
              "NONE\nNONE\nNONE\nNONE\n0");
    ASSERT_TRUE(BRefRSF::Write(folder.File("q.rsf"), WithAffine(2, 0, 100, 0, -2, 900), 512, 256));
    EXPECT_EQ(TextRefTest::ReadBytes(folder.Path("q.rsf")), TextRefTest::ReadBytes(folder.Path("c.rsf")));
}

TEST(RsfWrite, NothingToWriteGivesAnEmptyListStrictlyAndFalseQuietly)
{
    TextRefTest::Folder folder;
    BRefRSF::Write(folder.File("e.rsf"), 3u, BGeoReference(), 512, 256);
    // A width of zero has no last column, so no corners can be made even though the transform is
    // good.
    BRefRSF::Write(folder.File("z.rsf"), 3u, WithAffine(1, 0, 0, 0, -1, 0), 0, 256);
    EXPECT_EQ(TextRefTest::ReadBytes(folder.Path("e.rsf")), "4 0\nNONE\nNONE\nNONE\nNONE\n0");
    EXPECT_EQ(TextRefTest::ReadBytes(folder.Path("z.rsf")), "4 0\nNONE\nNONE\nNONE\nNONE\n0");

    std::string const keep = folder.Path("keep.rsf");
    TextRefTest::WriteBytes(keep, "good");
    // The capture has to exist before the call whose messages it is to collect.
    TextRefTest::LogCapture log;
    // The quiet writer decides that there is nothing to write before it touches the file, so the
    // old content stays. The strict one writes a valid list of zero points instead.
    EXPECT_FALSE(BRefRSF::Write(BString(keep), BGeoReference(), 512, 256));
    EXPECT_EQ(TextRefTest::ReadBytes(keep), "good");
    EXPECT_TRUE(log.Contains(RezIvur::kLogDebug, "BRefRSF::Write Reference type requires valid Ground Control Points "
                                                 "or a MathTransform to generate them."));
}

TEST(RsfWrite, RefusedWritesLeaveAnExistingFileUntouched)
{
    TextRefTest::Folder folder;
    std::string const path = folder.Path("keep.rsf");
    TextRefTest::WriteBytes(path, "good");

    BGeoReference noWkt;
    noWkt.SetPointPairVector(SamplePoints(), RezIvur::kNoTransform);
    // A default system has no WKT and no name, which is why the expected message has nothing
    // between the blank and the full stop.
    noWkt.SetCoordSys(BSharedPtr<BCoordSys>(new BCoordSys()));
    auto const wkt = TextRefTest::Catch<RezIvur::BGeoReferenceInvalidCoordSysException>(
        [&] { BRefRSF::Write(BString(path), 2u, noWkt, 100, 100); });
    ASSERT_TRUE(wkt.has_value());
    EXPECT_EQ(TextRefTest::Narrow(wkt->GetDetails()), "Couldn't generate a WKT string for CoordSys .");
    EXPECT_EQ(TextRefTest::ReadBytes(path), "good");

    BGeoReference badTransform;
    // A default transform cannot map the corners, so the failure comes while the points are being
    // made, before the file is replaced.
    badTransform.SetMathTransform(RezIvur::BMathTransform());
    auto const corners = TextRefTest::Catch<RezIvur::BGeoReferenceInvalidTransformException>(
        [&] { BRefRSF::Write(BString(path), 1u, badTransform, 100, 100); });
    ASSERT_TRUE(corners.has_value());
    // Searching backwards from position 0 is a test for the start of the text. The rest of the
    // message comes from the platform and is not pinned down.
    EXPECT_EQ(TextRefTest::Narrow(corners->GetDetails()).rfind("Can't write RSF file <" + path +
                                                                   ">.  When generating GCP's an exception (",
                                                               0),
              0u);
    EXPECT_EQ(TextRefTest::ReadBytes(path), "good");
    // The quiet writer lets this failure through as an exception; false means only that there was
    // nothing to write.
    EXPECT_TRUE(TextRefTest::Catch<RezIvur::BKozavirException>(
                    [&] { BRefRSF::Write(BString(path), badTransform, 100, 100); })
                    .has_value());
    EXPECT_EQ(TextRefTest::ReadBytes(path), "good");
    EXPECT_TRUE(TextRefTest::FilesBeside(path).isEmpty());

    // With the bits clear the same georeferences are written, as far as they go.
    BRefRSF::Write(BString(path), 0u, badTransform, 100, 100);
    // A transform that fails with its bit clear counts as none, which leaves an empty list. The
    // second reference keeps its four points and loses only the system.
    EXPECT_EQ(TextRefTest::ReadBytes(path), "4 0\nNONE\nNONE\nNONE\nNONE\n0");
    BRefRSF::Write(BString(path), 0u, noWkt, 100, 100);
    EXPECT_EQ(TextRefTest::ReadBytes(path)->substr(0, 4), "4 4\n");
}

// One broken file with what both readers make of it. The strict reader always throws for these,
// while quietResult may still be true: the quiet reader accepts a file whose points could be taken
// but whose version or tail is wrong, and also one with a count of zero.
struct StrictFailure
{
    char const* name;
    std::string bytes;
    std::string details; // %P stands for the path
    bool quietResult;
    std::string logLine; // a debug line the strict reader writes; empty for none
};

class RsfStrictReadFailures : public ::testing::TestWithParam<StrictFailure>
{
};

TEST_P(RsfStrictReadFailures, ThrowTheirTextsUnderEveryFlag)
{
    TextRefTest::Folder folder;
    std::string const path = folder.Path("f.rsf");
    TextRefTest::WriteBytes(path, GetParam().bytes);
    std::string details = GetParam().details;
    // Replaces the first mark only, so a text may name the path once at most.
    if (auto const at = details.find("%P"); at != std::string::npos)
        details.replace(at, 2, path);
    // Runs through all four settings of the two bits, since none of them may soften an error in
    // the file's structure.
    for (unsigned int flags = 0; flags < 4; ++flags)
    {
        // A new capture for each round makes sure that the line is logged every time and not just
        // found from an earlier round.
        TextRefTest::LogCapture log;
        BGeoReference ref;
        auto const error = TextRefTest::Catch<RezIvur::BGeoReferenceInvalidReferenceFileException>(
            [&] { BRefRSF::Read(BString(path), flags, ref, RezIvur::kAffineTransform, 100, 100); });
        ASSERT_TRUE(error.has_value()) << "flags " << flags;
        EXPECT_EQ(TextRefTest::Narrow(error->GetDetails()), details) << "flags " << flags;
        EXPECT_EQ(TextRefTest::Narrow(error->GetLocation()), "BRefRSF::Read");
        if (!GetParam().logLine.empty())
        {
            EXPECT_TRUE(log.Contains(RezIvur::kLogDebug, GetParam().logLine)) << "flags " << flags;
        }
    }
    BGeoReference quiet;
    EXPECT_EQ(BRefRSF::Read(BString(path), quiet, RezIvur::kAffineTransform, 100, 100), GetParam().quietResult);
}

// Must stand before kRows3, which is built from it: globals of one source file are initialised in
// the order of their definitions.
std::string const kRow = "\"a\" 0 0 0 10 20 0 1\n";
// Three points not on one line, just enough for an affine transform: x = column + 20 and y = 10 -
// row. Row b has column 100 and x 120, row c has row 100 and y -90.
std::string const kRows3 = kRow + "\"b\" 0 100 0 10 120 0 1\n" + "\"c\" 100 0 0 -90 20 0 1\n";

// A first line of fewer than two characters counts as an empty file, so "4" fails there while "12"
// gets as far as the header check. A comment uses up one of the announced lines: with a count of 3
// only a and b are read, hence 2 against 3. Row numbers in the messages start at 0, so a count of
// 4 with three rows fails at row 3. The version 4 case has its four NONE lines but lacks the line
// after them.
INSTANTIATE_TEST_SUITE_P(
    Files, RsfStrictReadFailures,
    ::testing::Values(
        StrictFailure{"EmptyFile", "", "File <%P> is empty.", false, ""},
        StrictFailure{"OneCharacter", "4\n" + kRow, "File <%P> is empty.", false, ""},
        StrictFailure{"BlankFirstLine", "\n4 1\n" + kRow, "File <%P> is empty.", false, ""},
        StrictFailure{"HeaderOfOneNumber", "12\n" + kRow, "Failed while trying to read the header (12)", false, ""},
        StrictFailure{"CountZero", "4 0\n" + kRow,
                      "File <%P> is an invalid RSF file.  We require at least 1 point, this file only has (0).", true,
                      ""},
        StrictFailure{"CommentAmongTheRows", "4 3\n# surveyed 2024\n" + kRows3,
                      "Number of GCP's in the file (2) does not match the number indicated in the file header (3).",
                      false, "BRefRSF::Read # of points in the header differs from the # of points listed."},
        StrictFailure{"RowWithoutEnabledValue", "4 1\n\"a\" 0 0 0 10 20 0\n", "Failed reading in the row (0) of the GCP's.",
                      false, "BRefRSF::Read Failure parsing referencing points from the line : \"\"a\" 0 0 0 10 20 0\""},
        StrictFailure{"BlankRow", "4 2\n" + kRow + "\n", "Failed reading in the row (1) of the GCP's.", false,
                      "BRefRSF::Read Failure parsing referencing points from the line : \"\""},
        StrictFailure{"UnclosedQuote", "4 1\n\"a 0 0 0 10 20 0 1\n", "Failed reading in the row (0) of the GCP's.",
                      false, ""},
        StrictFailure{"FileEndsWithinTheRows", "4 4\n" + kRows3, "Failed while trying to read in the 3 row of GCP's.",
                      false, ""},
        StrictFailure{"VersionFive", "5 3\n" + kRows3,
                      "File <%P> is an invalid RSF file.  Version (5) has to be between 1 & 4.", true, ""},
        StrictFailure{"VersionFourWithoutTheModLine", "4 3\n" + kRows3 + "NONE\nNONE\nNONE\nNONE\n",
                      "Could not load Version 4 reference mod", true, ""},
        StrictFailure{"VersionThreeWithoutTags", "3 3\n" + kRows3 + "NONE\n",
                      "Could not load Version 3 coordinate system Tags", true, ""}),
    [](auto const& testInfo) { return std::string(testInfo.param.name); });

// The version is checked only after the rows are read and the transform is fitted. A caller that
// catches the strict exception therefore holds a georeference that is already filled, and the
// quiet reader keeps the same points.
TEST(RsfRead, VersionFiveKeepsThePointsReadBeforeTheVersionCheck)
{
    TextRefTest::Folder folder;
    TextRefTest::WriteBytes(folder.Path("v5.rsf"), "5 3\n" + kRows3);
    BGeoReference strict;
    EXPECT_THROW(BRefRSF::Read(folder.File("v5.rsf"), 0u, strict, RezIvur::kAffineTransform, 100, 100),
                 RezIvur::BGeoReferenceInvalidReferenceFileException);
    EXPECT_EQ(strict.GetPointPairVector().size(), 3u);
    EXPECT_TRUE(strict.HasMathTransform());
    BGeoReference quiet;
    ASSERT_TRUE(BRefRSF::Read(folder.File("v5.rsf"), quiet, RezIvur::kAffineTransform, 100, 100));
    EXPECT_EQ(quiet.GetPointPairVector().size(), 3u);
    EXPECT_FALSE(quiet.HasCoordSys());
}

TEST(RsfRead, AWorldFileIsNoRsfFileToTheQuietReader)
{
    // Lines of a world file: the first one would give version 1, 2 or 4 and an unreadable count.
    TextRefTest::Folder folder;
    // Version and count must both be whole numbers. "1.0" and "4.99" break off at the decimal
    // point, "4" is too short for a header, "3 x" has no number for the count and "1 2.5" has a
    // fraction in it.
    for (char const* first : {"1.0", "2.5", "4.99", "1,", "4", "3 x", "1 2.5"})
    {
        TextRefTest::WriteBytes(folder.Path("w.rsf"), std::string(first) + "\n0.0\n0.0\n-2.5\n1001.25\n4998.75\n");
        BGeoReference quiet;
        EXPECT_FALSE(BRefRSF::Read(folder.File("w.rsf"), quiet, RezIvur::kAffineTransform, 100, 100)) << first;
        // A refusal must leave the result empty, so that a caller can go on and try the file as
        // another format with the same object.
        EXPECT_FALSE(quiet.HasPointPairs() || quiet.HasMathTransform() || quiet.HasCoordSys()) << first;
        BGeoReference strict;
        EXPECT_THROW(BRefRSF::Read(folder.File("w.rsf"), 0u, strict, RezIvur::kAffineTransform, 100, 100),
                     RezIvur::BGeoReferenceInvalidReferenceFileException)
            << first;
    }
}

TEST(RsfRead, EarlyVersionsReadNothingAfterTheRows)
{
    TextRefTest::Folder folder;
    for (char const* version : {"1", "2"})
    {
        // Text after the count and a carriage return at the line end are both put up with. The
        // last line would be a broken tail in later versions; here it is not looked at, even with
        // both bits set.
        TextRefTest::WriteBytes(folder.Path("old.rsf"), std::string(version) + " 3 trailing\r\n" + kRows3 + "garbage\n");
        BGeoReference ref;
        BRefRSF::Read(folder.File("old.rsf"), 3u, ref, RezIvur::kAffineTransform, 100, 100);
        EXPECT_EQ(ref.GetPointPairVector().size(), 3u);
        EXPECT_FALSE(ref.HasCoordSys());
    }
}

TEST(RsfRead, VersionThreeTagsNameThePlainTextSystem)
{
    TextRefTest::Folder folder;
    // The first line after the rows is skipped, the next three are projection, datum and units,
    // and what follows is left alone.
    TextRefTest::WriteBytes(folder.Path("v3.rsf"), "3 3\n" + kRows3 + "ignored\nNUTM11\nWGS84\nMETERS\nnot read\n");
    BGeoReference strict;
    BRefRSF::Read(folder.File("v3.rsf"), 3u, strict, RezIvur::kAffineTransform, 100, 100);
    BGeoReference quiet;
    ASSERT_TRUE(BRefRSF::Read(folder.File("v3.rsf"), quiet, RezIvur::kAffineTransform, 100, 100));
    for (BGeoReference const* ref : {&strict, &quiet})
    {
        ASSERT_TRUE(ref->HasCoordSys());
        // A system built from names need not equal the one built from an EPSG code in every
        // detail, so the looser comparison is used.
        EXPECT_TRUE(ref->GetCoordSys()->IsNearlyEqual(*Utm11()));
    }
}

TEST(RsfRead, VersionFourEndingAfterTheModLineHasNoSystemAndNoError)
{
    TextRefTest::Folder folder;
    // Version 4 wants five lines after the rows but not any special content: other words, a blank
    // line and a last line without a line end all pass. With no WKT after them there is no system,
    // which is no error even with bit 1 set.
    TextRefTest::WriteBytes(folder.Path("v4.rsf"), "4 3\n" + kRows3 + "NONE\nnone\nanything\n\n7");
    BGeoReference ref;
    BRefRSF::Read(folder.File("v4.rsf"), 3u, ref, RezIvur::kAffineTransform, 100, 100);
    EXPECT_EQ(ref.GetPointPairVector().size(), 3u);
    EXPECT_FALSE(ref.HasCoordSys());
}

TEST(RsfRead, AFailedFitIsThrownUnderBitZeroAndOtherwiseKeepsThePoints)
{
    TextRefTest::Folder folder;
    // A single point gives two equations for the six affine parameters, so the fit has to fail
    // while the rows themselves are good.
    TextRefTest::WriteBytes(folder.Path("one.rsf"), "2 1\n" + kRow);
    TextRefTest::LogCapture log;
    BGeoReference ref;
    BRefRSF::Read(folder.File("one.rsf"), 0u, ref, RezIvur::kAffineTransform, 100, 100);
    EXPECT_EQ(ref.GetPointPairVector().size(), 1u);
    EXPECT_FALSE(ref.HasMathTransform());
    auto const debug = log.At(RezIvur::kLogDebug);
    // Asserted, not just expected, because the lines below use the first entry. With bit 0 clear
    // this log line is the only sign of the failed fit.
    ASSERT_EQ(debug.size(), 1u);
    EXPECT_EQ(debug[0].rfind("BRefRSF::Read Failure setting the BMathTransform ERROR (", 0), 0u);

    BGeoReference strict;
    auto const error = TextRefTest::Catch<RezIvur::BGeoReferenceInvalidTransformException>(
        [&] { BRefRSF::Read(folder.File("one.rsf"), 1u, strict, RezIvur::kAffineTransform, 100, 100); });
    ASSERT_TRUE(error.has_value());
    // Needed for the search below to mean something: an empty text would be found in any line.
    EXPECT_FALSE(error->GetDetails().IsEmpty());
    EXPECT_NE(debug[0].find(TextRefTest::Narrow(error->GetDetails())), std::string::npos);
}

// A file whose points are good and whose coordinate system cannot be understood, so that bit 1
// alone decides whether the read fails.
struct SystemFailure
{
    char const* name;
    std::string block;
    std::string details;
};

class RsfSystemFailures : public ::testing::TestWithParam<SystemFailure>
{
};

TEST_P(RsfSystemFailures, AreThrownUnderBitOneAndOtherwiseLeaveTheSystemOut)
{
    TextRefTest::Folder folder;
    // Puts the header count and the rows between the version digit and the rest of the block:
    // "3NONE..." becomes "3 3", the three rows, then "NONE...".
    TextRefTest::WriteBytes(folder.Path("s.rsf"),
                            GetParam().block.substr(0, 1) + " 3\n" + kRows3 + GetParam().block.substr(1));
    {
        TextRefTest::LogCapture log;
        BGeoReference ref;
        auto const error = TextRefTest::Catch<RezIvur::BGeoReferenceInvalidCoordSysException>(
            [&] { BRefRSF::Read(folder.File("s.rsf"), 2u, ref, RezIvur::kAffineTransform, 100, 100); });
        ASSERT_TRUE(error.has_value());
        // For the WKT case the text shows how the lines are joined: line ends and leading blanks
        // are dropped, so the comma on its own line follows the quote directly.
        EXPECT_EQ(TextRefTest::Narrow(error->GetDetails()), GetParam().details);
        EXPECT_EQ(log.At(RezIvur::kLogDebug).size(), 1u);
    }
    // Bit 0 has no say over the system, so 0 and 1 must act alike. Points and transform stay and
    // the system is left out.
    for (unsigned int flags : {0u, 1u})
    {
        TextRefTest::LogCapture log;
        BGeoReference ref;
        BRefRSF::Read(folder.File("s.rsf"), flags, ref, RezIvur::kAffineTransform, 100, 100);
        EXPECT_EQ(ref.GetPointPairVector().size(), 3u);
        EXPECT_TRUE(ref.HasMathTransform());
        EXPECT_FALSE(ref.HasCoordSys());
        // Nothing is logged when the error is not asked for, unlike a failed fit, which is logged
        // when its bit is clear.
        EXPECT_TRUE(log.At(RezIvur::kLogDebug).empty());
    }
    BGeoReference quiet;
    EXPECT_TRUE(BRefRSF::Read(folder.File("s.rsf"), quiet, RezIvur::kAffineTransform, 100, 100));
    EXPECT_FALSE(quiet.HasCoordSys());
}

// The first character of block is the version; the rest follows the rows.
INSTANTIATE_TEST_SUITE_P(
    Blocks, RsfSystemFailures,
    ::testing::Values(SystemFailure{"UnknownPlainTextTags", "3NONE\nNO_SUCH_PROJECTION\nNO_SUCH_DATUM\nFURLONGS\n",
                                    "Could not read in RSF version 3 Coordinate System strings NO_SUCH_PROJECTION : "
                                    "NO_SUCH_DATUM : FURLONGS\n"},
                      SystemFailure{"UnreadableWkt", "4NONE\nNONE\nNONE\nNONE\n0\nPROJCS[\"broken\"\n  ,\n",
                                    "Could not parse WKT string <PROJCS[\"broken\",>"}),
    [](auto const& testInfo) { return std::string(testInfo.param.name); });

TEST(RsfWrite, LineEndsInANameBecomeBlanksSoTheRowsStayWhole)
{
    TextRefTest::Folder folder;
    BGeoReference ref;
    std::vector<BPointPair> points = SamplePoints();
    // A raw line feed would split the row in two and upset the count. Each line end turns into one
    // blank, and the quotes keep the last one, so the name comes back as "two lines " with its
    // length unchanged.
    points[0].SetLabel(BString(L"two\nlines\r"));
    ref.SetPointPairVector(points, RezIvur::kAffineTransform, 1001, 801);
    BRefRSF::Write(folder.File("n.rsf"), 3u, ref, 1001, 801);
    BGeoReference read;
    BRefRSF::Read(folder.File("n.rsf"), 3u, read, RezIvur::kAffineTransform, 1001, 801);
    ASSERT_EQ(read.GetPointPairVector().size(), 4u);
    EXPECT_EQ(read.GetPointPairVector()[0].GetLabel(), L"two lines ");
}

TEST(RsfRow, ParsesQuotedAndBareNamesAndRefusesOutOfRangeNumbers)
{
    BPointPair point;
    bool comment = false;
    // Order is name, row, column, a number the writer sets to 0, y, x, z and the enabled value. A
    // bare name ends at the first blank, any non-zero value such as -1 enables the point, and text
    // after the last value is ignored.
    ASSERT_TRUE(BRefRSF::ParseRow("  bare  7 -3 9 1.5e3 -2.25 0 -1 extra", point, comment));
    EXPECT_FALSE(comment);
    EXPECT_EQ(point.GetLabel(), L"bare");
    EXPECT_EQ(point.GetRow(), 7);
    EXPECT_EQ(point.GetColumn(), -3);
    EXPECT_EQ(point.GetY(), 1500.0);
    EXPECT_EQ(point.GetX(), -2.25);
    EXPECT_TRUE(point.IsEnabled());

    // A row marked with # still parses and returns true; only the flag tells the caller to leave
    // it out.
    ASSERT_TRUE(BRefRSF::ParseRow("#\"x\" 0 0 0 0 0 0 1", point, comment));
    EXPECT_TRUE(comment);
    // The row number is above 2147483647, the limit of a 32-bit int, and must be refused rather
    // than wrapped. The same goes for nan and for 1e999, which is beyond the largest double of
    // about 1.8e308, so neither ends up in a point.
    EXPECT_FALSE(BRefRSF::ParseRow("\"a\" 99999999999 0 0 0 0 0 1", point, comment));
    EXPECT_FALSE(BRefRSF::ParseRow("\"a\" 0 0 0 nan 0 0 1", point, comment));
    EXPECT_FALSE(BRefRSF::ParseRow("\"a\" 0 0 0 1e999 0 0 1", point, comment));
}

} // namespace
