/*
 * Checks where a transformation record gets its starting values, how its setters affect the pixel
 * calculation mode, and what the reprojection filter makes of the record. The first two tests use
 * the record alone; the third fills the filter's own record, calls Initialize and reads the
 * resulting transformer's fields directly. Records read preferences as they are constructed, so
 * the suites are acquired from the host editor before each test. The filter is a single shared
 * instance and is destroyed after each test.
 */
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Common/Code/Photoshop/CPreferences.h"
#include "Core/Events/Requests/CTransformationData.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Host/Editor/CHostEditor.h"
#include "Platform/Kozavir/CCoordSys.h"
#include "Platform/RezIvur/BException.h"
#include "Platform/RezIvur/BMathTransform.h"
#include "Plugins/Reprojection/CReprojectionFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using ORV::CTransformationData;
using ORV::Reprojection::CReprojectionFilter;

namespace
{
// Makes a new object on every call, so two records can hold equal pointers only by sharing one.
RezIvur::BSharedPtr<RezIvur::BCoordSys> Epsg(char const* code)
{
    return RezIvur::BSharedPtr<RezIvur::BCoordSys>(new RezIvur::BCoordSys(Kozavir::CS::CCoordSys::FromDatabase("EPSG", code)));
}

class TransformationSetUpTest : public ::testing::Test
{
protected:
    void SetUp() override { Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite()); }
    void TearDown() override
    {
        // The filter goes while the suites are still held, and its record and transformer do not
        // carry over into the next test.
        CReprojectionFilter::Destroy();
        Common::Photoshop::CPSSuites::Release();
    }
    Common::CString Group() const { return Common::CString(Common::Photoshop::CPSPreferences::kDefaultPreferenceGroup); }

    // Built before SetUp and destroyed after TearDown, so the suites taken from it stay valid for
    // the whole test.
    Host::CHostEditor engine;
};
} // namespace

TEST_F(TransformationSetUpTest, TheRecordStartsFromItsDefaultsAndThePreferences)
{
    CTransformationData const defaults;
    EXPECT_EQ(defaults.GetPixelSizeX(), 0.0);
    EXPECT_EQ(defaults.GetPixelSizeY(), 0.0);
    EXPECT_EQ(defaults.GetPixelCalculationMode(), ORV::kPixelCalculationSquarePixels);
    EXPECT_EQ(defaults.GetStripSize(), 50.0);
    EXPECT_TRUE(defaults.GetTrimEdges());
    EXPECT_EQ(defaults.GetProcessLayersOption(), ORV::kDefaultProcessLayersOption);
    EXPECT_EQ(defaults.GetResamplingMethod(), GeoTransform::kNearestNeighbour);
    EXPECT_FALSE(defaults.IsCentralLatitudeAvailable());
    EXPECT_FALSE(defaults.IsPixelXDimensionAvailable());

    // Set after the first record was built and before the second, so that only the second can pick
    // them up.
    Common::Photoshop::CPSPreferences::SetInteger(Common::Photoshop::kPSPrefTransformStripSize, 2, Group());
    Common::Photoshop::CPSPreferences::SetBoolean(Common::Photoshop::kPSPrefTrimEdgesAfterTransform, false, Group());
    Common::Photoshop::CPSPreferences::SetInteger(Common::Photoshop::kPSPrefTransformLayersOption, 3, Group());
    Common::Preferences::CPreferences::SetInteger(Common::Preferences::kCommonPrefImageResamplingMethod, 2, Group());
    CTransformationData const preferred;
    EXPECT_EQ(preferred.GetStripSize(), 2.0); // taken as stored
    EXPECT_FALSE(preferred.GetTrimEdges());
    EXPECT_EQ(preferred.GetProcessLayersOption(), ORV::kDefaultProcessLayersOption); // 3 is out of range
    EXPECT_EQ(preferred.GetResamplingMethod(), GeoTransform::kBicubic);
    // Clears the group, so that the stored strip size, trimming and layers option do not reach
    // records built later.
    Common::Photoshop::CPSPreferences::Purge(Group());
}

TEST_F(TransformationSetUpTest, AccessorsKeepTheModeOrMakeItCustomAsTheyShould)
{
    CTransformationData data;
    // Giving Y alone leaves the mode at square pixels; the X set next is what makes it custom.
    data.SetPixelSizeY(10.0);
    EXPECT_EQ(data.GetPixelCalculationMode(), ORV::kPixelCalculationSquarePixels);
    data.SetPixelSizeX(10.0 * (1.0 + 1e-12)); // within the common tolerance of 0: stored and custom
    EXPECT_EQ(data.GetPixelCalculationMode(), ORV::kPixelCalculationCustom);
    data.SetPixelCalculationMode(ORV::kPixelCalculationKeepRatio);
    // The size moves by about 1e-11 on 10, which counts as unchanged, so the ratio mode chosen
    // just before survives.
    data.SetPixelSizeX(data.GetPixelSizeX() * (1.0 + 1e-12)); // no real change
    EXPECT_EQ(data.GetPixelCalculationMode(), ORV::kPixelCalculationKeepRatio);
    // The answer tells whether the value really changed: 10 over 10 does not, 11 over 10 does.
    EXPECT_FALSE(data.UpdatePixelSizeY(10.0));
    EXPECT_TRUE(data.UpdatePixelSizeY(11.0));

    // A latitude this close to the initial 0 is reported as no change, yet it counts as set: the
    // flag records that a value was given, not that it differs.
    EXPECT_FALSE(data.UpdateCentralLatitude(0.0000001));
    EXPECT_TRUE(data.IsCentralLatitudeSet());
    data.SetCentralLatitude(30.0);
    EXPECT_EQ(data.GetCentralLatitude(), 30.0);
    EXPECT_EQ(data.GetPixelCalculationMode(), ORV::kPixelCalculationCustom);
    // Takes back both the value and the flag, so a reset latitude differs from one explicitly
    // given as 0.
    data.ResetCentralLatitude();
    EXPECT_EQ(data.GetCentralLatitude(), 0.0);
    EXPECT_FALSE(data.IsCentralLatitudeSet());

    // An empty transform is accepted here. Which of the two settings is available follows from the
    // destination alone: latitude for a geographic system, X dimension for a projected one, and it
    // is worked out again at each change.
    data.SetDestination(Epsg("4326"), RezIvur::BSharedPtr<RezIvur::BCoordTransform>());
    EXPECT_TRUE(data.IsCentralLatitudeAvailable());
    EXPECT_FALSE(data.IsPixelXDimensionAvailable());
    CTransformationData const copy = data;
    EXPECT_EQ(copy.GetDestinationCoordinateSystem(), data.GetDestinationCoordinateSystem()); // shared
    data.SetDestination(Epsg("32632"), RezIvur::BSharedPtr<RezIvur::BCoordTransform>());
    EXPECT_FALSE(data.IsCentralLatitudeAvailable());
    EXPECT_TRUE(data.IsPixelXDimensionAvailable());
}

