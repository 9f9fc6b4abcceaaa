// A Transform of the map cut to Europe, played by the editor's script runner: its progress reaches
// the run's log as whole lines, and a script that clicks the progress dialog's Cancel stops it with
// the document's pixels, georeference and History as they were and the step answering -128.

#include "tests/Host/Program/HostProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <array>

namespace
{

using HostProgramTest::LineAfter;
using HostProgramTest::StepOutput;

// With (?m) the anchors hold at each line break, so progress text that is split or run together
// with other output does not match. Group 1 is the percentage; the optional suffix lets a line on
// which Cancel was clicked match too.
constexpr char kProgressLine[] = R"((?m)^  product: progress (\d+)% Transforming the image data\.\.\.(: Cancel clicked)?$)";

// GoogleTest builds a new fixture for each test, so no two tests share folders or a run. Play must
// come first: it fills `run` and `all`, which TransformLog and the checks read.
class TransformProgressRun : public ::testing::Test
{
protected:
    // A skip or a failed assertion here returns from Play only, not from the test that called it,
    // so the tests ask IsSkipped() before they read any results.
    void Play(QString const& script)
    {
        if (!HostProgramTest::WorldMapInstalled())
            GTEST_SKIP() << "the world map of xplanet-images is not installed";
        run = HostProgramTest::RunHostScript(script, output.path(), settings.path());
        // Joined before the assertions, because their failure messages print it.
        all = run.printed.toStdString() + run.errors.toStdString();
        ASSERT_TRUE(run.finished) << all;
        ASSERT_EQ(0, run.exitCode) << all;
    }

    // The script of the map cut to Europe, transformed to EPSG:3035 at 5 km, then converted.
    QString WriteScript()
    {
        QString const path = output.filePath("script.json");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Only %1 is filled in here; ${output} goes into the file as it stands. The selection
        // spans columns 939 to 1280 and rows 102 to 341, so the crop leaves 341 x 239 pixels.
        file.write(QString(R"([
    {"copy": "/usr/share/xplanet/images/earth.jpg", "to": "${output}/earth.jpg"},
    {"copy": "%1", "to": "${output}/earth.jgw"},
    {"open": "${output}/earth.jpg"},
    {"event": "setd", "descriptor": {"null": {"obj ": [{"prop": ["Chnl", "fsel"]}]}, "T   ": {"Objc": ["Rctn", {
        "Left": {"UntF": ["#Pxl", 939]}, "Top ": {"UntF": ["#Pxl", 102]}, "Rght": {"UntF": ["#Pxl", 1280]}, "Btom": {"UntF": ["#Pxl", 341]}}]}}},
    {"event": "Crop", "descriptor": {}},
    {"title": "WGS 84", "event": "ASCS", "descriptor": {"CSCo": "WGS84_coordinate_system", "CSIs": "GC"}},
    {"title": "transform", "event": "ATr ", "descriptor": {"CSIs": "EPSG", "CSCo": "3035", "PxSY": {"doub": 5000}}},
    {"title": "georeference after", "event": "ACGT", "descriptor": {"DFPh": "${output}/after.tif"}}
])")
                       .arg(HostProgramTest::SampleScript("earth.jgw"))
                       .toUtf8());
        return path;
    }

    // What the product logged while the Transform ran: its lines come after the step before it
    // and before the step's own.
    QString TransformLog(QString const& before) const
    {
        // `before` has to be the full title of the step just ahead of the transform, since the
        // search includes the " (" that follows it.
        qsizetype const start = run.printed.indexOf(": " + before + " (");
        qsizetype const end = run.printed.indexOf(": transform (");
        // A missing title gives -1. Either one missing, or the two in the wrong order, yields an
        // empty string rather than a wrong slice.
        return start < 0 || end < start ? QString() : run.printed.mid(start, end - start);
    }

    // The folder is deleted with the fixture, so the files a run leaves in it can still be read in
    // the test body.
    QTemporaryDir output;
    QTemporaryDir settings;
    HostProgramTest::SHostRun run;
    std::string all;
};

