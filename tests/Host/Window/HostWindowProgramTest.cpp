#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace
{

struct SWindowRun
{
    bool finished = false;
    int exitCode = -1;
    QString printed;
    QString errors;
};

// Runs "orvella-host window ARGUMENTS" on the platform given (through xvfb-run for "xcb"), with the
// variables set over this environment.
SWindowRun RunWindow(QStringList const& arguments, QString const& platform, QProcessEnvironment const& variables = {})
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("ORVELLA_BUNDLE");
    environment.insert(variables);
    environment.insert("ORVELLA_INSTALL_PREFIX", ORVELLA_STAGE_PREFIX);
    if (platform == "xcb")
    {
        environment.remove("QT_QPA_PLATFORM");
        environment.remove("DISPLAY");
        // Debian's libxkbcommon-x11 reads past a string it copies with strndup when it meets
        // Xvfb's keyboard: not ours to mend, so a sanitized build does not watch that call there.
        if (environment.contains("ASAN_OPTIONS"))
            environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":intercept_strndup=0");
        program.setProcessEnvironment(environment);
        program.start(QStandardPaths::findExecutable("xvfb-run"),
                      QStringList{"-a", "-s", "-screen 0 1600x1000x24", ORVELLA_HOST_PROGRAM, "window"} + arguments);
    }
    else
    {
        environment.insert("QT_QPA_PLATFORM", platform);
        program.setProcessEnvironment(environment);
        program.start(ORVELLA_HOST_PROGRAM, QStringList{"window"} + arguments);
    }
    SWindowRun run;
    run.finished = program.waitForFinished(180000) && program.exitStatus() == QProcess::NormalExit;
    run.exitCode = run.finished ? program.exitCode() : -1;
    run.printed = QString::fromUtf8(program.readAllStandardOutput());
    run.errors = QString::fromUtf8(program.readAllStandardError());
    return run;
}

// The part of the screenshot where the program says the document's pixels are, at 100 %.
struct SShown
{
    QPoint pixel;
    QRect area;
};

bool FindDocumentArea(QString const& printed, SShown& shown)
{
    QRegularExpression const line(R"(document \d+ shows pixels from (\d+),(\d+) at (\d+),(\d+): (\d+) x (\d+) at 100 %)");
    QRegularExpressionMatch const match = line.match(printed);
    if (!match.hasMatch())
        return false;
    shown.pixel = QPoint(match.captured(1).toInt(), match.captured(2).toInt());
    shown.area = QRect(match.captured(3).toInt(), match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    return !shown.area.isEmpty();
}

// The document area of the screenshot is the document's composite, pixel for pixel.
void ExpectDocumentArea(QString const& screenshot, QString const& printed, QImage const& document)
{
    SShown shown;
    ASSERT_TRUE(FindDocumentArea(printed, shown)) << printed.toStdString();
    QImage const picture = QImage(screenshot).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    ASSERT_TRUE(picture.rect().contains(shown.area));
    QImage const region = picture.copy(shown.area);
    QImage const expected = document.convertToFormat(QImage::Format_RGB32).copy(QRect(shown.pixel, shown.area.size()));
    EXPECT_EQ(region, expected);
}

TEST(HostWindowProgram, TheScreenshotShowsTheDocumentsPixels)
{
    QTemporaryDir folder;
    QImage picture(301, 173, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 5) % 256, (y * 3) % 256, (x + y) % 256));
    QString const path = folder.filePath("picture.png");
    ASSERT_TRUE(picture.save(path));
    QString const screenshot = folder.filePath("shot.png");
    SWindowRun const run = RunWindow({path, "--no-bundle", "--settings", folder.filePath("settings"), "--screenshot", screenshot}, "offscreen");
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ExpectDocumentArea(screenshot, run.printed, picture);
}

TEST(HostWindowProgram, AnImageThatCannotOpenFailsTheRun)
{
    QTemporaryDir folder;
    SWindowRun const run = RunWindow({folder.filePath("none.png"), "--no-bundle", "--settings", folder.filePath("settings"), "--screenshot",
                                      folder.filePath("shot.png")},
                                     "offscreen");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("cannot open")) << run.errors.toStdString();
    EXPECT_NE(RunWindow({"--frobnicate"}, "offscreen").exitCode, 0);
}

