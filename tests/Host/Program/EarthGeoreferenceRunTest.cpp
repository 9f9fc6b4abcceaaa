#include "tests/Host/Program/HostProgramRun.h"

#include <gtest/gtest.h>

#include <gdal.h>

#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cmath>

namespace
{

// The world file of the sample gives the centre of the first pixel; GDAL's transform starts at
// its corner.
std::array<double, 6> const kSampleTransform = {-180.0, 0.17578125, 0.0, 90.0, 0.0, -0.17578125};

bool ReadTransform(QString const& path, std::array<double, 6>& transform)
{
    GDALAllRegister();
    GDALDatasetH const dataset = GDALOpen(path.toUtf8().constData(), GA_ReadOnly);
    if (dataset == nullptr)
        return false;
    bool const read = GDALGetGeoTransform(dataset, transform.data()) == CE_None;
    GDALClose(dataset);
    return read;
}

// The largest difference, in pixels of the sample, between a transform and the sample's.
double DifferenceInPixels(std::array<double, 6> const& transform)
{
    double largest = 0.0;
    for (std::size_t i = 0; i < transform.size(); ++i)
        largest = std::max(largest, std::fabs(transform[i] - kSampleTransform[i]) / kSampleTransform[1]);
    return largest;
}

} // namespace

TEST(EarthGeoreferenceRunTest, SaveAsTiffWritesAWorldFileBesideItAndACopyGetsItsOwn)
{
    if (!QFile::exists("/usr/share/xplanet/images/earth.jpg"))
        GTEST_SKIP() << "the world map of xplanet-images is not installed";
    QTemporaryDir output;
    QTemporaryDir settings;
    HostProgramTest::SHostRun const run =
        HostProgramTest::RunHostScript(HostProgramTest::SampleScript("earth-georeference.json"), output.path(),
                                       settings.path(), HostProgramTest::StagedBundle() << "--trace");
    ASSERT_TRUE(run.finished);
    QString const& printed = run.printed;
    ASSERT_EQ(run.exitCode, 0) << printed.toStdString() << run.errors.toStdString();

    // The world file beside the TIFF reads in GDAL as the sample's transform.
    ASSERT_TRUE(QFile::exists(output.filePath("earth.tfw"))) << printed.toStdString();
    std::array<double, 6> transform{};
    ASSERT_TRUE(ReadTransform(output.filePath("earth.tif"), transform));
    EXPECT_LT(DifferenceInPixels(transform), 1e-9);

    // The copy has its own; the document keeps the one beside its TIFF.
    ASSERT_TRUE(QFile::exists(output.filePath("earth-copy.tfw")));
    ASSERT_TRUE(ReadTransform(output.filePath("earth-copy.tif"), transform));
    EXPECT_LT(DifferenceInPixels(transform), 1e-9);
    QString const afterCopy = "notification 'save' made the product event 'SCpy' eSaveACopyEvent\n  product: "
                              "trace: list: document 101 "
                              "\"earth.tif\" (current): reference file " +
                              output.filePath("earth.tfw") +
                              ", format World Files, mode Standard, synchronized";
    EXPECT_TRUE(printed.contains(afterCopy)) << printed.toStdString();

    // The trace shows the list after each notification: the world file found at the opening,
    // the TIFF's after Save As, nothing after the close.
    EXPECT_TRUE(printed.contains("list: document 101 \"earth.jpg\" (current): reference file " +
                                 output.filePath("earth.jgw")))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(
        "made the product event 'ClsD' eCloseDocumentEvent\n  product: trace: list: no documents"));
}

// Crop, resize, turn and mirror, then three steps back (two by key, one by the Edit menu): the
// TIFF's world file holds the crop's transform.
TEST(EarthGeoreferenceRunTest, StepsBackByKeyAndMenuLeaveTheCropsTransformInTheSavedWorldFile)
{
    if (!QFile::exists("/usr/share/xplanet/images/earth.jpg"))
        GTEST_SKIP() << "the world map of xplanet-images is not installed";
    QTemporaryDir output;
    QTemporaryDir settings;
    HostProgramTest::SHostRun const run = HostProgramTest::RunHostScript(
        HostProgramTest::SampleScript("earth-edits.json"), output.path(), settings.path());
    ASSERT_TRUE(run.finished);
    QString const& printed = run.printed;
    ASSERT_EQ(run.exitCode, 0) << printed.toStdString() << run.errors.toStdString();

    ASSERT_TRUE(QFile::exists(output.filePath("europe.tfw"))) << printed.toStdString();
    std::array<double, 6> transform{};
    ASSERT_TRUE(ReadTransform(output.filePath("europe.tif"), transform));
    double const step = kSampleTransform[1];
    std::array<double, 6> const expected = {-180.0 + 939 * step, step, 0.0, 90.0 - 102 * step, 0.0, -step};
    for (std::size_t i = 0; i < transform.size(); ++i)
        EXPECT_LT(std::fabs(transform[i] - expected[i]) / step, 1e-9) << i << ": " << transform[i];
}

// The plain world map georeferenced by the user: the palette's Georeference button runs the dialog,
// four points are clicked on the map's corners and their pixels and world values typed into the
// point table, OK accepts, and after the idle call hands the result to the document its TIFF gets a
// world file with the map's transform.
TEST(EarthGeoreferenceRunTest, PointsTypedInTheGeoreferenceDialogGiveTheSavedTiffTheMapsTransform)
{
    if (!QFile::exists("/usr/share/xplanet/images/earth.jpg"))
        GTEST_SKIP() << "the world map of xplanet-images is not installed";
    QTemporaryDir output;
    QTemporaryDir settings;
    HostProgramTest::SHostRun const run =
        HostProgramTest::RunHostScript(HostProgramTest::SampleScript("earth-palette-georeference.json"),
                                       output.path(), settings.path(), HostProgramTest::StagedBundle() << "--trace");
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.printed.toStdString() << run.errors.toStdString();
    EXPECT_FALSE(run.printed.contains("not played")) << run.printed.toStdString();

    ASSERT_TRUE(QFile::exists(output.filePath("earth.tfw"))) << run.printed.toStdString();
    std::array<double, 6> transform{};
    ASSERT_TRUE(ReadTransform(output.filePath("earth.tif"), transform));
    EXPECT_LT(DifferenceInPixels(transform), 1e-6) << run.printed.toStdString();
}
