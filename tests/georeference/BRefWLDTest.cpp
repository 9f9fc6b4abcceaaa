/*
 * Checks how BRefWLD carries an affine transform between a BGeoReference and a six-line world
 * file. WithAffine builds the reference, Write produces the file, and the result is judged by its
 * bytes, by GDAL's own reading of it, or by Read followed by AffineOf. Read and Write each come in
 * two forms: one takes flags, whose bit 0 makes some refusals stricter, and the other takes none
 * and returns a bool. The transform's c and f belong to the corner of the upper-left pixel but the
 * file stores its centre, so half a pixel is added on writing and taken off on reading. Failure
 * tests also check that no transform is set and no existing file is changed.
 */
#include "georeference/BRefWLD.h"

#include "support/TextRefPlatformSupport.h"
#include "support/TextRefTestSupport.h"

#include "Platform/RezIvur/BFileAccessException.h"
#include "Platform/RezIvur/BGDALDriverGuard.h"
#include "Platform/RezIvur/BGeoReferenceInvalidReferenceFileException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidTransformException.h"
#include "Platform/RezIvur/BGeoReferenceWriteException.h"
#include "Platform/RezIvur/BMathTransform.h"

#include <gdal.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

using GeoReferenceManager::BRefWLD;
using RezIvur::BGeoReference;
using RezIvur::BMathTransform;
using RezIvur::BString;

namespace
{

using Affine = std::array<double, 6>; // a, b, c, d, e, f

// The order is x = a·column + b·row + c and y = d·column + e·row + f. If the platform refuses the
// six values, the reference comes back without a transform instead of failing here.
BGeoReference WithAffine(Affine const& t)
{
    std::unique_ptr<BMathTransform> const transform(BMathTransform::CreateAffine(t[0], t[1], t[2], t[3], t[4], t[5]));
    BGeoReference ref;
    if (transform)
        ref.SetMathTransform(*transform);
    return ref;
}

// The reference must already hold an affine transform, because the pointer is used without a test.
Affine AffineOf(BGeoReference const& ref)
{
    Affine t{};
    ref.GetMathTransform()->GetAffineParameters(t[0], t[1], t[2], t[3], t[4], t[5]);
    return t;
}

// The tolerance is absolute and the same for all six values, so it has to suit the smallest of
// them as well as the large offsets.
void ExpectNear(Affine const& actual, Affine const& expected, double tolerance)
{
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "parameter " << "abcdef"[i];
}

// A quadratic fitted to six points: a transform that has no affine parameters.
BGeoReference WithPolynomial()
{
    std::vector<RezIvur::BPointPair> pairs;
    int const pixels[6][2] = {{0, 0}, {100, 0}, {0, 100}, {100, 100}, {50, 20}, {20, 70}};
    // Each pair follows x = 10·column + 0.01·column·row and y = -10·row + 0.002·column². Pixel
    // (100, 100) goes to (1100, -980), for example. The product and square terms are what an
    // affine transform cannot express.
    for (auto const& p : pixels)
        pairs.emplace_back(p[0], p[1], 10.0 * p[0] + 0.01 * p[0] * p[1], -10.0 * p[1] + 0.002 * p[0] * p[0], 0.0,
                           BString(L"p"), true);
    BGeoReference ref;
    ref.SetPointPairVector(pairs, RezIvur::kQuadraticPolynomialTransform, 100, 100);
    return ref;
}

TEST(WorldFileWrite, NorthUpExampleGivesTheSixLinesExactly)
{
    TextRefTest::Folder folder;
    // The lines hold a, d, b, e and then the centre: 1000 + 2/2 = 1001 and 5000 - 2/2 = 4999.
    BRefWLD::Write(folder.File("n.tfw"), 1u, WithAffine({2, 0, 1000, 0, -2, 5000}));
    EXPECT_EQ(TextRefTest::ReadBytes(folder.Path("n.tfw")),
              "2.0000000000000000\n0.0000000000000000\n0.0000000000000000\n-2.0000000000000000\n1001.0000000000000\n"
              "4999.0000000000000\n");
    // The form without flags must give the same bytes as the one with flags.
    ASSERT_TRUE(BRefWLD::Write(folder.File("q.tfw"), WithAffine({2, 0, 1000, 0, -2, 5000})));
    EXPECT_EQ(TextRefTest::ReadBytes(folder.Path("q.tfw")), TextRefTest::ReadBytes(folder.Path("n.tfw")));

    BGeoReference read;
    BRefWLD::Read(folder.File("n.tfw"), 1u, read);
    ExpectNear(AffineOf(read), {2, 0, 1000, 0, -2, 5000}, 1e-12);
}

TEST(WorldFileWrite, RotationTermsGoOnLinesTwoAndThreeAndShareTheCentreShift)
{
    TextRefTest::Folder folder;
    BRefWLD::Write(folder.File("r.tfw"), 1u, WithAffine({2, 0.5, 1000, 0.25, -2, 5000}));
    // Line 5 = c + a/2 + b/2, line 6 = f + d/2 + e/2: the centre of the upper-left pixel.
    EXPECT_EQ(TextRefTest::ReadBytes(folder.Path("r.tfw")),
              "2.0000000000000000\n0.25000000000000000\n0.50000000000000000\n-2.0000000000000000\n1001.2500000000000\n"
              "4999.1250000000000\n");
}

// Files written here must mean to GDAL what they mean to us, and GDAL's files to us.
class WorldFileAgainstGdal : public ::testing::TestWithParam<Affine>
{
protected:
    // A fatal failure in SetUp keeps the test body from running with an unusable folder.
    void SetUp() override { ASSERT_TRUE(m_folder.IsValid()); }

