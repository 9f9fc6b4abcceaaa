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

constexpr char kProgressLine[] = R"((?m)^  product: progress (\d+)% Transforming the image data\.\.\.(: Cancel clicked)?$)";

// The map cut to Europe in WGS 84, saved before the Transform, the Transform (with the answers
// queued before it), and the document saved and converted to a GeoTIFF after it.
QString Script(QString const& answers, QString const& expect)
{
    QString const samples = QString(ORVELLA_SOURCE_DIR) + "/Host/Program/samples/";
    return QString(R"([
    {"copy": "/usr/share/xplanet/images/earth.jpg", "to": "${output}/earth.jpg"},
    {"copy": "%1earth.jgw", "to": "${output}/earth.jgw"},
    {"open": "${output}/earth.jpg"},
    {"event": "setd", "descriptor": {"null": {"obj ": [{"prop": ["Chnl", "fsel"]}]}, "T   ": {"Objc": ["Rctn", {
        "Left": {"UntF": ["#Pxl", 939]}, "Top ": {"UntF": ["#Pxl", 102]},
        "Rght": {"UntF": ["#Pxl", 1280]}, "Btom": {"UntF": ["#Pxl", 341]}}]}}},
    {"event": "Crop", "descriptor": {}},
    {"title": "WGS 84", "event": "ASCS", "descriptor": {"CSCo": "WGS84_coordinate_system", "CSIs": "GC"}},
    {"title": "before", "save": "${output}/before.png", "as": "PNG", "copy": true},
    {"title": "the answers", "answer": [%2]},
    {"title": "transform", "event": "ATr ", "descriptor": {
        "CSIs": "EPSG", "CSCo": "3035", "PxSY": {"doub": 5000}, "RsMt": {"enum": ["RsTp", "Biln"]}}%3},
    {"title": "after", "save": "${output}/after.png", "as": "PNG", "copy": true},
    {"title": "georeference after", "event": "ACGT", "descriptor": {"DFPh": "${output}/after.tif"}}
])")
        .arg(samples, answers, expect);
}

class TransformProgressRun : public ::testing::Test
{
protected:
    void Play(QString const& answers, QString const& expect)
    {
        if (!HostProgramTest::WorldMapInstalled())
            GTEST_SKIP() << "the world map of xplanet-images is not installed";
        QString const path = output.filePath("script.json");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(Script(answers, expect).toUtf8());
        file.close();
        run = HostProgramTest::RunHostScript(path, output.path(), settings.path());
        all = run.printed.toStdString() + run.errors.toStdString();
        ASSERT_TRUE(run.finished) << all;
        ASSERT_EQ(0, run.exitCode) << all;
    }

    // What the product logged while the Transform ran: its lines come before the step's own.
    QString TransformLog() const
    {
        qsizetype const start = run.printed.indexOf(": the answers (");
        qsizetype const end = run.printed.indexOf(": transform (");
        return start < 0 || end < start ? QString() : run.printed.mid(start, end - start);
    }

    QTemporaryDir output;
    QTemporaryDir settings;
    HostProgramTest::SHostRun run;
    std::string all;
};

TEST_F(TransformProgressRun, TheLogFollowsTheTransformStripByStrip)
{
    Play("", "");
    if (IsSkipped())
        return;
    QString const log = TransformLog();
    QList<int> percents;
    for (QRegularExpressionMatch const& line : QRegularExpression(kProgressLine).globalMatch(log))
        percents.append(line.captured(1).toInt());
    ASSERT_FALSE(percents.isEmpty()) << all;
    EXPECT_EQ(0, percents.first()) << "the first change is logged at once\n" << all;
    EXPECT_EQ(100, percents.last()) << "the last strip fills the bar\n" << all;
    for (qsizetype index = 1; index < percents.size(); ++index)
        EXPECT_LT(percents[index - 1], percents[index]) << "no line repeats or goes back\n" << all;
    EXPECT_FALSE(log.contains("Cancel clicked")) << all;

    HostProgramTest::SRasterFile reprojected;
    ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath("after.tif"), reprojected));
    EXPECT_TRUE(HostProgramTest::IsEpsgSystem(reprojected.wkt, 3035)) << reprojected.wkt;
}

TEST_F(TransformProgressRun, ACancelledTransformLeavesTheDocumentAsItWas)
{
    Play(R"({"cancel": 30})", R"(, "expect": -128)");
    if (IsSkipped())
        return;
    QString const log = TransformLog();
    QRegularExpressionMatch const cancelled =
        QRegularExpression(R"(\n  product: progress (\d+)% Transforming the image data\.\.\.: Cancel clicked\n)").match(log);
    ASSERT_TRUE(cancelled.hasMatch()) << all;
    EXPECT_GE(cancelled.captured(1).toInt(), 30);
    EXPECT_LT(cancelled.captured(1).toInt(), 100) << "the work stopped before its end\n" << all;
    EXPECT_FALSE(log.contains("box \"")) << "a cancel is not an error to report\n" << all;
    EXPECT_TRUE(StepOutput(run.printed, "transform").contains("refused as awaited: -128")) << all;
    EXPECT_FALSE(StepOutput(run.printed, "transform").contains("recorded:")) << all;
    for (QString const start : {"History:", "document"})
    {
        QString const before = LineAfter(run.printed, "before", start);
        EXPECT_FALSE(before.isEmpty()) << all;
        EXPECT_EQ(before, LineAfter(run.printed, "transform", start)) << start.toStdString() << "\n" << all;
    }

    QImage const before(output.filePath("before.png"));
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(before, QImage(output.filePath("after.png"))) << "the pixels are as they were";
    // The crop's corner and pixel size, as the world file and the crop gave them.
    double const degrees = 360.0 / 2048.0;
    HostProgramTest::SRasterFile kept;
    ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath("after.tif"), kept));
    EXPECT_TRUE(HostProgramTest::IsEpsgSystem(kept.wkt, 4326)) << kept.wkt;
    ASSERT_TRUE(kept.hasGeoTransform);
    std::array<double, 6> const expected = {-180.0 + 939 * degrees, degrees, 0.0, 90.0 - 102 * degrees, 0.0, -degrees};
    for (std::size_t index = 0; index < expected.size(); ++index)
        EXPECT_NEAR(expected[index], kept.geoTransform[index], 1e-9) << "geotransform term " << index;
}

} // namespace
