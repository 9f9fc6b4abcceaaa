// Commands whose request fails, played by the editor's script runner on the world map: the step
// answers -128 after the box that says why, nothing is recorded, the History and the document stay
// as they were, and a script that does not await the refusal stops there with a non-zero status.

#include "tests/Host/Program/HostProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace
{

struct FailedRequest
{
    std::string name;
    // The step's event and descriptor, as a script writes them.
    std::string step;
    // A part of the box the failure shows; empty for any box.
    std::string box;
    // The file-size limit the editor runs under; 0 for none.
    rlim_t fileSizeLimit;
};

void PrintTo(FailedRequest const& request, std::ostream* out)
{
    *out << request.name;
}

std::string Transform(std::string const& issuer, std::string const& code, std::string const& pixelSize)
{
    return R"("event": "ATr ", "descriptor": {"CSIs": ")" + issuer + R"(", "CSCo": ")" + code +
           R"(", "PxSY": {"doub": )" + pixelSize + "}}";
}

// The map given WGS 84; the failing step once awaited as a refusal, then once more as a step that
// must work; then a step that is never reached.
QString Script(QString const& step)
{
    QString const samples = QString(ORVELLA_SOURCE_DIR) + "/Host/Program/samples/";
    return QString(R"([
    {"copy": "/usr/share/xplanet/images/earth.jpg", "to": "${output}/earth.jpg"},
    {"copy": "%1earth.jgw", "to": "${output}/earth.jgw"},
    {"open": "${output}/earth.jpg"},
    {"title": "WGS 84", "event": "ASCS", "descriptor": {"CSCo": "WGS84_coordinate_system", "CSIs": "GC"}},
    {"title": "awaited refusal", %2, "expect": -128},
    {"title": "unawaited failure", %2},
    {"title": "never reached", "event": "ACGT", "descriptor": {"DFPh": "${output}/never.tif"}}
])")
        .arg(samples, step);
}

using HostProgramTest::LineAfter;
using HostProgramTest::StepOutput;

class FailedRequestsRun : public ::testing::TestWithParam<FailedRequest>
{
protected:
    HostProgramTest::SHostRun Play(FailedRequest const& request)
    {
        QString const path = output.filePath("script.json");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(Script(QString::fromStdString(request.step)).toUtf8());
        file.close();

        return HostProgramTest::RunHostScript(path, output.path(), settings.path(), HostProgramTest::StagedBundle(),
                                              ORVELLA_STAGE_PREFIX,
                                              HostProgramTest::FileSizeLimit(request.fileSizeLimit));
    }

    QTemporaryDir output;
    QTemporaryDir settings;
};

TEST_P(FailedRequestsRun, TheStepAnswersCancelledRecordsNothingAndTheScriptStopsThere)
{
    if (!HostProgramTest::WorldMapInstalled())
        GTEST_SKIP() << "the world map of xplanet-images is not installed";
    FailedRequest const& request = GetParam();
    HostProgramTest::SHostRun const run = Play(request);
    ASSERT_TRUE(run.finished);
    std::string const all = run.printed.toStdString() + run.errors.toStdString();

    QString const refused = StepOutput(run.printed, "awaited refusal");
    ASSERT_FALSE(refused.isEmpty()) << all;
    EXPECT_TRUE(refused.contains("refused as awaited: -128")) << all;
    EXPECT_FALSE(refused.contains("recorded:")) << "a failed request is not recorded\n" << all;
    // The box comes before the step's line, once for each play.
    qsizetype const given = run.printed.indexOf(": WGS 84 (");
    QString const beforeRefusal = run.printed.mid(given, run.printed.indexOf(": awaited refusal (") - given);
    EXPECT_TRUE(given >= 0 && beforeRefusal.contains("box \"Orvella\": ")) << all;
    QString const box = QString::fromStdString(request.box);
    if (!box.isEmpty())
    {
        EXPECT_TRUE(QString(run.printed).replace(QRegularExpression("\n +"), " ").contains(box)) << all;
    }
    for (QString const start : {"History:", "document"})
    {
        QString const before = LineAfter(run.printed, "WGS 84", start);
        EXPECT_FALSE(before.isEmpty()) << all;
        EXPECT_EQ(LineAfter(run.printed, "awaited refusal", start), before) << start.toStdString() << " unchanged\n" << all;
    }

    EXPECT_NE(run.exitCode, 0) << all;
    EXPECT_TRUE(run.errors.contains("the editor answered -128") || run.printed.contains("the editor answered -128"))
        << all;
    EXPECT_TRUE(StepOutput(run.printed, "never reached").isEmpty()) << "the script went on\n" << all;
    EXPECT_FALSE(QFile::exists(output.filePath("never.tif")));
}

INSTANTIATE_TEST_SUITE_P(
    Requests, FailedRequestsRun,
    ::testing::Values(
        FailedRequest{"TransformPixelSizeTiny", Transform("EPSG", "3035", "1e-12"), "", 0},
        FailedRequest{"TransformPixelSizeHuge", Transform("EPSG", "3035", "1e12"), "", 0},
        FailedRequest{"TransformPixelSizeLargest", Transform("EPSG", "3035", "1e308"), "", 0},
        FailedRequest{"TransformToGeocentric", Transform("EPSG", "4978", "20000"),
                      "is geocentric, not a horizontal coordinate system", 0},
        FailedRequest{"TransformToVertical", Transform("EPSG", "5773", "20000"),
                      "is vertical, not a horizontal coordinate system", 0},
        FailedRequest{"TransformToCompound", Transform("EPSG", "9707", "0.1"),
                      "is compound, not a horizontal coordinate system", 0},
        FailedRequest{"ConvertToGeoTiffUnderAFileSizeLimit",
                      R"("event": "ACGT", "descriptor": {"DFPh": "${output}/limited.tif"})", "", 1024 * 1024}),
    [](::testing::TestParamInfo<FailedRequest> const& request) { return request.param.name; });

} // namespace
