// FIFOs and endless devices where the product or the editor reads a file, through `orvella-host
// run` as a user meets them: the bundle's manifest, the installation's data-source files, a
// reference file, a control-point file and a data source chosen in a file dialog. Each is refused
// with a message that names it, and the run ends by itself (RunHostScript kills a run that does not).
#include "tests/Host/Program/HostProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace
{

using HostProgramTest::SHostRun;

QString const kDataSourceFolder = "/Applications/Halvoren/Orvella/Orvella Plug-in/Data Source Files";

using MakeSpecial = std::function<bool(QString const& path)>;

bool MakeFifo(QString const& path)
{
    return ::mkfifo(path.toUtf8().constData(), 0644) == 0;
}

bool LinkToDevZero(QString const& path)
{
    return QFile::link("/dev/zero", path);
}

struct SpecialKind
{
    char const* name;
    MakeSpecial make;
};

SpecialKind const kSpecialKinds[] = {{"a FIFO", MakeFifo}, {"/dev/zero", LinkToDevZero}};

// The log wraps a box's long lines and indents what follows: the text as one line.
QString Unwrapped(QString const& printed)
{
    return QString(printed).replace(QRegularExpression("\\s*\n\\s*"), " ");
}

bool WriteScript(QString const& path, QByteArray const& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// The staged installation seen through links, but with a data-source folder of its own that
// holds copies of the staged files.
bool MirrorInstallation(QString const& prefix)
{
    QString const stage = ORVELLA_STAGE_PREFIX;
    QString below;
    for (QString const& part : kDataSourceFolder.split('/', Qt::SkipEmptyParts))
    {
        if (!QDir().mkpath(prefix + below + "/" + part))
            return false;
        for (QString const& entry : QDir(stage + below).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        {
            if (entry != part && !QFile::link(stage + below + "/" + entry, prefix + below + "/" + entry))
                return false;
        }
        below += "/" + part;
    }
    for (QString const& entry : QDir(stage + below).entryList(QDir::Files))
    {
        if (!QFile::copy(stage + below + "/" + entry, prefix + below + "/" + entry))
            return false;
    }
    return true;
}

class SpecialFilesRun : public ::testing::Test
{
protected:
    SHostRun Play(QByteArray const& script, QStringList const& extra = HostProgramTest::StagedBundle(),
                  QString const& prefix = ORVELLA_STAGE_PREFIX)
    {
        QString const path = folder.filePath("script.json");
        EXPECT_TRUE(WriteScript(path, script));
        QTemporaryDir output;
        QTemporaryDir settings;
        SHostRun run = HostProgramTest::RunHostScript(path, output.path(), settings.path(), extra, prefix);
        EXPECT_TRUE(run.finished) << "the run did not end by itself";
        return run;
    }

    // A script that opens a copy of the world map and then plays the steps.
    static QByteArray OverTheWorldMap(QByteArray const& steps)
    {
        return R"([{"copy": "/usr/share/xplanet/images/earth.jpg", "to": "${output}/earth.jpg"},
                   {"open": "${output}/earth.jpg"},)" +
               steps + "]";
    }

    QString Special(SpecialKind const& kind, QString const& name)
    {
        QString const path = folder.filePath(name);
        EXPECT_TRUE(kind.make(path)) << path.toStdString();
        return path;
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(SpecialFilesRun, AManifestThatIsNoRegularFileIsRefusedBeforeAnythingIsCalled)
{
    for (SpecialKind const& kind : kSpecialKinds)
    {
        SCOPED_TRACE(kind.name);
        QString const bundle = folder.filePath(QString("%1/Orvella.plugin").arg(kind.name[0] == '/' ? "zero" : "fifo"));
        ASSERT_TRUE(QDir().mkpath(bundle + "/Contents/Resources"));
        QString const manifest = bundle + "/Contents/Resources/Manifest.json";
        ASSERT_TRUE(kind.make(manifest));
        SHostRun const run = Play(R"([{"about": "Listener"}])", {"--bundle", bundle});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.errors.contains("cannot read the manifest: " + manifest + " is not a regular file"))
            << run.errors.toStdString();
        EXPECT_FALSE(run.printed.contains("call ")) << run.printed.toStdString();
    }
}

// The installation's base file: every candidate of the start-up needs it, so the start-up fails
// and says which files it could not load.
TEST_F(SpecialFilesRun, AnInstalledBaseDataSourceThatIsNoRegularFileFailsTheStartUpWithAMessage)
{
    for (SpecialKind const& kind : kSpecialKinds)
    {
        SCOPED_TRACE(kind.name);
        QTemporaryDir installation;
        QString const prefix = installation.filePath("prefix");
        ASSERT_TRUE(MirrorInstallation(prefix));
        QString const base = prefix + kDataSourceFolder + "/halvoren.xml";
        ASSERT_TRUE(QFile::remove(base));
        ASSERT_TRUE(kind.make(base));
        SHostRun const run = Play(R"([{"idle": 1}])", HostProgramTest::StagedBundle(), prefix);
        EXPECT_TRUE(Unwrapped(run.printed).contains("Failed to load default base data source from: " + base))
            << run.printed.toStdString() << run.errors.toStdString();
    }
}

// The custom file: the start-up falls back to a fresh custom file beside it, without a word.
TEST_F(SpecialFilesRun, AnInstalledCustomDataSourceThatIsNoRegularFileIsLeftForAFreshOne)
{
    for (SpecialKind const& kind : kSpecialKinds)
    {
        SCOPED_TRACE(kind.name);
        QTemporaryDir installation;
        QString const prefix = installation.filePath("prefix");
        ASSERT_TRUE(MirrorInstallation(prefix));
        QString const custom = prefix + kDataSourceFolder + "/customsystems.xml";
        ASSERT_TRUE(QFile::remove(custom));
        ASSERT_TRUE(kind.make(custom));
        SHostRun const run = Play(R"([{"idle": 1}])", HostProgramTest::StagedBundle(), prefix);
        EXPECT_EQ(run.exitCode, 0) << run.printed.toStdString() << run.errors.toStdString();
        EXPECT_TRUE(QFile::exists(prefix + kDataSourceFolder + "/customsystems0.xml"));
    }
}

TEST_F(SpecialFilesRun, ADataSourceChosenToLoadThatIsNoRegularFileIsRefusedWithItsPath)
{
    if (!HostProgramTest::WorldMapInstalled())
        GTEST_SKIP() << "the world map of xplanet-images is not installed";
    for (SpecialKind const& kind : kSpecialKinds)
    {
        SCOPED_TRACE(kind.name);
        QString const chosen = Special(kind, QString("chosen-%1.xml").arg(kind.name[0] == '/' ? "zero" : "fifo"));
        SHostRun const run = Play(OverTheWorldMap(R"({"answer": [")" + chosen.toUtf8() + R"("]},
                                                     {"palette": {"menu": 15}}, {"idle": 2})"));
        EXPECT_EQ(run.exitCode, 0) << run.printed.toStdString() << run.errors.toStdString();
        EXPECT_TRUE(Unwrapped(run.printed).contains("Failed to load base data source from: " + chosen))
            << run.printed.toStdString();
    }
}

TEST_F(SpecialFilesRun, AReferenceFileThatIsNoRegularFileIsRefusedWithItsPath)
{
    if (!HostProgramTest::WorldMapInstalled())
        GTEST_SKIP() << "the world map of xplanet-images is not installed";
    for (SpecialKind const& kind : kSpecialKinds)
    {
        SCOPED_TRACE(kind.name);
        QString const chosen = Special(kind, QString("chosen-%1.jgw").arg(kind.name[0] == '/' ? "zero" : "fifo"));
        // Chosen in Specify Reference File's dialog, and named by a recorded step.
        SHostRun const picked = Play(OverTheWorldMap(R"({"answer": [")" + chosen.toUtf8() + R"("]},
                                                        {"palette": {"menu": 7}}, {"idle": 2})"));
        EXPECT_TRUE(Unwrapped(picked.printed).contains(chosen + " is not a regular file")) << picked.printed.toStdString();
        SHostRun const played = Play(OverTheWorldMap(R"({"event": "ASRF", "expect": -128, "descriptor": {"RFPh": ")" +
                                                     chosen.toUtf8() + R"(", "RFFm": {"enum": ["RFTp", "tfw "]}}})"));
        EXPECT_EQ(played.exitCode, 0) << played.printed.toStdString() << played.errors.toStdString();
    }
}

TEST_F(SpecialFilesRun, AControlPointFileThatIsNoRegularFileIsRefusedWithItsPath)
{
    if (!HostProgramTest::WorldMapInstalled())
        GTEST_SKIP() << "the world map of xplanet-images is not installed";
    for (SpecialKind const& kind : kSpecialKinds)
    {
        SCOPED_TRACE(kind.name);
        QString const chosen = Special(kind, QString("points-%1.csv").arg(kind.name[0] == '/' ? "zero" : "fifo"));
        // Import in the georeference dialog: the file chosen, the box's OK, then Escape.
        SHostRun const run = Play(OverTheWorldMap(R"({"click": "buttonImport"}, {"answer": [")" + chosen.toUtf8() +
                                                  R"(", 1, 0]}, {"event": "HLgf", "expect": -128})"));
        EXPECT_TRUE(Unwrapped(run.printed).contains("Cannot open file. " + chosen + " is not a regular file"))
            << run.printed.toStdString() << run.errors.toStdString();
    }
}
