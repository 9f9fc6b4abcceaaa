#include "tests/Host/Program/HostProgramRun.h"

#include <gtest/gtest.h>

#include <gdal.h>
#include <gdal_alg.h>

#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <vector>

namespace
{

// The enabled points of samples/earth-qgis.points as GDAL takes them: pixel, line (QGIS's pixel y
// negated), X, Y. The disabled sixth point is far off the map's transform.
std::vector<std::array<double, 4>> const kEnabledPoints = {
    {0, 0, -180, 90}, {2048, 0, 180, 90}, {2048, 1024, 180, -90}, {0, 1024, -180, -90}, {1024, 512, 0.2, -0.1},
};

std::array<double, 6> GdalFit()
{
    std::vector<GDAL_GCP> gcps(kEnabledPoints.size());
    for (std::size_t i = 0; i < gcps.size(); ++i)
    {
        gcps[i] = GDAL_GCP{};
        gcps[i].dfGCPPixel = kEnabledPoints[i][0];
        gcps[i].dfGCPLine = kEnabledPoints[i][1];
        gcps[i].dfGCPX = kEnabledPoints[i][2];
        gcps[i].dfGCPY = kEnabledPoints[i][3];
    }
    std::array<double, 6> fit{};
    EXPECT_TRUE(GDALGCPsToGeoTransform(static_cast<int>(gcps.size()), gcps.data(), fit.data(), TRUE));
    return fit;
}

} // namespace

// The user imports the control points QGIS's georeferencer saved for the world map into the
// georeference dialog, chooses Affine and saves the map as a TIFF: GDAL reads beside it the
// transform GDAL itself fits to the same points.
TEST(QgisPointsRunTest, AQgisPointsFileImportedInTheDialogGivesTheTransformGdalFits)
{
    if (!HostProgramTest::WorldMapInstalled())
        GTEST_SKIP() << "the world map of xplanet-images is not installed";
    QTemporaryDir output;
    QTemporaryDir settings;
    HostProgramTest::SHostRun const run = HostProgramTest::RunHostScript(
        HostProgramTest::SampleScript("earth-qgis-points.json"), output.path(), settings.path());
    ASSERT_TRUE(run.finished);
    std::string const printed = run.printed.toStdString();
    ASSERT_EQ(run.exitCode, 0) << printed << run.errors.toStdString();
    EXPECT_FALSE(run.printed.contains("not played")) << printed;
    EXPECT_FALSE(run.printed.contains("non-empty line")) << printed;
    EXPECT_TRUE(run.printed.contains("cell (4, 2) reads \"1024\"")) << printed;
    EXPECT_TRUE(run.printed.contains("cell (4, 3) reads \"512\"")) << printed;

    HostProgramTest::SRasterFile file;
    ASSERT_TRUE(HostProgramTest::ReadRasterFile(output.filePath("earth.tif"), file));
    ASSERT_TRUE(file.hasGeoTransform) << printed;
    std::array<double, 6> const gdal = GdalFit();
    ASSERT_GT(std::fabs(gdal[0] + 180.0), 1e-3) << "the points are not an exact map";
    double const pixelSize = 360.0 / 2048.0;
    for (std::size_t i = 0; i < gdal.size(); ++i)
        EXPECT_LT(std::fabs(file.geoTransform[i] - gdal[i]) / pixelSize, 1e-6) << i << ": " << file.geoTransform[i];
}
