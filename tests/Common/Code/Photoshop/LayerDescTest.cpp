/*
 * Checks the layer operations by what they play into the editor and by the layers that result. A
 * test opens a document, which comes with a background, adds layers, calls the operation and then
 * looks at the event log, the document's content or the answers of the query functions. Layer
 * indexes count from 1 above the background, which is index 0 and is left out of the layer count.
 * Operations without an index or ID work on the target layer of the current document, so selection
 * and activation before a call matter.
 */
#include "LayersFixture.h"

#include "Common/Code/Photoshop/CBackgroundLayerDesc.h"
#include "Common/Code/Photoshop/CChannelDesc.h"
#include "Common/Code/Photoshop/CExceptionDescriptorHasNoKey.h"
#include "Common/Code/Photoshop/CGroupLayerDesc.h"
#include "Common/Code/Photoshop/CLayerDesc.h"
#include "Common/Code/Photoshop/CLayerGeometryDesc.h"
#include "Common/Code/Photoshop/CLayerPropertyDesc.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Host/Documents/CNotificationShapes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace Common::Photoshop;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Kind = Host::CHostLayer::EKind;

class LayerDescTest : public LayersFixture
{
};

// Index, ID, item index and background, with and without a background.
TEST_F(LayerDescTest, IndexesIDsAndTheBackground)
{
    OpenDocument();
    int32_t const first = AddLayer(Kind::eRaster, {0, 0, 10, 10});
    int32_t const second = AddLayer(Kind::eRaster, {0, 0, 10, 10});
    AddLayer(Kind::eRaster, {0, 0, 10, 10});
    // AddLayer leaves the newest layer selected; this makes the middle one the target that the
    // calls without an index refer to.
    CLayerDesc::SelectLayerByIndex(2);

    EXPECT_EQ(CLayerDesc::GetLayersCount(), 3);
    EXPECT_TRUE(CBackgroundLayerDesc::IsThereBackgroundLayer());
    int32_t const background = CBackgroundLayerDesc::GetBackgroundLayerID();
    EXPECT_NE(background, -1);
    EXPECT_EQ(CLayerDesc::GetLayerID(), second);
    EXPECT_EQ(CLayerDesc::GetLayerIndex(), 2);
    // The two -1 arguments stand for the current document and its target layer, here index 2.
    CPIActionDesc const target(Common::Photoshop::CLayerDesc::GetLayerDescByIndexes(-1, -1), true);
    int32_t item = 0;
    target.GetDataByKey('ItmI', &item, nullptr);
    EXPECT_EQ(item, 3); // the background is item 1
    EXPECT_EQ(CLayerDesc::GetLayerIDByIndex(1), first);
    // Index 0 reaches the background when there is one.
    EXPECT_EQ(CLayerDesc::GetLayerIDByIndexes(-1, 0), background);
    EXPECT_EQ(CLayerDesc::FindLayerIndexByID(-1, background), 0);
    EXPECT_EQ(CLayerDesc::FindLayerIndexByID(-1, second), 2);
    EXPECT_EQ(CLayerDesc::FindLayerIndexByID(-1, 9999), CLayerDesc::kNotFound);
    EXPECT_EQ(CLayerDesc::GetLayerTitleByIndexes(-1, 0), Common::CString("Background"));

    // The background made a normal layer: item indexes are layer indexes, and the ID goes with it.
    CLayerDesc::LayerFromBackground();
    EXPECT_FALSE(CBackgroundLayerDesc::IsThereBackgroundLayer());
    EXPECT_EQ(CBackgroundLayerDesc::GetBackgroundLayerID(), -1);
    EXPECT_EQ(CLayerDesc::GetLayersCount(), 4);
    // The converted background takes index 1 and keeps its ID, which pushes the others up by one:
    // the second layer moves from 2 to 3.
    EXPECT_EQ(CLayerDesc::GetLayerIDByIndex(1), background);
    CLayerDesc::SelectLayerByIndex(3);
    EXPECT_EQ(CLayerDesc::GetLayerIndex(), 3);
    EXPECT_EQ(CLayerDesc::GetLayerID(), second);
    EXPECT_EQ(CLayerDesc::FindLayerIndexByID(-1, background), 1);
}

