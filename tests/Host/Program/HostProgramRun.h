#pragma once

// Plays a script with the stand-in editor program the way the README's commands do: `orvella-host
// run SCRIPT --output DIR --settings DIR`, with the staged installation (or none) and no bundle
// named by the environment; and reads back with GDAL the rasters the run wrote.

#include <gtest/gtest.h>

#include <cpl_error.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace HostProgramTest
{

struct SHostRun
{
    // False when the program did not end by itself within the time allowed.
    bool finished = false;
    int exitCode = -1;
    QString printed;
    QString errors;
};

// The staged bundle, named on the command line.
inline QStringList StagedBundle()
{
    return {"--bundle", ORVELLA_STAGED_BUNDLE};
}

// What the program's process runs before it starts to take a file-size limit of `bytes`, as
// `ulimit -f` sets it; nothing for 0.
inline std::function<void()> FileSizeLimit(rlim_t bytes)
{
    if (bytes == 0)
        return {};
    return [bytes] {
        rlimit lowered{};
        ::getrlimit(RLIMIT_FSIZE, &lowered);
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    };
}

// An empty install prefix runs the program with none in its environment. `inChild` runs in the
// program's process before it starts (to become another user, for one), and `variables` are set
// in its environment over this one's.
inline SHostRun RunHostScript(QString const& script, QString const& output, QString const& settings,
                              QStringList const& extra = StagedBundle(),
                              QString const& installPrefix = ORVELLA_STAGE_PREFIX,
                              std::function<void()> const& inChild = {},
                              QProcessEnvironment const& variables = {})
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (installPrefix.isEmpty())
        environment.remove("ORVELLA_INSTALL_PREFIX");
    else
        environment.insert("ORVELLA_INSTALL_PREFIX", installPrefix);
    environment.remove("ORVELLA_BUNDLE");
    environment.insert(variables);
    program.setProcessEnvironment(environment);
    if (inChild)
        program.setChildProcessModifier(inChild);
    program.start(ORVELLA_HOST_PROGRAM,
                  QStringList{"run", script, "--output", output, "--settings", settings} + extra);
    SHostRun run;
    run.finished = program.waitForFinished(120000) && program.exitStatus() == QProcess::NormalExit;
    run.exitCode = run.finished ? program.exitCode() : -1;
    run.printed = QString::fromUtf8(program.readAllStandardOutput());
    run.errors = QString::fromUtf8(program.readAllStandardError());
    return run;
}

// The lines the player printed for the step of that title, up to the next step.
inline QString StepOutput(QString const& printed, QString const& title)
{
    qsizetype const start = printed.indexOf(": " + title + " (");
    if (start < 0)
        return {};
    qsizetype const end = printed.indexOf(QRegularExpression("\nstep \\d+"), start);
    return printed.mid(start, end < 0 ? -1 : end - start);
}

// The line the player printed after the step of that title about the document ("document") or
// its History ("History:").
inline QString LineAfter(QString const& printed, QString const& title, QString const& start)
{
    QRegularExpressionMatch const line =
        QRegularExpression("\n  " + QRegularExpression::escape(start) + " [^\n]*").match(StepOutput(printed, title));
    return line.hasMatch() ? line.captured(0) : QString();
}

// The sample scripts that come with the program.
inline QString SampleScript(QString const& name)
{
    return QString(ORVELLA_SOURCE_DIR) + "/Host/Program/samples/" + name;
}

// The world map of xplanet-images, which the geo samples copy.
inline bool WorldMapInstalled()
{
    return QFile::exists("/usr/share/xplanet/images/earth.jpg");
}

// A fixture that plays one sample into fresh output and settings folders.
class SampleRun : public ::testing::Test
{
protected:
    // Skips the test without the world map; fails it when the run does not end by itself with 0.
    // A SetUp that goes on after it checks `Played()` first.
    void PlaySample(QString const& name)
    {
        if (!WorldMapInstalled())
            GTEST_SKIP() << "the world map of xplanet-images is not installed";
        SHostRun const run = RunHostScript(SampleScript(name), output.path(), settings.path());
        ASSERT_TRUE(run.finished);
        printed = run.printed;
        ASSERT_EQ(run.exitCode, 0) << printed.toStdString() << run.errors.toStdString();
    }

    bool Played() const { return !IsSkipped() && !HasFatalFailure(); }

    QTemporaryDir output;
    QTemporaryDir settings;
    QString printed;
};

// What GDAL reads of a raster file: its size, its geotransform when it has one, and its coordinate
// system as WKT (empty when it has none).
struct SRasterFile
{
    int width = 0;
    int height = 0;
    int bands = 0;
    bool hasGeoTransform = false;
    std::array<double, 6> geoTransform{};
    std::string wkt;
};

// Fails with GDAL's reason when GDAL cannot open the file.
inline ::testing::AssertionResult ReadRasterFile(QString const& path, SRasterFile& file)
{
    GDALAllRegister();
    CPLErrorReset();
    GDALDatasetH const dataset = GDALOpen(path.toUtf8().constData(), GA_ReadOnly);
    if (dataset == nullptr)
        return ::testing::AssertionFailure() << "GDAL cannot open " << path.toStdString() << ": " << CPLGetLastErrorMsg();
    file = SRasterFile();
    file.width = GDALGetRasterXSize(dataset);
    file.height = GDALGetRasterYSize(dataset);
    file.bands = GDALGetRasterCount(dataset);
    file.hasGeoTransform = GDALGetGeoTransform(dataset, file.geoTransform.data()) == CE_None;
    char const* const wkt = GDALGetProjectionRef(dataset);
    file.wkt = wkt ? wkt : "";
    GDALClose(dataset);
    return ::testing::AssertionSuccess();
}

// Whether GDAL reads the file's geotransform as `expected`, term by term to a relative 1e-9.
inline ::testing::AssertionResult HasTransform(QString const& path, std::array<double, 6> const& expected)
{
    SRasterFile file;
    ::testing::AssertionResult const read = ReadRasterFile(path, file);
    if (!read)
        return read;
    if (!file.hasGeoTransform)
        return ::testing::AssertionFailure() << path.toStdString() << " has no geotransform";
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (std::fabs(file.geoTransform[i] - expected[i]) > 1e-9 * std::max(1.0, std::fabs(expected[i])))
            return ::testing::AssertionFailure() << path.toStdString() << ": term " << i << " is "
                                                 << file.geoTransform[i] << ", not " << expected[i];
    return ::testing::AssertionSuccess();
}

// True when `wkt` reads as the same coordinate system as EPSG's `code`.
inline bool IsEpsgSystem(std::string const& wkt, int code)
{
    OGRSpatialReferenceH const read = OSRNewSpatialReference(wkt.c_str());
    OGRSpatialReferenceH const expected = OSRNewSpatialReference(nullptr);
    bool const same = read != nullptr && OSRImportFromEPSG(expected, code) == OGRERR_NONE && OSRIsSame(read, expected);
    OSRDestroySpatialReference(read);
    OSRDestroySpatialReference(expected);
    return same;
}

} // namespace HostProgramTest
