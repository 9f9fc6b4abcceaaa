// The editor with the bundle, as `orvella-host run` plays it: the registration scripts the editor
// runs after its launch, product commands a script runs through the script listener, and the
// action warning while scripting support is off.

#include "Host/Engine/CDescriptor.h"
#include "Host/Engine/CRegistryFile.h"
#include "tests/Host/Program/HostProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>

namespace
{

QString const kEarth = QStringLiteral("/usr/share/xplanet/images/earth.jpg");
QString const kActionWarning = QStringLiteral(
    "product: box \"Orvella\": Warning: since scripting/actions support is currently disabled, Actions cannot be used "
    "for georeferenced files");

struct SRun
{
    int exitCode = -1;
    QString printed;
    // The same with every run of white space as one space: the boxes' texts are wrapped.
    QString flat;
};

class ScriptListenerRun : public ::testing::Test
{
protected:
    // Plays the steps (a JSON list's inside) over the staged installation.
    SRun Run(QString const& steps, QStringList const& extra = {}, QString const& prefix = ORVELLA_STAGE_PREFIX)
    {
        QString const script = work.filePath("script.json");
        QFile file(script);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(("[" + steps + "]").toUtf8());
        file.close();
        HostProgramTest::SHostRun const played = HostProgramTest::RunHostScript(
            script, work.path(), settings.path(), HostProgramTest::StagedBundle() + extra, prefix);
        SRun run;
        if (!played.finished)
            return run;
        run.exitCode = played.exitCode;
        run.printed = played.printed + played.errors;
        run.flat = run.printed.simplified();
        return run;
    }

    // The map with its world file, opened once the registration scripts have run.
    QString OpenedMap() const
    {
        return QString(R"({"copy": "%1", "to": "${output}/earth.jpg"},
                          {"copy": "%2", "to": "${output}/earth.jgw"},
                          {"open": "${output}/earth.jpg"},)")
            .arg(kEarth, QString(ORVELLA_SOURCE_DIR) + "/Host/Program/samples/earth.jgw");
    }

    // Common preference 40 (scripting and actions support) as the Preferences dialog stores it.
    void TurnScriptingSupportOff()
    {
        Host::CDescriptor preferences;
        preferences.Put(0x2000 + 40, Host::CValue::Boolean(false));
        ASSERT_TRUE(Host::CRegistryFile::Save(Host::CRegistryFile::PathIn(settings.path().toStdString()),
                                              {{"ORVPrefs2.0", preferences}}));
    }

