/*
 * Plays descriptor events at an engine holding a small open document, then checks the layers,
 * pixels, selection and history that result. Layers are usually placed straight into the content
 * through CLayerEvents, so that the event under test is the one that goes through Play. Stack
 * indexes run from the bottom upward with 0 for the background, while the item index the engine
 * reports counts the background as 1. The steps within a test build on each other: most events act
 * on the target layer, so an earlier selection decides what a later play changes.
 */
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Documents/CImageFiles.h"
#include "Host/Documents/CLayerEvents.h"
#include "Platform/Photoshop/PICodes.h"

#include "HostTempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Host::CDescriptor;
using Host::CHostLayer;
using Host::CPixelRect;
using Host::CReference;
using Host::CValue;
using Kind = CHostLayer::EKind;

// An RGB document of 20 x 10 white pixels with its background, played at through the engine.
class HostLayersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Host::CHostDocument record;
        record.title = "Layers";
        documentId = Host::CDocumentEvents::OpenDocument(
            engine, record, Host::CDocumentContent::Blank(20, 10, 72.0, Host::kModeRGB, 8), "New");
    }

    // Looks the document up by ID on each call and dereferences the result unchecked, so
    // documentId must name an open document.
    Host::CHostDocument& Document() { return *engine.Documents().Find(documentId); }
    Host::CDocumentContent const& Content() { return *Host::CDocumentEvents::ContentOf(Document()); }
    // Index 1 is the lowest layer above the background. The pointer from At is not checked, so a
    // test must know that the layer exists.
    CHostLayer const& Layer(int32_t index) { return *Content().layers.At(index); }
    std::size_t States() { return Document().history.States().size(); }

    // Returns the new layer's ID, not its index. Successive calls stack upward and leave the
    // newest layer as the target. Gray runs from 0.0 for black to 1.0 for white.
    int32_t Add(CPixelRect area, double gray = 0.0, Kind kind = Kind::eRaster)
    {
        CHostLayer layer;
        layer.kind = kind;
        return Host::CLayerEvents::AddLayer(Document(), layer, 0, area, gray);
    }

    // Names the layer by ordinal instead of by index or ID, so the event acts on whatever is
    // selected when it is played.
    static CDescriptor Target(PIFourCC key = 'null')
    {
        CReference reference;
        reference.Append(CReference::Part::Enumerated('Lyr ', kPIEnumOrdinal, kPIEnumTarget));
        CDescriptor descriptor;
        descriptor.Put(key, CValue::Reference(reference));
        return descriptor;
    }

    // Positive values move right and down: Offset(30, -4) takes {2, 2, 6, 5} to {32, -2, 36, 1}.
    static CDescriptor Offset(double dx, double dy)
    {
        CDescriptor offset;
        offset.Put('Hrzn', CValue::UnitFloat(kPIUnitPixels, dx));
        offset.Put('Vrtc', CValue::UnitFloat(kPIUnitPixels, dy));
        CDescriptor descriptor = Target();
        descriptor.Put('T   ', CValue::Object('Ofst', offset));
        return descriptor;
    }

    PIResult Play(PIFourCC event, CDescriptor const& descriptor = {})
    {
        return engine.Play(event, &descriptor, kPIDialogSilent);
    }

    // Without a modifier the layer replaces the selection; with "addToSelectionContinuous" the
    // selection becomes the run from the layer already selected to this one. The modifier's keys
    // are string IDs, so they must come from this engine's own table.
    PIResult SelectIndex(uint32_t index, char const* modifier = nullptr)
    {
        CReference reference;
        reference.Append(CReference::Part::Index('Lyr ', index));
        CDescriptor descriptor;
        descriptor.Put('null', CValue::Reference(reference));
        if (modifier != nullptr)
            descriptor.Put(engine.StringIds().Add("selectionModifier"),
                           CValue::Enumerated(engine.StringIds().Add("selectionModifierType"),
                                              engine.StringIds().Add(modifier)));
        return Play('slct', descriptor);
    }

    // Fills with the foreground colour, which the tests never set and expect to be black: a layer
    // of gray 0.5 reads 0.0 afterwards.
    PIResult Fill(double opacity = 100.0)
    {
        CDescriptor descriptor;
        descriptor.Put('Usng', CValue::Enumerated('FlCn', 'FrgC'));
        descriptor.Put('Opct', CValue::UnitFloat(kPIUnitPercent, opacity));
        return Play('Fl  ', descriptor);
    }

    // Right and bottom lie just past the last pixel, so {2, 2, 6, 5} selects 4 x 3 pixels.
    PIResult SelectRectangle(CPixelRect r)
    {
        CDescriptor rectangle;
        rectangle.Put('Left', CValue::UnitFloat(kPIUnitPixels, r.left));
        rectangle.Put('Top ', CValue::UnitFloat(kPIUnitPixels, r.top));
        rectangle.Put('Rght', CValue::UnitFloat(kPIUnitPixels, r.right));
        rectangle.Put('Btom', CValue::UnitFloat(kPIUnitPixels, r.bottom));
        CReference selection;
        selection.Append(CReference::Part::Property('Chnl', 'fsel'));
        CDescriptor descriptor;
        descriptor.Put('null', CValue::Reference(selection));
        descriptor.Put('T   ', CValue::Object('Rctn', rectangle));
        return Play('setd', descriptor);
    }

    // GoogleTest builds a new fixture for each test, so no documents, selection or history carry
    // over from one test to the next.
    Host::CHostEditor engine;
    int32_t documentId = 0;
};

