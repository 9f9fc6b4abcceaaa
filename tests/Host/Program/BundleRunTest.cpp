#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace
{

struct SRun
{
    int exitCode = -1;
    QString printed;
    QString errors;
};

SRun RunHost(QStringList const& extra, QString const& script, QString const& installPrefix = ORVELLA_STAGE_PREFIX)
{
    QTemporaryDir output;
    QTemporaryDir settings;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (installPrefix.isEmpty())
        environment.remove("ORVELLA_INSTALL_PREFIX");
    else
        environment.insert("ORVELLA_INSTALL_PREFIX", installPrefix);
    environment.remove("ORVELLA_BUNDLE");
    program.setProcessEnvironment(environment);
    program.start(ORVELLA_HOST_PROGRAM,
                  QStringList{"run", script, "--output", output.path(), "--settings", settings.path()} + extra);
    SRun run;
    if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = program.exitCode();
    run.printed = QString::fromUtf8(program.readAllStandardOutput());
    run.errors = QString::fromUtf8(program.readAllStandardError());
    return run;
}

QString const kSample = QString(ORVELLA_SOURCE_DIR) + "/Host/Program/samples/bundle-start.json";

} // namespace

TEST(BundleRunTest, TheEditorStartsTheBundleCallsItsPluginsAndUnloadsIt)
{
    SRun const run = RunHost({"--bundle", ORVELLA_STAGED_BUNDLE}, kSample);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString() << run.printed.toStdString();
    QStringList const inOrder = {
        "plug-in Listener (automation, ListenerPluginMain)",
        "plug-in Command (filter, CommandFilterMain)",
        "call Listener: SP Interface Startup -> 0",
        "call editor: Ntfy FrId -> 0",
        "call Command: Start -> -128",
        "refused as awaited: -128",
        "product: box \"Orvella\": Orvella 2.0.0",
        "call Listener: SP Interface About -> 0",
        "call Listener: SP Interface Shutdown -> 0",
        "call editor: unload",
    };
    qsizetype at = 0;
    for (QString const& line : inOrder)
    {
        qsizetype const found = run.printed.indexOf(line, at);
        EXPECT_GE(found, 0) << line.toStdString() << "\n" << run.printed.toStdString();
        if (found >= 0)
            at = found;
    }
    EXPECT_FALSE(run.printed.contains("stays loaded"));
    EXPECT_FALSE(run.printed.contains("trace:"));

    SRun const traced = RunHost({"--bundle", ORVELLA_STAGED_BUNDLE, "--trace"}, kSample);
    EXPECT_EQ(traced.exitCode, 0);
    EXPECT_TRUE(traced.printed.contains("product: trace: the product is set up")) << traced.printed.toStdString();
}

TEST(BundleRunTest, ABadBundleIsAClearErrorAndNothingIsCalled)
{
    QTemporaryDir folder;
    QString const bundle = folder.filePath("Orvella.plugin");
    ASSERT_TRUE(QDir().mkpath(bundle + "/Contents/Resources"));
    QFile manifest(bundle + "/Contents/Resources/Manifest.json");
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    manifest.write(R"({"library": "libOrvella.so", "plugins": [{"export": "ListenerPluginMain", "protocol": "automation",
        "name": "Listener", "event": "HLal", "startup": "yes"}]})");
    manifest.close();
    ASSERT_TRUE(QFile::copy(QString(ORVELLA_STAGED_BUNDLE) + "/libOrvella.so", bundle + "/libOrvella.so"));

    SRun const run = RunHost({"--bundle", bundle}, kSample);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains("plug-in 1: \"startup\" must be true or false")) << run.errors.toStdString();
    EXPECT_FALSE(run.printed.contains("call "));
}

TEST(BundleRunTest, WithoutTheBundleTheEditorRunsAlone)
{
    SRun const run = RunHost({"--no-bundle"}, QString(ORVELLA_SOURCE_DIR) + "/Host/Program/samples/bundle-start.json");
    // The bundle's steps mean nothing to the editor alone; its first step finds no filter.
    EXPECT_NE(run.exitCode, 0);
    EXPECT_FALSE(run.printed.contains("call "));
    EXPECT_FALSE(run.printed.contains("bundle "));
}

TEST(BundleRunTest, TheLibraryExportsExactlyTheManifestsEntriesAndTheGuard)
{
    QString const nm = QStandardPaths::findExecutable("nm");
    if (nm.isEmpty())
        GTEST_SKIP() << "nm is not installed";
    QFile manifestFile(QString(ORVELLA_STAGED_BUNDLE) + "/Contents/Resources/Manifest.json");
    ASSERT_TRUE(manifestFile.open(QIODevice::ReadOnly));
    QSet<QString> expected = {"CFBundleUnloadExecutableAdvanced"};
    for (QJsonValue const& row : QJsonDocument::fromJson(manifestFile.readAll()).object().value("plugins").toArray())
        expected.insert(row.toObject().value("export").toString());

    QProcess list;
    list.start(nm, {"-D", "--defined-only", "--format=posix", QString(ORVELLA_STAGED_BUNDLE) + "/libOrvella.so"});
    ASSERT_TRUE(list.waitForFinished(60000));
    ASSERT_EQ(list.exitCode(), 0);
    QSet<QString> exported;
    for (QString const& line : QString::fromUtf8(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
    {
        QString const name = line.section(' ', 0, 0);
        // The sanitizers' own names and the linker's markers are not the product's.
        if (name.startsWith("__") || name == "_init" || name == "_fini" || name == "_edata" || name == "_end")
            continue;
        exported.insert(name);
    }
    EXPECT_EQ(exported, expected);
}

TEST(BundleRunTest, AFailedStepStillShutsTheBundleDown)
{
    QTemporaryDir folder;
    QString const script = folder.filePath("fails.json");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"([{"title": "a crop with nothing open", "event": "Crop", "descriptor": {}}])");
    file.close();
    SRun const run = RunHost({"--bundle", ORVELLA_STAGED_BUNDLE}, script);
    EXPECT_EQ(run.exitCode, 1);
    qsizetype const shutdown = run.printed.indexOf("call Listener: SP Interface Shutdown -> 0");
    EXPECT_GE(shutdown, 0) << run.printed.toStdString();
    EXPECT_GT(run.printed.indexOf("call editor: unload", shutdown), shutdown);
}

// Without a prefix set, the product takes its installation from where its bundle was loaded: an
// installation under an accented folder is warned of although nothing names that folder.
TEST(BundleRunTest, TheBundleFindsItsInstallationFromWhereItWasLoaded)
{
    QTemporaryDir folder;
    QString const prefix = folder.filePath(QString::fromUtf8("Pr\u00e9fix"));
    ASSERT_TRUE(QDir().mkpath(prefix));
    ASSERT_TRUE(QFile::link(QString(ORVELLA_STAGE_PREFIX) + "/Applications", prefix + "/Applications"));
    QString const bundle = prefix + "/Applications/Halvoren/Orvella/Orvella Plug-in/Orvella.plugin";
    QString const warning = "The installation directory contains non-Latin characters";

    SRun const installed = RunHost({"--bundle", bundle}, kSample, QString());
    ASSERT_EQ(installed.exitCode, 0) << installed.errors.toStdString() << installed.printed.toStdString();
    EXPECT_TRUE(installed.printed.contains(warning)) << installed.printed.toStdString();

    SRun const named = RunHost({"--bundle", bundle}, kSample);
    ASSERT_EQ(named.exitCode, 0) << named.errors.toStdString();
    EXPECT_FALSE(named.printed.contains(warning)) << named.printed.toStdString();
}
