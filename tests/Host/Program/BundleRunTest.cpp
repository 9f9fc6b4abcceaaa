/*
 * Runs the editor as a separate process with the staged bundle, an altered bundle or none, and
 * judges the run by its exit code, printed lines and error text. Scripts are JSON lists of steps:
 * a test plays a sample from the source tree or writes its own into a temporary folder, and
 * RunHost gives each run fresh output and settings folders. Many checks look for log lines in
 * order, because the order of calls, notifications and shutdown is part of what is promised. A
 * script or manifest is closed before the run, so that the other process reads all of it.
 */
#include "tests/Host/Program/HostProgramRun.h"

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

using HostProgramTest::SHostRun;

// Each line is printed after the one before it, from the given place on.
void ExpectInOrder(QString const& printed, QStringList const& lines, qsizetype at = 0)
{
    for (QString const& line : lines)
    {
        // The search goes on behind the line just found, so a line listed twice has to be printed
        // twice. A missing line is reported without moving the position, and the lines after it
        // are still checked.
        qsizetype const found = printed.indexOf(line, at);
        EXPECT_GE(found, 0) << line.toStdString() << "\n" << printed.toStdString();
        if (found >= 0)
            at = found + line.size();
    }
}

// Both folders are removed when this returns, so files a script saves under its output folder are
// gone by then and only the captured text and exit code remain. Fresh settings keep one run's
// choices out of the next. An empty installPrefix leaves the product to find its installation by
// itself.
SHostRun RunHost(QStringList const& extra, QString const& script, QString const& installPrefix = ORVELLA_STAGE_PREFIX)
{
    QTemporaryDir output;
    QTemporaryDir settings;
    return HostProgramTest::RunHostScript(script, output.path(), settings.path(), extra, installPrefix);
}

// The session for tests that care about how the bundle is loaded and unloaded rather than about
// particular steps.
QString const kSample = QString(ORVELLA_SOURCE_DIR) + "/Host/Program/samples/bundle-start.json";

// Scripts written into a fresh folder and played with the staged bundle.
class DialogStepRun : public ::testing::Test
{
protected:
    // Truncating lets one test play several scripts in turn through the same file, each replacing
    // the last.
    SHostRun Play(QByteArray const& script)
    {
        QString const path = folder.filePath("script.json");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(script);
        file.close();
        return RunHost({"--bundle", ORVELLA_STAGED_BUNDLE}, path);
    }

    // The run stops with a message that names the step's kind.
    void ExpectRefusedNaming(QByteArray const& script, char const* kind)
    {
        // The exit code must be exactly 1, so a crash does not pass for a refusal. The message may
        // come on either stream, and the whole script is not echoed unless the check fails.
        SHostRun const refused = Play(script);
        EXPECT_EQ(refused.exitCode, 1) << script.toStdString();
        EXPECT_TRUE(refused.printed.contains(kind) || refused.errors.contains(kind))
            << refused.printed.toStdString() << refused.errors.toStdString();
    }

    QTemporaryDir folder;
};

} // namespace

TEST(BundleRunTest, TheEditorStartsTheBundleCallsItsPluginsAndUnloadsIt)
{
    SHostRun const run = RunHost({"--bundle", ORVELLA_STAGED_BUNDLE}, kSample);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString() << run.printed.toStdString();
    // The filter answers -128 and the run still succeeds, because the script awaits that code.
    // Startup has to come before the other plug-in calls, and shutdown before the library is
    // unloaded.
    QStringList const inOrder = {
        "plug-in Listener (automation, ListenerPluginMain)",
        "plug-in Command (filter, CommandFilterMain)",
        "call Listener: SP Interface Startup -> 0",
        "call editor: Ntfy FrId -> 0",
        "call Command: Start -> -128",
        "refused as awaited: -128",
        "product: dialog \"About Orvella 2.0.2\"",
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
    // Without the trace option the product's trace lines must stay out of the log; the second run
    // turns them on to show that they exist.
    EXPECT_FALSE(run.printed.contains("stays loaded"));
    EXPECT_FALSE(run.printed.contains("trace:"));

    SHostRun const traced = RunHost({"--bundle", ORVELLA_STAGED_BUNDLE, "--trace"}, kSample);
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
    // The one fault is startup given as a string instead of a boolean. The library copied in below
    // is the real one, so the refusal can only be about the manifest, whose plug-ins the message
    // counts from 1.
    manifest.write(R"({"library": "libOrvella.so", "plugins": [{"export": "ListenerPluginMain", "protocol": "automation",
        "name": "Listener", "event": "HLal", "startup": "yes"}]})");
    manifest.close();
    ASSERT_TRUE(QFile::copy(QString(ORVELLA_STAGED_BUNDLE) + "/libOrvella.so", bundle + "/libOrvella.so"));

    SHostRun const run = RunHost({"--bundle", bundle}, kSample);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains("plug-in 1: \"startup\" must be true or false")) << run.errors.toStdString();
    // Call lines are printed for each plug-in or editor call, so their absence shows that the
    // manifest was checked before any of its entries ran.
    EXPECT_FALSE(run.printed.contains("call "));
}

