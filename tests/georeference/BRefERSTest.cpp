/*
 * Checks that BRefERS turns a georeference into ERS header text and back again, through an
 * overload that takes flags and throws and one without flags that reports by a bool. Tests either
 * write with BRefERS and compare the whole file with the text built by Header, or alter that text
 * in one place, store it in the fixture's folder and read it with both overloads. Results are
 * compared as six affine parameters and a coordinate system, and two tests let GDAL read the
 * header as an outside witness. Whole-file comparison needs the fixed clock, and coordinate system
 * lookups need the data source loaded first.
 */
#include "georeference/BRefERS.h"

#include "support/TextRefPlatformSupport.h"
#include "support/TextRefTestSupport.h"

#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BGDALDriverGuard.h"
#include "Platform/RezIvur/BGeoReferenceInvalidCoordSysException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidReferenceFileException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidTransformException.h"
#include "Platform/RezIvur/BGeoReferenceWriteException.h"
#include "Platform/RezIvur/BMathTransform.h"

#include <gdal.h>
#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <memory>
#include <string>

using GeoReferenceManager::BRefERS;
using RezIvur::BCoordSys;
using RezIvur::BGeoReference;
using RezIvur::BSharedPtr;
using RezIvur::BString;

namespace
{

// Registered during static initialisation, so GoogleTest runs SetUp before the first test.
// GoogleTest owns the object and deletes it, so nothing here may. A fatal failure in SetUp keeps
// the tests from running without their coordinate systems.
class DataSourceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(TextRefTest::LoadDataSource()); }
};

::testing::Environment* const g_dataSource = ::testing::AddGlobalTestEnvironment(new DataSourceEnvironment);

// Gives the moment that Header spells as "Thu Mar  1 09:05:03 GMT 2007"; change the two together.
std::time_t FixedClock()
{
    tm time = {};
    time.tm_year = 2007 - 1900;
    // Months count from 0, so 2 is March.
    time.tm_mon = 2;
    time.tm_mday = 1;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 3;
    // timegm takes the fields as UTC, so the machine's time zone does not move the result; mktime
    // would shift it.
    return timegm(&time);
}

// Every test writes with the same clock; the previous clock comes back afterwards.
class ErsTest : public ::testing::Test
{
protected:
    // SetClock hands back the clock it replaces, which is kept for TearDown. The clock belongs to
    // the class, not to a writer object, so it would otherwise stay fixed for later tests in the
    // same process.
    void SetUp() override { m_previous = BRefERS::SetClock(&FixedClock); }
    void TearDown() override { BRefERS::SetClock(m_previous); }

    // GoogleTest builds a new fixture object for each test and each parameter, so tests that use
    // the same file name do not share a Folder object.
    TextRefTest::Folder m_folder;
    BRefERS::Clock m_previous = nullptr;
};

using Affine = std::array<double, 6>; // a, b, c, d, e, f

// Takes the bare number as text, such as L"32611". Several callers dereference the result at once,
// so the code must exist in the loaded data source.
BSharedPtr<BCoordSys> Epsg(wchar_t const* code)
{
    return BSharedPtr<BCoordSys>(RezIvur::BCoordSysRepository::Instance()->GetCoordSys(RezIvur::BIdentifier(L"EPSG", code)));
}

// The order is x = a * column + b * row + c and y = d * column + e * row + f. Left without a
// coordSys, the reference has none, and the writer then gives RAW for both datum and projection.
BGeoReference Make(Affine const& t, BSharedPtr<BCoordSys> const& coordSys = {})
{
    std::unique_ptr<RezIvur::BMathTransform> const transform(
        RezIvur::BMathTransform::CreateAffine(t[0], t[1], t[2], t[3], t[4], t[5]));
    BGeoReference ref;
    ref.SetMathTransform(*transform);
    if (coordSys)
        ref.SetCoordSys(coordSys);
    return ref;
}

// Dereferences the transform without a check, so call it only on a reference that is expected to
// have one.
Affine AffineOf(BGeoReference const& ref)
{
    Affine t{};
    ref.GetMathTransform()->GetAffineParameters(t[0], t[1], t[2], t[3], t[4], t[5]);
    return t;
}

// Goes through all six parameters without stopping at the first difference, and names each by its
// letter: index 2 picks 'c' out of "abcdef".
void ExpectNear(Affine const& actual, Affine const& expected, double tolerance = 1e-9)
{
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "parameter " << "abcdef"[i];
}

