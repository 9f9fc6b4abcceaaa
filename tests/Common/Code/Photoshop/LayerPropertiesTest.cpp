/*
 * Builds layers of each kind directly in the editor's model and reads them back through
 * CLayerPropertyDesc and CLayerDesc. Tests open a document, add layers with AddLayer and may
 * change the locks through SetLocks, so the calls under test see a known state. Layers are then
 * looked up by index counted from the bottom, where the background holds 0 and the first layer
 * above it holds 1, or by ID. The lists by mask and the pairing of group markers are checked
 * against the IDs and positions that those steps produced.
 */
#include "LayersFixture.h"

#include "Common/Code/Photoshop/CBackgroundLayerDesc.h"
#include "Common/Code/Photoshop/CLayerDesc.h"
#include "Common/Code/Photoshop/CLayerPropertyDesc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

using namespace Common::Photoshop;
using ::testing::ElementsAre;
using Kind = Host::CHostLayer::EKind;

class LayerPropertiesTest : public LayersFixture
{
protected:
    // Overwrites all three flags on each call, so a test states the full lock state every time and
    // nothing carries over from an earlier step.
    void SetLocks(int32_t id, bool transparency, bool composite, bool all)
    {
        Host::CLayerEvents::EditLayers(Active(),
                                       [&](Host::CDocumentContent& content)
                                       {
                                           Host::CHostLayer& layer = LayerWithID(content, id);
                                           layer.locks.transparency = transparency;
                                           layer.locks.composite = composite;
                                           layer.locks.all = all;
                                       });
    }
};

TEST_F(LayerPropertiesTest, KindsOfLayers)
{
    OpenDocument();
    struct Case
    {
        Kind kind;
        uint32_t bits; // the kind bits expected
    };
    Case const cases[] = {
        {Kind::eRaster, CLayerProperties::eRaster},
        {Kind::eText, CLayerProperties::eText},
        {Kind::eAdjustment, CLayerProperties::eAdjustment},
        {Kind::eGroupEnd, CLayerProperties::eGroupEnd},
        {Kind::eGroupStart, CLayerProperties::eGroupStart},
        {Kind::eVideo, CLayerProperties::eVideo},
        {Kind::e3D, CLayerProperties::e3D},
    };
    for (Case const& c : cases)
    {
        // The new layer goes to the top and becomes the target, which is what the index -1 on the
        // next line reads.
        AddLayer(c.kind, {0, 0, 4, 4});
        CLayerProperties const properties = CLayerPropertyDesc::GetLayerPropertiesByIndexes(-1, -1);
        // Only the low byte is compared, so bits above it cannot fail the case.
        EXPECT_EQ(properties.GetLayerType() & 0xFF, c.bits) << static_cast<int>(c.kind);
    }
    CLayerProperties const background = CLayerPropertyDesc::GetLayerPropertiesByIndexes(-1, 0);
    EXPECT_TRUE(background.raster);
    EXPECT_TRUE(background.visible);
    EXPECT_STREQ(background.name, "Background");
}

TEST_F(LayerPropertiesTest, ANameIsKeptToItsFirst256Characters)
{
    OpenDocument();
    AddLayer(Kind::eRaster, {0, 0, 4, 4}, 0, std::string(300, 'n'));
    CLayerProperties const properties = CLayerPropertyDesc::GetLayerPropertiesByIndexes(-1, 1);
    // A length of 256 means the terminator sits at name[256], so the field needs room for at least
    // 257 characters.
    EXPECT_EQ(std::strlen(properties.name), 256u);
}