TEST_F(TransformationSetUpTest, InitializeHandsTheRecordsResolutionAndLatitudeToTheTransformer)
{
    RezIvur::BGeoReference georeference;
    georeference.SetCoordSys(Epsg("32632"));
    // Column and row map to x = 500000 + 10 * column and y = 5000000 - 10 * row, so rows run
    // southwards.
    std::unique_ptr<RezIvur::BMathTransform> const affine(
        RezIvur::BMathTransform::CreateAffine(10.0, 0.0, 500000.0, 0.0, -10.0, 5000000.0));
    georeference.SetMathTransform(*affine);
    CReprojectionFilter& filter = *CReprojectionFilter::Get();
    filter.SetSourceGeoreference(ORV::Core::Geo::CGeoreferenceInfo(georeference));

    // A geodetic destination: Y in metres at the central latitude, X derived by the transformer.
    filter.m_data.SetDestination(Epsg("4326"), RezIvur::BSharedPtr<RezIvur::BCoordTransform>());
    // An X of 0 leaves that size to be derived from the latitude: 0.0001 / cos 30° is about
    // 0.00011547.
    filter.m_data.SetPixelSize(0.0, 0.0001);
    filter.m_data.SetCentralLatitude(30.0);
    // A negative strip size reaches the transformer's unsigned field as 0 instead of wrapping
    // round to a huge count.
    filter.m_data.SetStripSize(-5);
    filter.Initialize(0, 0, 100, 80);
    EXPECT_EQ(filter.m_transformer->m_centralLatitude, 30.0);
    EXPECT_NEAR(filter.m_transformer->m_resolutionY, 0.0001, 1e-16);
    EXPECT_NEAR(filter.m_transformer->m_resolutionX, 0.0001 / std::cos(M_PI / 6.0), 1e-16);
    EXPECT_EQ(filter.m_transformer->m_stripSize, 0u); // counted as one row by the transformer
    int width = 0, height = 0;
    filter.GetDestinationSize(width, height);
    EXPECT_EQ(width, filter.m_transformer->GetDestinationWidth());
    EXPECT_EQ(height, filter.m_transformer->GetDestinationHeight());

    // A projected destination: the record's pixel size as it stands, no central latitude.
    filter.m_data.SetDestination(Epsg("32632"), RezIvur::BSharedPtr<RezIvur::BCoordTransform>());
    // Source and destination share one system, so only the pixel size changes: 100 by 80 pixels of
    // 10 m are 1000 by 800 m, which makes 50 columns of 20 m and 160 rows of 5 m.
    filter.m_data.SetPixelSize(20.0, 5.0);
    filter.m_data.SetStripSize(70);
    // The first two arguments are the origin and the last two a width and height, not the opposite
    // corner.
    filter.Initialize(10, 20, 100, 80);
    EXPECT_EQ(filter.m_transformer->m_resolutionX, 20.0);
    EXPECT_EQ(filter.m_transformer->m_resolutionY, 5.0);
    // The 30 degrees given for the geodetic set-up do not reach a projected one.
    EXPECT_EQ(filter.m_transformer->m_centralLatitude, 0.0);
    EXPECT_EQ(filter.m_transformer->m_stripSize, 70u);
    filter.GetDestinationSize(width, height);
    EXPECT_EQ(width, 50);
    EXPECT_EQ(height, 160);
    // The rectangle's origin is the source's: the destination starts at the document pixel (10, 20).
    RezIvur::BRect const mbr = filter.m_transformer->m_destinationLayer->GetMBR();
    // The left edge is 500000 + 10 * 10 and the top edge 5000000 - 20 * 10; the top is the maximum
    // Y because rows run southwards.
    EXPECT_DOUBLE_EQ(mbr.GetMinX(), 500100.0);
    EXPECT_DOUBLE_EQ(mbr.GetMaxY(), 4999800.0);

    // A set-up the transformer refuses leaves the previous one in place.
    auto const* previous = filter.m_transformer.get();
    // With a projected destination an X of 0 is refused, unlike in the geodetic case above. The
    // unchanged pointer shows that the old transformer is replaced only once a new one has been
    // set up.
    filter.m_data.SetPixelSize(0.0, 5.0);
    EXPECT_THROW(filter.Initialize(0, 0, 100, 80), RezIvur::BException);
    EXPECT_EQ(filter.m_transformer.get(), previous);
}
