// GDAL's driver manager belongs to the whole process. A program that uses GDAL itself, before or
// after the library reads and writes GeoTIFFs, keeps its drivers and its open datasets.

#include "georeference/BRefGeoTIFF.h"

#include "support/GdalRefTestSupport.h"
#include "support/TextRefPlatformSupport.h"
#include "support/TextRefTestSupport.h"

#include <gdal.h>
#include <gtest/gtest.h>

#include <string>

using GeoReferenceManager::BRefGeoTIFF;
using RezIvur::BGeoReference;
using RezIvur::BString;
using namespace GdalRefTest;

namespace
{

constexpr GeoTransform kUtm{500000, 30, 0, 4000000, 0, -30};

// Each read and write the library offers, on a TIFF of its own.
void UseTheLibrary(TextRefTest::Folder const& folder)
{
    TiffSpec spec;
    spec.geoTransform = kUtm;
    spec.projection = WktOf("EPSG:32633");
    std::string const ours = folder.Path("ours.tif");
    ASSERT_TRUE(MakeTiff(ours, spec));
    BGeoReference ref;
    BRefGeoTIFF::Read(BString(ours), 3, ref, 8, 8);
    ASSERT_TRUE(ref.HasMathTransform());
    BGeoReference quiet;
    EXPECT_TRUE(BRefGeoTIFF::Read(BString(ours), quiet, 8, 8));
    BRefGeoTIFF::Write(BString(ours), 3, ref);
    EXPECT_TRUE(BRefGeoTIFF::Write(BString(ours), ref));
    EXPECT_THROW(BRefGeoTIFF::Read(BString(folder.Path("missing.tif")), 3, ref, 8, 8), RezIvur::BException);
}

class SharedGDALTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(TextRefTest::LoadDataSource()); }

    TextRefTest::Folder m_folder;
};

TEST_F(SharedGDALTest, AProgramsOwnDatasetAndDriversOutliveOurReadAndWrite)
{
    // The program registers GDAL and opens a dataset of its own.
    GDALAllRegister();
    GDALDriverH const gtiff = GDALGetDriverByName("GTiff");
    ASSERT_NE(gtiff, nullptr);
    int const drivers = GDALGetDriverCount();
    std::string const own = m_folder.Path("own.tif");
    GDALDatasetH const created = GDALCreate(gtiff, own.c_str(), 4, 3, 1, GDT_Byte, nullptr);
    ASSERT_NE(created, nullptr);
    GDALSetGeoTransform(created, const_cast<double*>(kUtm.data()));
    GDALClose(created);
    GDALDatasetH const dataset = GDALOpen(own.c_str(), GA_ReadOnly);
    ASSERT_NE(dataset, nullptr);

    UseTheLibrary(m_folder);

    EXPECT_EQ(GDALGetDriverCount(), drivers);
    EXPECT_EQ(GDALGetDriverByName("GTiff"), gtiff);
    EXPECT_EQ(GDALGetDatasetDriver(dataset), gtiff);
    unsigned char pixel = 255;
    EXPECT_EQ(GDALRasterIO(GDALGetRasterBand(dataset, 1), GF_Read, 3, 2, 1, 1, &pixel, 1, 1, GDT_Byte, 0, 0), CE_None);
    EXPECT_EQ(pixel, 0);
    GeoTransform gt{};
    EXPECT_EQ(GDALGetGeoTransform(dataset, gt.data()), CE_None);
    EXPECT_EQ(gt, kUtm);
    GDALClose(dataset);
}

TEST_F(SharedGDALTest, AfterOurReadAndWriteTheDriversStayForTheProgram)
{
    UseTheLibrary(m_folder);

    // The program did not register anything itself.
    GDALDriverH const gtiff = GDALGetDriverByName("GTiff");
    ASSERT_NE(gtiff, nullptr);
    std::string const own = m_folder.Path("own.tif");
    GDALDatasetH const dataset = GDALCreate(gtiff, own.c_str(), 4, 3, 1, GDT_Byte, nullptr);
    ASSERT_NE(dataset, nullptr);
    UseTheLibrary(m_folder);
    EXPECT_EQ(GDALGetRasterYSize(dataset), 3);
    EXPECT_EQ(GDALGetDatasetDriver(dataset), gtiff);
    GDALClose(dataset);
}

} // namespace
