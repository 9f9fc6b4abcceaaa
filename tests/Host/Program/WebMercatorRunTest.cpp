// The whole world map transformed to Web Mercator through the editor: a destination the editor
// cannot hold is refused first with its size, before anything changes; then the square world,
// which GDAL reads from the GeoTIFF the product saved.

#include "tests/Host/Program/HostProgramRun.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cmath>

namespace
{

double const kSquareWorld = 20037508.342789244;
double const kPixel = 40000.0;

class WebMercatorRun : public HostProgramTest::SampleRun
{
protected:
    void SetUp() override
    {
        PlaySample("earth-web-mercator.json");
        if (!Played())
            return;
        ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath("world-mercator.tif"), world))
            << printed.toStdString();
    }

    // The lines the run printed for the step whose title starts so, up to the next step.
    QString StepOutput(QString const& title) const
    {
        qsizetype const start = printed.indexOf(": " + title);
        if (start < 0)
            return {};
        qsizetype const end = printed.indexOf(QRegularExpression("\nstep \\d+"), start);
        return printed.mid(start, end < 0 ? -1 : end - start);
    }

    HostProgramTest::SRasterFile world;
};

} // namespace

TEST_F(WebMercatorRun, TheWholeWorldBecomesTheSquareWorld)
{
    ASSERT_TRUE(world.hasGeoTransform);
    EXPECT_TRUE(HostProgramTest::IsEpsgSystem(world.wkt, 3857)) << world.wkt;
    std::array<double, 6> const& transform = world.geoTransform;
    EXPECT_DOUBLE_EQ(transform[1], kPixel);
    EXPECT_DOUBLE_EQ(transform[5], -kPixel);
    double const left = transform[0], top = transform[3];
    double const right = left + world.width * kPixel, bottom = top - world.height * kPixel;
    // Snapped outward to whole pixels, no further.
    for (double const edge : {-left, right, top, -bottom})
    {
        EXPECT_GE(edge, kSquareWorld - 1e-3);
        EXPECT_LT(edge, kSquareWorld + kPixel);
    }
    EXPECT_EQ(world.width, 1002);
    EXPECT_EQ(world.height, 1002);
}

TEST_F(WebMercatorRun, ADestinationTheEditorCannotHoldIsRefusedWithItsSizeBeforeAnyWork)
{
    QString const refused = StepOutput("a pixel size the editor cannot hold");
    ASSERT_FALSE(refused.isEmpty()) << printed.toStdString();
    EXPECT_TRUE(refused.contains("refused as awaited: -128")) << printed.toStdString();
    QString const all = QString(printed).replace(QRegularExpression("\n +"), " ");
    EXPECT_TRUE(all.contains("The transformed image would be 40076 x 40076 pixels")) << printed.toStdString();
    EXPECT_TRUE(all.contains("A pixel size of 2450 or more would fit.")) << printed.toStdString();
    EXPECT_FALSE(refused.contains("recorded:")) << printed.toStdString();
    // The document and its History as the coordinate system left them.
    QString const given = StepOutput("Specify Coordinate System");
    for (QString const start : {"History:", "document"})
    {
        QRegularExpression const line("\n  " + QRegularExpression::escape(start) + " [^\n]*");
        QRegularExpressionMatch const before = line.match(given), after = line.match(refused);
        ASSERT_TRUE(before.hasMatch()) << printed.toStdString();
        EXPECT_EQ(after.captured(0), before.captured(0)) << printed.toStdString();
    }
}
