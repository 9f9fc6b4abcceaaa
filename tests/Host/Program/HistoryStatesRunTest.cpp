// The editor's History States option played by the editor's script runner on the world map: with
// three states kept, five flips leave the snapshot and the last three flips; the oldest flip kept,
// selected again, gives the map and its georeference as they were after it.

#include "tests/Host/Program/HostProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <array>
#include <cmath>

namespace
{

QString Script()
{
    QString const samples = QString(ORVELLA_SOURCE_DIR) + "/Host/Program/samples/";
    QString flips;
    char const* const axes[] = {"Hrzn", "Vrtc", "Hrzn", "Vrtc", "Hrzn"};
    for (int i = 0; i < 5; ++i)
        flips += QString(R"(    {"title": "flip %1", "event": "Flip", "descriptor": {"null": {"obj ": [{"Enmr": ["Dcmn", "Ordn", "Frst"]}]}, "Axis": {"enum": ["Ornt", "%2"]}}},
)")
                     .arg(i + 1)
                     .arg(axes[i]);
    return QString(R"([
    {"title": "three History states", "event": "setd", "descriptor": {"null": {"obj ": [{"prop": ["Prpr", "HstP"]}, {"Enmr": ["capp", "Ordn", "Trgt"]}]}, "T   ": {"Objc": ["HstP", {"HsSt": {"long": 3}}]}}},
    {"copy": "/usr/share/xplanet/images/earth.jpg", "to": "${output}/earth.jpg"},
    {"copy": "%1earth.jgw", "to": "${output}/earth.jgw"},
    {"open": "${output}/earth.jpg"},
%2    {"title": "the oldest state kept", "event": "slct", "descriptor": {"null": {"obj ": [{"indx": ["HstS", 2]}]}}},
    {"title": "GeoTIFF of it", "event": "ACGT", "descriptor": {"DFPh": "${output}/oldest-geo.tif"}}
])")
        .arg(samples, flips);
}

// The History line the player printed after the step of that title.
QString HistoryAfter(QString const& printed, QString const& title)
{
    qsizetype const start = printed.indexOf(": " + title + " (");
    QRegularExpressionMatch const line = QRegularExpression("\n  History:[^\n]*").match(printed, start < 0 ? printed.size() : start);
    return line.hasMatch() ? line.captured(0) : QString();
}


TEST(HistoryStatesRun, FlipsPastTheLimitDropTheOldestAndTheStatesKeptGiveTheirGeoreference)
{
    if (!HostProgramTest::WorldMapInstalled())
        GTEST_SKIP() << "the world map of xplanet-images is not installed";
    QTemporaryDir output;
    QTemporaryDir settings;
    QString const path = output.filePath("script.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Script().toUtf8());
    file.close();
    HostProgramTest::SHostRun const run = HostProgramTest::RunHostScript(path, output.path(), settings.path());
    ASSERT_TRUE(run.finished);
    std::string const all = run.printed.toStdString() + run.errors.toStdString();
    ASSERT_EQ(run.exitCode, 0) << all;

    QString const afterThree = HistoryAfter(run.printed, "flip 2");
    EXPECT_TRUE(afterThree.contains("\"Open\"")) << "Open and two flips fit in three states\n" << all;
    QString const last = HistoryAfter(run.printed, "flip 5");
    EXPECT_TRUE(last.startsWith("\n  History: 1 snapshot \"earth.jpg\"")) << all;
    EXPECT_FALSE(last.contains("\"Open\"")) << all;
    EXPECT_EQ(last.count(QRegularExpression("; \\d+ \"")), 3) << last.toStdString();
    EXPECT_TRUE(last.endsWith("(current)")) << last.toStdString();

    // After the first three flips (across, down, across) the map is upside down.
    EXPECT_TRUE(HostProgramTest::HasTransform(output.filePath("oldest-geo.tif"), {-180.0, 0.17578125, 0.0, -90.0, 0.0, 0.17578125}));
}

} // namespace