// The library's lookup also finds what the libraries it depends on export: an entry there is
// refused by name before any plug-in is called.
TEST(BundleRunTest, AManifestEntryOutsideTheBundlesLibraryIsRefusedByName)
{
    QTemporaryDir folder;
    QString const bundle = folder.filePath("Orvella.plugin");
    ASSERT_TRUE(QDir().mkpath(bundle + "/Contents/Resources"));
    QFile manifest(bundle + "/Contents/Resources/Manifest.json");
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    // The first row is valid and would be called at startup; free comes from the C library.
    // Checking the rows one at a time while already calling them would start Listener before the
    // second row is refused.
    manifest.write(R"({"library": "libOrvella.so", "plugins": [
        {"export": "ListenerPluginMain", "protocol": "automation", "name": "Listener", "event": "HLal", "startup": true},
        {"export": "free", "protocol": "automation", "name": "Freed", "event": "Free"}]})");
    manifest.close();
    ASSERT_TRUE(QFile::copy(QString(ORVELLA_STAGED_BUNDLE) + "/libOrvella.so", bundle + "/libOrvella.so"));

    SHostRun const run = RunHost({"--bundle", bundle}, kSample);
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.exitCode, 0);
    // The message is matched in two pieces because the path between them, that of the library
    // holding free, differs from system to system.
    EXPECT_TRUE(run.errors.contains("refused the entry free (plug-in \"Freed\"): it lies in "))
        << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(", not in libOrvella.so")) << run.errors.toStdString();
    EXPECT_FALSE(run.printed.contains("call ")) << run.printed.toStdString();
}

TEST(BundleRunTest, WithoutTheBundleTheEditorRunsAlone)
{
    SHostRun const run = RunHost({"--no-bundle"}, QString(ORVELLA_SOURCE_DIR) + "/Host/Program/samples/bundle-start.json");
    // The bundle's steps mean nothing to the editor alone; its first step finds no filter.
    EXPECT_NE(run.exitCode, 0);
    // With no library loaded there is nothing to call or to report about a bundle, even though the
    // script is the one written for it.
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
    // This export is needed besides the plug-in entries and has no manifest row, so it is put into
    // the set by hand.
    QSet<QString> expected = {"CFBundleUnloadExecutableAdvanced"};
    for (QJsonValue const& row : QJsonDocument::fromJson(manifestFile.readAll()).object().value("plugins").toArray())
        expected.insert(row.toObject().value("export").toString());

    QProcess list;
    // Only dynamic symbols that the library itself defines are listed, so the functions it imports
    // do not count. The posix format puts the name first on each line, which is what the split
    // below relies on.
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
    // Comparing whole sets catches both directions: a manifest row without an export, and a symbol
    // that became visible without a row.
    EXPECT_EQ(exported, expected);
}

TEST(BundleRunTest, AFailedStepStillShutsTheBundleDown)
{
    QTemporaryDir folder;
    QString const script = folder.filePath("fails.json");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Cropping needs an open document, so the only step fails after the bundle has been started.
    file.write(R"([{"title": "a crop with nothing open", "event": "Crop", "descriptor": {}}])");
    file.close();
    SHostRun const run = RunHost({"--bundle", ORVELLA_STAGED_BUNDLE}, script);
    EXPECT_EQ(run.exitCode, 1);
    qsizetype const shutdown = run.printed.indexOf("call Listener: SP Interface Shutdown -> 0");
    EXPECT_GE(shutdown, 0) << run.printed.toStdString();
    // The search starts at the shutdown line, so an unload printed before it would not count: the
    // plug-ins must be told to shut down while their code is still loaded.
    EXPECT_GT(run.printed.indexOf("call editor: unload", shutdown), shutdown);
}

