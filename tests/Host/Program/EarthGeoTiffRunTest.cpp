// The main job: the editor plays the sample that gives the map WGS 84, crops Europe, resizes and
// undoes that, saves a copy of the crop, transforms it to EPSG:3035 (undone and redone) and
// converts the result to GeoTIFF; GDAL reads the files the product wrote.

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
        // The crop as saved before the Transform, georeferenced by its world file.
        GDALDatasetH const crop =
            GDALOpen(output.filePath("europe-wgs84.tif").toUtf8().constData(), GA_ReadOnly);
        ASSERT_NE(crop, nullptr) << printed.toStdString();
        hasTransform = GDALGetGeoTransform(crop, transform.data()) == CE_None;
        width = GDALGetRasterXSize(crop);
        height = GDALGetRasterYSize(crop);
        GDALClose(crop);
        GDALDatasetH const dataset =
            GDALOpen(output.filePath("europe.tif").toUtf8().constData(), GA_ReadOnly);
        ASSERT_NE(dataset, nullptr) << printed.toStdString();
        hasReprojectedTransform = GDALGetGeoTransform(dataset, reprojected.data()) == CE_None;
        reprojectedWidth = GDALGetRasterXSize(dataset);
        char const* const wkt = GDALGetProjectionRef(dataset);
        system = std::string(wkt ? wkt : "");
        GDALClose(dataset);
    }

    bool IsSystem(int epsg) const
    {
        OGRSpatialReferenceH const read = OSRNewSpatialReference(system.c_str());
        OGRSpatialReferenceH const expected = OSRNewSpatialReference(nullptr);
        bool const same = read != nullptr && OSRImportFromEPSG(expected, epsg) == OGRERR_NONE &&
                          OSRIsSame(read, expected);
        OSRDestroySpatialReference(read);
        OSRDestroySpatialReference(expected);
        return same;
    }

    QTemporaryDir output;
    QTemporaryDir settings;
    QString printed;
    std::array<double, 6> transform{};
    bool hasTransform = false;
    int width = 0;
    int height = 0;
    std::array<double, 6> reprojected{};
    bool hasReprojectedTransform = false;
    int reprojectedWidth = 0;
    std::string system;
};

} // namespace

TEST_F(EarthGeoTiffRun, TheSavedCropHasTheCropsPixelSize)
{
    ASSERT_TRUE(hasTransform);
    EXPECT_EQ(width, 341) << "the crop, with the resize undone";
    EXPECT_EQ(height, 239);
    EXPECT_NEAR(transform[1], kPixel, 1e-9 * kPixel);
    EXPECT_NEAR(transform[5], -kPixel, 1e-9 * kPixel);
    EXPECT_EQ(transform[2], 0.0);
    EXPECT_EQ(transform[4], 0.0);
}

// The Transform's grid: 20 km pixels in ETRS89 / LAEA Europe, on whole multiples of the pixel.
TEST_F(EarthGeoTiffRun, TheGeoTiffHoldsTheTransformInEpsg3035)
{
    ASSERT_TRUE(hasReprojectedTransform);
    EXPECT_TRUE(IsSystem(3035)) << system;
    EXPECT_DOUBLE_EQ(reprojected[1], 20000.0);
    EXPECT_DOUBLE_EQ(reprojected[5], -20000.0);
    EXPECT_EQ(reprojected[2], 0.0);
    EXPECT_EQ(reprojected[4], 0.0);
    EXPECT_EQ(std::fmod(reprojected[0], 20000.0), 0.0);
    EXPECT_EQ(std::fmod(reprojected[3], 20000.0), 0.0);
    EXPECT_TRUE(printed.contains(QString("document 101 \"europe.tif\": %1 x ").arg(reprojectedWidth)))
        << printed.toStdString();
}

TEST_F(EarthGeoTiffRun, TheRunPrintsTheThreeRecordedSteps)
{
    EXPECT_TRUE(printed.contains(
        "  recorded: 'ASCS' {'CSNm': 'TEXT' \"WGS 84\", 'CSIs': 'TEXT' \"GC\", 'CSCo': 'TEXT' "
        "\"WGS84_coordinate_system\"}"))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains("  recorded: 'ATr ' {'CSNm': 'TEXT' \"ETRS89-extended / LAEA Europe\", 'CSIs': "
                                 "'TEXT' \"EPSG\", 'CSCo': 'TEXT' \"3035\", 'PxSY': 'doub' 20000, 'PxSX': 'doub' "
                                 "20000, 'RsMt': 'enum' 'RsTp' 'Biln'}"))
        << printed.toStdString();
    EXPECT_TRUE(
        printed.contains("  recorded: 'ACGT' {'DFPh': 'TEXT' \"" + output.filePath("europe.tif") + "\"}"))
        << printed.toStdString();
    EXPECT_EQ(printed.count("  recorded: "), 3);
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