// Serves both as the expected output and as the raw material for altered headers. The numbers
// argument holds two blocks divided by '|': the part before it goes into CellInfo, the part after
// it into RegistrationCoord. Without a '|', find gives npos, npos + 1 wraps to 0, and the whole
// string would land in both blocks.
std::string Header(std::string const& name, std::string const& datum, std::string const& projection,
                   std::string const& numbers)
{
    // The size and band count are fixed at 200 lines, 100 cells per line and 3 bands, so a write
    // compared with this text must pass 100, 200 and, where it takes flags, still produce these
    // same lines. Tabs and the double space in the date count too, as the comparison is byte for
    // byte.
    return "DatasetHeader Begin\n"
           "\tVersion\t\t= \"6.0\"\n"
           "\tName\t\t= \"" + name + "\"\n"
           "\tLastUpdated\t= Thu Mar  1 09:05:03 GMT 2007\n"
           "\tDataFile\t= \"image.tif\"\n"
           "\tDataSetType\t= Translated\n"
           "\tDataType\t= Raster\n"
           "\tByteOrder\t= LSBFirst\n"
           "\tCoordinateSpace Begin\n"
           "\t\tDatum\t\t= \"" + datum + "\"\n"
           "\t\tProjection\t= \"" + projection + "\"\n"
           "\t\tCoordinateType\t= EN\n"
           "\t\tRotation\t= 0:0:0.0\n"
           "\tCoordinateSpace End\n"
           "\tRasterInfo Begin\n"
           "\t\tCellType\t= Unsigned8BitInteger\n"
           "\t\tCellInfo Begin\n" + numbers.substr(0, numbers.find('|')) +
           "\t\tCellInfo End\n"
           "\t\tNrOfLines\t= 200\n"
           "\t\tNrOfCellsPerLine\t= 100\n"
           "\t\tRegistrationCoord Begin\n" + numbers.substr(numbers.find('|') + 1) +
           "\t\tRegistrationCoord End\n"
           "\t\tNrOfBands\t= 3\n"
           "\t\tBandId Begin\n\t\t\tValue\t\t= \"Red\"\n\t\tBandId End\n"
           "\t\tBandId Begin\n\t\t\tValue\t\t= \"Green\"\n\t\tBandId End\n"
           "\t\tBandId Begin\n\t\t\tValue\t\t= \"Blue\"\n\t\tBandId End\n"
           "\t\tRegionInfo Begin\n"
           "\t\t\tType\t\t= Polygon\n"
           "\t\t\tRegionName\t= \"All\"\n"
           "\t\t\tSubRegion\t= {\n"
           "\t\t\t\t0\t0\n"
           "\t\t\t\t0\t100\n"
           "\t\t\t\t200\t100\n"
           "\t\t\t\t200\t0\n"
           "\t\t\t}\n"
           "\t\tRegionInfo End\n"
           "\tRasterInfo End\n"
           "DatasetHeader End\n";
}

// Ydimension is 30 although e in kExample is -30: the header states a cell size without a sign.
// Tests search this text for exact pieces, so a change in spacing or decimals breaks their
// replacements.
std::string const kExampleNumbers = "\t\t\tXdimension\t= 30.000000000000\n"
                                    "\t\t\tYdimension\t= 30.000000000000\n"
                                    "|\t\t\tEastings\t= 500000.000000000000\n"
                                    "\t\t\tNorthings\t= 4000000.000000000000\n";
Affine const kExample = {30, 0, 500000, 0, -30, 4000000};

TEST_F(ErsTest, WritesTheGoldenHeader)
{
    BGeoReference const ref = Make(kExample, Epsg(L"32611"));
    // The folder in "/elsewhere/image.tif" must not reach the header: DataFile is expected to be
    // plain "image.tif". Name is the header's own file name, which is why the two expected texts
    // differ in that line alone.
    BRefERS::Write(m_folder.File("golden.ers"), 3u, ref, 100, 200, BString(L"/elsewhere/image.tif"));
    EXPECT_EQ(TextRefTest::ReadBytes(m_folder.Path("golden.ers")), Header("golden.ers", "WGS84", "NUTM11", kExampleNumbers));
    ASSERT_TRUE(BRefERS::Write(m_folder.File("quiet.ers"), ref, 100, 200, BString(L"image.tif")));
    EXPECT_EQ(TextRefTest::ReadBytes(m_folder.Path("quiet.ers")), Header("quiet.ers", "WGS84", "NUTM11", kExampleNumbers));
}

