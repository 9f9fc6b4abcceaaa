#include "tests/Host/Program/HostProgramRun.h"

#include <gtest/gtest.h>

#include <gdal.h>
#include <gdal_alg.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace
{

// The world file of the sample gives the centre of the first pixel; GDAL's transform starts at
// its corner.
std::array<double, 6> const kSampleTransform = {-180.0, 0.17578125, 0.0, 90.0, 0.0, -0.17578125};

// The geotransform GDAL reads of a raster file.
::testing::AssertionResult ReadTransform(QString const& path, std::array<double, 6>& transform)
{
    HostProgramTest::SRasterFile file;
    ::testing::AssertionResult const read = HostProgramTest::ReadRasterFile(path, file);
    if (!read)
        return read;
    if (!file.hasGeoTransform)
        return ::testing::AssertionFailure() << path.toStdString() << " has no geotransform";
    transform = file.geoTransform;
    return ::testing::AssertionSuccess();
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
    if (!HostProgramTest::WorldMapInstalled())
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
    if (!HostProgramTest::WorldMapInstalled())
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

namespace
{

// The plain world map georeferenced by the user, played once for the tests below: the palette's
// Georeference button runs the dialog, four rows are added to the point table and typed with the
// pixel corners and world values of four points, Affine is chosen and OK clicked; the palette then
// exports the reference file. The dialog runs again from the palette's menu on the georeferenced
// map: its corner points become control points, a fifth point 2 pixels off is added, every
// residual is read into the log, and Escape leaves the georeference as it was. The map is saved as
// a TIFF last.
class EarthPaletteGeoreferenceRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!HostProgramTest::WorldMapInstalled())
            return;
        s_output = std::make_unique<QTemporaryDir>();
        s_settings = std::make_unique<QTemporaryDir>();
        s_run = std::make_unique<HostProgramTest::SHostRun>(HostProgramTest::RunHostScript(
            HostProgramTest::SampleScript("earth-palette-georeference.json"), s_output->path(), s_settings->path(),
            HostProgramTest::StagedBundle() << "--trace"));
    }
    static void TearDownTestSuite()
    {
        s_run.reset();
        s_output.reset();
        s_settings.reset();
    }
    void SetUp() override
    {
        if (!s_run)
            GTEST_SKIP() << "the world map of xplanet-images is not installed";
        ASSERT_TRUE(s_run->finished);
        ASSERT_EQ(s_run->exitCode, 0) << Printed() << s_run->errors.toStdString();
    }

    static std::string Printed() { return s_run->printed.toStdString(); }
    static QString OutputFile(QString const& name) { return s_output->filePath(name); }

    static inline std::unique_ptr<QTemporaryDir> s_output;
    static inline std::unique_ptr<QTemporaryDir> s_settings;
    static inline std::unique_ptr<HostProgramTest::SHostRun> s_run;
};

// The six values of a world file, one a line.
std::optional<std::array<double, 6>> ReadWorldFile(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QStringList const lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    if (lines.size() != 6)
        return std::nullopt;
    std::array<double, 6> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        bool read = false;
        values[i] = lines[static_cast<qsizetype>(i)].trimmed().toDouble(&read);
        if (!read)
            return std::nullopt;
    }
    return values;
}

