#include "HostDocumentsFixture.h"

#include "Common/Code/General/CExceptionNotImplemented.h"
#include "Common/Code/Photoshop/CChannelDesc.h"
#include "Common/Code/Photoshop/CImageDesc.h"
#include "Common/Code/Photoshop/CMarqueeDesc.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPathDesc.h"
#include "Common/Code/Photoshop/CProperties.h"

#include <gmock/gmock.h>

namespace
{

using namespace Common::Photoshop;
using ::testing::ElementsAre;

class SelectionImageChannelsTest : public HostDocumentsFixture
{
};

TEST_F(SelectionImageChannelsTest, CanvasGeometryComesFromDistancesAt72PerInch)
{
    int32_t const id = OpenBlank(1000, 800, 300);
    Host::CDescriptor properties;
    Host::CReference document;
    document.Append(Host::CReference::Part::Identifier('Dcmn', static_cast<uint32_t>(id)));
    ASSERT_EQ(engine.Get(document, properties), 0);
    // Sizes are reported as distances at 72 per inch: 1000 * 72 / 300 = 240 and 800 * 72 / 300 =
    // 192. The wrapper must multiply by 300 / 72 to get pixels back.
    EXPECT_EQ(properties.Find('Wdth')->ToText(), "'UntF' '#Rlt' 240");
    EXPECT_EQ(properties.Find('Hght')->ToText(), "'UntF' '#Rlt' 192");

    double resolution = 0, width = 0, height = 0;
    CImageDesc::GetCanvasGeometryByID(id, &resolution, &width, &height);
    EXPECT_DOUBLE_EQ(resolution, 300.0);
    EXPECT_DOUBLE_EQ(width, 1000.0);
    EXPECT_DOUBLE_EQ(height, 800.0);
    int32_t whole = 0;
    // An ID of -1 means the active document, and null outputs are skipped, so a caller can ask for
    // the width alone.
    CImageDesc::GetCanvasGeometryByID(-1, static_cast<int32_t*>(nullptr), &whole, static_cast<int32_t*>(nullptr));
    EXPECT_EQ(whole, 1000);

    FloatRect bound{};
    CImageDesc::GetCanvasBoundByID(id, bound);
    EXPECT_EQ(bound.top, 0.0);
    EXPECT_EQ(bound.left, 0.0);
    // The bound is inclusive: 800 rows end at 799 and 1000 columns at 999.
    EXPECT_EQ(bound.bottom, 799.0);
    EXPECT_EQ(bound.right, 999.0);
}

TEST_F(SelectionImageChannelsTest, FractionalHostSizesRoundHalvesAwayFromZero)
{
    // An editor reporting 1000.5 x 800.4 pixels (distances at 300 per inch).
    engine.RegisterAnswerer('Dcmn', [](Host::CReference const&, Host::CDescriptor& properties) {
        properties.Put('Rslt', Host::CValue::UnitFloat('#Rsl', 300.0));
        properties.Put('Wdth', Host::CValue::UnitFloat('#Rlt', 1000.5 * 72.0 / 300.0));
        properties.Put('Hght', Host::CValue::UnitFloat('#Rlt', 800.4 * 72.0 / 300.0));
        return 0;
    });
    // Integer outputs are rounded rather than cut off: 1000.5 gives 1001 and 800.4 gives 800.
    int32_t resolution = 0, width = 0, height = 0;
    CImageDesc::GetCanvasGeometryByID(-1, &resolution, &width, &height);
    EXPECT_EQ(resolution, 300);
    EXPECT_EQ(width, 1001);
    EXPECT_EQ(height, 800);
}

TEST_F(SelectionImageChannelsTest, MarqueeBoundsAbsentThenPresent)
{
    OpenBlank(400, 300, 72);
    StartLog();
    // Both outputs start with the opposite of the expected result, so the call must overwrite them
    // even when there is no selection.
    FloatRect bounds{1, 2, 3, 4};
    bool exists = true;
    CMarqueeDesc::GetMarqueeBounds(bounds, exists);
    EXPECT_FALSE(exists);
    EXPECT_EQ(bounds.top + bounds.left + bounds.bottom + bounds.right, 0.0);
    // Asking for the bounds plays no event.
    EXPECT_TRUE(Log().empty());

    // The order is left, top, right, bottom, then the feather. The left edge of 10.4 comes back as
    // 10.
    CMarqueeDesc::SetRectangularMarquee(10.4, 20, 110, 220, 0);
    CMarqueeDesc::GetMarqueeBounds(bounds, exists);
    EXPECT_TRUE(exists);
    EXPECT_EQ(bounds.left, 10.0);
    EXPECT_EQ(bounds.top, 20.0);
    EXPECT_EQ(bounds.right, 110.0);
    EXPECT_EQ(bounds.bottom, 220.0);

    CMarqueeDesc::InverseSelection();
    CMarqueeDesc::GetMarqueeBounds(bounds, exists);
    // The inverse reaches the canvas edges. Unlike the canvas bound, marquee bounds are exclusive:
    // a width of 400 gives right = 400, not 399.
    EXPECT_EQ(bounds.right, 400.0);
    EXPECT_EQ(bounds.bottom, 300.0);
}

TEST_F(SelectionImageChannelsTest, MarqueeBoundsInAnotherUnitAreRefused)
{
    // Replaces the editor's answer for documents with a rectangle in '#Rlt' instead of '#Pxl'. The
    // wrapper must not take such numbers for pixels, so it throws and leaves exists false.
    engine.RegisterAnswerer('Dcmn', [](Host::CReference const&, Host::CDescriptor& properties) {
        Host::CDescriptor rectangle;
        rectangle.Put('Left', Host::CValue::UnitFloat('#Rlt', 1));
        rectangle.Put('Top ', Host::CValue::UnitFloat('#Rlt', 2));
        rectangle.Put('Rght', Host::CValue::UnitFloat('#Rlt', 3));
        rectangle.Put('Btom', Host::CValue::UnitFloat('#Rlt', 4));
        properties.Put('fsel', Host::CValue::Object('Rctn', rectangle));
        return 0;
    });
    FloatRect bounds{};
    bool exists = false;
    EXPECT_THROW(CMarqueeDesc::GetMarqueeBounds(bounds, exists), Common::CExceptionNotImplemented);
    EXPECT_FALSE(exists);
}

TEST_F(SelectionImageChannelsTest, CropImageToARectanglePlaysFourEvents)
{
    OpenBlank(400, 300, 72);
    StartLog();
    CImageDesc::CropImage(10, 20, 110, 220);
    // Expected twice, since the crop works through the selection: drop the old one, select the
    // rectangle, crop to it, then drop it again.
    std::string const deselect = "'setd' {'null': 'obj ' ['Chnl' 'prop' 'fsel'], 'T   ': 'enum' 'Ordn' 'None'} -> 0";
    EXPECT_THAT(Log(), ElementsAre(deselect,
                                   "'setd' {'null': 'obj ' ['Chnl' 'prop' 'fsel'], 'T   ': 'Objc' 'Rctn' {'Left': 'UntF' '#Pxl' 10, "
                                   "'Top ': 'UntF' '#Pxl' 20, 'Rght': 'UntF' '#Pxl' 110, 'Btom': 'UntF' '#Pxl' 220}, 'Fthr': 'UntF' '#Pxl' 0} -> 0",
                                   "'Crop' {} -> 0", deselect));
    // The arguments are edges, not sizes: 110 - 10 = 100 wide and 220 - 20 = 200 high.
    EXPECT_EQ(Active().width, 100);
    EXPECT_EQ(Active().height, 200);
    // Deselecting with nothing selected makes no History state: open, marquee, crop.
    ASSERT_EQ(Active().history.States().size(), 3u);
    EXPECT_EQ(Active().history.States()[1].name, "Rectangular Marquee");
    EXPECT_EQ(Active().history.States()[2].name, "Crop");
}

TEST_F(SelectionImageChannelsTest, CanvasEventsCarryTheirAnchorsAndAngles)
{
    OpenBlank(100, 80, 72);
    StartLog();
    // One code packs both anchors: 'LfTp' becomes 'Left' and 'Top ', and 'RgBt' becomes 'Rght' and
    // 'Bttm'. With 0 both anchor keys are left out.
    CImageDesc::SetCanvasSize(120, 90, 'LfTp');
    CImageDesc::SetCanvasSize(130, 95, 'RgBt');
    CImageDesc::SetCanvasSize(140, 100, 0);
    // These sizes are added to the canvas: 140 - 10 = 130 and 100 + 4 = 104. The 'Rltv' key marks
    // the event as relative.
    CImageDesc::OffsetCanvasSize(-10, 4, 'Left', 'Bttm');
    CImageDesc::RotateCanvas(90);
    // Without a name the event carries just its target.
    CImageDesc::DuplicateImage(nullptr);
    EXPECT_THAT(Log(), ElementsAre("'CnvS' {'Wdth': 'UntF' '#Pxl' 120, 'Hght': 'UntF' '#Pxl' 90, 'Hrzn': 'enum' 'HrzL' 'Left', 'Vrtc': 'enum' 'VrtL' 'Top '} -> 0",
                                   "'CnvS' {'Wdth': 'UntF' '#Pxl' 130, 'Hght': 'UntF' '#Pxl' 95, 'Hrzn': 'enum' 'HrzL' 'Rght', 'Vrtc': 'enum' 'VrtL' 'Bttm'} -> 0",
                                   "'CnvS' {'Wdth': 'UntF' '#Pxl' 140, 'Hght': 'UntF' '#Pxl' 100} -> 0",
                                   "'CnvS' {'Rltv': 'bool' true, 'Wdth': 'UntF' '#Pxl' -10, 'Hght': 'UntF' '#Pxl' 4, 'Hrzn': 'enum' 'HrzL' 'Left', 'Vrtc': 'enum' 'VrtL' 'Bttm'} -> 0",
                                   "'Rtte' {'null': 'obj ' ['Dcmn' 'Enmr' 'Ordn' 'Frst'], 'Angl': 'UntF' '#Ang' 90} -> 0",
                                   "'Dplc' {'null': 'obj ' ['Dcmn' 'Enmr' 'Ordn' 'Frst']} -> 0"));
    // The duplicate (130 x 104 rotated to 104 x 130) is the active document now.
    EXPECT_EQ(engine.Documents().Count(), 2u);
    EXPECT_EQ(Active().width, 104);
    EXPECT_EQ(Active().height, 130);
}

TEST_F(SelectionImageChannelsTest, ColourRangeSelectionsSendColoursOnlyForGreyAndRGB)
{
    // An executor that does nothing but succeed; this test needs no document, as only the
    // descriptors sent matter.
    engine.RegisterExecutor('ClrR', [](Host::CPlayContext&) { return 0; });
    StartLog();
    CMarqueeDesc::SelectWhite('ECMY');
    CMarqueeDesc::SelectWhite('Gryc');
    CMarqueeDesc::SelectBlack('RGBC');
    // 'ECMY' gets no colour keys at all. Grey sends a 'Grsc' object, and RGB sends its colour as
    // 'LbCl'. Minimum and maximum are the same colour in both.
    EXPECT_THAT(Log(), ElementsAre("'ClrR' {'Fzns': 'long' 0} -> 0",
                                   "'ClrR' {'Fzns': 'long' 0, 'Mnm ': 'Objc' 'Grsc' {'Gry ': 'doub' 0}, 'Mxm ': 'Objc' 'Grsc' {'Gry ': 'doub' 0}} -> 0",
                                   "'ClrR' {'Fzns': 'long' 0, 'Mnm ': 'Objc' 'LbCl' {'Lmnc': 'doub' 0, 'A   ': 'doub' 0, 'B   ': 'doub' 0}, "
                                   "'Mxm ': 'Objc' 'LbCl' {'Lmnc': 'doub' 0, 'A   ': 'doub' 0, 'B   ': 'doub' 0}} -> 0"));
}

TEST_F(SelectionImageChannelsTest, SelectionsBecomeChannelsAndComeBack)
{
    OpenBlank(50, 40, 72);
    EXPECT_EQ(CChannelDesc::GetChannelsCount(), 3);
    CMarqueeDesc::SetRectangularMarquee(5, 5, 15, 25, 0);
    CChannelDesc::SelectionToChannel();
    CChannelDesc::CreateAlphaChannel();
    // Three component channels, the stored selection as the fourth and the empty alpha channel as
    // the fifth.
    EXPECT_EQ(CChannelDesc::GetChannelsCount(), 5);
    // The selection is dropped first, so the bounds found below can come only from the loaded
    // channel.
    CMarqueeDesc::ResetMarquee();
    // Channel indexes start at 1, so 4 is the first one after the components.
    CChannelDesc::LoadChannelByIndex(4);
    FloatRect bounds{};
    bool exists = false;
    CMarqueeDesc::GetMarqueeBounds(bounds, exists);
    EXPECT_TRUE(exists);
    EXPECT_EQ(bounds.left, 5.0);
    EXPECT_EQ(bounds.bottom, 25.0);

    CChannelDesc::SelectChannelByColorMode('RGBC');
    CChannelDesc::DeleteChannelByIndex(5);
    EXPECT_EQ(CChannelDesc::GetChannelsCount(), 4);
    // Component channels are not deleted, and a mode outside the four selects channel 0.
    EXPECT_THROW(CChannelDesc::DeleteChannelByIndex(1), CPSException);
    StartLog();
    EXPECT_THROW(CChannelDesc::SelectChannelByColorMode('Dtn '), CPSException);
    // A refused event is logged as well, with its error as the result; the trailing 0x00000000 is
    // the channel the unknown mode led to.
    EXPECT_THAT(Log(), ElementsAre("'slct' {'null': 'obj ' ['Chnl' 'Enmr' 'Chnl' 0x00000000]} -> -25922"));
}

TEST_F(SelectionImageChannelsTest, VectorMaskAndPlayInProgress)
{
    // No document is open here, and the question is still answered with false instead of an
    // exception.
    EXPECT_FALSE(CPathDesc::IsVectorMask());
    EXPECT_FALSE(CProperties::IsPlayInProgress());
    bool duringPlay = false;
    // The executor runs inside Play, before it returns, which is when the property must read true.
    // The flag is captured by reference to carry that answer out.
    engine.RegisterExecutor('Zzzz', [&duringPlay](Host::CPlayContext&) {
        duringPlay = CProperties::IsPlayInProgress();
        return 0;
    });
    engine.Play('Zzzz', nullptr, 2);
    EXPECT_TRUE(duringPlay);
    // A failed property read raises an exception and is not passed off as "not playing".
    engine.FailCall("Property.GetProperty", -30901);
    EXPECT_THROW(CProperties::IsPlayInProgress(), CPSException);
}

} // namespace