// Changes of the layers are History states, restored exactly when an earlier state is selected;
// selecting and hiding layers are not.
TEST_F(HostLayersTest, LayerChangesAreHistoryStates)
{
    std::size_t const initial = States();
    CReference layerClass;
    layerClass.Append(CReference::Part::Class('Lyr '));
    CDescriptor make;
    make.Put('null', CValue::Reference(layerClass));
    ASSERT_EQ(Play('Mk  ', make), 0);
    ASSERT_EQ(SelectRectangle({2, 2, 6, 5}), 0);
    ASSERT_EQ(Fill(), 0);
    // Counted after the fill, so the selecting and hiding below must leave this number alone and
    // the move must raise it by exactly one.
    std::size_t const filled = States();
    EXPECT_EQ(Document().history.States().back().name, "Fill");
    // The new layer was empty, so its bounds come from the filled selection alone.
    EXPECT_EQ(Layer(1).Bounds(), (CPixelRect{2, 2, 6, 5}));

    // Going to the background and back changes the target twice, and leaves layer 1 as the target
    // that the hide and the move need.
    ASSERT_EQ(SelectIndex(0), 0);
    ASSERT_EQ(SelectIndex(1), 0);
    CDescriptor hide;
    Host::CList list;
    // Hiding takes a list of references, not a single one. The value is copied out of the
    // temporary descriptor before that is destroyed at the end of the statement.
    list.Append(Target().Find('null') ? *Target().Find('null') : CValue());
    hide.Put('null', CValue::List(list));
    ASSERT_EQ(Play('Hd  ', hide), 0);
    EXPECT_FALSE(Layer(1).visible);
    EXPECT_EQ(States(), filled);

    ASSERT_EQ(Play('move', Offset(30, -4)), 0);
    EXPECT_EQ(Layer(1).Bounds(), (CPixelRect{32, -2, 36, 1})); // outside the canvas, kept
    EXPECT_EQ(States(), filled + 1);
    EXPECT_GT(States(), initial);

    CReference previous;
    previous.Append(CReference::Part::Enumerated('HstS', kPIEnumOrdinal, 'Prvs'));
    CDescriptor back;
    back.Put('null', CValue::Reference(previous));
    // One step back undoes the move only, which returns the layer to its bounds after the fill.
    ASSERT_EQ(Play('slct', back), 0);
    EXPECT_EQ(Layer(1).Bounds(), (CPixelRect{2, 2, 6, 5}));
}