TEST_F(ErsTest, ReadsItsHeaderBackInBothReaders)
{
    BRefERS::Write(m_folder.File("r.ers"), 3u, Make(kExample, Epsg(L"32611")), 100, 200, BString(L"image.tif"));
    // The file is written once and read by both overloads, so a difference between the passes can
    // come only from the reader.
    for (bool strict : {true, false})
    {
        BGeoReference read;
        if (strict)
            BRefERS::Read(m_folder.File("r.ers"), 3u, read);
        else
            ASSERT_TRUE(BRefERS::Read(m_folder.File("r.ers"), read));
        ExpectNear(AffineOf(read), kExample);
        ASSERT_TRUE(read.HasCoordSys());
        EXPECT_TRUE(*read.GetCoordSys() == *Epsg(L"32611"));
    }
}

TEST_F(ErsTest, GdalReadsOurHeaderToTheSameTransform)
{
    // The guard comes first because the GTiff driver is looked up by name right after it.
    RezIvur::BGDALDriverGuard const gdal;
    std::string const image = m_folder.Path("image.tif");
    // The header names image.tif as its DataFile, so a raster of matching size and band count has
    // to lie beside it before GDAL opens the header. Closing it puts the file on disk.
    GDALDatasetH data = GDALCreate(GDALGetDriverByName("GTiff"), image.c_str(), 100, 200, 3, GDT_Byte, nullptr);
    ASSERT_NE(data, nullptr);
    GDALClose(data);
    BRefERS::Write(m_folder.File("image.ers"), 3u, Make(kExample, Epsg(L"32611")), 100, 200, BString(image));
    GDALDatasetH header = GDALOpen(m_folder.Path("image.ers").c_str(), GA_ReadOnly);
    ASSERT_NE(header, nullptr);
    double gt[6] = {};
    EXPECT_EQ(GDALGetGeoTransform(header, gt), CE_None);
    GDALClose(header);
    // GDAL keeps the origin x in gt[0] and the origin y in gt[3], so the values are reordered to a
    // to f: gt[1] = 30, gt[2] = 0, gt[0] = 500000, gt[4] = 0, gt[5] = -30, gt[3] = 4000000.
    ExpectNear({gt[1], gt[2], gt[0], gt[4], gt[5], gt[3]}, kExample);
}

TEST_F(ErsTest, CellHeightIsReadAsASizeWhateverItsSign)
{
    for (char const* ydim : {"30", "-30"})
    {
        std::string numbers = kExampleNumbers;
        // 28 is the length of the text searched for: 10 for the tag, 1 for the tab, 2 for "= " and
        // 15 for the number. The line break after it stays. Both "30" and "-30" must come back as
        // e = -30.
        numbers.replace(numbers.find("Ydimension\t= 30.000000000000"), 28, std::string("Ydimension\t= ") + ydim);
        TextRefTest::WriteBytes(m_folder.Path("y.ers"), Header("y.ers", "RAW", "RAW", numbers));
        BGeoReference strict;
        BRefERS::Read(m_folder.File("y.ers"), 3u, strict);
        ExpectNear(AffineOf(strict), kExample);
        // RAW for both codes means no coordinate system, and this is not a failure even under
        // flags 3.
        EXPECT_FALSE(strict.HasCoordSys());
        BGeoReference quiet;
        ASSERT_TRUE(BRefERS::Read(m_folder.File("y.ers"), quiet));
        ExpectNear(AffineOf(quiet), kExample);
    }
}

