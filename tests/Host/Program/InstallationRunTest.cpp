// The product in installations that are not as they should be: a settings folder its user may not
// write, a bundle without its Listener. Each is played by the program, as a user starts it.

#include "tests/Faults/FaultEnvironment.h"
#include "tests/Host/Program/HostProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace
{

using HostProgramTest::SHostRun;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
// The exit code of a child that could not become the unprivileged user (Faults::InChild's too).
constexpr int kCannotBecomeNobody = 125;

QString const kWorldFile = QString(ORVELLA_SOURCE_DIR) + "/Host/Program/samples/earth.jgw";

// Opens a copy of the world map beside its world file, which the product finds.
QJsonArray GeoreferencedMapSteps()
{
    return QJsonArray{
        QJsonObject{{"copy", "/usr/share/xplanet/images/earth.jpg"}, {"to", "${output}/earth.jpg"}},
        QJsonObject{{"copy", kWorldFile}, {"to", "${output}/earth.jgw"}},
        QJsonObject{{"open", "${output}/earth.jpg"}},
    };
}

QJsonObject SpecifyWgs84(int expect = 0)
{
    QJsonObject step{{"title", "Specify Coordinate System: WGS 84"},
                     {"event", "ASCS"},
                     {"descriptor", QJsonObject{{"CSCo", "WGS84_coordinate_system"}, {"CSIs", "GC"}}}};
    if (expect != 0)
        step.insert("expect", expect);
    return step;
}

bool WriteScript(QString const& path, QJsonArray const& steps)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(QJsonDocument(steps).toJson()) > 0;
}

// What the program printed, its boxes' wrapped lines joined again.
QString Flat(SHostRun const& run)
{
    return QString(run.printed + run.errors).simplified();
}

// What the program needs to read of the build and the sources.
bool CanReachTheInstallation()
{
    QByteArray const dataSource = QByteArray(ORVELLA_STAGE_PREFIX) +
                                  "/Applications/Halvoren/Orvella/Orvella Plug-in/Data Source Files/halvoren.xml";
    return ::access(ORVELLA_HOST_PROGRAM, X_OK) == 0 && ::access(ORVELLA_STAGED_BUNDLE "/libOrvella.so", R_OK) == 0 &&
           ::access(dataSource.constData(), R_OK) == 0 && ::access(QFile::encodeName(kWorldFile).constData(), R_OK) == 0;
}

// Whether a program started as the unprivileged user may read its own memory map, which
// AddressSanitizer reads to know the program's stack. Where /proc gives such a process's files to
// the administrator, the sanitizer reports false errors.
bool UnprivilegedProgramReadsItsMemoryMap()
{
    QProcess cat;
    cat.setChildProcessModifier([] {
        if (!Faults::BecomeUnprivileged())
            ::_exit(kCannotBecomeNobody);
    });
    cat.start("/bin/cat", {"/proc/self/maps"});
    return cat.waitForFinished(30000) && cat.exitStatus() == QProcess::NormalExit && cat.exitCode() == 0;
}

// A user other than the administrator, whom no permission stops: the program runs as "nobody"
// when the test runs as root, and as the test's own user otherwise.
class UnprivilegedRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HostProgramTest::WorldMapInstalled())
            GTEST_SKIP() << "the world map of xplanet-images is not installed";
        ASSERT_TRUE(output.isValid() && settings.isValid() && home.isValid() && scripts.isValid());
        if (::geteuid() == 0)
        {
            int const reached = Faults::InChild(Faults::BecomeUnprivileged, [] { return CanReachTheInstallation() ? 0 : 1; });
            if (reached == kCannotBecomeNobody)
                GTEST_SKIP() << "this process cannot become the user nobody";
            if (reached != 0)
                GTEST_SKIP() << "the user nobody cannot reach the program, the staged bundle or the sample files here";
            if (Faults::kAddressSanitizer && !UnprivilegedProgramReadsItsMemoryMap())
                GTEST_SKIP() << "a sanitized program run as the user nobody cannot read its memory map here";
            // The user's own folders; only the settings folder stays the administrator's.
            for (QTemporaryDir const* folder : {&output, &home})
                ASSERT_EQ(::chown(QFile::encodeName(folder->path()).constData(), kNobody, kNoGroup), 0);
            ASSERT_TRUE(QFile::setPermissions(scripts.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                  QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                                  QFileDevice::ExeOther));
        }
        // Readable and searchable by everyone, written by no one.
        ASSERT_TRUE(QFile::setPermissions(settings.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                               QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                               QFileDevice::ReadOther | QFileDevice::ExeOther));
    }

    void TearDown() override
    {
        QFile::setPermissions(settings.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    SHostRun Play(QJsonArray const& steps)
    {
        QString const script = scripts.filePath("script.json");
        EXPECT_TRUE(WriteScript(script, steps));
        QProcessEnvironment environment;
        environment.insert("HOME", home.path());
        environment.insert("XDG_RUNTIME_DIR", home.path());
        SHostRun const run = HostProgramTest::RunHostScript(script, output.path(), settings.path(),
                                                            HostProgramTest::StagedBundle(), ORVELLA_STAGE_PREFIX,
                                                            [] {
                                                                if (!Faults::BecomeUnprivileged())
                                                                    ::_exit(kCannotBecomeNobody);
                                                            },
                                                            environment);
        return run;
    }

    QTemporaryDir output;
    QTemporaryDir settings;
    QTemporaryDir home;
    QTemporaryDir scripts;
};

} // namespace