TEST_F(LayerPropertiesTest, FilterAccessRequiresAVisibleUnlockedRasterLayer)
{
    OpenDocument();
    int32_t const id = AddLayer(Kind::eRaster, {0, 0, 4, 4});
    // A transparency lock alone does not stop a filter; the composite lock or the lock on
    // everything does, each tried on its own.
    SetLocks(id, true, false, false);
    EXPECT_TRUE(CLayerPropertyDesc::IsLayerFilterAcessibleByIndexes(-1, 1));
    SetLocks(id, false, true, false);
    EXPECT_FALSE(CLayerPropertyDesc::IsLayerFilterAcessibleByIndexes(-1, 1));
    SetLocks(id, false, false, true);
    EXPECT_FALSE(CLayerPropertyDesc::IsLayerFilterAcessibleByIndexes(-1, 1));
    // With the locks cleared first, only the hidden state can explain the refusal that follows.
    SetLocks(id, false, false, false);
    CLayerDesc::ShowLayerByIndex(1, false);
    EXPECT_FALSE(CLayerPropertyDesc::IsLayerFilterAcessibleByIndexes(-1, 1));
}

// Lists by mask come in ascending ID order, whatever the stacking order.
TEST_F(LayerPropertiesTest, LayerListsByMaskInAscendingIDOrder)
{
    OpenDocument();
    int32_t const background = CBackgroundLayerDesc::GetBackgroundLayerID();
    int32_t const top = AddLayer(Kind::eRaster, {0, 0, 4, 4});
    int32_t const text = AddLayer(Kind::eText, {0, 0, 4, 4}, 1);
    int32_t const bottom = AddLayer(Kind::eRaster, {0, 0, 4, 4}, 1); // the newest ID, lowest in the stack
    // From the bottom the stack is now background, bottom, adjustment, text, top, while the IDs
    // ascend in order of creation.
    int32_t const adjustment = AddLayer(Kind::eAdjustment, {}, 2);
    SetLocks(top, false, false, true);
    SetLocks(bottom, true, false, false);

    EXPECT_EQ(CLayerDesc::GetLayersPropertiesMap().size(), 5u);
    EXPECT_THAT(CLayerDesc::GetLayersList(CLayerProperties::eRaster), ElementsAre(background, top, bottom));
    // The background keeps its transparency locked.
    EXPECT_THAT(
        CLayerDesc::GetLayersList(CLayerProperties::eTransparencyLocked | CLayerProperties::eAllLocked),
        ElementsAre(background, top, bottom));
    EXPECT_THAT(CLayerDesc::GetLayersList(CLayerProperties::eText | CLayerProperties::eAdjustment),
                ElementsAre(text, adjustment));
}

// Pairs by order from the bottom: the k-th start with the k-th end.
TEST_F(LayerPropertiesTest, GroupStartsPairWithEndsAndAnUnbalancedDocumentPairsNothing)
{
    OpenDocument();
    // Without a background the markers take indexes 1 to 4: end, start, end, start. Each group's
    // end lies below its start.
    RemoveBackground();
    AddLayer(Kind::eGroupEnd);
    AddLayer(Kind::eGroupStart);
    AddLayer(Kind::eGroupEnd);
    int32_t const upper = AddLayer(Kind::eGroupStart);
    EXPECT_EQ(CLayerPropertyDesc::FindGroupEndIndexByGroupStartIndex(2), 1);
    EXPECT_EQ(CLayerPropertyDesc::FindGroupEndIndexByGroupStartIndex(4), 3);
    // Zero stands for no pair and cannot be mistaken for an end, because the markers here begin at
    // 1.
    EXPECT_EQ(CLayerPropertyDesc::FindGroupEndIndexByGroupStartIndex(3), 0); // not a start
    EXPECT_EQ(CLayerPropertyDesc::FindGroupEndIndexByGroupStartID(upper), 3);
    CLayerProperties const marker = CLayerPropertyDesc::GetLayerPropertiesByIndexes(-1, 1);
    EXPECT_TRUE(marker.groupEnd);
    EXPECT_FALSE(marker.raster);

    // Three starts now face two ends, so even the pairs found above, 2 with 1 and 4 with 3, are no
    // longer reported.
    AddLayer(Kind::eGroupStart); // a start without its end
    EXPECT_EQ(CLayerPropertyDesc::FindGroupEndIndexByGroupStartIndex(2), 0);
    EXPECT_EQ(CLayerPropertyDesc::FindGroupEndIndexByGroupStartIndex(4), 0);
}

} // namespace