TEST_F(ErsTest, RegistrationCellMovesTheOrigin)
{
    std::string const numbers = "\t\t\tXdimension\t= 30\n\t\t\tYdimension\t= 30\n|"
                                "\t\t\tEastings\t= 500000\n\t\t\tNorthings\t= 4000000\n";
    std::string bytes = Header("cell.ers", "RAW", "RAW", numbers);
    std::string const block = "\t\tRegistrationCoord Begin\n";
    // Puts the two cell tags just ahead of the registration block, inside RasterInfo. They say
    // which cell position the registered coordinates belong to; without them it is the raster's
    // corner.
    bytes.replace(bytes.find(block), block.size(),
                  "\t\tRegistrationCellX\t= 0.5\n\t\tRegistrationCellY\t= 0.5\n" + block);
    TextRefTest::WriteBytes(m_folder.Path("cell.ers"), bytes);
    // The coordinates belong to the point half a cell in and half a cell down, so the corner lies
    // 0.5 * 30 = 15 to the west and 15 to the north: 499985 and 4000015.
    Affine const moved = {30, 0, 500000 - 15, 0, -30, 4000000 + 15};
    BGeoReference strict;
    BRefERS::Read(m_folder.File("cell.ers"), 3u, strict);
    ExpectNear(AffineOf(strict), moved);
    BGeoReference quiet;
    ASSERT_TRUE(BRefERS::Read(m_folder.File("cell.ers"), quiet));
    ExpectNear(AffineOf(quiet), moved);

    RezIvur::BGDALDriverGuard const gdal;
    GDALDatasetH data = GDALCreate(GDALGetDriverByName("GTiff"), m_folder.Path("image.tif").c_str(), 100, 200, 3,
                                   GDT_Byte, nullptr);
    ASSERT_NE(data, nullptr);
    GDALClose(data);
    GDALDatasetH header = GDALOpen(m_folder.Path("cell.ers").c_str(), GA_ReadOnly);
    ASSERT_NE(header, nullptr);
    double gt[6] = {};
    GDALGetGeoTransform(header, gt);
    GDALClose(header);
    // GDAL must place the corner where both readers do, which ties the sign of the shift to an
    // outside reader.
    ExpectNear({gt[1], gt[2], gt[0], gt[4], gt[5], gt[3]}, moved);
}

TEST_F(ErsTest, RotationIsRefusedWhateverTheFlagsAndTheFileIsLeftAsItWas)
{
    std::string const path = m_folder.Path("keep.ers");
    TextRefTest::WriteBytes(path, "a good header");
    // A b of 1e-06 counts as rotation and is the smallest value the message can show with six
    // decimals.
    Affine const rotated = {30, 1e-06, 500000, 0, -30, 4000000};
    // Flags 0 asks for no strictness, yet the write still throws, since the header this writer
    // makes has no place for the shear terms.
    auto const strict = TextRefTest::Catch<RezIvur::BGeoReferenceInvalidTransformException>(
        [&] { BRefERS::Write(BString(path), 0u, Make(rotated), 100, 200, BString(L"image.tif")); });
    ASSERT_TRUE(strict.has_value());
    EXPECT_EQ(TextRefTest::Narrow(strict->GetDetails()),
              "Can't write ERS file <" + path +
                  ">, ERS referencing format does not support rotation in X (0.000001) or Y (0.000000).");
    // The overload without flags throws here as well instead of returning false, but with another
    // exception type and a shorter text that names no file.
    auto const quiet = TextRefTest::Catch<RezIvur::BGeoReferenceWriteException>(
        [&] { BRefERS::Write(BString(path), Make(rotated), 100, 200, BString(L"image.tif")); });
    ASSERT_TRUE(quiet.has_value());
    EXPECT_EQ(TextRefTest::Narrow(quiet->GetDetails()), "ERS referencing format does not support rotation.");
    // The refusal has to come before the target is touched: the old bytes stay and no working file
    // lies beside it.
    EXPECT_EQ(TextRefTest::ReadBytes(path), "a good header");
    EXPECT_TRUE(TextRefTest::FilesBeside(path).isEmpty());

    // A b of 1e-08 is taken as no rotation. The term is dropped, and the bytes equal those of the
    // unrotated example.
    BRefERS::Write(BString(path), 0u, Make({30, 1e-08, 500000, 0, -30, 4000000}), 100, 200, BString(L"image.tif"));
    EXPECT_EQ(TextRefTest::ReadBytes(path), Header("keep.ers", "RAW", "RAW", kExampleNumbers));
}

