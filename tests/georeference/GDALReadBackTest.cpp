// Every format the library writes, read back by GDAL as any other program would read it.

#include "georeference/BGeoReferenceManager.h"

#include "support/GdalRefTestSupport.h"
#include "support/TextRefPlatformSupport.h"
#include "support/TextRefTestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using GeoReferenceManager::BGeoReferenceManager;
using RezIvur::BGeoReference;
using RezIvur::BString;
using namespace GdalRefTest;

namespace
{

constexpr int kWidth = 40;
constexpr int kHeight = 30;

struct FormatCase
{
    char const* name;
    RezIvur::EReferenceType type;
    // The reference file beside the image, and the file GDAL is asked to open.
    char const* referenceFile;
    char const* openedFile;
    bool gdalKnowsTheSystem;
    int bands = 1;
};

void PrintTo(FormatCase const& format, std::ostream* out)
{
    *out << format.name;
}

class GDALReadBackTest : public ::testing::TestWithParam<FormatCase>
{
protected:
    void SetUp() override { ASSERT_TRUE(TextRefTest::LoadDataSource()); }

    TextRefTest::Folder m_folder;
};

TEST_P(GDALReadBackTest, SameTransformWithinABillionthOfAPixel)
{
    FormatCase const& format = GetParam();
    std::string const image = m_folder.Path("image.tif");
    TiffSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.bands = format.bands;
    ASSERT_TRUE(GdalRefTest::MakeTiff(image, spec));

    Affine const affine{30.25, 0, 512345.5, 0, -29.75, 4012345.25};
    BGeoReference ref = WithAffine(affine);
    ref.SetCoordSys(Epsg("32633"));
    BGeoReferenceManager::Save(format.type, m_folder.File(format.referenceFile), ref, kWidth, kHeight, BString(image),
                               BGeoReferenceManager::kThrowTransformErrors |
                                   BGeoReferenceManager::kThrowCoordSysErrors);

    GdalView const gdal = ReadWithGdal(m_folder.Path(format.openedFile));
    ASSERT_TRUE(gdal.opened);
    ASSERT_TRUE(gdal.hasGeoTransform) << "driver " << gdal.driver;
    EXPECT_LT(PixelError(gdal.geoTransform, affine, kWidth, kHeight), 1e-9);
    if (format.gdalKnowsTheSystem)
    {
        EXPECT_TRUE(SameCoordSys(gdal.projection, WktOf("EPSG:32633"))) << gdal.projection;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryWrittenFormat, GDALReadBackTest,
    ::testing::Values(FormatCase{"GeoTIFF", RezIvur::kReferenceGeoTIFF, "image.tif", "image.tif", true},
                      FormatCase{"TAB", RezIvur::kReferenceTAB, "image.tab", "image.tif", true},
                      FormatCase{"WorldFile", RezIvur::kReferenceWorldFile, "image.tfw", "image.tif", false},
                      // Debian's GDAL has no ER Mapper code list, so it cannot name the system;
                      // the header always declares three bands, which GDAL checks against the image.
                      FormatCase{"ERS", RezIvur::kReferenceERS, "image.ers", "image.ers", false, 3}),
    [](::testing::TestParamInfo<FormatCase> const& param) { return std::string(param.param.name); });

} // namespace
