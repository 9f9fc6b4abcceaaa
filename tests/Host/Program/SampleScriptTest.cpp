/*
 * Runs the host program on a sample script and judges it by its exit code, its printed text and
 * the files it leaves behind. The cropped TIFF is read back through GDAL and, where that tool is
 * installed, through gdalinfo. Both temporary folders outlive the two runs, so the second run
 * meets the first one's output. A separate test starts the program directly with a wrong command
 * line.
 */
#include "Platform/RezIvur/BGDALDriverGuard.h"
#include "tests/Host/Program/HostProgramRun.h"

#include <gdal.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace
{

TEST(SampleScriptTest, TheSampleScriptWritesATiffThatGdalOpens)
{
    if (!QFileInfo::exists("/usr/share/xplanet/images/earth.jpg"))
        GTEST_SKIP() << "xplanet-images is not installed (scripts/setup.sh installs it)";
    QTemporaryDir output;
    QTemporaryDir settings;
    QString const script = HostProgramTest::SampleScript("world-crop.json");
    HostProgramTest::SHostRun const run = HostProgramTest::RunHostScript(script, output.path(), settings.path(), {}, {});
    // Stops here if the program did not finish, as its exit code and text would then prove
    // nothing.
    ASSERT_TRUE(run.finished);
    QString const& printed = run.printed;
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(printed.contains("notified 'Crop' as \"crop to selection\": {}")) << printed.toStdString();
    // A refusal that the script awaits counts as success, which is why this text goes together
    // with exit code 0.
    EXPECT_TRUE(printed.contains("refused as awaited: -25920"));
    EXPECT_TRUE(printed.contains("5 \"Image Size\""));
    EXPECT_TRUE(QFileInfo::exists(QDir(output.path()).filePath("earth.jgw")));

    std::string const tiff = QDir(output.path()).filePath("europe.tif").toStdString();
    {
        // The braces end the guard's life before gdalinfo and the second run start.
        RezIvur::BGDALDriverGuard const guard;
        GDALDatasetH const dataset = GDALOpenEx(tiff.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
        // Must be an ASSERT: the calls below need an open dataset.
        ASSERT_NE(dataset, nullptr);
        EXPECT_STREQ(GDALGetDriverShortName(GDALGetDatasetDriver(dataset)), "GTiff");
        EXPECT_EQ(GDALGetRasterXSize(dataset), 682);
        EXPECT_EQ(GDALGetRasterYSize(dataset), 478);
        EXPECT_EQ(GDALGetRasterCount(dataset), 3);
        GDALClose(dataset);
    }
    QString const gdalinfo = QStandardPaths::findExecutable("gdalinfo");
    // The tool is optional; without it the checks through the GDAL library stand alone.
    if (!gdalinfo.isEmpty())
    {
        QProcess info;
        info.start(gdalinfo, {QString::fromStdString(tiff)});
        ASSERT_TRUE(info.waitForFinished(60000));
        EXPECT_EQ(info.exitCode(), 0);
        EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains("Size is 682, 478"));
    }

    // A second run into the same folder finds its copies there and still succeeds.
    HostProgramTest::SHostRun const again = HostProgramTest::RunHostScript(script, output.path(), settings.path(), {}, {});
    EXPECT_EQ(again.exitCode, 0) << again.errors.toStdString();
}

TEST(SampleScriptTest, WrongCommandLinesShowTheUsage)
{
    QProcess program;
    // "play" is not the "run" command that the usage names, and no script follows it.
    program.start(ORVELLA_HOST_PROGRAM, {"play"});
    ASSERT_TRUE(program.waitForFinished(90000));
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(program.readAllStandardError()).contains("usage: orvella-host run SCRIPT"));
}

} // namespace