// Without a prefix set, the product takes its installation from where its bundle was loaded: an
// installation under an accented folder is warned of although nothing names that folder.
TEST(BundleRunTest, TheBundleFindsItsInstallationFromWhereItWasLoaded)
{
    QTemporaryDir folder;
    QString const prefix = folder.filePath(QString::fromUtf8("Pr\u00e9fix"));
    ASSERT_TRUE(QDir().mkpath(prefix));
    // A symbolic link puts the staged installation under the accented folder without copying it.
    // The warning can appear only if the product keeps the path it was loaded by; with the link
    // resolved, the accent would be lost.
    ASSERT_TRUE(QFile::link(QString(ORVELLA_STAGE_PREFIX) + "/Applications", prefix + "/Applications"));
    QString const bundle = prefix + "/Applications/Halvoren/Orvella/Orvella Plug-in/Orvella.plugin";
    QString const warning = "The installation directory contains non-Latin characters";

    // The empty last argument means no prefix is given, so the bundle's own path is all the
    // product has to go by.
    SHostRun const installed = RunHost({"--bundle", bundle}, kSample, QString());
    ASSERT_EQ(installed.exitCode, 0) << installed.errors.toStdString() << installed.printed.toStdString();
    EXPECT_TRUE(installed.printed.contains(warning)) << installed.printed.toStdString();

    // The bundle path is the same accented one, but now the default prefix names the stage. A
    // given prefix therefore wins over the place the bundle was loaded from, and the warning is
    // gone.
    SHostRun const named = RunHost({"--bundle", bundle}, kSample);
    ASSERT_EQ(named.exitCode, 0) << named.errors.toStdString();
    EXPECT_FALSE(named.printed.contains(warning)) << named.printed.toStdString();
}

// Every notification of a session over a plain document becomes one product event, which the
// trace names: edits while nothing is georeferenced are unprocessed, History steps change the
// front document's state; a keystroke gives key down, the editor's command, key up, in that order.
TEST(BundleRunTest, EachNotificationOfASessionMakesOneProductEvent)
{
    QTemporaryDir folder;
    QString const script = folder.filePath("session.json");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first three steps only produce a plain file to open. The crop carries no rectangle of
    // its own and follows the selection of 5 to 45 by 5 to 35. Undo is played as a keystroke and
    // redo through the menu, so that both routes are covered.
    file.write(R"([
        {"title": "make", "event": "Mk  ", "descriptor": {"Nw  ": {"Objc": ["Dcmn", {
            "Wdth": {"UntF": ["#Pxl", 60]}, "Hght": {"UntF": ["#Pxl", 40]}}]}}},
        {"title": "keep", "save": "${output}/plain.png", "as": "PNG"},
        {"title": "put away", "event": "Cls "},
        {"title": "open", "open": "${output}/plain.png"},
        {"title": "select", "event": "setd", "descriptor": {
            "null": {"obj ": [{"prop": ["Chnl", "fsel"]}]},
            "T   ": {"Objc": ["Rctn", {"Left": {"UntF": ["#Pxl", 5]}, "Top ": {"UntF": ["#Pxl", 5]},
                                       "Rght": {"UntF": ["#Pxl", 45]}, "Btom": {"UntF": ["#Pxl", 35]}}]}}},
        {"title": "crop", "event": "Crop", "descriptor": {}},
        {"title": "image size", "event": "ImgS", "descriptor": {"Wdth": {"UntF": ["#Prc", 200]}, "CnsP": true}},
        {"title": "undo", "key": "z", "modifiers": ["command"]},
        {"title": "redo", "menu": ["Edit", "Redo"]},
        {"title": "History click", "event": "slct", "descriptor": {"null": {"obj ": [{"indx": ["HstS", 2]}]}}},
        {"title": "save", "save": "${output}/plain.tif", "as": "TIFF"},
        {"title": "close", "event": "Cls "}
    ])");
    file.close();
    SHostRun const run = RunHost({"--bundle", ORVELLA_STAGED_BUNDLE, "--trace"}, script);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString() << run.printed.toStdString();
    QString const made = QStringLiteral("product: trace: notification %1 made the product event %2");
    // A step's own line is printed after the notifications it caused, so each expected event
    // stands above its step. Undo, redo and the History click all arrive as 'slct'; only the undo,
    // played as a key, has key down and key up around it.
    QStringList const inOrder = {
        made.arg("'Opn '", "'OpnD' eOpenDocumentEvent"),
        "step 4: open",
        made.arg("'setd'", "'Unpr' eUnproceccedEvent"),
        "step 5: select",
        made.arg("'Crop'", "'Unpr' eUnproceccedEvent"),
        "step 6: crop",
        made.arg("'ImgS'", "'Unpr' eUnproceccedEvent"),
        "step 7: image size",
        "product: trace: key down made the product event key down",
        made.arg("'slct'", "'FDCh' eFrontDocumentChangedEvent"),
        "product: trace: key up made the product event key up",
        "step 8: undo (key Cmd+z (Edit > Undo))",
        made.arg("'slct'", "'FDCh' eFrontDocumentChangedEvent"),
        "step 9: redo (menu Edit > Redo)",
        made.arg("'slct'", "'FDCh' eFrontDocumentChangedEvent"),
        "step 10: History click",
        made.arg("'save'", "'SAsD' eSaveAsDocumentEvent"),
        "step 11: save",
        made.arg("'Cls '", "'ClsD' eCloseDocumentEvent"),
        "step 12: close",
        "call Listener: SP Interface Shutdown -> 0",
    };
    // Making, saving and closing the first document notify as well, so the comparison starts
    // behind step 3, the last of the preparation.
    qsizetype const at = run.printed.indexOf("step 3: put away");
    ASSERT_GE(at, 0) << run.printed.toStdString();
    ExpectInOrder(run.printed, inOrder, at);
    // One product event for each notification: as many traced as the editor sent from the open on.
    QString const fromOpen = run.printed.mid(run.printed.indexOf(inOrder.front()));
    // The quote at the end of the second pattern leaves out the key down and key up events, which
    // are traced without one and answer no notification. The counted text starts at the open's
    // trace line, and the editor's own notified line for the open follows it, so both sides
    // include the open.
    EXPECT_EQ(fromOpen.count("  notified "), fromOpen.count("made the product event '")) << fromOpen.toStdString();
}