TEST_F(HostLayersTest, ItemIndexesIDsAndTheBackgroundReference)
{
    int32_t const a = Add({0, 0, 2, 2});
    int32_t const b = Add({0, 0, 2, 2});
    // An ID stays with its layer when indexes shift, so the same reference finds b before and
    // after the background is deleted.
    CReference byId;
    byId.Append(CReference::Part::Identifier('Lyr ', static_cast<uint32_t>(b)));
    CDescriptor found;
    ASSERT_EQ(engine.Get(byId, found), 0);
    // b is at stack index 2, and the background counts as item 1, which makes b item 3.
    EXPECT_EQ(found.Find('ItmI')->GetInteger(), 3);
    CReference background;
    background.Append(CReference::Part::Property('BckL', 'Bckg'));
    ASSERT_EQ(engine.Get(background, found), 0);
    EXPECT_EQ(found.Find('ItmI')->GetInteger(), 1);
    CDescriptor document;
    CReference target;
    target.Append(CReference::Part::Enumerated(kPIClassDocument, kPIEnumOrdinal, kPIEnumTarget));
    ASSERT_EQ(engine.Get(target, document), 0);
    // The layer count leaves out the background, although the item indexes include it.
    EXPECT_EQ(document.Find('NmbL')->GetInteger(), 2);

    // Deleting the background: the layers keep their IDs and count from item 1.
    CDescriptor remove;
    remove.Put('null', CValue::Reference(background));
    ASSERT_EQ(Play('Dlt ', remove), 0);
    EXPECT_EQ(engine.Get(background, found), kPIReferenceNotFound);
    ASSERT_EQ(engine.Get(byId, found), 0);
    EXPECT_EQ(found.Find('ItmI')->GetInteger(), 2);
    EXPECT_EQ(Content().layers.IndexOfID(a), 1);

    // The last layer stays.
    ASSERT_EQ(SelectIndex(1), 0);
    ASSERT_EQ(Play('Dlt ', Target()), 0);
    EXPECT_NE(Play('Dlt ', Target()), 0);
    EXPECT_EQ(Content().layers.Count(), 1);
}

TEST_F(HostLayersTest, TheBackgroundMadeALayerLeavesOnlyWhiteBehindAndAStepBackBringsItBack)
{
    Host::CPixelPlanes const before = Content().pixels; // what History holds
    // This edit adds no history state, so the step back at the end returns to the white pixel and
    // not to 0.25.
    Host::CLayerEvents::EditLayers(Document(), [](Host::CDocumentContent& content) { content.pixels.Set(0, 3, 2, 0.25); });
    CReference background;
    background.Append(CReference::Part::Property('Lyr ', 'Bckg'));
    CDescriptor toLayer;
    toLayer.Put('null', CValue::Reference(background));
    toLayer.Put('T   ', CValue::Object('Lyr ', CDescriptor{}));
    ASSERT_EQ(Play('setd', toLayer), 0);
    ASSERT_FALSE(Content().layers.HasBackground());
    // Only plane 0 was edited, so plane 1 must still be white. The tolerance covers 8-bit
    // rounding: 0.25 is stored as 64 / 255, about 0.251.
    EXPECT_NEAR(Layer(1).pixels.Get(0, 3, 2), 0.25, 0.01);
    EXPECT_NEAR(Layer(1).pixels.Get(1, 3, 2), 1.0, 0.01);
    // The hidden image is a white description now, which canvas sizes and trims do not copy.
    Host::CPixelPlanes white(20, 10, before.PlaneCount(), 8);
    for (int32_t plane = 0; plane < white.PlaneCount(); ++plane)
        white.Fill(plane, 1.0);
    EXPECT_TRUE(Content().pixels == white);
    EXPECT_NEAR(Host::CLayerEvents::Composite(Content()).Get(0, 3, 2), 0.25, 0.01);

    CReference previous;
    previous.Append(CReference::Part::Enumerated('HstS', kPIEnumOrdinal, 'Prvs'));
    CDescriptor back;
    back.Put('null', CValue::Reference(previous));
    ASSERT_EQ(Play('slct', back), 0);
    EXPECT_TRUE(Content().layers.HasBackground());
    EXPECT_TRUE(Content().pixels == before);
    // Equal values would not be enough here: the restored plane must be the very storage that the
    // first copy shares, so the edit has to have written to a plane of its own.
    EXPECT_TRUE(Content().pixels.SharesPlane(0, before, 0));
}