    // A small GeoTIFF without georeferencing of its own, so GDAL takes the world file beside it.
    std::string MakeImage(std::string const& name)
    {
        std::string const path = m_folder.Path(name);
        GDALDriverH driver = GDALGetDriverByName("GTiff");
        EXPECT_NE(driver, nullptr);
        GDALDatasetH dataset = GDALCreate(driver, path.c_str(), 4, 3, 1, GDT_Byte, nullptr);
        EXPECT_NE(dataset, nullptr);
        // Closing writes the image to disk, where GdalAffine later opens it by path.
        GDALClose(dataset);
        return path;
    }

    // GDAL keeps its six values as c, a, b, f, d, e, so they are put back into our order here. Its
    // origin is the pixel corner too, so no half-pixel shift is needed.
    Affine GdalAffine(std::string const& image)
    {
        GDALDatasetH dataset = GDALOpen(image.c_str(), GA_ReadOnly);
        EXPECT_NE(dataset, nullptr);
        double gt[6] = {};
        // GDAL reports a failure when it finds no transform, so a world file it did not pick up
        // shows here and not only as wrong numbers.
        EXPECT_EQ(GDALGetGeoTransform(dataset, gt), CE_None);
        GDALClose(dataset);
        return {gt[1], gt[2], gt[0], gt[4], gt[5], gt[3]};
    }