// The editor notifies a canvas size with both anchors and a crop with its rectangle in whole
// pixels, as it applied them; the History options it was given hold for the documents it makes.
TEST(BundleRunTest, EditsAreNotifiedAsTheEditorAppliedThem)
{
    QTemporaryDir folder;
    QString const script = folder.filePath("applied.json");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The option comes before the document is made, since it applies to documents made afterwards.
    // The canvas step gives only a width and a horizontal anchor, and the crop gives fractions, so
    // what the editor fills in or rounds shows up in the notifications.
    file.write(R"([
        {"title": "no first snapshot", "event": "setd", "descriptor": {
            "null": {"obj ": [{"prop": ["Prpr", "HstP"]}, {"Enmr": ["capp", "Ordn", "Trgt"]}]},
            "T   ": {"Objc": ["HstP", {"SnpI": false}]}}},
        {"title": "make", "event": "Mk  ", "descriptor": {"Nw  ": {"Objc": ["Dcmn", {
            "Wdth": {"UntF": ["#Pxl", 60]}, "Hght": {"UntF": ["#Pxl", 40]}}]}}},
        {"title": "canvas", "event": "CnvS", "descriptor": {"Wdth": {"UntF": ["#Pxl", 71]}, "Hrzn": {"enum": ["HrzL", "Left"]}}},
        {"title": "crop", "event": "Crop", "descriptor": {"T   ": {"Objc": ["Rctn", {
            "Left": {"UntF": ["#Pxl", 2.4]}, "Top ": {"UntF": ["#Pxl", 3.6]},
            "Rght": {"UntF": ["#Pxl", 50]}, "Btom": {"UntF": ["#Pxl", 30]}}]}}}
    ])");
    file.close();
    SHostRun const run = RunHost({"--bundle", ORVELLA_STAGED_BUNDLE, "--trace"}, script);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString() << run.printed.toStdString();
    // The height of 40 and the centred vertical anchor were not in the canvas step; the editor
    // supplied them. The crop's left edge 2.4 is notified as 2 and its top 3.6 as 4, and the angle
    // and target size, also not given, are notified as 0.
    QStringList const inOrder = {
        "notified 'setd' as \"history options\"",
        "History: 1 \"New\" #",
        "product: trace: notification 'CnvS' made the product event 'Unpr' eUnproceccedEvent",
        "notified 'CnvS' as \"canvas size\": {'Wdth': 'UntF' '#Pxl' 71, 'Hght': 'UntF' '#Pxl' 40, 'Hrzn': 'enum' 'HrzL' 'Left', "
        "'Vrtc': 'enum' 'VrtL' 'Cntr'}",
        "product: trace: notification 'Crop' made the product event 'Unpr' eUnproceccedEvent",
        "notified 'Crop' as \"crop to rectangle\": {'T   ': 'Objc' 'Rctn' {'Top ': 'UntF' '#Pxl' 4, 'Left': 'UntF' '#Pxl' 2, 'Btom': 'UntF' "
        "'#Pxl' 30, 'Rght': 'UntF' '#Pxl' 50}, 'Angl': 'UntF' '#Ang' 0, 'Wdth': 'UntF' '#Pxl' 0, 'Hght': 'UntF' '#Pxl' 0}",
    };
    ExpectInOrder(run.printed, inOrder);
}