TEST_F(HostLayersTest, MergeAndFlattenComposite)
{
    Add({2, 2, 4, 4}, 0.0);
    Add({3, 3, 25, 5}, 0.0); // reaches outside the canvas
    // Opacity is a percentage, while the alpha values checked below run from 0 to 1.
    Host::CLayerEvents::EditLayers(Document(), [](Host::CDocumentContent& content)
                                   { content.layers.At(2)->opacity = 50.0; });
    ASSERT_EQ(Play('MrgL'), 0); // the target down into layer 1
    ASSERT_EQ(Content().layers.Count(), 1);
    // The merged bounds are the union of both layers, and the columns beyond the canvas width of
    // 20 are kept.
    EXPECT_EQ(Layer(1).Bounds(), (CPixelRect{2, 2, 25, 5}));
    // Pixels are read relative to the layer's own corner, but AlphaAt takes canvas coordinates. At
    // (3, 3) both layers overlap: 0.5 + 1.0 * (1 - 0.5) = 1.0.
    EXPECT_NEAR(Layer(1).pixels.Get(0, 0, 0), 0.0, 0.01); // (2, 2): black
    EXPECT_NEAR(Layer(1).AlphaAt(10, 4), 0.5, 0.01);      // half of the upper layer alone
    EXPECT_NEAR(Layer(1).AlphaAt(3, 3), 1.0, 0.01);

    ASSERT_EQ(Play('FltI'), 0);
    EXPECT_EQ(Content().layers.Count(), 0);
    EXPECT_TRUE(Content().layers.HasBackground());
    EXPECT_NEAR(Content().pixels.Get(0, 2, 2), 0.0, 0.01);
    EXPECT_NEAR(Content().pixels.Get(0, 10, 4), 0.5, 0.01); // black at half over white
    // Row 6 lies below both layers, so the white background shows unchanged.
    EXPECT_NEAR(Content().pixels.Get(0, 10, 6), 1.0, 0.01);
    EXPECT_EQ(Content().Width(), 20);
}

TEST_F(HostLayersTest, LocksRefuseWhatTheyProtect)
{
    Add({2, 2, 6, 6}, 0.5);
    Host::CLayerEvents::EditLayers(Document(),
                                   [](Host::CDocumentContent& content)
                                   {
                                       content.layers.At(1)->locks.position = true;
                                       content.layers.At(1)->locks.transparency = true;
                                   });
    EXPECT_NE(Play('move', Offset(1, 1)), 0);
    // With the transparency locked, only the layer's own pixels take the fill.
    ASSERT_EQ(SelectRectangle({0, 0, 20, 10}), 0);
    // The selection covers the whole canvas, so without the lock the fill would extend the layer's
    // bounds to it.
    ASSERT_EQ(Fill(), 0);
    EXPECT_EQ(Layer(1).Bounds(), (CPixelRect{2, 2, 6, 6}));
    EXPECT_NEAR(Layer(1).pixels.Get(0, 1, 1), 0.0, 0.01);
    Host::CLayerEvents::EditLayers(Document(), [](Host::CDocumentContent& content)
                                   { content.layers.At(1)->locks.composite = true; });
    // The same fill succeeded a moment ago, so the refusal comes from the composite lock just set.
    EXPECT_NE(Fill(), 0);
}