TEST_F(UnprivilegedRun, AReadOnlySettingsFolderKeepsTheSettingsForTheSessionAndSaysSoOnce)
{
    QJsonArray steps = GeoreferencedMapSteps();
    steps.append(SpecifyWgs84());
    steps.append(QJsonObject{{"title", "Convert to GeoTIFF"},
                             {"event", "ACGT"},
                             {"descriptor", QJsonObject{{"DFPh", "${output}/earth.tif"}}}});
    steps.append(QJsonObject{{"title", "close"}, {"event", "Cls "}});
    SHostRun const run = Play(steps);
    ASSERT_TRUE(run.finished);
    if (run.exitCode == kCannotBecomeNobody)
        GTEST_SKIP() << "the program cannot be run as the user nobody here";
    QString const flat = Flat(run);
    ASSERT_EQ(run.exitCode, 0) << flat.toStdString();

    QString const note = "the settings cannot be stored in the folder " + settings.path();
    EXPECT_EQ(flat.count(note), 1) << flat.toStdString();
    EXPECT_FALSE(flat.contains("More than one")) << flat.toStdString();
    EXPECT_FALSE(flat.contains("unknown error", Qt::CaseInsensitive)) << flat.toStdString();
    EXPECT_FALSE(flat.contains("product: box")) << flat.toStdString();
    EXPECT_TRUE(QDir(settings.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    HostProgramTest::SRasterFile tiff;
    ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath("earth.tif"), tiff));
    EXPECT_TRUE(HostProgramTest::IsEpsgSystem(tiff.wkt, 4326)) << tiff.wkt;
    ASSERT_TRUE(tiff.hasGeoTransform);
    EXPECT_DOUBLE_EQ(tiff.geoTransform[0], -180.0);
    EXPECT_DOUBLE_EQ(tiff.geoTransform[3], 90.0);
    EXPECT_DOUBLE_EQ(tiff.geoTransform[1], 360.0 / tiff.width);
}

// A copy of the staged bundle whose manifest lists every plug-in but the Listener.
TEST(InstallationRunTest, ACommandWithoutTheListenerSaysTheListenerIsNotLoaded)
{
    if (!HostProgramTest::WorldMapInstalled())
        GTEST_SKIP() << "the world map of xplanet-images is not installed";
    QTemporaryDir folder;
    QString const bundle = folder.filePath("Orvella.plugin");
    ASSERT_TRUE(QDir().mkpath(bundle + "/Contents/Resources"));
    QFile staged(QString(ORVELLA_STAGED_BUNDLE) + "/Contents/Resources/Manifest.json");
    ASSERT_TRUE(staged.open(QIODevice::ReadOnly));
    QJsonObject manifest = QJsonDocument::fromJson(staged.readAll()).object();
    QJsonArray plugins;
    for (QJsonValue const plugin : manifest.value("plugins").toArray())
        if (plugin.toObject().value("name").toString() != "Listener")
            plugins.append(plugin);
    ASSERT_EQ(plugins.size(), manifest.value("plugins").toArray().size() - 1);
    manifest.insert("plugins", plugins);
    QFile edited(bundle + "/Contents/Resources/Manifest.json");
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
    edited.write(QJsonDocument(manifest).toJson());
    edited.close();
    ASSERT_TRUE(QFile::copy(QString(ORVELLA_STAGED_BUNDLE) + "/libOrvella.so", bundle + "/libOrvella.so"));

    QJsonArray steps = GeoreferencedMapSteps();
    steps.append(SpecifyWgs84(-128));
    QString const script = folder.filePath("script.json");
    ASSERT_TRUE(WriteScript(script, steps));
    QTemporaryDir output;
    QTemporaryDir settings;
    SHostRun const run = HostProgramTest::RunHostScript(script, output.path(), settings.path(), {"--bundle", bundle});
    ASSERT_TRUE(run.finished);
    QString const flat = Flat(run);
    EXPECT_EQ(run.exitCode, 0) << flat.toStdString();
    EXPECT_TRUE(flat.contains("product: box \"Orvella\": Failed to execute command. The Orvella Listener plug-in is not "
                              "loaded, so Orvella does not follow the documents open in Photoshop. Please reinstall "
                              "Orvella. The command"))
        << flat.toStdString();
    EXPECT_FALSE(flat.contains("You must have at least one open document.")) << flat.toStdString();
}
