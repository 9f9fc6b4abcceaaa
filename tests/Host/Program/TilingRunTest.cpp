// The world map cut into tiles from the palette by the editor program, as a user runs it: the run
// writes only into the chosen folder, and a run the file system stops tells why and keeps the old
// tiles it did not replace.

#include "tests/Host/Program/HostProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <array>

namespace
{

// Every file of a folder with its bytes.
QMap<QString, QByteArray> FolderContents(QString const& path)
{
    QMap<QString, QByteArray> contents;
    for (QFileInfo const& entry : QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
    {
        QFile file(entry.filePath());
        contents.insert(entry.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(not a file)"));
    }
    return contents;
}

class TilingRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HostProgramTest::WorldMapInstalled())
            GTEST_SKIP() << "the world map of xplanet-images is not installed";
        ASSERT_TRUE(output.isValid() && settings.isValid());
        // The map and its world file, never saved as anything else.
        ASSERT_TRUE(QDir().mkpath(Source()));
        ASSERT_TRUE(QFile::copy("/usr/share/xplanet/images/earth.jpg", Source("earth.jpg")));
        ASSERT_TRUE(QFile::copy(HostProgramTest::SampleScript("earth.jgw"), Source("earth.jgw")));
        tiles = output.filePath("tiles");
        ASSERT_TRUE(QDir().mkpath(tiles));
    }

    QString Source(QString const& name = QString()) const
    {
        return output.filePath("source") + (name.isEmpty() ? QString() : "/" + name);
    }

    // Opens the map and cuts it into 2 x 2 tiles with reference files of the format (world files
    // unless told) into the tiles folder; `answers` follow the dialog's (the replace question's,
    // the boxes'). In WGS 84, the map is given its coordinate system before the cut.
    QString WriteScript(QJsonArray const& answers = QJsonArray(), QString const& format = "World Files",
                        bool wgs84 = false) const
    {
        QJsonArray dialog = QJsonArray{
            QJsonObject{{"click", "m_byTilesNumber"}},
            QJsonObject{{"widget", "m_horTilesNumber"}, {"text", "2"}},
            QJsonObject{{"widget", "m_vertTilesNumber"}, {"text", "2"}},
            QJsonObject{{"widget", "m_marginsUnits"}, {"text", "Pixels"}},
            QJsonObject{{"widget", "m_horMargins"}, {"text", "0"}},
            QJsonObject{{"widget", "m_vertMargins"}, {"text", "0"}},
            QJsonObject{{"widget", "m_referenceFileFormats"}, {"text", format}},
            QJsonObject{{"widget", "m_destinationPath"}, {"text", tiles}},
            QJsonObject{{"click", "m_OK"}}};
        for (QJsonValue const& answer : answers)
            dialog.append(answer);
        QJsonArray steps{
            QJsonObject{{"title", "open the map: the product finds its world file"}, {"open", Source("earth.jpg")}}};
        if (wgs84)
            steps.append(QJsonObject{{"title", "Specify Coordinate System: WGS 84"},
                                     {"event", "ASCS"},
                                     {"descriptor", QJsonObject{{"CSCo", "WGS84_coordinate_system"}, {"CSIs", "GC"}}}});
        for (QJsonValue const& step : QJsonArray{
            QJsonObject{{"answer", dialog}},
            QJsonObject{{"title", "Tile... from the palette's menu"}, {"palette", QJsonObject{{"menu", 4}}}},
            QJsonObject{{"title", "the pick runs at the idle call"}, {"idle", 1}},
            QJsonObject{{"title", "close the map"}, {"event", "Cls "}}})
            steps.append(step);
        QFile script(scriptFolder.filePath("tiling.json"));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QJsonDocument(steps).toJson());
        return script.fileName();
    }

    // The run with a file-size limit of `limit` bytes on the program (none when 0).
    HostProgramTest::SHostRun Run(QString const& script, rlim_t limit = 0)
    {
        return HostProgramTest::RunHostScript(script, output.path(), settings.path(), HostProgramTest::StagedBundle(),
                                              ORVELLA_STAGE_PREFIX,
                                              HostProgramTest::FileSizeLimit(limit));
    }

    QTemporaryDir output;
    QTemporaryDir settings;
    QTemporaryDir scriptFolder;
    QString tiles;
};

} // namespace