    QTemporaryDir work;
    QTemporaryDir settings;
};

TEST_F(ScriptListenerRun, TheEditorRunsTheRegistrationScriptOfEachAvailableListener)
{
    for (char const* version : {"10", "9"})
    {
        SCOPED_TRACE(version);
        SRun const run = Run(R"({"idle": 1})", {"--host-version", version});
        ASSERT_EQ(run.exitCode, 0) << run.printed.toStdString();
        int const scripts = QString(version) == "10" ? 3 : 1;
        EXPECT_EQ(run.printed.count("the editor runs the script " ORVELLA_STAGE_PREFIX), scripts) << run.printed.toStdString();
        EXPECT_EQ(run.printed.count("the editor's script ended"), scripts);
        EXPECT_TRUE(run.printed.contains("call ScriptListener: Do It -> 0"));
        EXPECT_EQ(run.printed.contains("call ScriptListenerLevelThree: Do It -> 0"), scripts == 3);
        EXPECT_FALSE(run.printed.contains("product: box")) << run.printed.toStdString();
        EXPECT_FALSE(run.printed.contains("recorded:"));
    }
}

// A script gives the map a coordinate system and converts it to GeoTIFF through the script
// listener, without a dialog; GDAL reads the file's georeference.
TEST_F(ScriptListenerRun, AScriptConvertsTheMapToGeoTiffThroughTheListener)
{
    if (!QFile::exists(kEarth))
        GTEST_SKIP() << "the world map of xplanet-images is not installed";
    QString const result = work.filePath("earth.tif");
    SRun const run = Run(OpenedMap() + QString(R"(
        {"script": [
            {"event": "ASL1", "descriptor": {"ORV Command": "SpecifyCoordinateSystem", "CSCo": "WGS84_coordinate_system", "CSIs": "GC"}},
            {"event": "ASL1", "descriptor": {"ORV Command": "ConvertToGeoTiff", "DFPh": "%1"}}
        ]},
        {"event": "Cls "})")
                                            .arg(result));
    ASSERT_EQ(run.exitCode, 0) << run.printed.toStdString();
    EXPECT_FALSE(run.printed.contains("product: box")) << run.printed.toStdString();
    EXPECT_FALSE(run.printed.contains("product: dialog")) << run.printed.toStdString();
    EXPECT_TRUE(run.printed.contains("  recorded: 'ASL1' {")) << run.printed.toStdString();
    EXPECT_EQ(run.printed.count("  recorded: "), 2) << run.printed.toStdString();

    HostProgramTest::SRasterFile file;
    ASSERT_TRUE(HostProgramTest::ReadRasterFile(result, file)) << run.printed.toStdString();
    ASSERT_TRUE(file.hasGeoTransform);
    double const pixel = 360.0 / 2048.0;
    std::array<double, 6> const expected = {-180.0, pixel, 0.0, 90.0, 0.0, -pixel};
    for (std::size_t i = 0; i < file.geoTransform.size(); ++i)
        EXPECT_NEAR(file.geoTransform[i], expected[i], 1e-9 * pixel) << i;
    EXPECT_TRUE(HostProgramTest::IsEpsgSystem(file.wkt, 4326)) << file.wkt;
}

// A script command that fails shows its box and fails the step that played it.
TEST_F(ScriptListenerRun, AFailedScriptCommandFailsItsStep)
{
    SRun const run = Run(R"({"idle": 1},
        {"script": [{"event": "ASL1", "descriptor": {"ORV Command": "ConvertToGeoTiff", "DFPh": "${output}/none.tif"}}]})");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.flat.contains("product: box \"Orvella\": Failed to execute script. The command ConvertToGeoTiff has "
                                     "been aborted. You must have at least one open document."))
        << run.printed.toStdString();
    EXPECT_TRUE(run.printed.contains("the editor answered -128")) << run.printed.toStdString();
}

// With scripting support off no listener registers, and a played action warns once; with it on, none.
TEST_F(ScriptListenerRun, AnActionWarnsOnceWhileScriptingSupportIsOff)
{
    if (!QFile::exists(kEarth))
        GTEST_SKIP() << "the world map of xplanet-images is not installed";
    QString const steps = OpenedMap() + R"({"action": "Nothing", "steps": []})";
    SRun const on = Run(steps);
    ASSERT_EQ(on.exitCode, 0) << on.printed.toStdString();
    EXPECT_FALSE(on.flat.contains(kActionWarning)) << on.printed.toStdString();

    TurnScriptingSupportOff();
    SRun const off = Run(steps);
    ASSERT_EQ(off.exitCode, 0) << off.printed.toStdString();
    EXPECT_FALSE(off.printed.contains("the editor runs the script"));
    EXPECT_EQ(off.flat.count(kActionWarning), 1) << off.printed.toStdString();
    EXPECT_TRUE(off.printed.contains("Don't show this message again in this session")) << off.printed.toStdString();
}

// An installation without its registration scripts: the launch names each missing script, and the
// next action warns.
TEST_F(ScriptListenerRun, WithoutTheScriptsTheLaunchSaysSoAndAnActionWarns)
{
    if (!QFile::exists(kEarth))
        GTEST_SKIP() << "the world map of xplanet-images is not installed";
    QTemporaryDir prefix;
    QString const plugin = QStringLiteral("/Applications/Halvoren/Orvella/Orvella Plug-in");
    ASSERT_TRUE(QDir().mkpath(prefix.path() + plugin));
    ASSERT_TRUE(QFile::link(ORVELLA_STAGE_PREFIX + plugin + "/Data Source Files", prefix.path() + plugin + "/Data Source Files"));
    SRun const run = Run(OpenedMap() + R"({"action": "Nothing", "steps": []})", {}, prefix.path());
    ASSERT_EQ(run.exitCode, 0) << run.printed.toStdString();
    EXPECT_EQ(run.flat.count("product: box \"Orvella\": Cannot locate the startup script at " + prefix.path() + plugin +
                             "/StartupRegistrationScripts/OrvellaRegistrationScriptLevel"),
              3)
        << run.printed.toStdString();
    EXPECT_EQ(run.flat.count(kActionWarning), 1) << run.printed.toStdString();
}

} // namespace
