#include "LayersFixture.h"

#include "Common/Code/Photoshop/CLayerDesc.h"
#include "Common/Code/Photoshop/CLayerGeometryDesc.h"
#include "Common/Code/Photoshop/CPSException.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{

using namespace Common::Photoshop;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Kind = Host::CHostLayer::EKind;

class LayerGeometryTest : public LayersFixture
{
protected:
    // A 100 x 50 pixel layer at (10, 20): bounds 10, 20, 110, 70 with exclusive right and bottom.
    void OpenWithLayer()
    {
        OpenDocument(200, 100);
        AddLayer(Kind::eRaster, {10, 20, 110, 70});
    }

    Host::CPixelRect Bounds() { return Content().layers.At(Content().layers.TargetIndex())->Bounds(); }
};

TEST_F(LayerGeometryTest, BoundsAndSize)
{
    OpenWithLayer();
    FloatRect bound{};
    CLayerGeometryDesc::GetLayerBound(bound);
    EXPECT_EQ(bound.left, 10);
    EXPECT_EQ(bound.top, 20);
    EXPECT_EQ(bound.right, 110);
    EXPECT_EQ(bound.bottom, 70);
    int32_t width = 0, height = 0;
    CLayerGeometryDesc::GetLayerSize(width, height);
    EXPECT_EQ(width, 101);
    EXPECT_EQ(height, 51);
    EXPECT_FALSE(CLayerGeometryDesc::IsLayerEmpty());
    CLayerDesc::CreateNewLayer();
    EXPECT_TRUE(CLayerGeometryDesc::IsLayerEmpty());
}

TEST_F(LayerGeometryTest, MovesKeepPixelsOutsideTheCanvas)
{
    OpenWithLayer();
    StartLog();
    CLayerGeometryDesc::OffsetLayer(0, 0);
    CLayerGeometryDesc::MoveLayer(10, 20);
    EXPECT_TRUE(Log().empty());

    CLayerGeometryDesc::MoveLayer(-60, 90);
    EXPECT_EQ(Bounds(), (Host::CPixelRect{-60, 90, 40, 140}));
    CLayerGeometryDesc::MoveLayer(10, 20);
    EXPECT_EQ(Bounds(), (Host::CPixelRect{10, 20, 110, 70}));
}

TEST_F(LayerGeometryTest, ScaleKeepsTheLeftTopCornerAndRotationTurnsAboutThePoint)
{
    OpenWithLayer();
    CLayerGeometryDesc::ScaleLayer(51, 26); // sizes as right - left + 1
    EXPECT_EQ(Bounds(), (Host::CPixelRect{10, 20, 60, 45}));

    CLayerGeometryDesc::RotateLayer(10, 20, 90);
    EXPECT_EQ(Bounds(), (Host::CPixelRect{-15, 20, 10, 70}));
    EXPECT_THAT(Log().back(),
                HasSubstr("'Pstn': 'Objc' 'Pnt ' {'Hrzn': 'UntF' '#Rlt' 10, 'Vrtc': 'UntF' '#Rlt' 20}"));
}

TEST_F(LayerGeometryTest, SetLayerSizeRoundsTheDifference)
{
    OpenWithLayer();
    StartLog();
    CLayerGeometryDesc::SetLayerSize(101, 51);
    EXPECT_TRUE(Log().empty());
    CLayerGeometryDesc::SetLayerSize(150.9, 51); // 49.9 more columns: 50
    EXPECT_EQ(Bounds(), (Host::CPixelRect{10, 20, 160, 70}));
}

// A strip filled at the right, then one deleted at the bottom, each with the layer moved against
// the canvas's edge and back.
TEST_F(LayerGeometryTest, OffsetLayerSizeGrowsAtTheRightAndShrinksAtTheBottom)
{
    OpenWithLayer();
    StartLog();
    CLayerGeometryDesc::OffsetLayerSize(5, -3);
    std::vector<std::string> const log = Log();
    EXPECT_THAT(Events(), ElementsAre("'setd'", "'move'", "'setd'", "'Fl  '", "'setd'", "'move'", "'move'",
                                      "'setd'", "'Dlt '", "'setd'", "'move'"));
    // The layer against the canvas's right and bottom edges with 5 columns free: moved by (85, 30).
    EXPECT_THAT(log[1], HasSubstr("'Hrzn': 'UntF' '#Pxl' 85, 'Vrtc': 'UntF' '#Pxl' 30"));
    EXPECT_THAT(log[2], HasSubstr("'Left': 'UntF' '#Pxl' 195, 'Top ': 'UntF' '#Pxl' 50, 'Rght': 'UntF' "
                                  "'#Pxl' 200, 'Btom': 'UntF' '#Pxl' 100"));
    EXPECT_THAT(log[5], HasSubstr("'Hrzn': 'UntF' '#Pxl' -85, 'Vrtc': 'UntF' '#Pxl' -30"));
    EXPECT_THAT(log[6], HasSubstr("'Hrzn': 'UntF' '#Pxl' 85, 'Vrtc': 'UntF' '#Pxl' 30"));
    EXPECT_THAT(log[7], HasSubstr("'Left': 'UntF' '#Pxl' 95, 'Top ': 'UntF' '#Pxl' 97, 'Rght': 'UntF' '#Pxl' "
                                  "200, 'Btom': 'UntF' '#Pxl' 100"));
    EXPECT_EQ(Bounds(), (Host::CPixelRect{10, 20, 115, 67}));
    EXPECT_FALSE(Content().HasSelection());
}

// A failure half way puts the layer back where it was before the strip.
TEST_F(LayerGeometryTest, OffsetLayerSizeThatFailsPutsTheLayerBack)
{
    OpenWithLayer();
    engine.FailCall("ActionControl.Play", -25922, 1, 3); // deselect, move, rectangle: the fill fails
    EXPECT_THROW(CLayerGeometryDesc::OffsetLayerSize(5, 0), CPSException);
    EXPECT_EQ(Bounds(), (Host::CPixelRect{10, 20, 110, 70}));
    EXPECT_FALSE(Content().HasSelection());
}

TEST_F(LayerGeometryTest, UnionOfBoundsLeavesOutEmptyAndAdjustmentLayers)
{
    int32_t const document = OpenDocument(200, 100);
    AddLayer(Kind::eAdjustment);
    CLayerDesc::CreateNewLayer(); // empty
    FloatRect bound{1, 1, 1, 1};
    CLayerGeometryDesc::GetLayersUnionBound(document, bound);
    EXPECT_EQ(bound.left, 0);
    EXPECT_EQ(bound.right, 0);
    EXPECT_EQ(bound.top, 0);
    EXPECT_EQ(bound.bottom, 0);

    AddLayer(Kind::eRaster, {10, 20, 30, 40});
    AddLayer(Kind::eText, {-5, 50, 15, 60});
    AddLayer(Kind::eGroupStart);
    CLayerGeometryDesc::GetLayersUnionBound(document, bound);
    EXPECT_EQ(bound.left, -5);
    EXPECT_EQ(bound.top, 20);
    EXPECT_EQ(bound.right, 30);
    EXPECT_EQ(bound.bottom, 60);
}

TEST_F(LayerGeometryTest, ANewLayerOfASize)
{
    OpenDocument(200, 100);
    CLayerDesc::CreateNewLayer(41.0f, 21.0f);
    // Filled over the canvas, then cut to the size: 40 x 20 pixels from the left-top corner.
    EXPECT_EQ(Bounds(), (Host::CPixelRect{0, 0, 40, 20}));
}

} // namespace