// Canvas steps are queued for the next dialog run like answers; one written otherwise ends the run
// with a message naming the form.
TEST_F(DialogStepRun, CanvasStepsAreQueuedAndAMalformedOneIsRefused)
{
    // No dialog opens in this script, so the exit code 0 also shows that queued steps left over at
    // the end are not an error.
    SHostRun const queued = Play(R"([{"canvas": {"tool": "zoom in", "at": [512, 256]}},
                                 {"canvas": {"tool": "add points", "at": [0, 0]}}])");
    EXPECT_EQ(queued.exitCode, 0) << queued.errors.toStdString() << queued.printed.toStdString();
    ExpectInOrder(queued.printed, {"canvas click queued: zoom in at (512, 256)",
                                   "canvas click queued: add points at (0, 0)"});

    // In turn: a fractional coordinate, an empty tool name, a position with one coordinate, and a
    // string where an object belongs.
    for (QByteArray const bad : {QByteArray(R"([{"canvas": {"tool": "add points", "at": [1.5, 2]}}])"),
                                 QByteArray(R"([{"canvas": {"tool": "", "at": [1, 2]}}])"),
                                 QByteArray(R"([{"canvas": {"tool": "pan", "at": [1]}}])"),
                                 QByteArray(R"([{"canvas": "pan"}])")})
        ExpectRefusedNaming(bad, "canvas");
}

// Cell steps are queued for the next dialog run with the row, column and text they name; a
// malformed one stops the run with a message naming the form.
TEST_F(DialogStepRun, CellStepsAreQueuedAndAMalformedOneIsRefused)
{
    // The backslash inside the raw string belongs to the JSON, where it escapes the quote; the
    // printed line shows the text after parsing, with a bare quote after the 30.
    SHostRun const queued = Play(R"([{"cell": {"row": 0, "column": 4, "text": "-179.912"}},
                                 {"cell": {"row": 3, "column": 5, "text": "45d15'30\"N"}}])");
    EXPECT_EQ(queued.exitCode, 0) << queued.errors.toStdString() << queued.printed.toStdString();
    ExpectInOrder(queued.printed, {"cell text queued: (0, 4) \"-179.912\"", "cell text queued: (3, 5) \"45d15'30\"N\""});

    // Row and column must both be present as whole numbers of at least 0, the text must be a
    // string, and unknown keys such as "read" or "at" are refused. Leaving out only the text is no
    // error: it makes the step a cell read, as the next test shows.
    for (QByteArray const bad : {QByteArray(R"([{"cell": {"row": 0, "text": "1"}}])"),
                                 QByteArray(R"([{"cell": {"row": 0, "column": 4, "read": true}}])"),
                                 QByteArray(R"([{"cell": {"row": -1, "column": 4, "text": "1"}}])"),
                                 QByteArray(R"([{"cell": {"row": 0.5, "column": 4, "text": "1"}}])"),
                                 QByteArray(R"([{"cell": {"row": 0, "column": "4", "text": "1"}}])"),
                                 QByteArray(R"([{"cell": {"row": 0, "column": 4, "text": 1}}])"),
                                 QByteArray(R"([{"cell": {"row": 0, "column": 4, "text": "1", "at": [0, 0]}}])"),
                                 QByteArray(R"([{"cell": "0 4 1"}])")})
        ExpectRefusedNaming(bad, "cell");
}