// The residuals GDAL gives each point of an order-1 fit: world residuals from its GCP transformer's
// forward mapping, pixel residuals from the exact inverse of that mapping, in the table's columns
// (pixel xy, x, y, world XY, X, Y); each is the point's own value less the mapped one.
std::vector<std::array<double, 6>> GdalResiduals(std::vector<std::array<double, 4>> const& points)
{
    std::vector<GDAL_GCP> gcps(points.size());
    GDALInitGCPs(static_cast<int>(gcps.size()), gcps.data());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        gcps[i].dfGCPPixel = points[i][0];
        gcps[i].dfGCPLine = points[i][1];
        gcps[i].dfGCPX = points[i][2];
        gcps[i].dfGCPY = points[i][3];
    }
    void* const transformer = GDALCreateGCPTransformer(static_cast<int>(gcps.size()), gcps.data(), 1, FALSE);
    GDALDeinitGCPs(static_cast<int>(gcps.size()), gcps.data());
    std::vector<std::array<double, 6>> residuals;
    if (transformer == nullptr)
        return residuals;
    auto const forward = [transformer](double x, double y, double& X, double& Y) {
        double z = 0.0;
        int ok = 0;
        X = x;
        Y = y;
        GDALGCPTransform(transformer, FALSE, 1, &X, &Y, &z, &ok);
    };
    double transform[6];
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    forward(0, 0, transform[0], transform[3]);
    forward(1, 0, X1, Y1);
    forward(0, 1, X2, Y2);
    transform[1] = X1 - transform[0];
    transform[2] = X2 - transform[0];
    transform[4] = Y1 - transform[3];
    transform[5] = Y2 - transform[3];
    double inverse[6];
    bool const invertible = GDALInvGeoTransform(transform, inverse) != 0;
    for (std::array<double, 4> const& point : points)
    {
        double X = 0, Y = 0;
        forward(point[0], point[1], X, Y);
        double const dX = point[2] - X;
        double const dY = point[3] - Y;
        double const dx =
            invertible ? point[0] - (inverse[0] + inverse[1] * point[2] + inverse[2] * point[3]) : std::nan("");
        double const dy =
            invertible ? point[1] - (inverse[3] + inverse[4] * point[2] + inverse[5] * point[3]) : std::nan("");
        residuals.push_back({std::hypot(dx, dy), dx, dy, std::hypot(dX, dY), dX, dY});
    }
    GDALDestroyGCPTransformer(transformer);
    return residuals;
}

} // namespace

// The TIFF saved after the dialog gets a world file with the map's transform.
TEST_F(EarthPaletteGeoreferenceRun, PointsTypedInTheGeoreferenceDialogGiveTheSavedTiffTheMapsTransform)
{
    EXPECT_FALSE(s_run->printed.contains("not played")) << Printed();
    ASSERT_TRUE(QFile::exists(OutputFile("earth.tfw"))) << Printed();
    std::array<double, 6> transform{};
    ASSERT_TRUE(ReadTransform(OutputFile("earth.tif"), transform));
    EXPECT_LT(DifferenceInPixels(transform), 1e-6) << Printed();
}

TEST_F(EarthPaletteGeoreferenceRun, EveryStepOfTheDialogsIsPlayedAndTheHistoryGainsOneGeoreferenceState)
{
    QString const& printed = s_run->printed;
    EXPECT_FALSE(printed.contains("not played")) << Printed();
    for (char const* played : {"widget transformationComboBox = \"Affine\"\n", "widget buttonOK clicked\n",
                               "widget buttonAdd clicked\n", "widget gcpModeRadioButton clicked\n"})
        EXPECT_TRUE(printed.contains(played)) << played << "\n" << Printed();
    // The second dialog opens on the map's georeference: its four corners in the table, and the
    // warning that a world file keeps no points; Escape cancels it.
    EXPECT_TRUE(printed.contains("Total Points Used: 4 of 4")) << Printed();
    EXPECT_TRUE(printed.contains("does not support the storage of points")) << Printed();
    EXPECT_TRUE(printed.contains("product: dialog \"Georeference\" -> 0")) << Printed();
    // The History printed after each step: none holds a "Georeference" state before the idle call
    // that hands the first dialog's result over, and none holds more than one.
    qsizetype const handed = printed.indexOf("the accepted georeference is handed to the document");
    ASSERT_GE(handed, 0) << Printed();
    QRegularExpression const history(R"(^  History: (.*)$)", QRegularExpression::MultilineOption);
    qsizetype first = -1;
    qsizetype most = 0;
    for (QRegularExpressionMatchIterator it = history.globalMatch(printed); it.hasNext();)
    {
        QRegularExpressionMatch const match = it.next();
        qsizetype const states = match.captured(1).count(QStringLiteral("\"Georeference\""));
        most = std::max(most, states);
        if (states > 0 && first < 0)
            first = match.capturedStart();
    }
    EXPECT_EQ(1, most) << Printed();
    EXPECT_GT(first, handed) << Printed();
}

// After the idle call that hands the georeference over, the palette shows the document in the
// Standard mode: four points with Affine store the transform only.
TEST_F(EarthPaletteGeoreferenceRun, AfterTheIdleCallThePaletteShowsTheStandardMode)
{
    QString const& printed = s_run->printed;
    qsizetype const handed = printed.indexOf("the accepted georeference is handed to the document");
    ASSERT_GE(handed, 0) << Printed();
    qsizetype const shown = printed.indexOf("the palette of the georeferenced map", handed);
    ASSERT_GT(shown, handed) << Printed();
    qsizetype const next = printed.indexOf("\nstep ", shown);
    QString const palette = printed.mid(shown, next < 0 ? -1 : next - shown);
    EXPECT_TRUE(palette.contains("\"Standard\"")) << palette.toStdString();
}

