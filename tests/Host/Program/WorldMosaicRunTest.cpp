// The world map cut into 2 x 2 tiles from the palette, the four tiles opened and the other three
// mosaicked into the bottom-right one, then converted to GeoTIFF: GDAL reads the map's own size,
// grid and coordinate system back.

#include "tests/Host/Program/HostProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <array>

namespace
{

double const kPixel = 360.0 / 2048.0;
std::array<double, 6> const kMapTransform = {-180.0, kPixel, 0.0, 90.0, 0.0, -kPixel};

class WorldMosaicRun : public HostProgramTest::SampleRun
{
protected:
    void SetUp() override
    {
        PlaySample("world-mosaic.json");
        if (!Played())
            return;
        ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath("world.tif"), world)) << printed.toStdString();
    }

    HostProgramTest::SRasterFile world;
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
    ASSERT_TRUE(world.hasGeoTransform);
    EXPECT_EQ(world.width, 2048);
    EXPECT_EQ(world.height, 1024);
    // Within a billionth of a pixel.
    double const tolerance = 1e-9 * kPixel;
    for (std::size_t index = 0; index < kMapTransform.size(); ++index)
        EXPECT_NEAR(world.geoTransform[index], kMapTransform[index], tolerance) << "geotransform term " << index;
}

TEST_F(WorldMosaicRun, TheGeoTiffIsInWgs84)
{
    EXPECT_TRUE(HostProgramTest::IsEpsgSystem(world.wkt, 4326)) << world.wkt;
}

// Each widget answer reached its widget: a missing, disabled or unfitting one is noted with why.
TEST_F(WorldMosaicRun, EveryWidgetAnswerWasPlayed)
{
    EXPECT_TRUE(printed.contains("widget m_horTilesNumber = \"2\"")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("widget selectAllButton clicked")) << printed.toStdString();
    QRegularExpression const refused(R"(widget \S+ (clicked|= "[^"]*"): )");
    EXPECT_FALSE(refused.match(printed).hasMatch()) << printed.toStdString();
}

// The progress follows the three documents to the last one, as it does the tiles.
TEST_F(WorldMosaicRun, TheLogFollowsTheWorkToItsEnd)
{
    for (char const* line : {"product: progress 0% Tiling\n", "product: progress 100% Tiling\n",
                             "product: progress 0% Mosaicking Images...\n", "product: progress 100% Mosaicking Images...\n"})
        EXPECT_TRUE(printed.contains(line)) << line << printed.toStdString();
}