// Click, choose and cell-read steps are queued for the next dialog run in the order written; a
// malformed one stops the run with a message naming the form.
TEST_F(DialogStepRun, ClickChooseAndCellReadStepsAreQueuedAndAMalformedOneIsRefused)
{
    // The title beside the click is accepted because any step may carry one, while the "text" key
    // in the cases below is not.
    SHostRun const queued = Play(R"([{"choose": ["transformationComboBox", "Affine"]},
                                 {"click": "buttonApply", "title": "Apply"},
                                 {"cell": {"row": 4, "column": 9}}])");
    EXPECT_EQ(queued.exitCode, 0) << queued.errors.toStdString() << queued.printed.toStdString();
    ExpectInOrder(queued.printed, {"choice queued: transformationComboBox \"Affine\"", "click queued: buttonApply",
                                   "cell read queued: (4, 9)"});

    struct Case
    {
        QByteArray script;
        char const* named;
    };
    // A click takes one name that is not empty. A choice takes exactly two strings, the control
    // and the entry to choose, so a missing or third part, an empty control name and an entry
    // given by number are all refused.
    Case const cases[] = {
        {R"([{"click": ""}])", "click"},
        {R"([{"click": 3}])", "click"},
        {R"([{"click": "buttonOK", "text": "x"}])", "click"},
        {R"([{"choose": ["transformationComboBox"]}])", "choose"},
        {R"([{"choose": ["transformationComboBox", "Affine", "Cubic"]}])", "choose"},
        {R"([{"choose": ["", "Affine"]}])", "choose"},
        {R"([{"choose": ["transformationComboBox", 0]}])", "choose"},
        {R"([{"choose": "transformationComboBox"}])", "choose"},
    };
    for (Case const& c : cases)
        ExpectRefusedNaming(c.script, c.named);
}

// A command the GCP filter does not know is refused with no dialog. Then the georeference dialog
// run by its filter with four points clicked on its image: zoomed in until
// a canvas pixel covers less than a document pixel, panned between the clicks, and every click
// lands on its document pixel.
TEST(BundleRunTest, CanvasClicksPlacePointsInTheGeoreferenceDialog)
{
    // The sample works on this image, which is not part of the source tree, so a system without it
    // skips the test instead of failing.
    if (!QFile::exists("/usr/share/xplanet/images/earth.jpg"))
        GTEST_SKIP() << "the xplanet map is not installed";
    SHostRun const run = RunHost({"--bundle", ORVELLA_STAGED_BUNDLE},
                             QString(ORVELLA_SOURCE_DIR) + "/Host/Program/samples/earth-canvas-points.json");
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString() << run.printed.toStdString();
    // The line ends are part of the expected click lines: a click that missed would have its
    // landing place added after the position, and the line would no longer match. The pan moves
    // the view by 200 across and 100 down between two points. The two calls of GCP differ in
    // outcome: the first is the refused command with -30100, the second ends after the dialog was
    // accepted.
    ExpectInOrder(run.printed, {
                                   "product: box \"Orvella\": [Adobe PS error]: Bad filter parameters specified.",
                                   "call GCP: Start -> -30100",
                                   "refused as awaited: -30100",
                                   "product: dialog \"Georeference\"",
                                   "product: canvas zoom in at (512, 256)\n",
                                   "product: canvas add points at (512, 256)\n",
                                   "product: canvas pan at (312, 156) to (512, 256)\n",
                                   "product: canvas add points at (0, 0)\n",
                                   "product: canvas add points at (1024, 0)\n",
                                   "product: canvas add points at (1536, 768)\n",
                                   "product: dialog \"Georeference\" -> 0",
                                   "call GCP: Start -> -128",
                               });
    EXPECT_FALSE(run.printed.contains("not played")) << run.printed.toStdString();
    // The ordered search would also pass if a second, missed click at this position had been
    // printed, so that is ruled out separately.
    EXPECT_FALSE(run.printed.contains("add points at (512, 256): landed")) << run.printed.toStdString();
    EXPECT_EQ(run.printed.count("product: dialog \"Georeference\" -> "), 1) << "the refused command opened no dialog";
}