// The map was never saved: nothing is written beside it, and the run shows no box.
TEST_F(TilingRun, NothingIsWrittenBesideTheSource)
{
    QMap<QString, QByteArray> const before = FolderContents(Source());
    HostProgramTest::SHostRun const run = Run(WriteScript());
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.printed.toStdString() << run.errors.toStdString();
    for (char const* name : {"earth_1", "earth_2", "earth_3", "earth_4"})
    {
        EXPECT_TRUE(QFile::exists(tiles + QString("/%1.tif").arg(name))) << name << run.printed.toStdString();
        EXPECT_TRUE(QFile::exists(tiles + QString("/%1.tfw").arg(name))) << name;
    }
    EXPECT_EQ(FolderContents(Source()).keys(), before.keys()) << run.printed.toStdString();
    EXPECT_TRUE(FolderContents(Source()) == before) << "a file beside the source was changed";
    // The editor's late notices of the tiles, saved and closed long since, raise no error.
    EXPECT_FALSE(run.printed.contains("product: box")) << run.printed.toStdString();
    // The progress follows the tiles to the last one.
    EXPECT_TRUE(run.printed.contains("product: progress 0% Tiling\n")) << run.printed.toStdString();
    EXPECT_TRUE(run.printed.contains("product: progress 100% Tiling\n")) << run.printed.toStdString();
}

// A file-size limit smaller than a tile: the run stops at the first tile, the box says why and
// that no tile was written, and every old tile is byte for byte as it was.
TEST_F(TilingRun, AFileSizeLimitStopsTheRunAndKeepsTheOldTiles)
{
    for (char const* name : {"earth_1.tif", "earth_1.tfw", "earth_2.tif", "earth_3.rsf", "earth_4.tif"})
    {
        QFile old(tiles + "/" + name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray("old ") + name);
    }
    QMap<QString, QByteArray> const before = FolderContents(tiles);
    // Yes to All for the replace question.
    HostProgramTest::SHostRun const run = Run(WriteScript(QJsonArray{8}), 64 * 1024);
    ASSERT_TRUE(run.finished) << "the limit ended the program";
    // The box's text as printed, its wrapping undone.
    QString const printed = run.printed.simplified();
    EXPECT_TRUE(printed.contains("Tiling stopped at tile 1 of 4: [Adobe PS error]: The file is larger than may be written. "
                                 "0 of the 4 tiles were written to " + tiles + "."))
        << run.printed.toStdString() << run.errors.toStdString();
    EXPECT_FALSE(printed.contains("An unknown error has occurred.")) << run.printed.toStdString();
    EXPECT_TRUE(FolderContents(tiles) == before) << run.printed.toStdString();
}

// Tiles in GeoTIFF format: the run raises no box, and GDAL reads each tile's place on the map and
// its coordinate system from the tile itself.
TEST_F(TilingRun, GeoTiffTilesCarryTheirGeoreferenceWithoutABox)
{
    HostProgramTest::SHostRun const run = Run(WriteScript(QJsonArray(), "GeoTIFF", true));
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.printed.toStdString() << run.errors.toStdString();
    EXPECT_FALSE(run.printed.contains("product: box")) << run.printed.toStdString();
    EXPECT_FALSE(run.printed.contains("product: save file")) << run.printed.toStdString();
    double const pixel = 360.0 / 2048.0;
    struct Tile
    {
        char const* name;
        double west;
        double north;
    } const expected[] = {{"earth_1", -180.0, 90.0}, {"earth_2", 0.0, 90.0}, {"earth_3", -180.0, 0.0}, {"earth_4", 0.0, 0.0}};
    for (Tile const& tile : expected)
    {
        SCOPED_TRACE(tile.name);
        EXPECT_FALSE(QFile::exists(tiles + QString("/%1.tfw").arg(tile.name))) << "no world file beside a GeoTIFF";
        HostProgramTest::SRasterFile read;
        ASSERT_TRUE(HostProgramTest::ReadRasterFile(tiles + QString("/%1.tif").arg(tile.name), read));
        EXPECT_EQ(read.width, 1024);
        EXPECT_EQ(read.height, 512);
        ASSERT_TRUE(read.hasGeoTransform);
        std::array<double, 6> const transform = {tile.west, pixel, 0.0, tile.north, 0.0, -pixel};
        for (std::size_t index = 0; index < transform.size(); ++index)
            EXPECT_NEAR(read.geoTransform[index], transform[index], 1e-9) << "geotransform term " << index;
        EXPECT_TRUE(HostProgramTest::IsEpsgSystem(read.wkt, 4326)) << read.wkt;
    }
}
