// The product's main palette through `orvella-host run`: a georeferenced GeoTIFF opened, the
// palette shown, a button clicked and a menu entry chosen, with the staged bundle.
#include "tests/Host/Program/HostProgramRun.h"

#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <QFile>
#include <QTemporaryDir>

namespace
{

// A 200 x 100 GeoTIFF in UTM zone 33N, 30 m pixels from (500000, 5400000).
bool WriteSample(QString const& path)
{
    // GetDriverByName finds only registered drivers, so registration comes first; without it the
    // lookup could give null and the sample would not be written.
    GDALAllRegister();
    GDALDriver* const driver = GetGDALDriverManager()->GetDriverByName("GTiff");
    if (driver == nullptr)
        return false;
    GDALDataset* const dataset = driver->Create(path.toUtf8().constData(), 200, 100, 3, GDT_Byte, nullptr);
    if (dataset == nullptr)
        return false;
    // GDAL's order: origin x, pixel width, row rotation, origin y, column rotation, pixel height,
    // negative because rows run south. The far corner is 500000 + 200 * 30 = 506000 and 5400000 -
    // 100 * 30 = 5397000, as items 13 and 14 must show.
    double transform[6] = {500000.0, 30.0, 0.0, 5400000.0, 0.0, -30.0};
    dataset->SetGeoTransform(transform);
    OGRSpatialReference system;
    system.importFromEPSG(32633);
    dataset->SetSpatialRef(&system);
    // Closing writes out what GDAL still buffers, so the file is complete before the host opens
    // it.
    GDALClose(dataset);
    return true;
}

// Each search starts behind the previous match, so the lines must come in the given order, though
// other output may stand between them.
void ExpectInOrder(QString const& printed, QStringList const& lines)
{
    qsizetype at = 0;
    for (QString const& line : lines)
    {
        qsizetype const found = printed.indexOf(line, at);
        EXPECT_GE(found, 0) << line.toStdString() << "\n" << printed.toStdString();
        // A missing line leaves the position unchanged, so the lines after it are still looked for
        // from the last match.
        if (found >= 0)
            at = found + line.size();
    }
}

} // namespace

TEST(PaletteRunTest, ThePaletteShowsAGeoreferencedSampleAndStoresTheClickedPick)
{
    QTemporaryDir output;
    QTemporaryDir settings;
    QString const sample = output.filePath("utm.tif");
    ASSERT_TRUE(WriteSample(sample));
    QString const script = output.filePath("palette.json");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // ${output} has to stand for the directory handed to RunHostScript below, where the sample
    // lies; item 7's expected tip is that full path.
    file.write(R"([
    {"open": "${output}/utm.tif"},
    {"title": "the palette of the georeferenced sample", "palette": "show"},
    {"title": "the coordinate-system details button", "palette": {"click": 28}},
    {"title": "Preferences from the palette's menu", "palette": {"menu": 18}},
    {"title": "a separator picks nothing", "palette": {"menu": 6}}
])");
    // Flushes the script to disk before the run reads it.
    file.close();

    HostProgramTest::SHostRun const run = HostProgramTest::RunHostScript(
        script, output.path(), settings.path(), HostProgramTest::StagedBundle() << "--trace");
    // Checked before the exit code, which says nothing about a run that did not end.
    ASSERT_TRUE(run.finished);
    QString const& printed = run.printed;
    ASSERT_EQ(run.exitCode, 0) << printed.toStdString() << run.errors.toStdString();

    // The items in the resource's order, then the menu, then each pick as the Listener's trace tells it.
    ExpectInOrder(printed, {
        "item 7: \"utm.tif\" tip \"" + sample + "\" enabled",
        "item 8: \"WGS 84 / UTM zone 33N\" tip \"WGS 84 / UTM zone 33N\" enabled",
        "item 28: \"\" tip \"Coordinate System Details\" enabled picture 17050",
        "item 27: \"Standard\"",
        "item 16: \"200 x 100 px\"",
        "item 24: \"\"",
        "item 18: \"30.00000000 x\"",
        "item 25: \"30.00000000 m\"",
        "item 20: \"0\"",
        "item 10: \"500000.00000 m\"",
        "item 11: \"5400000.0000 m\"",
        "item 13: \"506000.00000 m\"",
        "item 14: \"5397000.0000 m\"",
        "menu 3: \"Mosaic...\" disabled",
        "menu 11: \"Specify Coordinate System...\" enabled",
        "menu 18: \"Preferences...\" enabled",
        "palette pick 'HllR' waits for the idle call",
        "palette click 28",
        "palette pick 'HllI' waits for the idle call",
        "palette menu 18",
        "palette menu 6 (nothing picked)",
    });
}
