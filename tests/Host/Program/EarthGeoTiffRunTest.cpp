// The main job: the editor plays the sample that gives the map WGS 84, crops Europe, resizes and
// undoes that, saves a copy of the crop, transforms it to EPSG:3035 (undone and redone) and
// converts the result to GeoTIFF; GDAL reads the files the product wrote.

#include "tests/Host/Program/HostProgramRun.h"

#include <gtest/gtest.h>

#include <gdal_alg.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <vector>

namespace
{

// The sample's transform moved to the crop's upper-left pixel (939, 102); the pixel size stays.
double const kPixel = 360.0 / 2048.0;
std::array<double, 6> const kCropTransform = {-180.0 + 939 * kPixel, kPixel, 0.0,
                                              90.0 - 102 * kPixel,   0.0,    -kPixel};

class EarthGeoTiffRun : public HostProgramTest::SampleRun
{
protected:
    void SetUp() override
    {
        PlaySample("earth-geotiff.json");
        if (!Played())
            return;
        // The crop as saved before the Transform, georeferenced by its world file.
        ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath("europe-wgs84.tif"), crop)) << printed.toStdString();
        ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath("europe.tif"), reprojected))
            << printed.toStdString();
    }

    HostProgramTest::SRasterFile crop;
    HostProgramTest::SRasterFile reprojected;
};

} // namespace

TEST_F(EarthGeoTiffRun, TheSavedCropHasTheCropsPixelSize)
{
    ASSERT_TRUE(crop.hasGeoTransform);
    EXPECT_EQ(crop.width, 341) << "the crop, with the resize undone";
    EXPECT_EQ(crop.height, 239);
    EXPECT_NEAR(crop.geoTransform[1], kPixel, 1e-9 * kPixel);
    EXPECT_NEAR(crop.geoTransform[5], -kPixel, 1e-9 * kPixel);
    EXPECT_EQ(crop.geoTransform[2], 0.0);
    EXPECT_EQ(crop.geoTransform[4], 0.0);
}

// The Transform's grid: 20 km pixels in ETRS89 / LAEA Europe, on whole multiples of the pixel.
TEST_F(EarthGeoTiffRun, TheGeoTiffHoldsTheTransformInEpsg3035)
{
    ASSERT_TRUE(reprojected.hasGeoTransform);
    EXPECT_TRUE(HostProgramTest::IsEpsgSystem(reprojected.wkt, 3035)) << reprojected.wkt;
    std::array<double, 6> const& transform = reprojected.geoTransform;
    EXPECT_DOUBLE_EQ(transform[1], 20000.0);
    EXPECT_DOUBLE_EQ(transform[5], -20000.0);
    EXPECT_EQ(transform[2], 0.0);
    EXPECT_EQ(transform[4], 0.0);
    EXPECT_EQ(std::fmod(transform[0], 20000.0), 0.0);
    EXPECT_EQ(std::fmod(transform[3], 20000.0), 0.0);
    EXPECT_TRUE(printed.contains(QString("document 101 \"europe.tif\": %1 x ").arg(reprojected.width)))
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
    ASSERT_TRUE(crop.hasGeoTransform);
    for (std::size_t i = 0; i < crop.geoTransform.size(); ++i)
        EXPECT_NEAR(crop.geoTransform[i], kCropTransform[i], 1e-9 * kPixel) << i;
}

// Convert to GeoTIFF from its menu item: the save dialog takes the scripted path, and the step the
// command hands back is what a recorded action would replay.
TEST(EarthGeoTiffMenuRun, TheMenuCommandAsksForThePathAndHandsBackANewStep)
{
    if (!HostProgramTest::WorldMapInstalled())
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

// A plug-in step whose dialog is cancelled passes when it awaits the cancel, and fails without.
TEST(EarthGeoTiffMenuRun, APluginStepAwaitsTheCancelOfItsDialog)
{
    if (!HostProgramTest::WorldMapInstalled())
        GTEST_SKIP() << "the world map of xplanet-images is not installed";
    struct SCase
    {
        char const* expect;
        int exitCode;
        char const* printed;
    };
    SCase const cases[] = {
        {R"(, "expect": -128)", 0, "refused as awaited: -128"},
        {"", 1, "the editor answered -128"},
    };
    for (SCase const& c : cases)
    {
        SCOPED_TRACE(c.expect);
        QTemporaryDir work;
        QTemporaryDir settings;
        QString const script = work.filePath("cancel.json");
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QString(R"([
            {"copy": "/usr/share/xplanet/images/earth.jpg", "to": "%1"},
            {"open": "%1"},
            {"answer": [""]},
            {"plugin": "ConvertToGeoTiff"%2}
        ])")
                       .arg(work.filePath("earth.jpg"), QString::fromLatin1(c.expect))
                       .toUtf8());
        file.close();
        HostProgramTest::SHostRun const run = HostProgramTest::RunHostScript(script, work.path(), settings.path());
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.printed.toStdString() << run.errors.toStdString();
        EXPECT_TRUE((run.printed + run.errors).contains(c.printed)) << run.printed.toStdString() << run.errors.toStdString();
    }
}

namespace
{

// GDAL's checksum of each band of a raster file; empty when GDAL cannot open it.
std::vector<int> BandChecksums(QString const& path)
{
    GDALAllRegister();
    std::vector<int> sums;
    GDALDatasetH const dataset = GDALOpen(path.toUtf8().constData(), GA_ReadOnly);
    if (dataset == nullptr)
        return sums;
    for (int band = 1; band <= GDALGetRasterCount(dataset); ++band)
        sums.push_back(GDALChecksumImage(GDALGetRasterBand(dataset, band), 0, 0, GDALGetRasterXSize(dataset), GDALGetRasterYSize(dataset)));
    GDALClose(dataset);
    return sums;
}

} // namespace

