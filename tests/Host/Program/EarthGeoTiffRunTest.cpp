// The main job: the editor plays the sample that gives the map WGS 84, crops Europe, resizes and
// undoes that, and converts the result to GeoTIFF; GDAL reads the file the product wrote.

#include "tests/Host/Program/HostProgramRun.h"

#include <gtest/gtest.h>

#include <gdal.h>
#include <ogr_srs_api.h>

#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cmath>

namespace
{

// The sample's transform moved to the crop's upper-left pixel (939, 102); the pixel size stays.
double const kPixel = 360.0 / 2048.0;
std::array<double, 6> const kCropTransform = {-180.0 + 939 * kPixel, kPixel, 0.0,
                                              90.0 - 102 * kPixel,   0.0,    -kPixel};

class EarthGeoTiffRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFile::exists("/usr/share/xplanet/images/earth.jpg"))
            GTEST_SKIP() << "the world map of xplanet-images is not installed";
        HostProgramTest::SHostRun const run = HostProgramTest::RunHostScript(
            HostProgramTest::SampleScript("earth-geotiff.json"), output.path(), settings.path());
        ASSERT_TRUE(run.finished);
        printed = run.printed;
        ASSERT_EQ(run.exitCode, 0) << printed.toStdString() << run.errors.toStdString();

        GDALAllRegister();
        GDALDatasetH const dataset =
            GDALOpen(output.filePath("europe.tif").toUtf8().constData(), GA_ReadOnly);
        ASSERT_NE(dataset, nullptr) << printed.toStdString();
        hasTransform = GDALGetGeoTransform(dataset, transform.data()) == CE_None;
        width = GDALGetRasterXSize(dataset);
        height = GDALGetRasterYSize(dataset);
        char const* const wkt = GDALGetProjectionRef(dataset);
        system = std::string(wkt ? wkt : "");
        GDALClose(dataset);
    }

    QTemporaryDir output;
    QTemporaryDir settings;
    QString printed;
    std::array<double, 6> transform{};
    bool hasTransform = false;
    int width = 0;
    int height = 0;
    std::string system;
};

} // namespace

TEST_F(EarthGeoTiffRun, TheGeoTiffHoldsWgs84AndTheCropsPixelSize)
{
    ASSERT_TRUE(hasTransform);
    EXPECT_EQ(width, 341) << "the crop, with the resize undone";
    EXPECT_EQ(height, 239);
    EXPECT_NEAR(transform[1], kPixel, 1e-9 * kPixel);
    EXPECT_NEAR(transform[5], -kPixel, 1e-9 * kPixel);
    EXPECT_EQ(transform[2], 0.0);
    EXPECT_EQ(transform[4], 0.0);

    OGRSpatialReferenceH const read = OSRNewSpatialReference(system.c_str());
    OGRSpatialReferenceH const wgs84 = OSRNewSpatialReference(nullptr);
    ASSERT_EQ(OSRImportFromEPSG(wgs84, 4326), OGRERR_NONE);
    ASSERT_NE(read, nullptr) << system;
    EXPECT_TRUE(OSRIsSame(read, wgs84)) << system;
    OSRDestroySpatialReference(read);
    OSRDestroySpatialReference(wgs84);
}

TEST_F(EarthGeoTiffRun, TheRunPrintsTheTwoRecordedSteps)
{
    EXPECT_TRUE(printed.contains(
        "  recorded: 'ASCS' {'CSNm': 'TEXT' \"WGS 84\", 'CSIs': 'TEXT' \"GC\", 'CSCo': 'TEXT' "
        "\"WGS84_coordinate_system\"}"))
        << printed.toStdString();
    EXPECT_TRUE(
        printed.contains("  recorded: 'ACGT' {'DFPh': 'TEXT' \"" + output.filePath("europe.tif") + "\"}"))
        << printed.toStdString();
    EXPECT_EQ(printed.count("  recorded: "), 2);
}

// The document follows the editor's crop: the origin moves to the crop's corner.
TEST_F(EarthGeoTiffRun, TheOriginIsTheCropsUpperLeftPixel)
{
    ASSERT_TRUE(hasTransform);
    for (std::size_t i = 0; i < transform.size(); ++i)
        EXPECT_NEAR(transform[i], kCropTransform[i], 1e-9 * kPixel) << i;
}

// Convert to GeoTIFF from its menu item: the save dialog takes the scripted path, and the step the
// command hands back is what a recorded action would replay.
TEST(EarthGeoTiffMenuRun, TheMenuCommandAsksForThePathAndHandsBackANewStep)
{
    if (!QFile::exists("/usr/share/xplanet/images/earth.jpg"))
        GTEST_SKIP() << "the world map of xplanet-images is not installed";
    QTemporaryDir work;
    QTemporaryDir settings;
    QString const result = work.filePath("menu.tif");
    QString const script = work.filePath("menu.json");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString(R"([
        {"copy": "/usr/share/xplanet/images/earth.jpg", "to": "%1"},
        {"copy": "%2", "to": "%3"},
        {"open": "%1"},
        {"answer": ["%4"]},
        {"plugin": "ConvertToGeoTiff"},
        {"event": "Cls "}
    ])")
                   .arg(work.filePath("earth.jpg"),
                        QString(ORVELLA_SOURCE_DIR) + "/Host/Program/samples/earth.jgw",
                        work.filePath("earth.jgw"), result)
                   .toUtf8());
    file.close();

    HostProgramTest::SHostRun const run = HostProgramTest::RunHostScript(script, work.path(), settings.path());
    ASSERT_TRUE(run.finished);
    QString const& printed = run.printed;
    ASSERT_EQ(run.exitCode, 0) << printed.toStdString() << run.errors.toStdString();
    EXPECT_TRUE(printed.contains("plugin ConvertToGeoTiff from its menu item, recorded {'DFPh': 'TEXT' \"" +
                                 result + "\"} with record option 0"))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains("call ConvertToGeoTiff: PS Photoshop Do It -> 0")) << printed.toStdString();
    EXPECT_TRUE(QFile::exists(result));
}