// On a real X server, with the product: the sample map georeferenced by the script, the main
// palette beside it, and the document area exactly the document's pixels.
TEST(HostWindowProgram, UnderXvfbTheSampleShowsWithThePalette)
{
    if (QStandardPaths::findExecutable("xvfb-run").isEmpty())
        GTEST_SKIP() << "no xvfb-run (scripts/setup.sh installs Debian's xvfb)";
    if (!QFileInfo::exists("/usr/share/xplanet/images/earth.jpg"))
        GTEST_SKIP() << "no sample map (scripts/setup.sh installs xplanet-images)";
    QTemporaryDir folder;
    QString const screenshot = folder.filePath("shot.png");
    SWindowRun const run = RunWindow({"--script", QString(ORVELLA_SOURCE_DIR) + "/Host/Program/samples/earth-window.json", "--output",
                                      folder.path(), "--settings", folder.filePath("settings"), "--bundle", ORVELLA_STAGED_BUNDLE,
                                      "--screenshot", screenshot},
                                     "xcb");
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.printed.toStdString() << run.errors.toStdString();
    // Every palette the product shows is drawn beside the documents, never over them.
    QRegularExpression const palette(R"(palette (\d+) shown at (\d+),(\d+): (\d+) x (\d+))");
    SShown document;
    ASSERT_TRUE(FindDocumentArea(run.printed, document));
    for (QRegularExpressionMatch const& shown : palette.globalMatch(run.printed))
        EXPECT_FALSE(QRect(shown.captured(2).toInt(), shown.captured(3).toInt(), shown.captured(4).toInt(), shown.captured(5).toInt())
                         .intersects(document.area))
            << shown.captured(0).toStdString();
    ExpectDocumentArea(screenshot, run.printed, QImage(folder.filePath("shown.png")));
}