// The whole map, several megabytes as an LZW TIFF, converted to GeoTIFF and saved again as a TIFF
// under the same name: GDAL reads the map's georeference and the pixels the editor read from the
// JPEG, and nothing is left beside the file.
TEST(EarthGeoTiffLargeRun, TheWholeMapKeepsItsGeoreferenceAndPixels)
{
    if (!HostProgramTest::WorldMapInstalled())
        GTEST_SKIP() << "the world map of xplanet-images is not installed";
    QTemporaryDir work;
    QTemporaryDir settings;
    QString const result = work.filePath("world.tif");
    QString const script = work.filePath("world.json");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString(R"([
        {"copy": "/usr/share/xplanet/images/earth.jpg", "to": "%1"},
        {"copy": "%2", "to": "%3"},
        {"open": "%1"},
        {"event": "ASCS", "descriptor": {"CSIs": "EPSG", "CSCo": "4326"}},
        {"event": "ACGT", "descriptor": {"DFPh": "%4"}},
        {"save": "%4", "as": "TIFF", "lzw": true},
        {"event": "Cls "}
    ])")
                   .arg(work.filePath("earth.jpg"), QString(ORVELLA_SOURCE_DIR) + "/Host/Program/samples/earth.jgw",
                        work.filePath("earth.jgw"), result)
                   .toUtf8());
    file.close();

    HostProgramTest::SHostRun const run = HostProgramTest::RunHostScript(script, work.path(), settings.path());
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.printed.toStdString() << run.errors.toStdString();
    EXPECT_GT(QFile(result).size(), 1024 * 1024) << "too small to show the large file's way";
    HostProgramTest::SRasterFile saved;
    ASSERT_TRUE(HostProgramTest::ReadRasterFile(result, saved));
    EXPECT_EQ(saved.width, 2048);
    EXPECT_EQ(saved.height, 1024);
    ASSERT_TRUE(saved.hasGeoTransform);
    std::array<double, 6> const world = {-180.0, kPixel, 0.0, 90.0, 0.0, -kPixel};
    for (std::size_t i = 0; i < world.size(); ++i)
        EXPECT_NEAR(saved.geoTransform[i], world[i], 1e-9) << i;
    EXPECT_TRUE(HostProgramTest::IsEpsgSystem(saved.wkt, 4326)) << saved.wkt;
    EXPECT_EQ(BandChecksums(result), BandChecksums(work.filePath("earth.jpg")));
    QStringList const left = QDir(work.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, (QStringList{"earth.jgw", "earth.jpg", "world.json", "world.tif"})) << left.join(' ').toStdString();
}

namespace
{

// The main job with its two streams in one pipe, as `scripts/run.sh > log 2>&1` has them, and no
// runtime folder, so that Qt warns while the steps print.
QStringList MainJobLogLines(QStringList const& extra)
{
    QTemporaryDir output;
    QTemporaryDir settings;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ORVELLA_INSTALL_PREFIX", ORVELLA_STAGE_PREFIX);
    environment.remove("ORVELLA_BUNDLE");
    environment.remove("XDG_RUNTIME_DIR");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(ORVELLA_HOST_PROGRAM, QStringList{"run", HostProgramTest::SampleScript("earth-geotiff.json"), "--output",
                                                    output.path(), "--settings", settings.path()} +
                                            HostProgramTest::StagedBundle() + extra);
    EXPECT_TRUE(program.waitForFinished(120000));
    EXPECT_EQ(program.exitCode(), 0);
    return QString::fromUtf8(program.readAll()).split('\n');
}

} // namespace

// Diagnostics only with --trace, Qt's warnings once each and on lines of their own: no line of the
// log carries a message of the other stream in its middle.
TEST(EarthGeoTiffLog, DebugLinesOnlyWithTraceAndNoLineBrokenByAnotherStream)
{
    if (!HostProgramTest::WorldMapInstalled())
        GTEST_SKIP() << "the world map of xplanet-images is not installed";
    for (bool const trace : {false, true})
    {
        QStringList const lines = MainJobLogLines(trace ? QStringList{"--trace"} : QStringList{});
        QStringList warnings;
        int traced = 0;
        for (QString const& line : lines)
        {
            if (line.contains("qt: ") || line.contains("qt trace: "))
                EXPECT_TRUE(line.startsWith("qt: ") || line.startsWith("qt trace: ")) << line.toStdString();
            if (line.startsWith("qt: "))
                warnings.append(line);
            traced += line == "qt trace: CPSApplication::CPSApplication" ? 1 : 0;
        }
        EXPECT_EQ(lines.filter("CPSApplication").isEmpty(), !trace) << lines.join('\n').toStdString();
        EXPECT_EQ(traced > 0, trace);
        EXPECT_FALSE(warnings.isEmpty()) << "without a runtime folder Qt warns";
        EXPECT_EQ(warnings.size(), QSet<QString>(warnings.begin(), warnings.end()).size()) << "each warning once";
        QStringList const histories = lines.filter("History: ");
        EXPECT_FALSE(histories.isEmpty());
        for (QString const& history : histories)
            EXPECT_TRUE(history.startsWith("  History: 1 snapshot")) << history.toStdString();
    }
}
