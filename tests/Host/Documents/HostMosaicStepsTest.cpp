// The editor's behaviour that mosaicking relies on: the fit-on-screen menu command, layers
// duplicated into another document, moved as a block into a group, canvas growth anchored right and
// bottom with layers reaching off the canvas, and a plug-in's suspended work unheard by the notifiers.

#include "HostEngineFixture.h"

#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Documents/CLayerEvents.h"
#include "Host/Engine/CUnicode.h"
#include "Platform/Photoshop/PICodes.h"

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

CValue Reference(std::vector<CReference::Part> const& parts)
{
    CReference reference;
    for (CReference::Part const& part : parts)
        reference.Append(part);
    return CValue::Reference(reference);
}

CDescriptor Named(std::vector<CReference::Part> const& parts)
{
    CDescriptor descriptor;
    descriptor.Put('null', Reference(parts));
    return descriptor;
}

CReference::Part TargetLayer()
{
    return CReference::Part::Enumerated('Lyr ', kPIEnumOrdinal, kPIEnumTarget);
}

class HostMosaicStepsTest : public HostEngineFixture
{
protected:
    int32_t OpenDocument(std::string const& title, int width = 20, int height = 10)
    {
        Host::CHostDocument record;
        record.title = title;
        return Host::CDocumentEvents::OpenDocument(
            engine, record, Host::CDocumentContent::Blank(width, height, 72.0, Host::kModeRGB, 8), "New");
    }

    Host::CHostDocument& Document(int32_t id) { return *engine.Documents().Find(id); }
    Host::CDocumentContent const& Content(int32_t id)
    {
        return *Host::CDocumentEvents::ContentOf(Document(id));
    }

    int32_t AddLayer(int32_t document, CPixelRect area, double gray, Kind kind = Kind::eRaster,
                     std::string name = {})
    {
        CHostLayer layer;
        layer.kind = kind;
        layer.name = std::move(name);
        return Host::CLayerEvents::AddLayer(Document(document), layer, 0, area, gray);
    }

    PIResult Play(PIFourCC event, CDescriptor const& descriptor = {})
    {
        return engine.Play(event, &descriptor, kPIDialogSilent);
    }

    PIResult SelectLayers(uint32_t from, uint32_t to)
    {
        if (PIResult code = Play('slct', Named({CReference::Part::Index('Lyr ', from)})))
            return code;
        CDescriptor add = Named({CReference::Part::Index('Lyr ', to)});
        add.Put(engine.StringIds().Add("selectionModifier"),
                CValue::Enumerated(engine.StringIds().Add("selectionModifierType"),
                                   engine.StringIds().Add("addToSelectionContinuous")));
        return Play('slct', add);
    }

    std::vector<std::string> Names(int32_t document)
    {
        std::vector<std::string> names;
        Host::CLayerStack const& layers = Content(document).layers;
        for (int32_t index = 1; index <= layers.Count(); ++index)
            names.push_back(layers.At(index)->name);
        return names;
    }
};

// Fit on screen is a menu command: answered, recorded among the plays, and nothing changes.
TEST_F(HostMosaicStepsTest, FitOnScreenIsAnsweredAndRecordedWithNoEffect)
{
    int32_t const document = OpenDocument("Fit");
    auto const before = Document(document).content;
    std::size_t const states = Document(document).history.States().size();
    std::size_t const plays = engine.Plays().size();
    ASSERT_EQ(Play('slct', Named({CReference::Part::Enumerated('Mn  ', 'MnIt', 'FtOn')})), 0);
    ASSERT_EQ(engine.Plays().size(), plays + 1);
    EXPECT_EQ(engine.Plays().back().event, 'slct');
    EXPECT_NE(engine.Plays().back().descriptor.find("FtOn"), std::string::npos)
        << engine.Plays().back().descriptor;
    EXPECT_EQ(engine.Plays().back().result, 0);
    EXPECT_EQ(Document(document).content, before);
    EXPECT_EQ(Document(document).history.States().size(), states);
}

