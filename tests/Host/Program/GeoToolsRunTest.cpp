// The geo tools through the editor's script runner: the sample gives the map WGS 84, converts it
// to GeoTIFF, names a second world file as its reference file and converts it again; a replay over
// a file that is no TIFF writes nothing. GDAL reads every file written.

#include "HostProgramRun.h"

#include <gtest/gtest.h>

#include <gdal.h>
#include <ogr_srs_api.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <string>

namespace
{

struct SRead
{
    std::array<double, 6> transform{};
    bool hasTransform = false;
    int width = 0;
    int height = 0;
    std::string system;
};

SRead Read(QString const& path)
{
    SRead read;
    GDALAllRegister();
    GDALDatasetH const dataset = GDALOpen(path.toUtf8().constData(), GA_ReadOnly);
    if (dataset == nullptr)
        return read;
    read.hasTransform = GDALGetGeoTransform(dataset, read.transform.data()) == CE_None;
    read.width = GDALGetRasterXSize(dataset);
    read.height = GDALGetRasterYSize(dataset);
    char const* const wkt = GDALGetProjectionRef(dataset);
    read.system = wkt ? wkt : "";
    GDALClose(dataset);
    return read;
}

bool IsWgs84(std::string const& wkt)
{
    OGRSpatialReferenceH const read = OSRNewSpatialReference(wkt.c_str());
    OGRSpatialReferenceH const wgs84 = OSRNewSpatialReference(nullptr);
    bool const same = read != nullptr && OSRImportFromEPSG(wgs84, 4326) == OGRERR_NONE && OSRIsSame(read, wgs84);
    OSRDestroySpatialReference(read);
    OSRDestroySpatialReference(wgs84);
    return same;
}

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

class GeoToolsRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFile::exists("/usr/share/xplanet/images/earth.jpg"))
            GTEST_SKIP() << "the world map of xplanet-images is not installed";
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ORVELLA_INSTALL_PREFIX", ORVELLA_STAGE_PREFIX);
        environment.remove("ORVELLA_BUNDLE");
        program.setProcessEnvironment(environment);
        program.start(ORVELLA_HOST_PROGRAM,
                      QStringList{"run", QString(ORVELLA_SOURCE_DIR) + "/Host/Program/samples/earth-geotools.json",
                                  "--output", output.path(), "--settings", settings.path(), "--bundle",
                                  ORVELLA_STAGED_BUNDLE});
        ASSERT_TRUE(program.waitForFinished(120000));
        printed = QString::fromUtf8(program.readAllStandardOutput());
        ASSERT_EQ(program.exitCode(), 0) << printed.toStdString() << program.readAllStandardError().toStdString();
    }

    QTemporaryDir output;
    QTemporaryDir settings;
    QString printed;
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
        SRead const read = Read(output.filePath(c.file));
        ASSERT_TRUE(read.hasTransform) << printed.toStdString();
        EXPECT_EQ(read.width, 2048);
        for (std::size_t i = 0; i < read.transform.size(); ++i)
            EXPECT_NEAR(read.transform[i], c.transform[i], 1e-9) << i;
        EXPECT_TRUE(IsWgs84(read.system)) << read.system;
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
TEST(GeoToolsPaletteRun, ThePaletteMenuExportsTheSystemOfTheMap)
{
    if (!QFile::exists("/usr/share/xplanet/images/earth.jpg"))
        GTEST_SKIP() << "the world map of xplanet-images is not installed";
    QTemporaryDir output;
    QTemporaryDir settings;
    HostProgramTest::SHostRun const run = HostProgramTest::RunHostScript(
        HostProgramTest::SampleScript("earth-palette-tools.json"), output.path(), settings.path());
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.printed.toStdString() << run.errors.toStdString();

    ASSERT_TRUE(QFile::exists(output.filePath("earth.wkt"))) << run.printed.toStdString();
    EXPECT_TRUE(FileIsWgs84(output.filePath("earth.wkt")));
}