    // Declared before the folder, so it is built first and destroyed last, and the GDAL calls of a
    // test fall within its life.
    RezIvur::BGDALDriverGuard m_gdal;
    TextRefTest::Folder m_folder;
};

TEST_P(WorldFileAgainstGdal, GdalReadsOurFileToTheSameTransform)
{
    // The image and the world file must share their base name, since GDAL looks for the .tfw
    // beside the .tif under that name.
    std::string const image = MakeImage("ours.tif");
    // Bit 0 clear: the quarter turn has a = e = 0, which the strict test refuses under bit 0.
    BRefWLD::Write(m_folder.File("ours.tfw"), 0u, WithAffine(GetParam()));
    ExpectNear(GdalAffine(image), GetParam(), 1e-9);
}

TEST_P(WorldFileAgainstGdal, WeReadGdalsFileToTheSameTransform)
{
    Affine const& t = GetParam();
    // The inverse of the reordering in GdalAffine.
    double const gt[6] = {t[2], t[0], t[1], t[5], t[3], t[4]};
    std::string const base = m_folder.Path("theirs.tif");
    // GDAL puts the extension "tfw" in place of "tif" and does its own shift from corner to
    // centre. No image is needed, only the name. The cast is there because the C function takes a
    // non-const pointer.
    ASSERT_TRUE(GDALWriteWorldFile(base.c_str(), "tfw", const_cast<double*>(gt)));
    BGeoReference strict;
    // Bit 0 may be set here even for the quarter turn: reading accepts a = e = 0 as long as b and
    // d are both nonzero, while writing under bit 0 does not.
    BRefWLD::Read(m_folder.File("theirs.tfw"), 1u, strict);
    ExpectNear(AffineOf(strict), t, 1e-9);
    BGeoReference quiet;
    ASSERT_TRUE(BRefWLD::Read(m_folder.File("theirs.tfw"), quiet));
    ExpectNear(AffineOf(quiet), t, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Transforms, WorldFileAgainstGdal,
                         ::testing::Values(Affine{2, 0, 1000, 0, -2, 5000},          // north-up
                                           Affine{2, 0, 1000, 0, 2, 5000},           // south-up
                                           Affine{1.5, 0.5, 300, 0.25, -1.5, 7000}, // rotated and sheared
                                           Affine{0, 3, 10, 3, 0, 20},               // a quarter turn
                                           Affine{-0.5, 0, 0, 0, 0.5, 0}));          // mirrored both ways

// A geographic pixel of a few centimetres on an image 100,000 pixels wide: a value cut to 12
// decimals moves the far corner by a tenth of a pixel.
TEST_F(WorldFileAgainstGdal, TheFarCornerOfAWideImageStaysWithinAMillionthOfAPixel)
{
    // This test must not call GetParam, because a TEST_F on this fixture has no parameter.
    constexpr int kWidth = 100000;
    // Rounded to 12 decimals this is 0.000000552847, off by about 4.2e-13. Over 100,000 columns
    // that adds up to 4.2e-8, or about 0.08 of a pixel.
    constexpr double kPixel = 5.5284657534e-7;
    std::string const image = m_folder.Path("wide.tif");
    GDALDatasetH dataset = GDALCreate(GDALGetDriverByName("GTiff"), image.c_str(), kWidth, 1, 1, GDT_Byte, nullptr);
    ASSERT_NE(dataset, nullptr);
    GDALClose(dataset);
    Affine const t{kPixel, 0, 143.596111111111, 0, -kPixel, -37.1700000000001};
    BRefWLD::Write(m_folder.File("wide.tfw"), 1u, WithAffine(t));

    std::string const text = *TextRefTest::ReadBytes(m_folder.Path("wide.tfw"));
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    Affine const gdal = GdalAffine(image);
    // Rows 0 and 1 are the top and bottom edges of the one-row image, both taken at its right
    // edge, where an error in a or d has grown the most.
    for (double const row : {0.0, 1.0})
    {
        double const x = gdal[0] * kWidth + gdal[1] * row + gdal[2] - (t[0] * kWidth + t[1] * row + t[2]);
        double const y = gdal[3] * kWidth + gdal[4] * row + gdal[5] - (t[3] * kWidth + t[4] * row + t[5]);
        // Dividing by the pixel size turns the distance into pixels. Neighbouring doubles near
        // 143.6 lie about 2.8e-14 apart, or 5e-8 of a pixel, so the limit leaves room for
        // rounding.
        EXPECT_LT(std::hypot(x, y) / kPixel, 1e-6) << text;
    }
    BGeoReference back;
    BRefWLD::Read(m_folder.File("wide.tfw"), 1u, back);
    ExpectNear(AffineOf(back), t, 1e-12);
}

TEST(WorldFileRead, DegenerateTestIsExactWhenStrictAndToleratedWhenQuiet)
{
    TextRefTest::Folder folder;
    // A file needs a and e both nonzero, or b and d both nonzero. Here d is 0, so all depends on a
    // = 1e-8: the strict form compares with exact zero and accepts it, the quiet one takes it for
    // zero and refuses.
    TextRefTest::WriteBytes(folder.Path("tiny.tfw"), "1e-8\n0\n0.5\n-2\n10\n20\n");
    BGeoReference strict;
    BRefWLD::Read(folder.File("tiny.tfw"), 1u, strict);
    EXPECT_TRUE(strict.HasMathTransform());

    // Created after the strict read, so the message found below can only come from the quiet one.
    TextRefTest::LogCapture log;
    BGeoReference quiet;
    EXPECT_FALSE(BRefWLD::Read(folder.File("tiny.tfw"), quiet));
    EXPECT_FALSE(quiet.HasMathTransform());
    EXPECT_TRUE(log.Contains(RezIvur::kLogDebug, "BRefWLD::Read Failure A & E (or B & C) are zero!"));
}

TEST(WorldFileRead, IgnoresTextAfterTheNumberAndLinesAfterTheSixth)
{
    TextRefTest::Folder folder;
    // Leading blanks, trailing words and an exponent are all accepted. The centre 1001, 4999 goes
    // back to the corner 1000, 5000.
    TextRefTest::WriteBytes(folder.Path("x.tfw"), "  2 metres\r\n0\r\n0\r\n-2.0e0 y\r\n1001\r\n4999 \r\nnot a line\r\n");
    BGeoReference ref;
    ASSERT_TRUE(BRefWLD::Read(folder.File("x.tfw"), ref));
    ExpectNear(AffineOf(ref), {2, 0, 1000, 0, -2, 5000}, 1e-12);
}

struct StrictReadFailure
{
    char const* name;
    char const* bytes; // null: no file at all
    // %P stands for the path, which is known only when the test has its folder.
    std::string details;
};

class WorldFileStrictReadFailures : public ::testing::TestWithParam<StrictReadFailure>
{
};

TEST_P(WorldFileStrictReadFailures, ThrowWithTheirTextsWhateverTheFlags)
{
    TextRefTest::Folder folder;
    std::string const path = folder.Path("f.tfw");
    if (GetParam().bytes != nullptr)
        TextRefTest::WriteBytes(path, GetParam().bytes);
    std::string details = GetParam().details;
    // Each details text must contain %P: if find came back empty-handed, replace would throw
    // std::out_of_range.
    details.replace(details.find("%P"), 2, path);
    // These failures do not depend on bit 0, unlike a transform that the platform refuses.
    for (unsigned int flags : {0u, 1u})
    {
        BGeoReference ref;
        // The copy keeps only the base part of the exception. Details and location are compared,
        // but not the exact type.
        std::optional<RezIvur::BException> error;
        try
        {
            BRefWLD::Read(BString(path), flags, ref);
        }
        catch (RezIvur::BException const& e)
        {
            error = e;
        }
        ASSERT_TRUE(error.has_value()) << flags;
        EXPECT_EQ(TextRefTest::Narrow(error->GetDetails()), details);
        EXPECT_EQ(TextRefTest::Narrow(error->GetLocation()), "BRefWLD::Read");
        EXPECT_FALSE(ref.HasMathTransform());
        BGeoReference quiet;
        // The quiet form meets the same file with a false return instead of an exception.
        EXPECT_FALSE(BRefWLD::Read(BString(path), quiet));
    }
}

// "Line is empty" names the first line missing at the end of the file. A blank line with others
// after it counts as 0 instead, so the blank fourth line fails later, in the zero test, because e,
// b and d are all 0. Number parsing in the C library accepts "nan", so that case needs a check of
// its own.
INSTANTIATE_TEST_SUITE_P(
    Files, WorldFileStrictReadFailures,
    ::testing::Values(
        StrictReadFailure{"Missing", nullptr, "Could not open the reference file <%P> for reading."},
        StrictReadFailure{"FiveLines", "1\n0\n0\n-1\n0\n",
                          "File <%P> is an invalid WLD file.  World files require 6 lines that define an Affine "
                          "transform, line (6) is empty"},
        StrictReadFailure{"Empty", "",
                          "File <%P> is an invalid WLD file.  World files require 6 lines that define an Affine "
                          "transform, line (1) is empty"},
        StrictReadFailure{"BlankFourthLineWithZeroRotation", "1\n0\n0\n\n0\n0\n",
                          "File <%P> is an invalid WLD file.  A & E (or B & C) are zero"},
        StrictReadFailure{"NotANumber", "1\n0\n0\nnan\n0\n0\n",
                          "File <%P> is an invalid WLD file.  It holds a value that is not a finite number"}),
    [](auto const& testInfo) { return std::string(testInfo.param.name); });

TEST(WorldFileRead, BlankFourthLineIsAcceptedWhenTheRotationTermsCarryTheTransform)
{
    TextRefTest::Folder folder;
    // a = 1, d = 3, b = 2 and the blank line gives e = 0, so b and d satisfy the zero test. The
    // corner is c = 0 - 1/2 - 2/2 = -1.5 and f = 0 - 3/2 - 0 = -1.5.
    TextRefTest::WriteBytes(folder.Path("b.tfw"), "1\n3\n2\n\n0\n0\n");
    BGeoReference ref;
    BRefWLD::Read(folder.File("b.tfw"), 1u, ref);
    ExpectNear(AffineOf(ref), {1, 2, -1.5, 3, 0, -1.5}, 1e-12);
}

TEST(WorldFileRead, ATransformThePlatformRefusesIsThrownOnlyUnderBitZero)
{
    TextRefTest::Folder folder;
    // None of the four terms is zero, so the file passes the zero test and is refused only when
    // the transform is created.
    TextRefTest::WriteBytes(folder.Path("s.tfw"), "1\n1\n1\n1\n0\n0\n"); // a·e − b·d = 0
    TextRefTest::LogCapture log;
    BGeoReference ref;
    auto const error = TextRefTest::Catch<RezIvur::BGeoReferenceInvalidTransformException>(
        [&] { BRefWLD::Read(folder.File("s.tfw"), 1u, ref); });
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(TextRefTest::Narrow(error->GetDetails()).find("Failed creating Affine(1.000000 1.000000"),
              std::string::npos);
    EXPECT_FALSE(log.At(RezIvur::kLogDebug).empty());

    // With bit 0 clear the same refusal ends the call without an exception, so a caller has to ask
    // HasMathTransform.
    BRefWLD::Read(folder.File("s.tfw"), 0u, ref);
    EXPECT_FALSE(ref.HasMathTransform());
    EXPECT_FALSE(BRefWLD::Read(folder.File("s.tfw"), ref));
}

TEST(WorldFileWrite, RefusedWritesLeaveAnExistingFileUntouched)
{
    TextRefTest::Folder folder;
    std::string const path = folder.Path("keep.tfw");
    std::string const good = "1\n0\n0\n-1\n0.5\n-0.5\n";
    TextRefTest::WriteBytes(path, good);

    // Bit 0 makes Write refuse a zero a or e, even though the quarter turn is a valid transform.
    auto const zero = TextRefTest::Catch<RezIvur::BGeoReferenceInvalidTransformException>(
        [&] { BRefWLD::Write(BString(path), 1u, WithAffine({0, 3, 10, 3, 0, 20})); });
    ASSERT_TRUE(zero.has_value());
    EXPECT_EQ(TextRefTest::Narrow(zero->GetDetails()),
              "Can't write reference to WLD file <" + path + ">. A (0.000000) and/or E (0.000000) is zero");
    EXPECT_EQ(TextRefTest::ReadBytes(path), good);

    // Without affine parameters there is nothing to write, so this refusal holds whatever the
    // flags.
    for (unsigned int flags : {0u, 1u})
    {
        auto const polynomial = TextRefTest::Catch<RezIvur::BGeoReferenceWriteException>(
            [&] { BRefWLD::Write(BString(path), flags, WithPolynomial()); });
        ASSERT_TRUE(polynomial.has_value()) << flags;
        EXPECT_EQ(TextRefTest::Narrow(polynomial->GetDetails()), "Couldn't determine the Affine Referencing Parameters");
        EXPECT_EQ(TextRefTest::ReadBytes(path), good);
    }
    // The form that returns a bool throws here as well; its false return does not cover every
    // failure.
    EXPECT_TRUE(TextRefTest::Catch<RezIvur::BGeoReferenceWriteException>(
                    [&] { BRefWLD::Write(BString(path), WithPolynomial()); })
                    .has_value());
    EXPECT_EQ(TextRefTest::ReadBytes(path), good);
    // A refused write must not leave a temporary file next to the target either.
    EXPECT_TRUE(TextRefTest::FilesBeside(path).isEmpty());
}

TEST(WorldFileWrite, ZeroDiagonalIsWrittenWhenBitZeroIsClearAndByTheQuietWriter)
{
    TextRefTest::Folder folder;
    std::string const expected =
        "0.0000000000000000\n3.0000000000000000\n3.0000000000000000\n0.0000000000000000\n11.500000000000000\n"
        "21.500000000000000\n";
    // Half a pixel comes from the rotation terms alone: 10 + 3/2 = 11.5 and 20 + 3/2 = 21.5.
    BRefWLD::Write(folder.File("s.tfw"), 0u, WithAffine({0, 3, 10, 3, 0, 20}));
    EXPECT_EQ(TextRefTest::ReadBytes(folder.Path("s.tfw")), expected);
    ASSERT_TRUE(BRefWLD::Write(folder.File("q.tfw"), WithAffine({0, 3, 10, 3, 0, 20})));
    EXPECT_EQ(TextRefTest::ReadBytes(folder.Path("q.tfw")), expected);
}

TEST(WorldFileWrite, WithoutATransformNothingIsWritten)
{
    TextRefTest::Folder folder;
    TextRefTest::LogCapture log;
    // A reference without a transform is no exception even under bit 0. The call returns and logs,
    // and the file is not created.
    BRefWLD::Write(folder.File("none.tfw"), 1u, BGeoReference());
    EXPECT_FALSE(BRefWLD::Write(folder.File("none.tfw"), BGeoReference()));
    EXPECT_FALSE(TextRefTest::Exists(folder.Path("none.tfw")));
    EXPECT_TRUE(log.Contains(RezIvur::kLogDebug, "BRefWLD::Write Reference type requires valid MathTransform."));
}

TEST(WorldFileWrite, AnUnwritablePlaceIsAFileAccessFailure)
{
    TextRefTest::Folder folder;
    // The parent folders do not exist, so opening the file for writing fails.
    BString const nowhere = folder.File("no/such/folder/x.tfw");
    auto const strict = TextRefTest::Catch<RezIvur::BFileAccessException>(
        [&] { BRefWLD::Write(nowhere, 1u, WithAffine({1, 0, 0, 0, -1, 0})); });
    ASSERT_TRUE(strict.has_value());
    EXPECT_EQ(TextRefTest::Narrow(strict->GetDetails()),
              "Couldn't open WLD file <" + folder.Path("no/such/folder/x.tfw") + "> for writing.");
    // Both forms throw the same type, but only the one with flags puts the path in its text.
    auto const quiet = TextRefTest::Catch<RezIvur::BFileAccessException>(
        [&] { BRefWLD::Write(nowhere, WithAffine({1, 0, 0, 0, -1, 0})); });
    ASSERT_TRUE(quiet.has_value());
    EXPECT_EQ(TextRefTest::Narrow(quiet->GetDetails()), "WLD write could not open file");
}

} // namespace
