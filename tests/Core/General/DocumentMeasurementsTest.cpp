/*
 * Checks the measurements a document derives from its georeference: pixel sizes, the latitude of
 * true scale, destination pixel sizes, the central latitude and the world extents. Most documents
 * come from a helper that opens a blank image in the host engine, adopts it and hands it an affine
 * record, with a coordinate system where the case needs one. The expected values follow from the
 * affine numbers by hand. The error cases cover a missing georeference, a missing or projected
 * system, and corners that yield no central latitude.
 */
#include "Common/Code/General/CException.h"
#include "Core/Geo/CExceptionCoordinateSystemMissing.h"
#include "Core/Geo/CExceptionNonGeodeticCooordinateSystem.h"
#include "Core/Geo/CExceptionNonGeoreferenced.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "DocumentFixture.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BCoordTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

namespace
{

using ORV::Core::CDocument;
using ORV::Core::Geo::CGeoreferenceInfo;

// Looks the code up under EPSG. Callers assert the result before they dereference it.
RezIvur::BSharedPtr<RezIvur::BCoordSys> System(wchar_t const* code)
{
    return RezIvur::BSharedPtr<RezIvur::BCoordSys>(
        RezIvur::BCoordSysRepository::Instance()->GetCoordSys(RezIvur::BIdentifier(L"EPSG", code)));
}

class DocumentMeasurementsTest : public DocumentFixture
{
protected:
    // A document of the size with the affine transform and, when given, the coordinate system.
    CDocument* Measured(int width, int height, RezIvur::BGeoReference const& record,
                        RezIvur::BSharedPtr<RezIvur::BCoordSys> const& system = {})
    {
        Host::CHostDocument editor;
        // The counter gives each document of one test its own title.
        editor.title = "measured-" + std::to_string(++count) + ".tif";
        int32_t const id = Host::CDocumentEvents::OpenDocument(
            engine, editor, Host::CDocumentContent::Blank(width, height, 72, Host::CHostDocument::kModeRGB, 8), "Open");
        CDocument* const document = Adopt(id);
        CGeoreferenceInfo info(record);
        // The system must be in info before info goes to the document, which is the last step
        // here.
        if (system)
            info.SetCoordinateSystem(system);
        document->SetGeoreference(info);
        return document;
    }

