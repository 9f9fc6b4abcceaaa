// The world map cut into 2 x 2 tiles from the palette, the four tiles opened and the other three
// mosaicked into the bottom-right one, then converted to GeoTIFF: GDAL reads the map's own size,
// grid and coordinate system back.

#include "tests/Host/Program/HostProgramRun.h"

#include <gtest/gtest.h>

#include <gdal.h>
#include <ogr_srs_api.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <array>
#include <string>

namespace
{

double const kPixel = 360.0 / 2048.0;
std::array<double, 6> const kMapTransform = {-180.0, kPixel, 0.0, 90.0, 0.0, -kPixel};

class WorldMosaicRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFile::exists("/usr/share/xplanet/images/earth.jpg"))
            GTEST_SKIP() << "the world map of xplanet-images is not installed";
        HostProgramTest::SHostRun const run = HostProgramTest::RunHostScript(
            HostProgramTest::SampleScript("world-mosaic.json"), output.path(), settings.path());
        ASSERT_TRUE(run.finished);
        printed = run.printed;
        ASSERT_EQ(run.exitCode, 0) << printed.toStdString() << run.errors.toStdString();

        GDALAllRegister();
        GDALDatasetH const dataset = GDALOpen(output.filePath("world.tif").toUtf8().constData(), GA_ReadOnly);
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

TEST_F(WorldMosaicRun, TheTilesWereWrittenWithWorldFiles)
{
    for (char const* name : {"earth_1", "earth_2", "earth_3", "earth_4"})
    {
        EXPECT_TRUE(QFile::exists(output.filePath(QString("tiles/%1.tif").arg(name)))) << name;
        EXPECT_TRUE(QFile::exists(output.filePath(QString("tiles/%1.tfw").arg(name)))) << name;
    }
}

TEST_F(WorldMosaicRun, TheGeoTiffHasTheMapsSizeAndGrid)
{
    ASSERT_TRUE(hasTransform);
    EXPECT_EQ(width, 2048);
    EXPECT_EQ(height, 1024);
    // Within a billionth of a pixel.
    double const tolerance = 1e-9 * kPixel;
    for (std::size_t index = 0; index < kMapTransform.size(); ++index)
        EXPECT_NEAR(transform[index], kMapTransform[index], tolerance) << "geotransform term " << index;
}

TEST_F(WorldMosaicRun, TheGeoTiffIsInWgs84)
{
    OGRSpatialReferenceH const read = OSRNewSpatialReference(system.c_str());
    OGRSpatialReferenceH const wgs84 = OSRNewSpatialReference(nullptr);
    ASSERT_NE(read, nullptr) << system;
    ASSERT_EQ(OSRImportFromEPSG(wgs84, 4326), OGRERR_NONE);
    EXPECT_TRUE(OSRIsSame(read, wgs84)) << system;
    OSRDestroySpatialReference(read);
    OSRDestroySpatialReference(wgs84);
}

// Each widget answer reached its widget: a missing, disabled or unfitting one is noted with why.
TEST_F(WorldMosaicRun, EveryWidgetAnswerWasPlayed)
{
    EXPECT_TRUE(printed.contains("widget m_horTilesNumber = \"2\"")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("widget selectAllButton clicked")) << printed.toStdString();
    QRegularExpression const refused(R"(widget \S+ (clicked|= "[^"]*"): )");
    EXPECT_FALSE(refused.match(printed).hasMatch()) << printed.toStdString();
}
