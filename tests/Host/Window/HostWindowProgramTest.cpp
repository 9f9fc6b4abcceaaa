#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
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

// Runs "orvella-host window ARGUMENTS" on the platform given (through xvfb-run for "xcb").
SWindowRun RunWindow(QStringList const& arguments, QString const& platform)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("ORVELLA_BUNDLE");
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
    QRegularExpression const line(R"(picture of dialog "([^"]*)": (\d+) x (\d+) in (\S+))");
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

} // namespace