// A script takes pictures as a person sees the window: of the window with a menu open inside
// another, and of a dialog with what it shows, while the dialog runs.
TEST(HostWindowProgram, AScriptTakesPicturesOfTheWindowAndOfADialog)
{
    if (QStandardPaths::findExecutable("xvfb-run").isEmpty())
        GTEST_SKIP() << "no xvfb-run (scripts/setup.sh installs Debian's xvfb)";
    if (!QFileInfo::exists("/usr/share/xplanet/images/earth.jpg"))
        GTEST_SKIP() << "no sample map (scripts/setup.sh installs xplanet-images)";
    QTemporaryDir folder;
    QString const script = folder.filePath("pictures.json");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString(R"([
        {"copy": "/usr/share/xplanet/images/earth.jpg", "to": "${output}/earth.jpg"},
        {"copy": "%1/Host/Program/samples/earth.jgw", "to": "${output}/earth.jgw"},
        {"open": "${output}/earth.jpg"},
        {"event": "ASCS", "descriptor": {"CSCo": "WGS84_coordinate_system", "CSIs": "GC"}},
        {"idle": 5},
        {"picture": "${output}/automate.png", "opened": ["File", "Automate"]},
        {"snapshot": "${output}/tile.png"},
        {"answer": [0]},
        {"palette": {"click": 29}},
        {"idle": 1},
        {"picture": "${output}/none.png", "opened": ["File", "No such menu"]}
    ])").arg(ORVELLA_SOURCE_DIR).toUtf8());
    file.close();
    SWindowRun const run = RunWindow({"--script", script, "--output", folder.path(), "--settings", folder.filePath("settings"), "--bundle",
                                      ORVELLA_STAGED_BUNDLE, "--screenshot", folder.filePath("shot.png")},
                                     "xcb");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1) << "the last step names a menu that is not there";
    EXPECT_TRUE(run.printed.contains("picture of the window " + folder.filePath("automate.png") + " with File > Automate"))
        << run.printed.toStdString();
    EXPECT_TRUE(run.errors.contains("no menu \"No such menu\" there")) << run.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("none.png")));
    QImage const automate(folder.filePath("automate.png"));
    EXPECT_GE(automate.width(), 1280);
    // The dialog's picture is the dialog's size, as the log says.
    QRegularExpression const line(R"re(picture of dialog "([^"]*)": (\d+) x (\d+) in (\S+))re");
    QRegularExpressionMatch const shown = line.match(run.printed);
    ASSERT_TRUE(shown.hasMatch()) << run.printed.toStdString();
    EXPECT_EQ(shown.captured(4), folder.filePath("tile.png"));
    QImage const tile(folder.filePath("tile.png"));
    EXPECT_EQ(tile.size(), QSize(shown.captured(2).toInt(), shown.captured(3).toInt()));
    EXPECT_GT(tile.width(), 200);
}

// The window starts the editor as a run does: the product's start-up registration scripts reach the
// editor and play, so actions and scripts are followed and no box says they cannot be.
TEST(HostWindowProgram, TheWindowRunsTheProductsStartupScripts)
{
    QTemporaryDir folder;
    SWindowRun const run = RunWindow({"--settings", folder.filePath("settings"), "--bundle", ORVELLA_STAGED_BUNDLE, "--screenshot",
                                      folder.filePath("shot.png")},
                                     "offscreen");
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.printed.toStdString() << run.errors.toStdString();
    EXPECT_FALSE(run.printed.contains("Cannot execute the startup script")) << run.printed.toStdString();
    for (char const* level : {"One", "Two", "Three"})
        EXPECT_TRUE(run.printed.contains(QString("the editor's script ended: ") + ORVELLA_STAGE_PREFIX +
                                         "/Applications/Halvoren/Orvella/Orvella Plug-in/StartupRegistrationScripts/"
                                         "OrvellaRegistrationScriptLevel" + level + ".js"))
            << level << run.printed.toStdString();
}

// A long Transform from the window: its progress dialog shows with its text while the work runs,
// and its Cancel, clicked by the script, stops the work with the document as it was.
TEST(HostWindowProgram, TheProgressDialogShowsAndItsCancelStopsATransform)
{
    if (!QFileInfo::exists("/usr/share/xplanet/images/earth.jpg"))
        GTEST_SKIP() << "no sample map (scripts/setup.sh installs xplanet-images)";
    QTemporaryDir folder;
    QString const script = QString(ORVELLA_SOURCE_DIR) + "/Host/Program/samples/earth-transform-cancel.json";
    QProcessEnvironment shortDelay;
    // The dialog of a Transform of a few seconds shows at once rather than after three seconds.
    shortDelay.insert("ORVELLA_PROGRESS_DELAY_MS", "0");
    SWindowRun const run = RunWindow({"--script", script, "--output", folder.path(), "--settings", folder.filePath("settings"), "--bundle",
                                      ORVELLA_STAGED_BUNDLE, "--screenshot", folder.filePath("shot.png")},
                                     "offscreen", shortDelay);
    ASSERT_TRUE(run.finished);
    std::string const all = run.printed.toStdString() + run.errors.toStdString();
    ASSERT_EQ(run.exitCode, 0) << all;
    qsizetype const shown = run.printed.indexOf("progress dialog shown: Transforming the image data...");
    qsizetype const clicked = run.printed.indexOf(QRegularExpression(R"(progress (\d+)% Transforming the image data\.\.\.: Cancel clicked)"));
    ASSERT_GE(shown, 0) << all;
    ASSERT_GT(clicked, shown) << "Cancel is clicked in the dialog shown\n" << all;
    EXPECT_TRUE(run.printed.contains("refused as awaited: -128")) << all;
    EXPECT_FALSE(run.printed.contains("box \"")) << all;
    QRegularExpression const history(R"(\n  History:[^\n]*)");
    QRegularExpressionMatch const before = history.match(run.printed, run.printed.indexOf(": WGS 84 ("));
    QRegularExpressionMatch const after = history.match(run.printed, run.printed.indexOf(": transform ("));
    ASSERT_TRUE(before.hasMatch() && after.hasMatch()) << all;
    EXPECT_EQ(before.captured(0), after.captured(0)) << all;
}

// A person's steps (see CPersonSteps) in a file of the folder, for --person.
QString WritePersonSteps(QTemporaryDir const& folder, QJsonArray const& steps)
{
    QString const path = folder.filePath("person.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(steps).toJson()) < 0)
        return QString();
    return path;
}

QString WindowPlatform()
{
    return QStandardPaths::findExecutable("xvfb-run").isEmpty() ? QStringLiteral("offscreen") : QStringLiteral("xcb");
}

QJsonObject MenuPick(QString const& menu, QString const& item)
{
    return QJsonObject{{"menu", QJsonArray{menu, item}}};
}

QJsonObject Answer(QString const& window, QString const& button)
{
    return QJsonObject{{"window", window}, {"press", button}};
}

// File > Quit asks about the edited document as the editor does: Cancel keeps the program and the
// document (the next Quit asks again), Don't Save ends the program with status 0 and the file as it
// was, Save writes it first.
TEST(HostWindowProgram, QuitAsksAboutUnsavedChangesThenEndsTheProgram)
{
    struct Case
    {
        QStringList answers;
        bool saved;
    };
    for (Case const& c : {Case{{"Cancel", "Don't Save"}, false}, Case{{"Save"}, true}})
    {
        QTemporaryDir folder;
        QImage picture(41, 27, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb((x * 6) % 256, (y * 9) % 256, (x * y) % 256));
        QString const path = folder.filePath("picture.png");
        ASSERT_TRUE(picture.save(path));
        QJsonArray steps{MenuPick("Image", "Flip Horizontal")};
        for (QString const& answer : c.answers)
        {
            steps.append(MenuPick("File", "Quit"));
            steps.append(Answer("Save Changes", answer));
        }
        QString const person = WritePersonSteps(folder, steps);
        ASSERT_FALSE(person.isEmpty());
        SWindowRun const run = RunWindow({path, "--no-bundle", "--settings", folder.filePath("settings"), "--person", person}, WindowPlatform());
        ASSERT_TRUE(run.finished) << run.printed.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.printed.toStdString() << run.errors.toStdString();
        // Each Quit asked, the one after a Cancel too.
        qsizetype at = 0;
        for (QString const& answer : c.answers)
        {
            at = run.printed.indexOf("person sees \"Save Changes\"", at);
            ASSERT_GE(at, 0) << answer.toStdString() << run.printed.toStdString();
            at = run.printed.indexOf("person: presses \"" + answer + "\"", at);
            ASSERT_GE(at, 0) << answer.toStdString() << run.printed.toStdString();
        }
        QImage const after(path);
        EXPECT_EQ(after.convertToFormat(QImage::Format_RGB32), c.saved ? picture.mirrored(true, false) : picture) << c.answers.join(", ").toStdString();
    }
}

// A script for the window: two copies of the sample map, each with its world file and WGS 84, open.
QString WriteTwoMapsScript(QTemporaryDir const& folder)
{
    QJsonArray steps;
    for (QString const name : {"b", "a"})
    {
        steps.append(QJsonObject{{"copy", "/usr/share/xplanet/images/earth.jpg"}, {"to", "${output}/" + name + ".jpg"}});
        steps.append(QJsonObject{{"copy", QString(ORVELLA_SOURCE_DIR) + "/Host/Program/samples/earth.jgw"}, {"to", "${output}/" + name + ".jgw"}});
        steps.append(QJsonObject{{"open", "${output}/" + name + ".jpg"}});
        steps.append(QJsonObject{{"event", "ASCS"}, {"descriptor", QJsonObject{{"CSCo", "WGS84_coordinate_system"}, {"CSIs", "GC"}}}});
    }
    steps.append(QJsonObject{{"idle", 5}});
    QString const path = folder.filePath("two-maps.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(steps).toJson()) < 0)
        return QString();
    return path;
}

// The window with the two maps and the product, the person taking the steps.
SWindowRun RunWithTwoMaps(QTemporaryDir const& folder, QJsonArray const& steps)
{
    QString const script = WriteTwoMapsScript(folder);
    QString const person = WritePersonSteps(folder, steps);
    if (script.isEmpty() || person.isEmpty())
        return SWindowRun{};
    return RunWindow({"--script", script, "--output", folder.path(), "--settings", folder.filePath("settings"), "--bundle", ORVELLA_STAGED_BUNDLE,
                      "--person", person},
                     WindowPlatform());
}

// Right after the window opens, each of the palette's GeoCrop..., Tile... and Mosaic... picks
// shows its dialog to the person from the first pick, and the program then quits with status 0.
TEST(HostWindowProgram, EveryPalettePickShowsItsDialogTheFirstTime)
{
    if (!QFileInfo::exists("/usr/share/xplanet/images/earth.jpg"))
        GTEST_SKIP() << "no sample map (scripts/setup.sh installs xplanet-images)";
    QTemporaryDir folder;
    struct Pick
    {
        int entry;
        QString title;
    };
    QJsonArray steps;
    std::vector<Pick> const picks{{5, "GeoCrop"}, {4, "Tile"}, {3, "Mosaic"}};
    for (Pick const& pick : picks)
    {
        steps.append(QJsonObject{{"palette", QJsonObject{{"menu", pick.entry}}}});
        steps.append(QJsonObject{{"window", pick.title}, {"shot", folder.filePath(pick.title + ".png")}, {"press", "Cancel"}});
    }
    steps.append(MenuPick("File", "Quit"));
    SWindowRun const run = RunWithTwoMaps(folder, steps);
    ASSERT_TRUE(run.finished) << run.printed.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.printed.toStdString() << run.errors.toStdString();
    for (Pick const& pick : picks)
    {
        EXPECT_TRUE(run.printed.contains("person sees \"" + pick.title + "\"")) << pick.title.toStdString() << run.printed.toStdString();
        EXPECT_FALSE(QImage(folder.filePath(pick.title + ".png")).isNull()) << pick.title.toStdString();
    }
}

// In the coordinate-system chooser of Specify Coordinate System (on a map that has a system: the
// product asks first) a person types a code and presses Return: the chooser closes with that
// system chosen, and the dialog shows it.
TEST(HostWindowProgram, ReturnInTheChooserChoosesTheTypedSystem)
{
    if (!QFileInfo::exists("/usr/share/xplanet/images/earth.jpg"))
        GTEST_SKIP() << "no sample map (scripts/setup.sh installs xplanet-images)";
    QTemporaryDir folder;
    QJsonArray const steps{QJsonObject{{"palette", QJsonObject{{"menu", 11}}}},
                           Answer("Image Already Has Coordinate System", "Yes"),
                           Answer("Specify Coordinate System", "Browse..."),
                           QJsonObject{{"window", "Select Coordinate System"}, {"type", "3857"}, {"key", "Return"}},
                           QJsonObject{{"window", "Specify Coordinate System"}, {"read", true}, {"press", "Cancel"}},
                           MenuPick("File", "Quit")};
    SWindowRun const run = RunWithTwoMaps(folder, steps);
    ASSERT_TRUE(run.finished) << run.printed.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.printed.toStdString() << run.errors.toStdString();
    QRegularExpressionMatch const read = QRegularExpression("person reads: ([^\n]*)").match(run.printed);
    ASSERT_TRUE(read.hasMatch()) << run.printed.toStdString();
    EXPECT_TRUE(read.captured(1).contains("WGS 84 / Pseudo-Mercator")) << read.captured(1).toStdString();
}

// Tiles in GeoTIFF format cut from the palette in the window, on an X server when there is one: no
// box interrupts the run, and each tile is a TIFF with no world file beside it.
TEST(HostWindowProgram, AGeoTiffTilingInTheWindowRaisesNoBox)
{
    if (!QFileInfo::exists("/usr/share/xplanet/images/earth.jpg"))
        GTEST_SKIP() << "no sample map (scripts/setup.sh installs xplanet-images)";
    QTemporaryDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.filePath("tiles")));
    QString const script = folder.filePath("tiling.json");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString(R"([
    {"copy": "/usr/share/xplanet/images/earth.jpg", "to": "${output}/earth.jpg"},
    {"copy": "%1/Host/Program/samples/earth.jgw", "to": "${output}/earth.jgw"},
    {"open": "${output}/earth.jpg"},
    {"event": "ASCS", "descriptor": {"CSCo": "WGS84_coordinate_system", "CSIs": "GC"}},
    {"answer": [{"click": "m_byTilesNumber"},
        {"widget": "m_horTilesNumber", "text": "2"}, {"widget": "m_vertTilesNumber", "text": "2"},
        {"widget": "m_marginsUnits", "text": "Pixels"}, {"widget": "m_horMargins", "text": "0"}, {"widget": "m_vertMargins", "text": "0"},
        {"widget": "m_referenceFileFormats", "text": "GeoTIFF"}, {"widget": "m_destinationPath", "text": "${output}/tiles"},
        {"click": "m_OK"}]},
    {"palette": {"menu": 4}},
    {"idle": 1}
])")
                   .arg(ORVELLA_SOURCE_DIR)
                   .toUtf8());
    file.close();
    SWindowRun const run = RunWindow({"--script", script, "--output", folder.path(), "--settings", folder.filePath("settings"),
                                      "--bundle", ORVELLA_STAGED_BUNDLE, "--screenshot", folder.filePath("shot.png")},
                                     WindowPlatform());
    ASSERT_TRUE(run.finished);
    std::string const all = run.printed.toStdString() + run.errors.toStdString();
    ASSERT_EQ(run.exitCode, 0) << all;
    EXPECT_TRUE(run.printed.contains("dialog \"Tile\"")) << "the dialog was answered\n" << all;
    EXPECT_FALSE(run.printed.contains("box \"")) << all;
    EXPECT_FALSE(run.printed.contains("save file")) << all;
    for (char const* name : {"earth_1", "earth_2", "earth_3", "earth_4"})
    {
        EXPECT_TRUE(QFileInfo::exists(folder.filePath(QString("tiles/%1.tif").arg(name)))) << name;
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QString("tiles/%1.tfw").arg(name)))) << name;
    }
}

} // namespace