// Export Reference File writes the sample's world file; GDAL reads the map beside it with the
// map's transform, as it reads the TIFF saved afterwards.
TEST_F(EarthPaletteGeoreferenceRun, TheExportedWorldFileIsTheSamplesAndGdalReadsTheMapsTransform)
{
    std::optional<std::array<double, 6>> const exported = ReadWorldFile(OutputFile("exported.jgw"));
    ASSERT_TRUE(exported) << Printed();
    std::optional<std::array<double, 6>> const sample = ReadWorldFile(HostProgramTest::SampleScript("earth.jgw"));
    ASSERT_TRUE(sample);
    for (std::size_t i = 0; i < exported->size(); ++i)
        EXPECT_NEAR((*exported)[i], (*sample)[i], 1e-9) << i;

    ASSERT_TRUE(QFile::copy(OutputFile("earth.jpg"), OutputFile("exported.jpg")));
    for (char const* file : {"exported.jpg", "earth.tif"})
    {
        SCOPED_TRACE(file);
        std::array<double, 6> transform{};
        ASSERT_TRUE(ReadTransform(OutputFile(file), transform)) << Printed();
        EXPECT_NEAR(transform[0], -180.0, 1e-9);
        EXPECT_NEAR(transform[3], 90.0, 1e-9);
        EXPECT_NEAR(transform[1], 0.17578125, 1e-12);
        EXPECT_NEAR(transform[5], -0.17578125, 1e-12);
        EXPECT_LT(DifferenceInPixels(transform), 1e-6);
    }
}

// The residuals read from the second dialog's table agree with those of GDAL's order-1 fit of its
// five points (the four corners read from the table, on the map's transform, and the point 2
// pixels off) to within half a unit of the last decimal shown.
TEST_F(EarthPaletteGeoreferenceRun, TheResidualsReadFromTheTableAreThoseOfGdalsFit)
{
    double const step = kSampleTransform[1];
    std::vector<std::array<double, 4>> points(4);
    std::vector<std::array<std::optional<double>, 12>> shown(5);
    std::vector<std::array<int, 12>> decimals(5);
    QRegularExpression const read(R"re(cell \((\d+), (\d+)\) reads "([^"]*)")re");
    for (QRegularExpressionMatchIterator it = read.globalMatch(s_run->printed); it.hasNext();)
    {
        QRegularExpressionMatch const match = it.next();
        std::size_t const row = match.captured(1).toUInt();
        std::size_t const column = match.captured(2).toUInt();
        QString const text = match.captured(3);
        ASSERT_LT(row, shown.size()) << match.captured(0).toStdString();
        ASSERT_LT(column, shown[row].size()) << match.captured(0).toStdString();
        bool number = false;
        shown[row][column] = text.toDouble(&number);
        ASSERT_TRUE(number) << match.captured(0).toStdString();
        qsizetype const point = text.indexOf('.');
        decimals[row][column] = point < 0 ? 0 : static_cast<int>(text.size() - point - 1);
    }
    for (std::size_t row = 0; row < points.size(); ++row)
    {
        ASSERT_TRUE(shown[row][2] && shown[row][3]) << "the pixel of corner " << row << "\n" << Printed();
        double const x = *shown[row][2];
        double const y = *shown[row][3];
        points[row] = {x, y, kSampleTransform[0] + x * step, kSampleTransform[3] - y * step};
    }
    points.push_back({1026, 512, 0, 0});
    std::vector<std::array<double, 6>> const expected = GdalResiduals(points);
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t row = 0; row < points.size(); ++row)
        for (std::size_t column = 6; column < 12; ++column)
        {
            SCOPED_TRACE(testing::Message() << "cell (" << row << ", " << column << ")");
            ASSERT_TRUE(shown[row][column]) << Printed();
            EXPECT_LE(std::fabs(*shown[row][column] - expected[row][column - 6]),
                      0.5 * std::pow(10.0, -decimals[row][column]) + 1e-12);
        }
    // The fifth point is off: its residuals are not zero as shown.
    EXPECT_GT(expected[4][1], 1.0);
}
