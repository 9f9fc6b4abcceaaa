// Reference files as other GIS programs write them, read on every road into the library (typed,
// by extension, trying every format) to the geotransform GDAL reads from the same file beside a
// small image.

#include "georeference/BGeoReferenceManager.h"

#include "support/GdalRefTestSupport.h"
#include "support/TextRefPlatformSupport.h"
#include "support/TextRefTestSupport.h"

#include "Platform/RezIvur/BGeoReferenceInvalidTransformException.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using GeoReferenceManager::BGeoReferenceManager;
using RezIvur::BGeoReference;
using RezIvur::BString;
using namespace GdalRefTest;

namespace
{

// Checks that the library and GDAL derive the same geotransform from ER Mapper headers and world
// files spelled in unusual ways. For each table entry the fixture writes the reference text and a
// small blank image, lets GDAL open them, and keeps GDAL's geotransform as the expected answer.
// The parameterised test then reads the reference file on three roads and compares each result
// with that answer. A separate test covers a header that holds no registration at all.
constexpr int kWidth = 20;
// Both sizes must agree with NrOfLines = 10 and NrOfCellsPerLine = 20, which the ER Mapper headers
// below spell out as text. They also give the raw data file its length, 20 * 10 = 200 bytes.
constexpr int kHeight = 10;
constexpr RezIvur::EMathTransformType kAffine = RezIvur::kAffineTransform;

// Selects both the kind of image SetUp creates and the file it hands to GDAL.
enum class Image
{
    kRawBesideHeader, // ER Mapper: the header is opened, its data file is the name without extension
    kTiffBesideSideFile,
};

struct ForeignFile
{
    char const* name;
    RezIvur::EReferenceType type;
    char const* file;      // the reference file
    char const* imageFile; // the image GDAL opens
    Image image;
    std::string text;
};

void PrintTo(ForeignFile const& file, std::ostream* out)
{
    *out << file.name;
}

// The registration text is pasted inside the RasterInfo block, so it must consist of whole lines,
// each ending in a newline; an empty string leaves the block without any registration. The cell
// size is one arc second, 1/3600 of a degree.
std::string GeodeticHeader(std::string const& registration)
{
    return "DatasetHeader Begin\n"
           "\tVersion\t\t= \"6.0\"\n"
           "\tDataSetType\t= ERStorage\n"
           "\tDataType\t= Raster\n"
           "\tByteOrder\t= LSBFirst\n"
           "\tCoordinateSpace Begin\n"
           "\t\tDatum\t\t= \"WGS84\"\n"
           "\t\tProjection\t= \"GEODETIC\"\n"
           "\t\tCoordinateType\t= LATLONG\n"
           "\t\tRotation\t= 0:0:0.0\n"
           "\tCoordinateSpace End\n"
           "\tRasterInfo Begin\n"
           "\t\tCellType\t= Unsigned8BitInteger\n"
           "\t\tCellInfo Begin\n"
           "\t\t\tXdimension\t= 0.000277777777778\n"
           "\t\t\tYdimension\t= 0.000277777777778\n"
           "\t\tCellInfo End\n"
           "\t\tNrOfLines\t= 10\n"
           "\t\tNrOfCellsPerLine\t= 20\n" +
           registration +
           "\t\tNrOfBands\t= 1\n"
           "\tRasterInfo End\n"
           "DatasetHeader End\n";
}

// Works on its own copy and changes only ASCII A to Z, so digits, tabs, quotes and signs stay as
// they are whatever the locale.
std::string LowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Keywords and values are lowered alike, so EN becomes en and "RAW" becomes "raw"; a reader that
// compares either with case in mind would not recognise them.
std::string const kMapHeader = LowerCase("DatasetHeader Begin\n"
                                         "\tDataSetType\t= ERStorage\n"
                                         "\tDataType\t= Raster\n"
                                         "\tByteOrder\t= LSBFirst\n"
                                         "\tCoordinateSpace Begin\n"
                                         "\t\tDatum\t\t= \"RAW\"\n"
                                         "\t\tProjection\t= \"RAW\"\n"
                                         "\t\tCoordinateType\t= EN\n"
                                         "\tCoordinateSpace End\n"
                                         "\tRasterInfo Begin\n"
                                         "\t\tCellType\t= Unsigned8BitInteger\n"
                                         "\t\tCellInfo Begin\n"
                                         "\t\t\tXdimension\t= 2.5\n"
                                         "\t\t\tYdimension\t= 2.5\n"
                                         "\t\tCellInfo End\n"
                                         "\t\tNrOfLines\t= 10\n"
                                         "\t\tNrOfCellsPerLine\t= 20\n"
                                         "\t\tRegistrationCoord Begin\n"
                                         "\t\t\tEastings\t= 512345.5\n"
                                         "\t\t\tNorthings\t= 4012345.25\n"
                                         "\t\tRegistrationCoord End\n"
                                         "\t\tNrOfBands\t= 1\n"
                                         "\tRasterInfo End\n"
                                         "DatasetHeader End\n");

// Six lines in world file order: pixel width, two rotation terms, negative pixel height, then X
// and Y of the centre of the upper-left pixel. With 2.5 and -2.5 the corner therefore lies at
// 512345.5 - 1.25 = 512344.25 and 4012345.25 + 1.25 = 4012346.5. The sizes are passed as text so
// that a spelling such as "1," reaches the file unchanged.
std::string WorldFile(char const* pixel, char const* negativePixel)
{
    return std::string(pixel) + "\n0.0\n0.0\n" + negativePixel + "\n512345.5\n4012345.25\n";
}

class ForeignFiles : public ::testing::TestWithParam<ForeignFile>
{
protected:
    // Both files must exist before GDAL opens either, since it needs the pair to find a
    // geotransform. A failed ASSERT here keeps the test body from running, so m_gdal is filled
    // whenever a comparison is made.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        ASSERT_TRUE(TextRefTest::LoadDataSource());
        ForeignFile const& file = GetParam();
        TextRefTest::WriteBytes(m_folder.Path(file.file), file.text);
        // One zero byte per cell matches the single Unsigned8BitInteger band that the headers
        // declare.
        if (file.image == Image::kRawBesideHeader)
            TextRefTest::WriteBytes(m_folder.Path(file.imageFile), std::string(kWidth * kHeight, '\0'));
        else
            ASSERT_TRUE(MakeTiff(m_folder.Path(file.imageFile), TiffSpec{kWidth, kHeight}));
        // An ER Mapper dataset is opened through its header, a TIFF through the image, where GDAL
        // picks up the world file beside it.
        GdalView const gdal = ReadWithGdal(m_folder.Path(file.image == Image::kRawBesideHeader ? file.file
                                                                                               : file.imageFile));
        ASSERT_TRUE(gdal.opened);
        ASSERT_TRUE(gdal.hasGeoTransform) << gdal.driver;
        m_gdal = gdal.geoTransform;
    }