TEST_F(HostLayersTest, SelectingRunsAndTransforms)
{
    Add({0, 0, 4, 2});
    Add({0, 0, 4, 2});
    Add({0, 0, 4, 2});
    // Adding layers left the top one as the target, so the run has to be started again from layer
    // 1.
    ASSERT_EQ(SelectIndex(1), 0);
    ASSERT_EQ(SelectIndex(3, "addToSelectionContinuous"), 0);
    EXPECT_EQ(Content().layers.SelectedIndexes(), (std::vector<int32_t>{1, 2, 3}));
    // Every selected layer moves.
    ASSERT_EQ(Play('move', Offset(2, 3)), 0);
    for (int32_t index = 1; index <= 3; ++index)
        EXPECT_EQ(Layer(index).Bounds(), (CPixelRect{2, 3, 6, 5}));

    // Reduces the selection to layer 2, otherwise the transform would scale all three.
    ASSERT_EQ(SelectIndex(2), 0);
    CDescriptor scale = Target();
    scale.Put('FTcs', CValue::Enumerated('QCSt', 'Qcsa'));
    scale.Put('Wdth', CValue::UnitFloat(kPIUnitPercent, 200.0));
    scale.Put('Hght', CValue::UnitFloat(kPIUnitPercent, 50.0));
    ASSERT_EQ(Play('Trnf', scale), 0);
    // The 4 x 2 layer becomes 8 x 1 about its centre: x runs from 0 to 8, and y from 3.5 to 4.5,
    // which rounds to 4 and 5.
    EXPECT_EQ(Layer(2).Bounds(), (CPixelRect{0, 4, 8, 5})); // about the centre (4, 4), halves up
    EXPECT_EQ(Layer(1).Bounds(), (CPixelRect{2, 3, 6, 5}));
}

TEST_F(HostLayersTest, DuplicatingIntoAnotherDocument)
{
    int32_t const source = Add({1, 1, 3, 3});
    Host::CHostDocument record;
    record.title = "Other";
    int32_t const other = Host::CDocumentEvents::OpenDocument(
        engine, record, Host::CDocumentContent::Blank(8, 8, 72.0, Host::kModeRGB, 8), "New");
    // The target layer is looked up in the active document, so the source must be active again
    // after the second one was opened.
    engine.Documents().Activate(documentId);
    CDescriptor duplicate = Target();
    CReference to;
    to.Append(CReference::Part::Identifier(kPIClassDocument, static_cast<uint32_t>(other)));
    duplicate.Put('T   ', CValue::Reference(to));
    ASSERT_EQ(Play('Dplc', duplicate), 0);
    Host::CDocumentContent const& copy = *Host::CDocumentEvents::ContentOf(*engine.Documents().Find(other));
    ASSERT_EQ(copy.layers.Count(), 1);
    EXPECT_EQ(copy.layers.At(1)->Bounds(), (CPixelRect{1, 1, 3, 3}));
    EXPECT_EQ(copy.layers.TargetIndex(), 1);
    EXPECT_EQ(Content().layers.Count(), 1);
    EXPECT_EQ(Content().layers.IDAt(1), source);
}

TEST_F(HostLayersTest, GroupsAreAStartAboveItsEndMarker)
{
    Add({0, 0, 2, 2});
    CReference section;
    section.Append(CReference::Part::Class(engine.StringIds().Add("layerSection")));
    CDescriptor make;
    make.Put('null', CValue::Reference(section));
    // The group adds two entries above the existing layer, the end marker at 2 and the start at 3,
    // and the start becomes the target.
    ASSERT_EQ(Play('Mk  ', make), 0);
    ASSERT_EQ(Content().layers.Count(), 3);
    EXPECT_EQ(Layer(2).kind, Kind::eGroupEnd);
    EXPECT_EQ(Layer(2).name, CHostLayer::kGroupEndName);
    EXPECT_EQ(Layer(3).kind, Kind::eGroupStart);
    EXPECT_EQ(Content().layers.TargetIndex(), 3);
}