TEST_F(ErsTest, RowsRunningNorthAreRefusedLikeRotation)
{
    std::string const path = m_folder.Path("keep.ers");
    TextRefTest::WriteBytes(path, "a good header");
    // With e = +30 the rows run north. The readers give -30 whatever the sign of Ydimension, so
    // such a transform could not survive a round trip and is refused.
    Affine const southUp = {30, 0, 500000, 0, 30, 4000000};
    EXPECT_TRUE(TextRefTest::Catch<RezIvur::BGeoReferenceInvalidTransformException>([&] {
                    BRefERS::Write(BString(path), 0u, Make(southUp), 100, 200, BString(L"image.tif"));
                }).has_value());
    EXPECT_TRUE(TextRefTest::Catch<RezIvur::BGeoReferenceWriteException>([&] {
                    BRefERS::Write(BString(path), Make(southUp), 100, 200, BString(L"image.tif"));
                }).has_value());
    EXPECT_EQ(TextRefTest::ReadBytes(path), "a good header");
}

TEST_F(ErsTest, ASystemWithoutAnERMapperCodeIsRawUnderFlagOneAndRefusedUnderFlagsThree)
{
    BSharedPtr<BCoordSys> const swiss = Epsg(L"2056");
    ASSERT_TRUE(swiss);
    // A precondition of the test: if the data source gained an ERMapper code for this system,
    // neither half below would hold.
    ASSERT_TRUE(swiss->GetIdentifier(L"ERMapper").GetCode().IsEmpty());
    BGeoReference const ref = Make({10, 0, 2600000, 0, -10, 1200000}, swiss);

    // Flags 1 lets the write go on with RAW in place of the missing code, so the system is dropped
    // and the transform is kept.
    BRefERS::Write(m_folder.File("one.ers"), 1u, ref, 100, 200, BString(L"image.tif"));
    auto const written = TextRefTest::ReadBytes(m_folder.Path("one.ers"));
    ASSERT_TRUE(written.has_value());
    EXPECT_NE(written->find("\t\tProjection\t= \"RAW\"\n"), std::string::npos);

    std::string const path = m_folder.Path("three.ers");
    auto const error = TextRefTest::Catch<RezIvur::BGeoReferenceInvalidCoordSysException>(
        [&] { BRefERS::Write(BString(path), 3u, ref, 100, 200, BString(L"image.tif")); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(TextRefTest::Narrow(error->GetDetails()), "Can't write ERS file <" + path +
                                                            ">, Can't find an ERMapper code for Projection " +
                                                            TextRefTest::Narrow(swiss->GetName()) + ".");
    // The coordinate system is refused before a file of that name is left on disk.
    EXPECT_FALSE(TextRefTest::Exists(path));
}

TEST_F(ErsTest, WithoutTransformOrSystemTheNumbersAreZeroAndTheCodesRaw)
{
    // An empty reference is written without complaint even under flags 3. The flagged reader would
    // refuse the result, as it throws on a zero cell size.
    BRefERS::Write(m_folder.File("z.ers"), 3u, BGeoReference(), 100, 200, BString(L"image.tif"));
    std::string const zeros = "\t\t\tXdimension\t= 0.000000000000\n\t\t\tYdimension\t= 0.000000000000\n"
                              "|\t\t\tEastings\t= 0.000000000000\n\t\t\tNorthings\t= 0.000000000000\n";
    EXPECT_EQ(TextRefTest::ReadBytes(m_folder.Path("z.ers")), Header("z.ers", "RAW", "RAW", zeros));
}

// One change to the example header and what both readers make of it. The name becomes part of the
// GoogleTest name, so it must be unique and hold letters, digits or underscores.
struct StrictReadFailure
{
    char const* name;
    std::string from; // replaced in the example header ...
    std::string to;   // ... by this
    char const* kind; // "file" or "transform"
    // "%P" stands for the path of the header, which is known only once the folder exists.
    std::string details;
    // What the overload without flags returns for the same header; true means that it passes over
    // the fault.
    bool quietResult;
};

class ErsStrictReadFailures : public ErsTest, public ::testing::WithParamInterface<StrictReadFailure>
{
};

TEST_P(ErsStrictReadFailures, ThrowTheirTexts)
{
    std::string const path = m_folder.Path("f.ers");
    std::string bytes = Header("f.ers", "RAW", "RAW", kExampleNumbers);
    // Replaces the first match only. The assertion stops a case whose text no longer occurs in
    // Header from passing as an unaltered file.
    std::size_t const at = bytes.find(GetParam().from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, GetParam().from.size(), GetParam().to);
    TextRefTest::WriteBytes(path, bytes);
    std::string details = GetParam().details;
    if (auto const p = details.find("%P"); p != std::string::npos)
        details.replace(p, 2, path);
    // These failures concern the file or the transform, so flags 0 and 3 must give the same type,
    // text and location.
    for (unsigned int flags : {0u, 3u})
    {
        BGeoReference ref;
        // Either exception type is held as the common base, which is enough to compare details and
        // location below.
        std::optional<RezIvur::BException> error;
        if (std::string(GetParam().kind) == "file")
            error = TextRefTest::Catch<RezIvur::BGeoReferenceInvalidReferenceFileException>(
                [&] { BRefERS::Read(BString(path), flags, ref); });
        else
            error = TextRefTest::Catch<RezIvur::BGeoReferenceInvalidTransformException>(
                [&] { BRefERS::Read(BString(path), flags, ref); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(TextRefTest::Narrow(error->GetDetails()), details);
        EXPECT_EQ(TextRefTest::Narrow(error->GetLocation()), "BRefERS::Read");
    }
    BGeoReference quiet;
    EXPECT_EQ(BRefERS::Read(BString(path), quiet), GetParam().quietResult);
}

// The quiet result shows where the readers part. A value that does not parse, or a missing
// RasterInfo End, makes the quiet reader return false. An empty datum, an incomplete pair of
// coordinates and a zero cell size throw in the flagged reader but give true in the quiet one.
// Replacements may leave the rest of a line standing: "Northings 4" is followed by the remaining
// digits, giving "Northings 4000000.000000000000" with no equals sign.
INSTANTIATE_TEST_SUITE_P(
    Headers, ErsStrictReadFailures,
    ::testing::Values(
        StrictReadFailure{"XdimensionNotANumber", "Xdimension\t= 30.000000000000", "Xdimension = abc", "file",
                          "Could not read the \"Xdimension\" tag.", false},
        StrictReadFailure{"NorthingsWithoutEquals", "Northings\t= 4", "Northings 4", "file",
                          "Could not read the \"Northings\" tag.", false},
        StrictReadFailure{"NrOfLinesNotWhole", "NrOfLines\t= 200", "NrOfLines\t= x200", "file",
                          "Could not read the \"NrOfLines\" tag.", false},
        StrictReadFailure{"EmptyDatum", "Datum\t\t= \"RAW\"", "Datum\t\t= \"\"", "file",
                          "Could not read the \"Datum\" tag.", true},
        StrictReadFailure{"NoRasterInfoEnd", "\tRasterInfo End\n", "", "file",
                          "Could not read the \"RasterInfo End\" tag.", false},
        StrictReadFailure{"RegistrationWithOnlyOneOfEachPair", "Eastings\t= 500000.000000000000\n\t\t\tNorthings",
                          "Longitude\t= 117:0:0.0\n\t\t\tNorth", "transform",
                          "Missing one or more of the required parameters needed to generate a transform.", true},
        StrictReadFailure{"LongitudeNotAnAngle", "Eastings\t= 500000.000000000000\n\t\t\tNorthings",
                          "Longitude\t= 117:0\n\t\t\tLatitude", "file", "Could not read the \"Longitude\" tag.",
                          false},
        StrictReadFailure{"ZeroCellSize", "Xdimension\t= 30.000000000000", "Xdimension\t= 0", "file",
                          "File <%P> is an invalid ERS file.  XDimension and / or YDimention is zero", true}),
    [](auto const& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ErsTest, AValueAfterRasterInfoEndThatDoesNotParseStopsOnlyTheQuietReader)
{
    std::string bytes = Header("late.ers", "RAW", "RAW", kExampleNumbers);
    // The bad line follows DatasetHeader End, when the values needed are already read. The same
    // text inside CellInfo makes this reader return false.
    bytes += "Xdimension = abc\n";
    TextRefTest::WriteBytes(m_folder.Path("late.ers"), bytes);
    BGeoReference quiet;
    EXPECT_TRUE(BRefERS::Read(m_folder.File("late.ers"), quiet));
    ExpectNear(AffineOf(quiet), kExample);
}

// Each case is read three ways: under flags 1 and without flags, where an unknown code is let
// pass, and under flags 3, where it throws.
struct CodeCase
{
    char const* name;
    char const* datum;
    char const* projection;
    wchar_t const* expectedEpsg; // null: no system
    std::string strictDetails;   // under bit 1; empty: no failure
};

class ErsCodes : public ErsTest, public ::testing::WithParamInterface<CodeCase>
{
};

TEST_P(ErsCodes, GiveTheSystemTheyName)
{
    std::string const path = m_folder.Path("c.ers");
    TextRefTest::WriteBytes(path, Header("c.ers", GetParam().datum, GetParam().projection, kExampleNumbers));
    BGeoReference lenient;
    BRefERS::Read(BString(path), 1u, lenient);
    BGeoReference quiet;
    ASSERT_TRUE(BRefERS::Read(BString(path), quiet));
    for (BGeoReference const* ref : {&lenient, &quiet})
    {
        // An unknown code costs the system but not the transform, which must be there in every
        // case.
        EXPECT_TRUE(ref->HasMathTransform());
        if (GetParam().expectedEpsg == nullptr)
        {
            EXPECT_FALSE(ref->HasCoordSys());
            continue;
        }
        ASSERT_TRUE(ref->HasCoordSys());
        EXPECT_TRUE(ref->GetCoordSys()->IsNearlyEqual(*Epsg(GetParam().expectedEpsg)))
            << TextRefTest::Narrow(ref->GetCoordSys()->GetName());
    }
    BGeoReference strict;
    if (GetParam().strictDetails.empty())
    {
        // Here the check is that nothing is thrown; an exception would fail the test. The system
        // itself was compared in the loop above.
        BRefERS::Read(BString(path), 3u, strict);
        return;
    }
    auto const error = TextRefTest::Catch<RezIvur::BGeoReferenceInvalidCoordSysException>(
        [&] { BRefERS::Read(BString(path), 3u, strict); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(TextRefTest::Narrow(error->GetDetails()), GetParam().strictDetails);
}

// RAW as projection means a geodetic system when the datum is known, so WGS84 with RAW gives 4326,
// while RAW with RAW gives none. An unknown projection is reported by its own name, an unknown
// datum as a geodetic system.
INSTANTIATE_TEST_SUITE_P(
    Codes, ErsCodes,
    ::testing::Values(CodeCase{"UtmOnItsOwnDatum", "WGS84", "NUTM11", L"32611", ""},
                      CodeCase{"GeodeticFromTheDatumAlone", "WGS84", "RAW", L"4326", ""},
                      CodeCase{"GeodeticOnNad27", "NAD27", "RAW", L"4267", ""},
                      CodeCase{"RawAndRaw", "RAW", "RAW", nullptr, ""},
                      // Headers written all in lower case give their codes in lower case too.
                      CodeCase{"UtmInLowerCase", "wgs84", "nutm11", L"32611", ""},
                      CodeCase{"GeodeticInLowerCase", "nad27", "raw", L"4267", ""},
                      CodeCase{"RawInLowerCase", "raw", "raw", nullptr, ""},
                      CodeCase{"UnknownProjection", "WGS84", "NO_SUCH_PROJECTION", nullptr,
                               "Failed to get the coordinate system <NO_SUCH_PROJECTION>."},
                      CodeCase{"UnknownDatum", "NO_SUCH_DATUM", "RAW", nullptr,
                               "Failed to get the Geodetic coordinate system <NO_SUCH_DATUM>."}),
    [](auto const& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ErsTest, KeywordsInsideFileNamesAreNotTakenForTags)
{
    BGeoReference const ref = Make(kExample, Epsg(L"32611"));
    // Both names stand near the top of the header, ahead of the real tags. A reader that searched
    // for the bare words would meet "Northings", "Datum", "Eastings" and "Xdimension" there first
    // and take the wrong values.
    BRefERS::Write(m_folder.File("Northings (Datum).ers"), 3u, ref, 100, 200, BString(L"Eastings Xdimension.tif"));
    BGeoReference read;
    BRefERS::Read(m_folder.File("Northings (Datum).ers"), 3u, read);
    ExpectNear(AffineOf(read), kExample);
    ASSERT_TRUE(read.HasCoordSys());
    EXPECT_TRUE(*read.GetCoordSys() == *Epsg(L"32611"));
}

TEST_F(ErsTest, AGeodeticRegistrationGivesTheTransformOfItsDecimalDegrees)
{
    std::string const cells = "\t\t\tXdimension\t= 0.00025\n\t\t\tYdimension\t= 0.00025\n|";
    struct Registration
    {
        char const* longitude;
        char const* latitude;
        double x;
        double y;
    };
    // The first pair works out as 143 + 35/60 + 46.5/3600 = 143.59625 and -(37 + 10/60 + 12/3600)
    // = -37.17. In "-0:30:00" the sign stands on a zero, so it has to be kept apart from the
    // degrees to give -0.5. The last pair has plain decimals, one of them in quotes.
    for (Registration const& r : {Registration{"143:35:46.5", "-37:10:12", 143.0 + 35.0 / 60 + 46.5 / 3600,
                                               -(37.0 + 10.0 / 60 + 12.0 / 3600)},
                                  Registration{"-0:30:00", "0:0:36", -0.5, 0.01},
                                  Registration{"\"12.25\"", "-8.5", 12.25, -8.5}})
    {
        // The cell tags fall inside the RegistrationCoord block here, not before it, and are
        // expected to work there too.
        std::string const numbers = cells + "\t\t\tLongitude\t= " + r.longitude + "\n\t\t\tLatitude\t= " +
                                    r.latitude + "\n\t\tRegistrationCellX\t= 2\n\t\tRegistrationCellY\t= 0.5\n";
        TextRefTest::WriteBytes(m_folder.Path("g.ers"), Header("g.ers", "WGS84", "GEODETIC", numbers));
        // The corner lies 2 cells west and half a cell north of the registered point. For the
        // first pair that is 143.59625 - 0.0005 = 143.59575 and -37.17 + 0.000125 = -37.169875.
        Affine const expected{0.00025, 0, r.x - 2 * 0.00025, 0, -0.00025, r.y + 0.5 * 0.00025};
        BGeoReference strict;
        BRefERS::Read(m_folder.File("g.ers"), 3u, strict);
        ExpectNear(AffineOf(strict), expected);
        BGeoReference quiet;
        ASSERT_TRUE(BRefERS::Read(m_folder.File("g.ers"), quiet));
        ExpectNear(AffineOf(quiet), expected);
        ASSERT_TRUE(strict.HasCoordSys()) << r.longitude;
        EXPECT_EQ(strict.GetCoordSys()->GetType(), BCoordSys::kGeodeticCoordSys);
    }
}

TEST_F(ErsTest, AHeaderInLowerCaseReadsAsItsOwnHeader)
{
    BRefERS::Write(m_folder.File("upper.ers"), 3u, Make(kExample, Epsg(L"32611")), 100, 200, BString(L"image.tif"));
    std::string lower = *TextRefTest::ReadBytes(m_folder.Path("upper.ers"));
    // Lowers the ASCII letters alone, independent of the locale. Values change along with tags, so
    // the codes become "wgs84" and "nutm11" and the block words "begin" and "end".
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    TextRefTest::WriteBytes(m_folder.Path("lower.ers"), lower);
    BGeoReference strict;
    BRefERS::Read(m_folder.File("lower.ers"), 3u, strict);
    ExpectNear(AffineOf(strict), kExample);
    ASSERT_TRUE(strict.HasCoordSys());
    EXPECT_TRUE(strict.GetCoordSys()->IsNearlyEqual(*Epsg(L"32611")));
    BGeoReference quiet;
    ASSERT_TRUE(BRefERS::Read(m_folder.File("lower.ers"), quiet));
    ExpectNear(AffineOf(quiet), kExample);
}

TEST_F(ErsTest, AProjectionOnAnotherDatumTakesTheFilesDatum)
{
    // NUTM11 goes with WGS84 in the other tests; here the header names NAD27 beside it.
    TextRefTest::WriteBytes(m_folder.Path("d.ers"), Header("d.ers", "NAD27", "NUTM11", kExampleNumbers));
    BGeoReference ref;
    BRefERS::Read(m_folder.File("d.ers"), 3u, ref);
    ASSERT_TRUE(ref.HasCoordSys());
    // The header's Datum line wins over the datum the projection code comes with, and the system
    // stays projected instead of falling back to a geodetic one.
    EXPECT_EQ(ref.GetCoordSys()->GetGCCoordSys().GetHorizontalDatum().GetIdentifierCode(L"ERMapper"), L"NAD27");
    EXPECT_EQ(ref.GetCoordSys()->GetType(), BCoordSys::kProjectedCoordSys);
}

} // namespace