    int count = 0;
};

// A pixel size is the length of the affine step along that axis, so signs and rotation drop out.
// For (0.6, 0.3, 0, 0.8, -0.4, 0) a column step is sqrt(0.36 + 0.64) = 1 and a row step is
// sqrt(0.09 + 0.16) = 0.5.
TEST_F(DocumentMeasurementsTest, PixelSizesArePositiveWhateverTheOrientation)
{
    struct Case
    {
        char const* name;
        int width, height;
        RezIvur::BGeoReference record;
        double x, y;
    } const cases[] = {
        {"north up", 1001, 501, Affine(1, 0, 0, 0, -1, 0), 1.0, 1.0},
        {"turned by 90 degrees", 1001, 501, Affine(0, 1, 0, -1, 0, 0), 1.0, 1.0},
        {"wider than high", 11, 11, Affine(2, 0, 0, 0, -1, 0), 2.0, 1.0},
        // One pixel wide or high: the transform's own step along that axis.
        {"one pixel wide", 1, 50, Affine(2, 0, 0, 0, -3, 0), 2.0, 3.0},
        {"one pixel high", 40, 1, Affine(0.6, 0.3, 0, 0.8, -0.4, 0), 1.0, 0.5},
    };
    for (Case const& c : cases)
    {
        CDocument* const document = Measured(c.width, c.height, c.record);
        double x = 0.0;
        double y = 0.0;
        document->GetPixelSize(x, y);
        EXPECT_NEAR(x, c.x, 1e-12) << c.name;
        EXPECT_NEAR(y, c.y, 1e-12) << c.name;
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << c.name;
        document->GetPixelSizeFromCurrentState(x, y);
        EXPECT_NEAR(x, c.x, 1e-12) << c.name;
        EXPECT_NEAR(y, c.y, 1e-12) << c.name;
    }
}

// The expected angle is the arc cosine of pixel height over width: 1 / 2 gives 60 degrees, 1 / 1
// gives 0. Pixels higher than wide have the ratio 2, which has no arc cosine, and the answer is 0
// as well.
TEST_F(DocumentMeasurementsTest, TheLatitudeOfTrueScaleComesFromThePixelsAspect)
{
    EXPECT_NEAR(Measured(11, 11, Affine(2, 0, 0, 0, -1, 0))->GetLatitudeOfTrueScale(), 60.0, 1e-9);
    EXPECT_EQ(Measured(11, 11, Affine(1, 0, 0, 0, -1, 0))->GetLatitudeOfTrueScale(), 0.0);
    EXPECT_EQ(Measured(11, 11, Affine(1, 0, 0, 0, -2, 0))->GetLatitudeOfTrueScale(), 0.0);
}

TEST_F(DocumentMeasurementsTest, TheDestinationPixelSizeAtSixtyDegreesCoversSquareGround)
{
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const utm = System(L"32611");
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const wgs84 = System(L"4326");
    ASSERT_TRUE(utm && wgs84);
    CDocument* const document = Measured(100, 50, Affine(10, 0, 500000, 0, -10, 4000000), utm);
    double y = 0.0;
    double const x = document->EstimateDestinationPixelSize(*wgs84, 60.0, 10.0, &y);
    // The 10 units of the source become metres through the UTM factor, then degrees through the
    // metres per degree at latitude 60.
    EXPECT_NEAR(x, 10.0 * utm->GetToMeterFactor(0.0) / wgs84->GetToMeterFactor(60.0), 1e-15);
    EXPECT_NEAR(y, 2.0 * x, 1e-12);
    // To another projected system the Y size is scaled by the same ratio.
    double scaled = 4.0;
    // From UTM to the same UTM the ratio is 1, so 10 stays 10 and the 4 passed in through the
    // pointer stays 4.
    EXPECT_NEAR(document->EstimateDestinationPixelSize(*utm, 0.0, 10.0, &scaled), 10.0, 1e-12);
    EXPECT_NEAR(scaled, 4.0, 1e-12);
}

TEST_F(DocumentMeasurementsTest, TheCentralLatitudeNeedsAGeodeticSystemAndCornersSpanningAnArea)
{
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const wgs84 = System(L"4326");
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const utm = System(L"32611");
    ASSERT_TRUE(wgs84 && utm);
    // Border pixels from latitude 50 down to 40.
    CDocument* const geodetic = Measured(21, 11, Affine(1, 0, 5, 0, -1, 50), wgs84);
    // Eleven rows are ten steps apart, so the border rows lie at 50 and 40 and their mean is 45.
    EXPECT_NEAR(geodetic->GetCentralLatitude(), 45.0, 1e-12);
    RezIvur::BCoordTransform const identity(*wgs84, *wgs84);
    // The midpoint estimate fits the full height of 11 rows instead: 50 - 11 / 2 = 44.5.
    EXPECT_NEAR(geodetic->EstimateCentralLatitudeByMidpoint(identity), 44.5, 1e-9);

    CDocument* const projected = Measured(21, 11, Affine(10, 0, 500000, 0, -10, 4000000), utm);
    EXPECT_THROW(projected->GetCentralLatitude(), ORV::Core::CExceptionNonGeodeticCooordinateSystem);
    EXPECT_EQ(projected->GetWorldUnits(), Common::CString("m"));

    // Every corner on latitude 45 (rows 1e-20 degrees apart): no area between them; and corners
    // the transform cannot carry.
    CDocument* const collapsed = Measured(21, 11, Affine(1, 0, 5, 0, -1e-20, 45), wgs84);
    // Row 0 lies at latitude 130 and row 10 still at 120, both beyond 90.
    CDocument* const beyondThePole = Measured(21, 11, Affine(1, 0, 5, 0, -1, 130), wgs84);
    RezIvur::BCoordTransform const toUtm(*wgs84, *utm);
    for (auto const& [document, transform] : {std::pair{collapsed, &identity}, std::pair{beyondThePole, &toUtm}})
    {
        // The message is compared, not just the type, hence a catch block. ADD_FAILURE records a
        // failure without throwing, so the handler doesn't swallow it.
        try
        {
            document->EstimateCentralLatitudeByMidpoint(*transform);
            ADD_FAILURE() << "no error";
        }
        catch (Common::CException const& error)
        {
            EXPECT_EQ(error.GetString(), ORV::Core::kErrorCannotEstablishCentralLatitude());
        }
    }

    // The same affine record without a system: latitudes and geodetic extents throw, while the
    // units come back empty.
    CDocument* const bare = Measured(21, 11, Affine(1, 0, 5, 0, -1, 50));
    EXPECT_THROW(bare->GetCentralLatitude(), ORV::Core::CExceptionCoordinateSystemMissing);
    EXPECT_THROW(bare->GetWorldGeodeticExtents(), ORV::Core::CExceptionCoordinateSystemMissing);
    EXPECT_TRUE(bare->GetWorldUnits().isEmpty());
}

TEST_F(DocumentMeasurementsTest, WorldExtentsBoxEveryBorderPixelAndNeedAGeoreference)
{
    // This record maps a pixel to x = s * (column + row) and y = s * (column - row) with s =
    // sqrt(0.5), so each side of the box is set by a different corner.
    CDocument* const turned = Measured(11, 11, Affine(std::sqrt(0.5), std::sqrt(0.5), 0, std::sqrt(0.5), -std::sqrt(0.5), 0));
    CDocument::Extents const extents = turned->GetWorldExtents();
    // The last column and row have index 10: pixel (10, 10) gives the largest x, 20 * s, while (0,
    // 10) and (10, 0) give y of -10 * s and 10 * s.
    double const reach = 10.0 * std::sqrt(0.5);
    EXPECT_NEAR(extents.GetMinX(), 0.0, 1e-12);
    EXPECT_NEAR(extents.GetMaxX(), 2.0 * reach, 1e-12);
    EXPECT_NEAR(extents.GetMinY(), -reach, 1e-12);
    EXPECT_NEAR(extents.GetMaxY(), reach, 1e-12);

    CDocument* const plain = Open(std::string(), "TIFF");
    double x = 0.0;
    double y = 0.0;
    EXPECT_THROW(plain->GetPixelSize(x, y), ORV::Core::CExceptionNonGeoreferenced);
    EXPECT_THROW(plain->GetWorldExtents(), ORV::Core::CExceptionNonGeoreferenced);
    EXPECT_TRUE(plain->GetWorldUnits().isEmpty());
}

} // namespace