// Without a background its ID is -1, and selecting -1 asks for a layer by that ID (which the
// editor refuses) instead of selecting a background that is not there.
TEST_F(LayerDescTest, SelectingIDMinusOneWithoutBackgroundDoesNotSelectABackground)
{
    OpenDocument();
    AddLayer(Kind::eRaster, {0, 0, 5, 5});
    RemoveBackground();
    StartLog();
    EXPECT_THROW(CLayerDesc::SelectLayerByID(-1), CPSException);
    ASSERT_EQ(Log().size(), 1u);
    // The ID is written as an unsigned 32-bit number, so -1 appears as 4294967295. Finding it here
    // shows that the request went out as an ordinary layer ID.
    EXPECT_THAT(Log()[0], HasSubstr("'Lyr ' 'Idnt' 4294967295"));
    EXPECT_THAT(Log()[0], ::testing::Not(HasSubstr("Bckg")));
}

// The background compared is the one of the document asked about.
TEST_F(LayerDescTest, FindLayerIndexByIDUsesTheBackgroundOfTheDocumentAskedAbout)
{
    OpenDocument(50, 50, "First");
    int32_t const firstBackground = CBackgroundLayerDesc::GetBackgroundLayerID();
    OpenDocument(50, 50, "Second");
    int32_t const layer = AddLayer(Kind::eRaster, {0, 0, 5, 5});
    CLayerDesc::LayerFromBackground(); // the current document has no background now
    // The first argument is the document's index in opening order. "First" still has its
    // background at 0, although the current document "Second" has none.
    EXPECT_EQ(CLayerDesc::FindLayerIndexByID(1, firstBackground), 0);
    // In "Second" the former background is now layer 1, so the added layer has moved from 1 to 2.
    EXPECT_EQ(CLayerDesc::FindLayerIndexByID(2, layer), 2);
    EXPECT_EQ(CBackgroundLayerDesc::GetBackgroundLayerIDByIndex(2), -1);
}

TEST_F(LayerDescTest, SelectingLayersByIDPlaysOneSelectAndAddsForTheRest)
{
    OpenDocument();
    int32_t const a = AddLayer(Kind::eRaster, {0, 0, 5, 5});
    int32_t const b = AddLayer(Kind::eRaster, {0, 0, 5, 5});
    int32_t const background = CBackgroundLayerDesc::GetBackgroundLayerID();
    StartLog();
    // An empty list plays nothing, so the present selection is kept.
    CLayerDesc::SelectLayersByID({});
    EXPECT_TRUE(Log().empty());

    // The order is deliberately not the layer order: the first ID replaces the selection and the
    // others are added to it in the order given. The background is recognised by its ID and
    // addressed as the background, not by ID.
    CLayerDesc::SelectLayersByID({b, background, a});
    std::vector<std::string> const log = Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_THAT(log[0], HasSubstr("'slct' {'null': 'obj ' ['Lyr ' 'Idnt' " + std::to_string(b) + "]}"));
    EXPECT_THAT(log[1], HasSubstr("'BckL' 'prop' 'Bckg'"));
    EXPECT_THAT(
        log[1],
        HasSubstr("selectionModifier: 'enum' selectionModifierType addToSelection, 'MkVs': 'bool' false"));
    EXPECT_THAT(log[2], HasSubstr("'Lyr ' 'Idnt' " + std::to_string(a)));
    EXPECT_THAT(log[2], HasSubstr("addToSelection"));
    EXPECT_EQ(Content().layers.SelectedIndexes(), (std::vector<int32_t>{0, 1, 2}));
    // The layer added last is the one reported as the target.
    EXPECT_EQ(CLayerDesc::GetLayerID(), a);
}

