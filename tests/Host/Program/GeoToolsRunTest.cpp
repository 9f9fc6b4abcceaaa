// The geo tools through the editor's script runner: the sample gives the map WGS 84, converts it
// to GeoTIFF, names a second world file as its reference file and converts it again; a replay over
// a file that is no TIFF writes nothing. GDAL reads every file written.

#include "tests/Host/Program/HostProgramRun.h"

#include <gtest/gtest.h>

#include <ogr_srs_api.h>

#include <QFile>
#include <QRegularExpression>

#include <array>
#include <string>

namespace
{

// The file read as GDAL reads a system a user names (WKT, PROJ text, ...), compared with EPSG:4326.
bool FileIsWgs84(QString const& path)
{
    OGRSpatialReferenceH const read = OSRNewSpatialReference(nullptr);
    OGRSpatialReferenceH const wgs84 = OSRNewSpatialReference(nullptr);
    bool const same = OSRSetFromUserInput(read, path.toUtf8().constData()) == OGRERR_NONE &&
                      OSRImportFromEPSG(wgs84, 4326) == OGRERR_NONE && OSRIsSame(read, wgs84);
    OSRDestroySpatialReference(read);
    OSRDestroySpatialReference(wgs84);
    return same;
}

class GeoToolsRun : public HostProgramTest::SampleRun
{
protected:
    void SetUp() override { PlaySample("earth-geotools.json"); }
};

} // namespace

TEST_F(GeoToolsRun, EachGeoTiffHoldsWgs84AndTheTransformOfItsReferenceFile)
{
    double const pixel = 360.0 / 2048.0;
    struct Case
    {
        char const* file;
        std::array<double, 6> transform;
    };
    Case const cases[] = {
        {"earth.tif", {-180.0, pixel, 0.0, 90.0, 0.0, -pixel}},
        {"half.tif", {-90.0, pixel / 2, 0.0, 45.0, 0.0, -pixel / 2}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.file);
        HostProgramTest::SRasterFile read;
        ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath(c.file), read)) << printed.toStdString();
        ASSERT_TRUE(read.hasGeoTransform) << printed.toStdString();
        EXPECT_EQ(read.width, 2048);
        for (std::size_t i = 0; i < read.geoTransform.size(); ++i)
            EXPECT_NEAR(read.geoTransform[i], c.transform[i], 1e-9) << i;
        EXPECT_TRUE(HostProgramTest::IsEpsgSystem(read.wkt, 4326)) << read.wkt;
    }
}

TEST_F(GeoToolsRun, TheStepsAreRecordedAndTheRefusedReplayWroteNothing)
{
    EXPECT_TRUE(printed.contains("  recorded: 'ASRF' {'RFPh': 'TEXT' \"" + output.filePath("half.tfw") +
                                 "\", 'RFFm': 'enum' 'RFTp' 'tfw '}"))
        << printed.toStdString();
    EXPECT_EQ(printed.count("  recorded: 'ACGT'"), 2) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Failed to execute command. The destination must be a TIFF file (.tif")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("refused as awaited: -128")) << printed.toStdString();
    QFile world(output.filePath("half.tfw"));
    ASSERT_TRUE(world.open(QIODevice::ReadOnly));
    EXPECT_TRUE(world.readAll().startsWith("0.087890625")) << "the world file is still a world file";
}

// The main palette on the georeferenced map: Export Coordinate System from its menu, its save
// dialog answered by the script with a file in the output folder; then GeoCrop from its button,
// the dialog filled by widget answers (the upper-left corner in DMS, the lower-right in pixels),
// and the crop converted to GeoTIFF.
class GeoToolsPaletteRun : public HostProgramTest::SampleRun
{
protected:
    void SetUp() override { PlaySample("earth-palette-tools.json"); }
};

TEST_F(GeoToolsPaletteRun, ThePaletteMenuExportsTheSystemOfTheMap)
{
    ASSERT_TRUE(QFile::exists(output.filePath("earth.wkt"))) << printed.toStdString();
    EXPECT_TRUE(FileIsWgs84(output.filePath("earth.wkt")));
}

// The sample's corners: 0 E 45 N is the corner of pixel (1024, 256) of the 2048 x 1024 map; the
// lower-right corner (1536, 512) is the first column and row left out.
TEST_F(GeoToolsPaletteRun, TheGeoCropsGeoTiffHasTheCropsSizeAndTheOriginOfItsUpperLeftCorner)
{
    double const pixel = 360.0 / 2048.0;
    std::array<double, 6> const map = {-180.0, pixel, 0.0, 90.0, 0.0, -pixel};
    int const left = 1024, top = 256, right = 1536, bottom = 512;
    std::array<double, 6> const moved = {map[0] + left * map[1], map[1], 0.0, map[3] + top * map[5], 0.0, map[5]};

    HostProgramTest::SRasterFile crop;
    ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath("earth-crop.tif"), crop)) << printed.toStdString();
    EXPECT_EQ(crop.width, right - left);
    EXPECT_EQ(crop.height, bottom - top);
    EXPECT_EQ(crop.bands, 3);
    ASSERT_TRUE(crop.hasGeoTransform);
    for (std::size_t i = 0; i < crop.geoTransform.size(); ++i)
        EXPECT_NEAR(crop.geoTransform[i], moved[i], 1e-9 * pixel) << "geotransform term " << i;
    EXPECT_TRUE(HostProgramTest::IsEpsgSystem(crop.wkt, 4326)) << crop.wkt;
}

// Each widget answer reached its widget: a missing, disabled or unfitting one is noted with why.
TEST_F(GeoToolsPaletteRun, TheGeoCropDialogTookEveryWidgetAnswer)
{
    for (char const* played : {"widget ulGeodeticRadioButton clicked\n", "widget ulXLineEdit = \"0d0m0sE\"\n",
                               "widget ulYLineEdit = \"45d0m0sN\"\n", "widget lrPixelRadioButton clicked\n",
                               "widget lrXLineEdit = \"1536\"\n", "widget lrYLineEdit = \"512\"\n",
                               "widget OKButton clicked\n", "dialog \"GeoCrop\" -> 1\n"})
        EXPECT_TRUE(printed.contains(played)) << played << printed.toStdString();
    QRegularExpression const refused(R"(widget \S+ (clicked|= "[^"]*"): )");
    EXPECT_FALSE(refused.match(printed).hasMatch()) << printed.toStdString();
}

// The crop is one History state on top of the three the map had; the conversion adds none.
TEST_F(GeoToolsPaletteRun, TheGeoCropIsOneHistoryState)
{
    QRegularExpression const history(R"(^  History: .*$)", QRegularExpression::MultilineOption);
    QString last;
    for (QRegularExpressionMatch const& line : history.globalMatch(printed))
        last = line.captured(0);
    QRegularExpression const expected(
        R"(^  History: 1 snapshot "earth\.jpg" #\d+; 2 "Open" #\d+; 3 "Specify Coordinate System" #\d+; )"
        R"(4 "GeoCrop" #\d+ \(current\)$)");
    EXPECT_TRUE(expected.match(last).hasMatch()) << last.toStdString();
    EXPECT_TRUE(printed.contains("  recorded: 'ACGT' {'DFPh': 'TEXT' \"" + output.filePath("earth-crop.tif") + "\"}"))
        << printed.toStdString();
}
