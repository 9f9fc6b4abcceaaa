// The welcome tip through the editor's own run: the installation's tutorial images are offered
// once, when the editor reports that it is ready, and never again in later runs.
#include "tests/Host/Program/HostProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace
{

constexpr char const kInstallation[] = "Applications/Halvoren/Orvella";
constexpr char const kTip[] = "product: box \"Orvella\": Tip: Tutorial images that can assist you in using Orvella";

// An installation under its own prefix: the staged plug-in folder, and a tutorial-data folder
// that holds the two images when asked.
class CInstallation
{
public:
    // With images, the two files are placeholders unless `from` names a folder that holds real ones.
    explicit CInstallation(bool withImages, QString const& from = QString())
    {
        QDir root(m_prefix.path());
        root.mkpath(QString(kInstallation) + "/Tutorial data");
        QFile::link(QString(ORVELLA_STAGE_PREFIX) + "/" + kInstallation + "/Orvella Plug-in",
                    root.filePath(QString(kInstallation) + "/Orvella Plug-in"));
        if (withImages)
            for (char const* name : {"EuropeTR.tif", "EuropeLL.tif"})
            {
                if (!from.isEmpty())
                {
                    QFile::copy(from + "/" + name, TutorialFolder() + "/" + name);
                    continue;
                }
                QFile image(TutorialFolder() + "/" + name);
                if (image.open(QIODevice::WriteOnly))
                    image.write("x");
            }
    }
    QString Prefix() const { return m_prefix.path(); }
    QString TutorialFolder() const { return m_prefix.filePath(QString(kInstallation) + "/Tutorial data"); }
    QString Bundle() const { return m_prefix.filePath(QString(kInstallation) + "/Orvella Plug-in/Orvella.plugin"); }

private:
    QTemporaryDir m_prefix;
};

// Runs one idle step with the installation and the settings folder; what the run printed.
QString RunEditor(CInstallation const& installation, QString const& settings, QStringList const& extra = {})
{
    QTemporaryDir output;
    QString const script = output.filePath("idle.json");
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(R"([{"title": "one idle call", "idle": 1}])");
    file.close();
    HostProgramTest::SHostRun const run = HostProgramTest::RunHostScript(
        script, output.path(), settings, QStringList{"--bundle", installation.Bundle()} + extra, installation.Prefix());
    if (!run.finished || run.exitCode != 0)
        return "failed: " + run.errors + run.printed;
    return run.printed;
}

TEST(WelcomeRunTest, TheTipComesOnceEvenWhenTheImagesWereMissingTheFirstTime)
{
    QTemporaryDir settings;
    CInstallation const without(false);
    QString printed = RunEditor(without, settings.path());
    ASSERT_FALSE(printed.startsWith("failed")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("call editor: Ntfy FrId -> 0")) << printed.toStdString();
    EXPECT_FALSE(printed.contains(kTip)) << printed.toStdString();

    CInstallation const with(true);
    printed = RunEditor(with, settings.path());
    ASSERT_FALSE(printed.startsWith("failed")) << printed.toStdString();
    EXPECT_FALSE(printed.contains(kTip)) << "the first start already counted: " << printed.toStdString();

    QTemporaryDir fresh;
    printed = RunEditor(with, fresh.path());
    ASSERT_FALSE(printed.startsWith("failed")) << printed.toStdString();
    EXPECT_TRUE(printed.contains(kTip)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(with.TutorialFolder())) << printed.toStdString();
    EXPECT_EQ(RunEditor(with, fresh.path()).count(kTip), 0) << "the tip is offered once";
}

// The images the build makes: the tip, taken as offered (its default is Yes), opens both, each
// georeferenced by the GeoTIFF it is, one in latitude and longitude and one projected.
TEST(WelcomeRunTest, TheTipsYesOpensTheTwoGeoreferencedTutorialImages)
{
    QString const images = ORVELLA_TUTORIAL_IMAGES_DIR;
    if (images.isEmpty())
        GTEST_SKIP() << "the build made no tutorial images (it needs gdal-bin and xplanet-images)";
    CInstallation const installation(true, images);
    QTemporaryDir settings;
    QString const printed = RunEditor(installation, settings.path(), {"--trace"});
    ASSERT_FALSE(printed.startsWith("failed")) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QString(kTip) + " are available")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("product: box \"Orvella\" -> 3")) << "answered Yes";
    for (char const* name : {"EuropeTR.tif", "EuropeLL.tif"})
        EXPECT_TRUE(printed.contains(QString("\"%1\" (current): reference file %2/%1, format GeoTIFF Files, mode Standard")
                                         .arg(name, installation.TutorialFolder())))
            << name << printed.toStdString();

    HostProgramTest::SRasterFile projected;
    ASSERT_TRUE(HostProgramTest::ReadRasterFile(installation.TutorialFolder() + "/EuropeTR.tif", projected));
    EXPECT_TRUE(HostProgramTest::IsEpsgSystem(projected.wkt, 32633)) << "transverse Mercator at 15 degrees east: " << projected.wkt;
    HostProgramTest::SRasterFile geographic;
    ASSERT_TRUE(HostProgramTest::ReadRasterFile(installation.TutorialFolder() + "/EuropeLL.tif", geographic));
    EXPECT_TRUE(HostProgramTest::IsEpsgSystem(geographic.wkt, 4326)) << geographic.wkt;
}

} // namespace