// The canvas operations carry the layers with the background.
TEST_F(HostLayersTest, CanvasChangesMoveTheLayers)
{
    Add({2, 2, 6, 4});
    CDescriptor canvas;
    canvas.Put('Wdth', CValue::UnitFloat(kPIUnitPixels, 30));
    canvas.Put('Hght', CValue::UnitFloat(kPIUnitPixels, 10));
    canvas.Put('Hrzn', CValue::Enumerated('HrzL', 'Rght'));
    canvas.Put('Vrtc', CValue::Enumerated('VrtL', 'Top '));
    ASSERT_EQ(Play('CnvS', canvas), 0);
    // Anchoring on the right puts the 10 new columns on the left, so x grows by 10; the height
    // stays 10 and y does not change.
    EXPECT_EQ(Layer(1).Bounds(), (CPixelRect{12, 2, 16, 4}));

    ASSERT_EQ(SelectRectangle({10, 1, 30, 10}), 0);
    // The crop is given no rectangle and takes the selection. Its corner (10, 1) becomes the
    // origin, leaving a 20 x 9 canvas.
    ASSERT_EQ(Play('Crop'), 0);
    EXPECT_EQ(Layer(1).Bounds(), (CPixelRect{2, 1, 6, 3}));

    CDescriptor flip;
    flip.Put('Axis', CValue::Enumerated('Ornt', 'Hrzn'));
    ASSERT_EQ(Play('Flip', flip), 0);
    // Mirrored across the width of 20, the edges 2 and 6 become 18 and 14.
    EXPECT_EQ(Layer(1).Bounds(), (CPixelRect{14, 1, 18, 3}));

    // A quarter turn clockwise of the 20 x 9 canvas: (x, y) goes to (8 - y, x).
    CDescriptor rotate;
    CReference document;
    document.Append(CReference::Part::Enumerated(kPIClassDocument, kPIEnumOrdinal, kPIEnumTarget));
    rotate.Put('null', CValue::Reference(document));
    rotate.Put('Angl', CValue::UnitFloat(kPIUnitAngle, 90));
    ASSERT_EQ(Play('Rtte', rotate), 0);
    EXPECT_EQ(Content().Width(), 9);
    // Rows 1 and 2 land in columns 7 and 6, so x spans 6 to 8, while the old x range of 14 to 18
    // becomes y.
    EXPECT_EQ(Layer(1).Bounds(), (CPixelRect{6, 14, 8, 18}));
}

// A file holds what the document shows: its layers flattened; the document keeps its layers.
TEST_F(HostLayersTest, SavingWritesTheLayersFlattened)
{
    Add({0, 0, 5, 5}, 0.0);
    HostTempFolder folder;
    CDescriptor save;
    save.Put('As  ', CValue::Object('TIFF', CDescriptor{}));
    save.Put('In  ', CValue::Alias(folder.File("layers.tif")));
    ASSERT_EQ(Play('save', save), 0);
    Host::CDocumentContent read;
    std::string format, error;
    ASSERT_TRUE(Host::CImageFiles::Read(folder.File("layers.tif"), read, format, error)) << error;
    // The point (2, 2) lies within the black layer and (8, 8) outside it, so the file must hold
    // both the layer and the background.
    EXPECT_NEAR(read.pixels.Get(0, 2, 2), 0.0, 0.01);
    EXPECT_NEAR(read.pixels.Get(0, 8, 8), 1.0, 0.01);
    EXPECT_EQ(Content().layers.Count(), 1);
}

} // namespace