TEST_F(LayerDescTest, SelectingAllLayers)
{
    OpenDocument();
    StartLog();
    CLayerDesc::SelectAllLayers(); // only a background: one select, no add
    EXPECT_EQ(Log().size(), 1u);
    EXPECT_THAT(Log()[0], HasSubstr("'Bckg'"));

    AddLayer(Kind::eRaster, {0, 0, 5, 5});
    AddLayer(Kind::eText, {0, 0, 5, 5});
    AddLayer(Kind::eRaster, {0, 0, 5, 5});
    StartLog();
    // Two plays cover any number of layers: the background is selected first, then a continuous
    // range is extended up to the top layer, here index 3.
    CLayerDesc::SelectAllLayers();
    std::vector<std::string> const log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_THAT(log[1], HasSubstr("'Lyr ' 'indx' 3"));
    EXPECT_THAT(log[1], HasSubstr("addToSelectionContinuous"));
    EXPECT_EQ(Content().layers.SelectedIndexes(), (std::vector<int32_t>{0, 1, 2, 3}));

    RemoveBackground();
    StartLog();
    CLayerDesc::SelectAllLayers();
    // Without a background the range has to start at layer 1, since index 0 does not exist.
    EXPECT_THAT(Log()[0], HasSubstr("'Lyr ' 'indx' 1"));
    EXPECT_EQ(Content().layers.SelectedIndexes(), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(LayerDescTest, LockingPlaysTheLockOfEverythingAroundTheSingleLocks)
{
    OpenDocument();
    AddLayer(Kind::eRaster, {0, 0, 5, 5});
    StartLog();
    // The arguments are transparency, composite, position and everything. To lock everything, the
    // three single locks are played first and the overall lock last.
    CLayerDesc::LockLayer(false, false, false, true);
    std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_THAT(log[0], HasSubstr("layerLocking: 'Objc' layerLocking {protectTransparency: 'bool' false, "
                                  "protectComposite: 'bool' false, "
                                  "protectPosition: 'bool' false}"));
    EXPECT_THAT(log[1], HasSubstr("{protectAll: 'bool' true}"));
    EXPECT_TRUE(Content().layers.At(1)->locks.all);

    StartLog();
    // The reverse order applies here: the overall lock is released before the single locks are
    // set, so the layer ends with transparency locked and nothing else.
    CLayerDesc::LockLayer(true, false, false, false);
    log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_THAT(log[0], HasSubstr("{protectAll: 'bool' false}"));
    EXPECT_THAT(log[1], HasSubstr("protectTransparency: 'bool' true"));
    Host::CHostLayer::Locks const locks = Content().layers.At(1)->locks;
    EXPECT_TRUE(locks.transparency);
    EXPECT_FALSE(locks.all);
}

TEST_F(LayerDescTest, ShowAndHidePlayOnlyWhatChanges)
{
    OpenDocument();
    AddLayer(Kind::eRaster, {0, 0, 5, 5});
    AddLayer(Kind::eRaster, {0, 0, 5, 5});
    StartLog();
    // The target layer is already visible and has no effects to hide, so both calls find nothing
    // to change and play nothing.
    CLayerDesc::ShowLayer(true);
    CLayerDesc::ShowLayerEffects(false); // no effects
    EXPECT_TRUE(Log().empty());

    CLayerDesc::ShowLayerByIndex(1, false);
    EXPECT_FALSE(Content().layers.At(1)->visible);
    // Effects are put straight into the content, because the call below plays an event only for a
    // layer that has them.
    Host::CLayerEvents::EditLayers(Active(), [](Host::CDocumentContent& content)
                                   { content.layers.At(2)->hasEffects = true; });
    CLayerDesc::ShowLayerEffects(false);
    EXPECT_FALSE(Content().layers.At(2)->effectsVisible);
    EXPECT_THAT(Log().back(),
                HasSubstr("'Hd  ' {'null': 'VlLs' ('obj ' ['Lefx' 'Clss', 'Lyr ' 'Enmr' 'Ordn' 'Trgt'])}"));

    // Flattening as the layers are would lose hidden ones: each hidden layer is shown first.
    CLayerDesc::ShowLayerByIndex(0, false);
    StartLog();
    CLayerDesc::FlattenImage(false);
    // Two layers are hidden at this point, layer 1 from further up and the background, hence two
    // show events before the flattening.
    EXPECT_THAT(Events(), ElementsAre("'Shw '", "'Shw '", "'FltI'"));
    EXPECT_EQ(Content().layers.Count(), 0);
    EXPECT_TRUE(Content().layers.HasBackground());
}

TEST_F(LayerDescTest, SetLayerTitleLeavesTheBackgroundAlone)
{
    OpenDocument();
    StartLog();
    // The background is the target here; renaming it is skipped silently rather than refused with
    // an exception.
    CLayerDesc::SetLayerTitle("Ignored");
    EXPECT_TRUE(Log().empty());
    AddLayer(Kind::eRaster, {0, 0, 5, 5});
    CLayerDesc::SetLayerTitle("Roads");
    EXPECT_EQ(CLayerDesc::GetLayerTitle(), Common::CString("Roads"));
}

TEST_F(LayerDescTest, MakeDeleteDuplicateMergeAndRasterize)
{
    int32_t const source = OpenDocument(40, 40, "Source");
    CLayerDesc::CreateNewLayer();
    EXPECT_EQ(CLayerDesc::GetLayersCount(), 1);
    EXPECT_EQ(CLayerDesc::GetLayerTitle(), Common::CString("Layer 1"));
    CLayerDesc::DeleteLayer();
    EXPECT_EQ(CLayerDesc::GetLayersCount(), 0);

    AddLayer(Kind::eText, {0, 0, 5, 5});
    CLayerDesc::RasterizeLayer();
    EXPECT_EQ(Content().layers.At(1)->kind, Kind::eRaster);
    int32_t const destination = OpenDocument(40, 40, "Destination");
    // Opening the destination made it the current document. The source has to be active again,
    // because the duplicate is taken from the current document's target layer.
    engine.Documents().Activate(source);
    CLayerDesc::DuplicateLayerToDocumentID(destination);
    // The copy is checked in the editor's own content and then through the host query, which must
    // reach a document that is not current.
    EXPECT_EQ(Host::CDocumentEvents::ContentOf(*engine.Documents().Find(destination))->layers.Count(), 1);
    EXPECT_EQ(CLayerDesc::GetLayersCountByDocumentID(destination), 1);

    CLayerDesc::MergeLayers(); // the layer down into the background
    EXPECT_EQ(CLayerDesc::GetLayersCount(), 0);
}

// The channel goes to the new layer without passing through the clipboard.
TEST_F(LayerDescTest, LayerFromChannelLeavesTheClipboardAlone)
{
    OpenDocument(8, 8);
    Host::CLayerEvents::EditLayers(
        Active(),
        [](Host::CDocumentContent& content)
        {
            // The three RGB channels come first, so this alpha channel is number 4 for the call
            // below. One marked pixel is enough to show that its content, and not just an empty
            // layer, arrives.
            Host::CDocumentContent::Channel alpha{"Alpha 1", Host::CPixelPlanes(8, 8, 1, 8)};
            alpha.plane.Set(0, 2, 3, 1.0);
            content.channels.push_back(alpha);
        });
    StartLog();
    CLayerDesc::LayerFromChannel(4);
    // A new layer is made and the channel is applied to it; a copy or paste event would show up in
    // this exact list.
    EXPECT_THAT(Events(), ElementsAre("'Mk  '", "'AppI'"));
    Host::CHostLayer const& layer = *Content().layers.At(1);
    EXPECT_DOUBLE_EQ(layer.pixels.Get(0, 2, 3), 1.0);
    EXPECT_DOUBLE_EQ(layer.pixels.Get(1, 0, 0), 0.0);
    EXPECT_EQ(layer.Bounds(), (Host::CPixelRect{0, 0, 8, 8}));
}

TEST_F(LayerDescTest, GroupsAndMovingALayerIntoOne)
{
    OpenDocument();
    int32_t const layer = AddLayer(Kind::eRaster, {0, 0, 5, 5});
    // The group is created above the layer at index 1 and consists of two layer entries of its
    // own, which is why the count becomes 3.
    CGroupLayerDesc::CreateNewGroup(); // end marker at 2, start at 3
    ASSERT_EQ(CLayerDesc::GetLayersCount(), 3);
    EXPECT_EQ(CLayerPropertyDesc::FindGroupEndIndexByGroupStartIndex(3), 2);
    EXPECT_EQ(CLayerPropertyDesc::FindGroupEndIndexByGroupStartID(CLayerDesc::GetLayerID()), 2);
    CLayerDesc::SelectLayerByID(layer);
    // Takes the index of the group's start. Moving the layer out from below the group lets the end
    // marker drop from 2 to 1, while the start stays at 3 and the layer lands between them at 2.
    CGroupLayerDesc::MoveTargetLayerToGroup(3);
    EXPECT_EQ(CLayerDesc::FindLayerIndexByID(-1, layer), 2); // between the end marker (1) and the start (3)
    EXPECT_EQ(CLayerPropertyDesc::FindGroupEndIndexByGroupStartIndex(3), 1);
}

// What the notifier below gathers during a test: how many notifications came in, and the text of
// those that match no known shape. The engine is borrowed, and is needed to resolve descriptors
// and string IDs.
struct Heard
{
    Host::CHostEngine* engine;
    std::vector<std::string> unknown;
    int count = 0;
};

// Receives its Heard through the untyped data pointer, so the registration has to pass exactly
// that type. A descriptor the engine does not know is recorded as "null"; testing for it first
// keeps the classification from dereferencing it.
void Listen(PIFourCC event, _ADsc* descriptor, int32_t, void* data)
{
    Heard& heard = *static_cast<Heard*>(data);
    ++heard.count;
    Host::CDescriptor const* notified = heard.engine->FindDescriptor(descriptor);
    if (notified == nullptr ||
        Host::CNotificationShapes::Classify(event, *notified, heard.engine->StringIds()).empty())
        heard.unknown.push_back(Host::FourCCText(event) + " " +
                                (notified != nullptr ? notified->ToText() : std::string("null")));
}

// What the layer operations play reaches the notifiers in one of the table's shapes.
TEST_F(LayerDescTest, EveryLayerNotificationHasItsShape)
{
    int32_t const other = OpenDocument(40, 40, "Other");
    OpenDocument(40, 40);
    Heard heard{&engine, {}, 0};
    // Added after both documents are open, so their opening is not counted. The notifier keeps a
    // pointer to the local heard, which must stay alive as long as events can arrive.
    engine.Notifiers().Add(nullptr, 'All ', Listen, &heard);
    AddLayer(Kind::eText, {0, 0, 5, 5});
    // Without effects, hiding them below would play nothing and that notification would go
    // untested.
    Host::CLayerEvents::EditLayers(Active(), [](Host::CDocumentContent& content)
                                   { content.layers.At(1)->hasEffects = true; });
    CLayerDesc::RasterizeLayer();
    CLayerDesc::ShowLayerEffects(false);
    CLayerDesc::CreateNewLayer(10.0f, 8.0f);
    CLayerDesc::SetLayerTitle("Roads");
    CLayerDesc::LockLayer(false, false, false, false);
    CLayerGeometryDesc::ScaleLayer(5, 4);
    CLayerGeometryDesc::RotateLayer(2, 2, 90);
    CLayerDesc::SelectAllLayers();
    CLayerDesc::DuplicateLayerToDocumentID(other);
    CLayerDesc::SelectLayerByIndex(1);
    CLayerDesc::ShowLayer(false);
    CGroupLayerDesc::CreateNewGroup();
    CLayerDesc::SelectLayerByIndex(1);
    CGroupLayerDesc::MoveTargetLayerToGroup(4);
    CLayerDesc::LayerFromChannel(1);
    // The caller owns the returned list and has to free it; selecting by the list does not release
    // it.
    _ALst* channels = CChannelDesc::GetSelectedChannelsList();
    CChannelDesc::SelectChannelsByList(channels);
    sPSActionList->Free(channels);
    CLayerDesc::MergeLayers();
    CLayerDesc::LayerFromBackground();
    CLayerDesc::DeleteLayer();
    CLayerDesc::FlattenImage(false);
    EXPECT_THROW(CBackgroundLayerDesc::DeleteBackgroundLayer(), CPSException); // the document's only layer
    // Guards against an empty success: if the notifier were never called, the list of unknown
    // shapes would be empty as well.
    EXPECT_GT(heard.count, 30);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(heard.unknown.empty()) << heard.unknown.front();
}

// The target channels go through the layer's fetched descriptor, played back with another list.
TEST_F(LayerDescTest, TargetChannelsOfTheLayer)
{
    OpenDocument(8, 8);
    AddLayer(Kind::eRaster, {0, 0, 4, 4});
    _ALst* channels = CChannelDesc::GetSelectedChannelsList();
    uint32_t count = 0;
    sPSActionList->GetCount(channels, &count);
    EXPECT_EQ(count, 3u); // the composite: every colour channel
    sPSActionList->Free(channels);

    // The list is fetched while channel 2 is selected, then the selection is moved to 1. Ending at
    // 2 therefore shows that playing the list back restored it, not that the selection had simply
    // stayed.
    CChannelDesc::SelectChannelByIndex(2);
    channels = CChannelDesc::GetSelectedChannelsList();
    CChannelDesc::SelectChannelByIndex(1);
    CChannelDesc::SelectChannelsByList(channels); // back to the green channel
    sPSActionList->Free(channels);
    EXPECT_EQ(Content().selectedChannel, 2);
}

} // namespace