    // The ASSERT returns from this helper only, so when one road yields no transform the remaining
    // roads are still compared. The road is added to each message to tell them apart.
    void ExpectGdalsTransform(BGeoReference const& ref, char const* road) const
    {
        ASSERT_TRUE(ref.HasMathTransform()) << road;
        EXPECT_LT(PixelError(m_gdal, AffineOf(ref), kWidth, kHeight), 1e-9) << road;
    }

    BString File() const { return m_folder.File(GetParam().file); }

    TextRefTest::Folder m_folder;
    GeoTransform m_gdal{};
};

TEST_P(ForeignFiles, EveryRoadReadsWhatGdalReads)
{
    BGeoReference typed;
    // Transform errors are asked for as exceptions here, and the other two roads pass no such
    // flag, so the strict and the quiet handling both meet the same file.
    BGeoReferenceManager::Read(GetParam().type, File(), typed, kWidth, kHeight, kAffine,
                               BGeoReferenceManager::kThrowTransformErrors);
    ExpectGdalsTransform(typed, "typed");

    BGeoReference byExtension;
    BGeoReferenceManager::Read(File(), byExtension, kWidth, kHeight, kAffine);
    ExpectGdalsTransform(byExtension, "by extension");

    BGeoReference tried;
    ASSERT_TRUE(BGeoReferenceManager::TryOpeningForRead(File(), tried, kWidth, kHeight, kAffine));
    ExpectGdalsTransform(tried, "trying every format");
}