TEST_F(TransformProgressRun, TheLogFollowsTheTransformStripByStrip)
{
    Play(WriteScript());
    if (IsSkipped())
        return;
    QString const log = TransformLog("WGS 84");
    QList<int> percents;
    for (QRegularExpressionMatch const& line : QRegularExpression(kProgressLine).globalMatch(log))
        percents.append(line.captured(1).toInt());
    // first() and last() below need a list that is not empty.
    ASSERT_FALSE(percents.isEmpty()) << all;
    EXPECT_EQ(0, percents.first()) << "the first change is logged at once\n" << all;
    EXPECT_EQ(100, percents.last()) << "the last strip fills the bar\n" << all;
    for (qsizetype index = 1; index < percents.size(); ++index)
        EXPECT_LT(percents[index - 1], percents[index]) << "no line repeats or goes back\n" << all;
    // The pattern above also accepts lines with the Cancel suffix, so their absence is checked
    // separately.
    EXPECT_FALSE(log.contains("Cancel clicked")) << all;

    HostProgramTest::SRasterFile reprojected;
    ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath("after.tif"), reprojected));
    EXPECT_TRUE(HostProgramTest::IsEpsgSystem(reprojected.wkt, 3035)) << reprojected.wkt;
}

TEST_F(TransformProgressRun, ACancelledTransformLeavesTheDocumentAsItWas)
{
    Play(HostProgramTest::SampleScript("earth-transform-cancel.json"));
    if (IsSkipped())
        return;
    QString const log = TransformLog("Cancel in the progress dialog once a third is done");
    // The line breaks at both ends demand a whole line, and match() takes the first such line in
    // the slice.
    QRegularExpressionMatch const cancelled =
        QRegularExpression(R"(\n  product: progress (\d+)% Transforming the image data\.\.\.: Cancel clicked\n)").match(log);
    ASSERT_TRUE(cancelled.hasMatch()) << all;
    // The bound sits slightly below a third, which would be 33.
    EXPECT_GE(cancelled.captured(1).toInt(), 30);
    EXPECT_LT(cancelled.captured(1).toInt(), 100) << "the work stopped before its end\n" << all;
    EXPECT_FALSE(log.contains("box \"")) << "a cancel is not an error to report\n" << all;
    EXPECT_TRUE(StepOutput(run.printed, "transform").contains("refused as awaited: -128")) << all;
    EXPECT_FALSE(StepOutput(run.printed, "transform").contains("recorded:")) << all;
    for (QString const start : {"History:", "document"})
    {
        QString const before = LineAfter(run.printed, "before", start);
        // Without this, two empty results would compare equal and prove nothing.
        EXPECT_FALSE(before.isEmpty()) << all;
        EXPECT_EQ(before, LineAfter(run.printed, "transform", start)) << start.toStdString() << "\n" << all;
    }

    QImage const before(output.filePath("before.png"));
    // Two null images compare equal, so a missing before.png must fail here.
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(before, QImage(output.filePath("after.png"))) << "the pixels are as they were";
    // The crop's corner and pixel size, as the world file and the crop gave them.
    double const degrees = 360.0 / 2048.0;
    HostProgramTest::SRasterFile kept;
    ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath("after.tif"), kept));
    EXPECT_TRUE(HostProgramTest::IsEpsgSystem(kept.wkt, 4326)) << kept.wkt;
    ASSERT_TRUE(kept.hasGeoTransform);
    // In GDAL's order: left edge, pixel width, rotation, top edge, rotation, negative pixel
    // height. With 0.17578125 degrees a pixel, the left edge is -180 + 165.05859375 = -14.94140625
    // and the top is 90 - 17.9296875 = 72.0703125.
    std::array<double, 6> const expected = {-180.0 + 939 * degrees, degrees, 0.0, 90.0 - 102 * degrees, 0.0, -degrees};
    for (std::size_t index = 0; index < expected.size(); ++index)
        EXPECT_NEAR(expected[index], kept.geoTransform[index], 1e-9) << "geotransform term " << index;
}

} // namespace
