// The geo tools through the editor's script runner: the sample gives the map WGS 84, converts it
// to GeoTIFF, names a second world file as its reference file and converts it again; a replay over
// a file that is no TIFF writes nothing. GDAL reads every file written.

#include "tests/Host/Program/HostProgramRun.h"

#include <gtest/gtest.h>

#include <ogr_srs_api.h>

#include <QFile>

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
// dialog answered by the script with a file in the output folder.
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