// In degrees, minutes and seconds the sign covers the whole value: -37:10:12 is -(37 + 10/60 +
// 12/3600) = -37.17, not -36.83, and 143:35:46.5 is 143.59625. In the second entry the coordinate
// belongs to cell position (0.5, 2), so with cells of one second the upper-left corner lies at
// -1:30:15.75 and 51:28:40. Entry names become part of the test names and must stay unique, with
// letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(
    OtherPrograms, ForeignFiles,
    ::testing::Values(
        ForeignFile{"GeodeticErsInDegreesMinutesSeconds", RezIvur::kReferenceERS, "geo.ers", "geo",
                    Image::kRawBesideHeader,
                    GeodeticHeader("\t\tRegistrationCoord Begin\n"
                                   "\t\t\tLongitude\t= 143:35:46.5\n"
                                   "\t\t\tLatitude\t= -37:10:12\n"
                                   "\t\tRegistrationCoord End\n")},
        ForeignFile{"GeodeticErsWithARegistrationCell", RezIvur::kReferenceERS, "cell.ers", "cell",
                    Image::kRawBesideHeader,
                    GeodeticHeader("\t\tRegistrationCellX\t= 0.5\n"
                                   "\t\tRegistrationCellY\t= 2\n"
                                   "\t\tRegistrationCoord Begin\n"
                                   "\t\t\tLongitude\t= -1:30:15.25\n"
                                   "\t\t\tLatitude\t= 51:28:38\n"
                                   "\t\tRegistrationCoord End\n")},
        ForeignFile{"ErsInLowerCase", RezIvur::kReferenceERS, "lower.ers", "lower", Image::kRawBesideHeader,
                    kMapHeader},
        ForeignFile{"WorldFileOfPixelOnePointZero", RezIvur::kReferenceWorldFile, "one.wld", "one.tif",
                    Image::kTiffBesideSideFile, WorldFile("1.0", "-1.0")},
        ForeignFile{"WorldFileOfPixelTwoPointFive", RezIvur::kReferenceWorldFile, "two.wld", "two.tif",
                    Image::kTiffBesideSideFile, WorldFile("2.5", "-2.5")},
        ForeignFile{"WorldFileOfPixelFourPointNineNine", RezIvur::kReferenceWorldFile, "four.wld", "four.tif",
                    Image::kTiffBesideSideFile, WorldFile("4.99", "-4.99")},
        ForeignFile{"WorldFileOfPixelOneAndAComma", RezIvur::kReferenceWorldFile, "comma.wld", "comma.tif",
                    Image::kTiffBesideSideFile, WorldFile("1,", "-1,")}),
    [](::testing::TestParamInfo<ForeignFile> const& param) { return std::string(param.param.name); });

// A header with neither registration pair still has no transform to give.
TEST(ForeignErs, AHeaderWithoutARegistrationStillFails)
{
    TextRefTest::Folder folder;
    // The cell sizes are still present, but nothing ties the grid to a world position.
    TextRefTest::WriteBytes(folder.Path("none.ers"), GeodeticHeader(""));
    BGeoReference ref;
    // The exception is expected even with flags of 0, that is, without asking for transform
    // errors.
    EXPECT_THROW(BGeoReferenceManager::Read(RezIvur::kReferenceERS, folder.File("none.ers"), ref, kWidth, kHeight,
                                            kAffine, 0u),
                 RezIvur::BGeoReferenceInvalidTransformException);
}

} // namespace
