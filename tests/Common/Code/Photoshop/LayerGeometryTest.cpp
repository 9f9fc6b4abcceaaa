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

// A strip deleted at the bottom, then one filled at the right, each with the layer moved against
// the canvas's edges and back.
TEST_F(LayerGeometryTest, OffsetLayerSizeShrinksAtTheBottomAndThenGrowsAtTheRight)
{
    OpenWithLayer();
    StartLog();
    CLayerGeometryDesc::OffsetLayerSize(5, -3);
    std::vector<std::string> const log = Log();
    EXPECT_THAT(Events(), ElementsAre("'setd'", "'move'", "'setd'", "'Dlt '", "'setd'", "'move'", "'move'",
                                      "'setd'", "'Fl  '", "'setd'", "'move'"));
    // The layer's right-bottom corner against the canvas's: moved by (90, 30).
    EXPECT_THAT(log[1], HasSubstr("'Hrzn': 'UntF' '#Pxl' 90, 'Vrtc': 'UntF' '#Pxl' 30"));
    EXPECT_THAT(log[2], HasSubstr("'Left': 'UntF' '#Pxl' 100, 'Top ': 'UntF' '#Pxl' 97, 'Rght': 'UntF' '#Pxl' "
                                  "200, 'Btom': 'UntF' '#Pxl' 100"));
    EXPECT_THAT(log[5], HasSubstr("'Hrzn': 'UntF' '#Pxl' -90, 'Vrtc': 'UntF' '#Pxl' -30"));
    // Then against the right and bottom edges with 5 columns free: moved by (85, 33).
    EXPECT_THAT(log[6], HasSubstr("'Hrzn': 'UntF' '#Pxl' 85, 'Vrtc': 'UntF' '#Pxl' 33"));
    EXPECT_THAT(log[7], HasSubstr("'Left': 'UntF' '#Pxl' 195, 'Top ': 'UntF' '#Pxl' 53, 'Rght': 'UntF' "
                                  "'#Pxl' 200, 'Btom': 'UntF' '#Pxl' 100"));
    EXPECT_EQ(Bounds(), (Host::CPixelRect{10, 20, 115, 67}));
    EXPECT_FALSE(Content().HasSelection());
}

// The editor fills and deletes only inside the canvas: strips longer or wider than the canvas are
// made in pieces, so the layer takes the size asked for however it compares with the canvas.
TEST_F(LayerGeometryTest, OffsetLayerSizeReachesLayersLargerThanTheCanvas)
{
    struct Case
    {
        char const* name;
        Host::CPixelRect layer;
        int32_t dx, dy;
        Host::CPixelRect bounds;
        std::vector<std::pair<int32_t, int32_t>> opaque; // pixels the grown strips must have filled
    };
    // The canvas is 200 x 100.
    std::vector<Case> const cases = {
        {"taller by a grow, then narrower", {0, 0, 200, 100}, -30, 20, {0, 0, 170, 120}, {{100, 110}}},
        {"grown by more than the canvas's height", {0, 0, 200, 100}, 0, 250, {0, 0, 200, 350}, {{5, 150}, {195, 340}}},
        {"grown by more than the canvas's width", {10, 20, 110, 70}, 450, 0, {10, 20, 560, 70}, {{300, 40}, {555, 69}}},
        {"larger than the canvas, cut down", {-50, -20, 250, 130}, -40, -30, {-50, -20, 210, 100}, {}},
        {"larger than the canvas, cut and grown", {-50, -20, 250, 130}, -60, 120, {-50, -20, 190, 250}, {{-40, 200}, {180, 249}}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        OpenDocument(200, 100);
        AddLayer(Kind::eRaster, c.layer);
        CLayerGeometryDesc::OffsetLayerSize(c.dx, c.dy);
        EXPECT_EQ(Bounds(), c.bounds);
        Host::CHostLayer const& layer = *Content().layers.At(Content().layers.TargetIndex());
        for (auto const& [x, y] : c.opaque)
            EXPECT_EQ(layer.AlphaAt(x, y), 1.0) << x << ", " << y;
        EXPECT_FALSE(Content().HasSelection());
    }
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