// Several target layers duplicated into another document land above its target layer in their
// order, keep their places relative to each other, and become that document's targets (the copy of
// the source's target last); the source keeps its layers and its selection.
TEST_F(HostMosaicStepsTest, SeveralLayersDuplicatedIntoAnotherDocumentKeepTheirOrderAndPlaces)
{
    int32_t const into = OpenDocument("Into");
    AddLayer(into, {0, 0, 4, 4}, 0.9, Kind::eRaster, "Below");
    AddLayer(into, {0, 0, 4, 4}, 0.8, Kind::eRaster, "Above");
    ASSERT_EQ(Play('slct', Named({CReference::Part::Index('Lyr ', 1)})), 0);
    std::size_t const states = Document(into).history.States().size();

    int32_t const from = OpenDocument("From");
    AddLayer(from, {-3, 2, 5, 6}, 0.1, Kind::eRaster, "West");
    AddLayer(from, {10, -2, 25, 4}, 0.2, Kind::eRaster, "East");
    AddLayer(from, {4, 4, 6, 12}, 0.3, Kind::eRaster, "South");
    ASSERT_EQ(SelectLayers(1, 3), 0);
    CDescriptor duplicate = Named({TargetLayer()});
    duplicate.Put('T   ', Reference({CReference::Part::Identifier('Dcmn', static_cast<uint32_t>(into))}));
    ASSERT_EQ(Play('Dplc', duplicate), 0);

    EXPECT_EQ(Names(into),
              (std::vector<std::string>{"Below", "West copy", "East copy", "South copy", "Above"}));
    Host::CLayerStack const& layers = Content(into).layers;
    EXPECT_EQ(layers.At(2)->Bounds(), (CPixelRect{-3, 2, 5, 6}));
    EXPECT_EQ(layers.At(3)->Bounds(), (CPixelRect{10, -2, 25, 4}));
    EXPECT_EQ(layers.At(4)->Bounds(), (CPixelRect{4, 4, 6, 12}));
    EXPECT_EQ(layers.At(3)->pixels, Content(from).layers.At(2)->pixels);
    EXPECT_EQ(layers.SelectedIndexes(), (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(layers.TargetIndex(), 4);
    EXPECT_EQ(Document(into).history.States().size(), states + 1);
    EXPECT_EQ(Names(from), (std::vector<std::string>{"West", "East", "South"}));
    EXPECT_EQ(Content(from).layers.SelectedIndexes(), (std::vector<int32_t>{1, 2, 3}));
}

// Target layers moved to a layer index go next to the layer there on the side they come from: from
// above to a group's end, to the bottom inside the group; from below to a group's start, to its top.
// They move as one block in their order and stay selected.
TEST_F(HostMosaicStepsTest, LayersMovedToAGroupsEndOrStartGoInsideTheGroupAsOneBlock)
{
    int32_t const document = OpenDocument("Groups");
    AddLayer(document, {0, 0, 2, 2}, 0.1, Kind::eRaster, "Low");
    AddLayer(document, {}, 0, Kind::eGroupEnd);
    AddLayer(document, {0, 0, 2, 2}, 0.2, Kind::eRaster, "Inside");
    AddLayer(document, {}, 0, Kind::eGroupStart, "Group");
    AddLayer(document, {0, 0, 2, 2}, 0.3, Kind::eRaster, "One");
    AddLayer(document, {0, 0, 2, 2}, 0.4, Kind::eRaster, "Two");
    std::string const end = CHostLayer::kGroupEndName;

    ASSERT_EQ(SelectLayers(5, 6), 0);
    CDescriptor down = Named({TargetLayer()});
    down.Put('T   ', Reference({CReference::Part::Index('Lyr ', 2)}));
    down.Put('Adjs', CValue::Boolean(false));
    ASSERT_EQ(Play('move', down), 0);
    EXPECT_EQ(Names(document), (std::vector<std::string>{"Low", end, "One", "Two", "Inside", "Group"}));
    EXPECT_EQ(Content(document).layers.SelectedIndexes(), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(Content(document).layers.TargetIndex(), 4);

    ASSERT_EQ(Play('slct', Named({CReference::Part::Index('Lyr ', 1)})), 0);
    CDescriptor up = Named({TargetLayer()});
    up.Put('T   ', Reference({CReference::Part::Index('Lyr ', 6)}));
    ASSERT_EQ(Play('move', up), 0);
    EXPECT_EQ(Names(document), (std::vector<std::string>{end, "One", "Two", "Inside", "Low", "Group"}));
    EXPECT_EQ(Content(document).layers.SelectedIndexes(), (std::vector<int32_t>{5}));

    // Nothing goes below the background.
    CDescriptor bottom = Named({TargetLayer()});
    bottom.Put('T   ', Reference({CReference::Part::Index('Lyr ', 0)}));
    EXPECT_NE(Play('move', bottom), 0);
}

// Canvas growth relative to the size, anchored right and bottom, adds the new space on the left and
// top: the layers move with the old canvas and keep their pixels off the canvas, one wholly off it
// included.
TEST_F(HostMosaicStepsTest, GrowthAnchoredRightAndBottomKeepsLayerPixelsOffTheCanvas)
{
    int32_t const document = OpenDocument("Canvas", 20, 10);
    int32_t const partly = AddLayer(document, {-4, 3, 6, 12}, 0.2);
    int32_t const outside = AddLayer(document, {22, -6, 26, -2}, 0.7);
    auto const pixelsOf = [&](int32_t id)
    {
        Host::CLayerStack const& layers = Content(document).layers;
        return layers.At(layers.IndexOfID(id))->pixels;
    };
    Host::CPixelPlanes const partlyPixels = pixelsOf(partly);
    Host::CPixelPlanes const outsidePixels = pixelsOf(outside);

    CDescriptor grow;
    grow.Put('Wdth', CValue::UnitFloat(kPIUnitPixels, 5));
    grow.Put('Hght', CValue::UnitFloat(kPIUnitPixels, 4));
    grow.Put('Hrzn', CValue::Enumerated('HrzL', 'Rght'));
    grow.Put('Vrtc', CValue::Enumerated('VrtL', 'Bttm'));
    grow.Put('Rltv', CValue::Boolean(true));
    ASSERT_EQ(Play('CnvS', grow), 0);

    Host::CDocumentContent const& content = Content(document);
    EXPECT_EQ(content.Width(), 25);
    EXPECT_EQ(content.Height(), 14);
    Host::CLayerStack const& layers = content.layers;
    EXPECT_EQ(layers.At(layers.IndexOfID(partly))->Bounds(), (CPixelRect{1, 7, 11, 16}));
    EXPECT_EQ(layers.At(layers.IndexOfID(outside))->Bounds(), (CPixelRect{27, -2, 31, 2}));
    EXPECT_EQ(pixelsOf(partly), partlyPixels);
    EXPECT_EQ(pixelsOf(outside), outsidePixels);
    EXPECT_EQ(Document(document).history.States().back().name, "Canvas Size");
}

struct SHeard
{
    std::vector<PIFourCC> events;
};

void Hear(PIFourCC event, _ADsc*, int32_t, void* data)
{
    static_cast<SHeard*>(data)->events.push_back(event);
}

PIResult GrowCanvas(void*)
{
    CDescriptor grow;
    grow.Put('Wdth', CValue::UnitFloat(kPIUnitPixels, 3));
    grow.Put('Rltv', CValue::Boolean(true));
    grow.Put('Hrzn', CValue::Enumerated('HrzL', 'Rght'));
    return Host::CHostEngine::Current().Play('CnvS', &grow, kPIDialogSilent);
}

// A plug-in's suspended work plays one depth deeper: the notifiers of the user's depth do not hear
// its steps, and the History gets the one named state.
TEST_F(HostMosaicStepsTest, APlugInsSuspendedWorkIsNotHeardByTheUsersNotifiers)
{
    int32_t const document = OpenDocument("Suspended", 20, 10);
    SHeard heard;
    engine.Notifiers().Add(nullptr, 'All ', Hear, &heard);
    CReference reference;
    reference.Append(CReference::Part::Identifier('Dcmn', static_cast<uint32_t>(document)));
    _ARef* const target = engine.NewReference(reference);
    PIZString const name = engine.NewZString(Host::CUnicode::FromUtf8("Mosaic"));
    EXPECT_EQ(control->SuspendHistory(target, GrowCanvas, nullptr, name), 0);
    engine.FreeReference(target);
    engine.ReleaseZString(name);
    EXPECT_TRUE(heard.events.empty());
    EXPECT_EQ(Content(document).Width(), 23);
    EXPECT_EQ(Document(document).history.States().back().name, "Mosaic");
    EXPECT_EQ(engine.PlayDepth(), 0);

    // The user's own play is heard.
    ASSERT_EQ(GrowCanvas(nullptr), 0);
    EXPECT_EQ(heard.events, (std::vector<PIFourCC>{'CnvS'}));
}

} // namespace
