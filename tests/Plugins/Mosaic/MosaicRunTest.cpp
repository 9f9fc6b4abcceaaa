// Mosaicking inside the editor, as the main palette's launcher runs it: the dialog (answered here),
// the run inside one History state "Mosaic" on the target, and the mosaic event once the target is
// current. The Listener hears the editor's events throughout, so that an edit of the run the
// product followed by itself would move the target's georeference a second time.

#include "../../Host/HostTempFolder.h"
#include "MosaicDocuments.h"

#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Documents/CLayerEvents.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Engine/CDescriptor.h"
#include "Host/Engine/CReference.h"
#include "Platform/Photoshop/PICodes.h"
#include "Plugins/General/CCommandFilter.h"
#include "Plugins/General/CListenerPlugin.h"
#include "Plugins/General/CMenuLauncher.h"
#include "Plugins/General/CPluginEntry.h"
#include "Plugins/Mosaic/CCheckListItem.h"
#include "Plugins/Mosaic/CMosaicingDialog.h"
#include "Plugins/Mosaic/CMosaicingFilter.h"
#include "tests/Plugins/ProductStringIds.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using Common::GUI::CResponder;
using Host::CDescriptor;
using Host::CReference;
using Host::CValue;
using MosaicTest::SGridDocument;
using ORV::CListenerPlugin;
using ORV::Core::CDocumentList;
using ORV::Core::CMenuLauncher;
using ORV::Mosaic::CMosaicingFilter;

struct SRect
{
    int left;
    int top;
    int width;
    int height;

    bool Contains(int x, int y) const
    {
        return x >= left && y >= top && x < left + width && y < top + height;
    }
};

class MosaicRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("ORVELLA_INSTALL_PREFIX", ORVELLA_STAGE_PREFIX, 1);
        CResponder::Get().Reset();
        // The command filter's event, which the editor knows from the bundle's registration.
        ProductStringIds::Add(engine.StringIds());
        ASSERT_EQ(StartListener(kSPInterfaceStartupSelector), 0);
        CMenuLauncher::m_MosaicDocument = nullptr;
        CResponder::Get().TakeLog();
    }

    void TearDown() override
    {
        CMenuLauncher::m_MosaicDocument = nullptr;
        if (CListenerPlugin::Exists() && CListenerPlugin::Get()->IsStarted())
            StartListener(kSPInterfaceShutdownSelector);
        CListenerPlugin::Destroy();
        ::unsetenv("ORVELLA_INSTALL_PREFIX");
        CResponder::Get().Reset();
    }

    int32_t StartListener(char const* selector)
    {
        PSActionsPlugInMessage message{{0, listener, nullptr, engine.BasicSuite()}, nullptr};
        return ORV::CPluginEntry<CListenerPlugin>::Call(
            engine.BasicSuite(),
            [&](CListenerPlugin& plugin) { return plugin.Enter(kSPInterfaceCaller, selector, &message); });
    }

    SGridDocument Open(std::string const& name, SRect const& grid)
    {
        return Open(name, grid.width, grid.height, grid.left, grid.top);
    }

    SGridDocument Open(std::string const& name, int width, int height, double left, double top)
    {
        return MosaicTest::OpenGridDocument(engine, folder.Path(), name, width, height, left, top);
    }

    // The dialog ticks the documents given and is accepted; the target is the current document.
    void Answer(std::vector<int32_t> const& ticked)
    {
        CResponder::Get().PushAction(
            [ticked](QDialog& shown)
            {
                auto& dialog = static_cast<ORV::Mosaic::CMosaicingDialog&>(shown);
                for (int index = 0; index < dialog.documentListView->topLevelItemCount(); ++index)
                {
                    auto* row = static_cast<ORV::Mosaic::CCheckListItem*>(
                        dialog.documentListView->topLevelItem(index));
                    if (std::find(ticked.begin(), ticked.end(), row->GetDocumentID()) != ticked.end())
                        emit dialog.documentListView->itemClicked(row, 0);
                }
                dialog.OKButton->click();
            });
    }

    // The palette's pick and the next idle call's hand-over.
    void Mosaic(SGridDocument const& target, std::vector<int32_t> const& sources)
    {
        Common::Photoshop::CDocumentDesc::SetDocumentCurrent(target.id);
        CDocumentList::Get()->SetCurrentDocument(target.product);
        Answer(sources);
        EXPECT_EQ(CMenuLauncher::OnOpenMosiacDialog(), -128);
        CMenuLauncher::UpdateHPMosaic();
    }

    Host::CHostDocument& Document(int32_t id) { return *engine.Documents().Find(id); }
    Host::CDocumentContent const& Content(int32_t id)
    {
        return *Host::CDocumentEvents::ContentOf(Document(id));
    }

    // The world position the target's georeference gives its pixel (x, y), against the grid's.
    void ExpectWorldOfPixel(SGridDocument const& target, double x, double y, double gridX, double gridY)
    {
        ASSERT_TRUE(target.product->IsGeoreferenced());
        Common::CVertex<double> const world =
            target.product->GetGeoreference()->Page2World(Common::CVertex<double>(x, y));
        EXPECT_NEAR(world.GetX(), MosaicTest::kOriginX + MosaicTest::kPixel * gridX, 1e-9);
        EXPECT_NEAR(world.GetY(), MosaicTest::kOriginY - MosaicTest::kPixel * gridY, 1e-9);
    }

    // Every pixel of the flattened target: the grid's value where a document covers it, white
    // elsewhere; the canvas pixel (x, y) is the grid's pixel (x, y) + offset.
    void ExpectFlattened(int32_t target, std::vector<SRect> const& covered, int offsetX, int offsetY)
    {
        Host::CPixelPlanes const flat = Host::CLayerEvents::Composite(Content(target));
        int wrong = 0;
        for (int y = 0; y < flat.Height(); ++y)
            for (int x = 0; x < flat.Width(); ++x)
            {
                int const gx = x + offsetX;
                int const gy = y + offsetY;
                bool const inside = std::any_of(covered.begin(), covered.end(),
                                                [&](SRect const& r) { return r.Contains(gx, gy); });
                double const expected = inside ? MosaicTest::GridValue(gx, gy) : 1.0;
                if (std::abs(flat.Get(0, x, y) - expected) > 1e-9 && wrong++ < 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << flat.Get(0, x, y) << ", not "
                                  << expected;
            }
    }

    std::vector<std::string> StateNames(int32_t id)
    {
        std::vector<std::string> names;
        for (Host::CHistory::State const& state : Document(id).history.States())
            names.push_back(state.name + "#" + std::to_string(state.id));
        return names;
    }

    static int Boxes()
    {
        return static_cast<int>(CResponder::Get()
                                    .TakeLog()
                                    .filter(QRegularExpression(QStringLiteral("^box \"[^\"]*\": ")))
                                    .size());
    }

    static constexpr char const* kBundle =
        ORVELLA_STAGE_PREFIX "/Applications/Halvoren/Orvella/Orvella Plug-in/Orvella.plugin";
    Host::CHostEditor engine;
    SPPlugin* listener = engine.AddPlugin("Listener", kBundle);
    HostTempFolder folder;
};

// The Listener's start-up, the first plug-in's, made the mosaicking filter; its shut-down, the
// last one's, deletes it.
TEST_F(MosaicRunTest, TheFirstStartUpMakesTheFilterAndTheLastShutDownDeletesIt)
{
    EXPECT_TRUE(CMosaicingFilter::Exists());
    ASSERT_EQ(StartListener(kSPInterfaceShutdownSelector), 0);
    EXPECT_FALSE(CMosaicingFilter::Exists());
}

// Where the source lies decides where the canvas grows; the offset is the growth on the left and
// top, the georeference is moved by it once, and every pixel lands where the grid puts it.
TEST_F(MosaicRunTest, TheCanvasGrowsWhereTheSourceReachesAndTheGeoreferenceMovesOnce)
{
    struct Case
    {
        char const* what;
        SRect source;
        int width;
        int height;
        int offsetX;
        int offsetY;
    };
    SRect const target{0, 0, 10, 8};
    Case const cases[] = {
        {"inside", {3, 2, 4, 3}, 10, 8, 0, 0},
        {"past the right and bottom", {7, 6, 6, 5}, 13, 11, 0, 0},
        {"past the left", {-3, 2, 4, 4}, 13, 8, -3, 0},
        {"past the top", {2, -5, 4, 4}, 10, 13, 0, -5},
        {"around it", {-2, -2, 14, 12}, 14, 12, -2, -2},
    };
    int n = 0;
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string const number = std::to_string(n++);
        SGridDocument const into = Open("target" + number, target);
        SGridDocument const source = Open("source" + number, c.source);
        std::size_t const states = Document(into.id).history.States().size();
        Mosaic(into, {source.id});

        Host::CDocumentContent const& content = Content(into.id);
        EXPECT_EQ(content.Width(), c.width);
        EXPECT_EQ(content.Height(), c.height);
        Common::CVertex<double> const& offset = CMosaicingFilter::Get()->GetNWOffset();
        EXPECT_EQ(offset.GetX(), c.offsetX);
        EXPECT_EQ(offset.GetY(), c.offsetY);
        ExpectWorldOfPixel(into, 0, 0, c.offsetX, c.offsetY);
        ExpectWorldOfPixel(into, 5, 3, 5 + c.offsetX, 3 + c.offsetY);
        ExpectFlattened(into.id, {target, c.source}, c.offsetX, c.offsetY);
        ASSERT_EQ(Document(into.id).history.States().size(), states + 1);
        EXPECT_EQ(Document(into.id).history.States().back().name, "Mosaic");
        EXPECT_EQ(CMenuLauncher::m_MosaicDocument, nullptr);
        EXPECT_EQ(Boxes(), 0);
    }
}

// Each source gets a group named after its title above everything added before it, in the list's
// order (the first lowest); the target's background became a layer; the topmost layer ends selected.
TEST_F(MosaicRunTest, EachSourceGoesIntoAGroupOfItsTitleTheFirstLowest)
{
    SGridDocument const target = Open("target", 10, 8, 0, 0);
    SGridDocument const second = Open("b-east", 4, 8, 10, 0);
    SGridDocument const first = Open("a-south", 10, 3, 0, 8);
    ASSERT_TRUE(Content(target.id).layers.HasBackground());
    Mosaic(target, {second.id, first.id});

    Host::CLayerStack const& layers = Content(target.id).layers;
    EXPECT_FALSE(layers.HasBackground());
    using Kind = Host::CHostLayer::EKind;
    struct Expected
    {
        Kind kind;
        std::string name;
        Host::CPixelRect bounds;
    };
    std::vector<Expected> const expected = {
        {Kind::eRaster, "Layer 0", {0, 0, 10, 8}},
        {Kind::eGroupEnd, Host::CHostLayer::kGroupEndName, {}},
        {Kind::eRaster, "Background copy", {0, 8, 10, 11}},
        {Kind::eGroupStart, "a-south.jpg", {}},
        {Kind::eGroupEnd, Host::CHostLayer::kGroupEndName, {}},
        {Kind::eRaster, "Background copy", {10, 0, 14, 8}},
        {Kind::eGroupStart, "b-east.jpg", {}},
    };
    ASSERT_EQ(layers.Count(), static_cast<int32_t>(expected.size()));
    for (std::size_t index = 0; index < expected.size(); ++index)
    {
        SCOPED_TRACE(index + 1);
        Host::CHostLayer const& layer = *layers.At(static_cast<int32_t>(index + 1));
        EXPECT_EQ(layer.kind, expected[index].kind);
        EXPECT_EQ(layer.name, expected[index].name);
        if (expected[index].kind == Kind::eRaster)
        {
            EXPECT_EQ(layer.Bounds(), expected[index].bounds);
        }
    }
    EXPECT_EQ(layers.SelectedIndexes(), (std::vector<int32_t>{layers.Count()}));
    ExpectFlattened(target.id, {{0, 0, 10, 8}, {10, 0, 4, 8}, {0, 8, 10, 3}}, 0, 0);
    // The sources keep their layers, their selection and their History.
    for (SGridDocument const* source : {&first, &second})
    {
        EXPECT_TRUE(Content(source->id).layers.HasBackground());
        EXPECT_EQ(Content(source->id).layers.Count(), 0);
        EXPECT_EQ(Document(source->id).history.States().size(), 1u);
    }
}

// A source 0.4 pixel off the target's grid lands on the nearest pixel: the canvas and the offset are
// whole pixels, so the target's own pixels keep their world positions.
TEST_F(MosaicRunTest, ASourceOffTheGridLeavesTheTargetsPixelsAtTheirWorldPositions)
{
    SGridDocument const target = Open("target", 10, 8, 0, 0);
    SGridDocument const source = Open("source", 4, 4, -3.4, 2.4);
    Mosaic(target, {source.id});

    EXPECT_EQ(Content(target.id).Width(), 13);
    EXPECT_EQ(Content(target.id).Height(), 8);
    EXPECT_EQ(CMosaicingFilter::Get()->GetNWOffset().GetX(), -3.0);
    EXPECT_EQ(CMosaicingFilter::Get()->GetNWOffset().GetY(), 0.0);
    // The target's pixel (0, 0) is now at (3, 0), at the world position it had.
    ExpectWorldOfPixel(target, 3, 0, 0, 0);
    ExpectWorldOfPixel(target, 12, 7, 9, 7);
    ExpectFlattened(target.id, {{0, 0, 10, 8}, {-3, 2, 4, 4}}, -3, 0);
}

// One undo gives back the target as it was, pixels, layers and georeference.
TEST_F(MosaicRunTest, OneUndoRestoresTheTargetAndItsGeoreference)
{
    SGridDocument const target = Open("target", 10, 8, 0, 0);
    SGridDocument const source = Open("source", 4, 4, -3, -2);
    auto const before = Document(target.id).content;
    Mosaic(target, {source.id});
    ASSERT_EQ(Content(target.id).Width(), 13);
    ExpectWorldOfPixel(target, 0, 0, -3, -2);

    CReference previous;
    previous.Append(CReference::Part::Enumerated('HstS', 'Ordn', 'Prvs'));
    CDescriptor undo;
    undo.Put('null', CValue::Reference(previous));
    ASSERT_EQ(engine.Play('slct', &undo, kPIDialogSilent), 0);
    EXPECT_TRUE(Content(target.id) == *before);
    ExpectWorldOfPixel(target, 0, 0, 0, 0);
    ExpectWorldOfPixel(target, 9, 7, 9, 7);
}

// A cancelled dialog plays nothing and remembers nothing.
TEST_F(MosaicRunTest, ACancelledDialogLeavesTheTargetAlone)
{
    SGridDocument const target = Open("target", 10, 8, 0, 0);
    SGridDocument const source = Open("source", 4, 4, -3, -2);
    Common::Photoshop::CDocumentDesc::SetDocumentCurrent(target.id);
    CDocumentList::Get()->SetCurrentDocument(target.product);
    auto const before = Document(target.id).content;
    std::size_t const states = Document(target.id).history.States().size();
    std::size_t const plays = engine.Plays().size();
    CResponder::Get().PushAction([](QDialog& shown) { shown.reject(); });
    EXPECT_EQ(CMenuLauncher::OnOpenMosiacDialog(), -128);
    EXPECT_EQ(CMosaicingFilter::Get()->GetStatus(), -128);
    EXPECT_EQ(CMenuLauncher::m_MosaicDocument, nullptr);
    CMenuLauncher::UpdateHPMosaic();
    EXPECT_EQ(engine.Plays().size(), plays);
    EXPECT_EQ(Document(target.id).history.States().size(), states);
    EXPECT_TRUE(Content(target.id) == *before);
    ExpectWorldOfPixel(target, 0, 0, 0, 0);
    (void)source;
}

// The editor refuses the second source's duplicate: the error is shown once, no mosaic event moves
// the georeference, and the target ends as it was, with no History state of the run.
TEST_F(MosaicRunTest, ARunThatFailsHalfWayShowsItsErrorAndLeavesTheTargetAsItWas)
{
    SGridDocument const target = Open("target", 10, 8, 0, 0);
    SGridDocument const first = Open("a-first", 4, 4, -3, -2);
    SGridDocument const second = Open("b-second", 4, 4, 12, 0);
    auto const before = Document(target.id).content;
    std::vector<std::string> const states = StateNames(target.id);
    engine.FailCall("Play:Dplc", kPIInvalidEventParameters, 1, 1);
    Mosaic(target, {first.id, second.id});

    QStringList const boxes =
        CResponder::Get().TakeLog().filter(QRegularExpression(QStringLiteral("^box \"[^\"]*\": ")));
    EXPECT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
    EXPECT_EQ(CMenuLauncher::m_MosaicDocument, nullptr);
    EXPECT_EQ(engine.Documents().Active()->id, target.id) << "the target is in front";
    ExpectWorldOfPixel(target, 0, 0, 0, 0);
    EXPECT_EQ(StateNames(target.id), states);
    EXPECT_TRUE(Content(target.id) == *before);
}

// Sources placed far from the target would need a canvas larger than the editor's documents: the
// run is refused before any step, with a box that says the size and the limit, and nothing changes.
TEST_F(MosaicRunTest, SourcesTooFarApartAreRefusedBeforeAnyStep)
{
    struct Case
    {
        char const* what;
        double left;
        double top;
        char const* size;
    };
    Case const cases[] = {
        {"just past the limit to the right", 29991, 0, "30001 x 8"},
        {"a million pixels below", 0, 1e6, "10 x 1000004"},
        {"1e300 pixels to the left", -1e300, 0, "1e+300 x 8"},
    };
    int n = 0;
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string const number = std::to_string(n++);
        SGridDocument const target = Open("target" + number, 10, 8, 0, 0);
        SGridDocument const near = Open("near" + number, 4, 4, 2, 2);
        SGridDocument const far = Open("far" + number, 10, 4, c.left, c.top);
        auto const before = Document(target.id).content;
        std::vector<std::string> const states = StateNames(target.id);
        std::size_t const plays = engine.Plays().size();
        Mosaic(target, {near.id, far.id});

        QStringList const boxes =
            CResponder::Get().TakeLog().filter(QRegularExpression(QStringLiteral("^box \"[^\"]*\": ")));
        ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
        QString const box = boxes.front().simplified();
        EXPECT_TRUE(box.contains(QString::fromLatin1(c.size))) << box.toStdString();
        EXPECT_TRUE(box.contains("at most 30000 pixels")) << box.toStdString();
        for (std::size_t play = plays; play < engine.Plays().size(); ++play)
            EXPECT_EQ(engine.Plays()[play].event, 'slct') << "only the target was made current";
        EXPECT_EQ(StateNames(target.id), states);
        EXPECT_TRUE(Content(target.id) == *before);
        EXPECT_EQ(CMenuLauncher::m_MosaicDocument, nullptr);
        ExpectWorldOfPixel(target, 0, 0, 0, 0);
    }
}

// The mosaic event waits until the target is current again: another document in front keeps it
// remembered and its georeference unmoved.
TEST_F(MosaicRunTest, TheHandOverWaitsUntilTheTargetIsCurrent)
{
    SGridDocument const target = Open("target", 10, 8, 0, 0);
    SGridDocument const source = Open("source", 4, 4, -3, -2);
    Common::Photoshop::CDocumentDesc::SetDocumentCurrent(target.id);
    CDocumentList::Get()->SetCurrentDocument(target.product);
    Answer({source.id});
    CMenuLauncher::OnOpenMosiacDialog();
    ASSERT_EQ(CMenuLauncher::m_MosaicDocument, target.product);

    CDocumentList::Get()->SetCurrentDocument(source.product);
    CMenuLauncher::UpdateHPMosaic();
    EXPECT_EQ(CMenuLauncher::m_MosaicDocument, target.product);
    ExpectWorldOfPixel(target, 0, 0, 0, 0);

    CDocumentList::Get()->SetCurrentDocument(target.product);
    CMenuLauncher::UpdateHPMosaic();
    EXPECT_EQ(CMenuLauncher::m_MosaicDocument, nullptr);
    ExpectWorldOfPixel(target, 0, 0, -3, -2);
}

// The composite channel of the target's mode is selected before the run; a mode without one
// (grayscale here) selects none.
TEST_F(MosaicRunTest, TheCompositeChannelOfTheModeIsSelectedFirst)
{
    struct Case
    {
        PIFourCC mode;
        bool selects;
    };
    Case const cases[] = {{Host::CHostDocument::kModeRGB, true}, {Host::CHostDocument::kModeGray, false}};
    int n = 0;
    for (Case const& c : cases)
    {
        SCOPED_TRACE(n);
        std::string const number = std::to_string(n++);
        SGridDocument const target =
            MosaicTest::OpenGridDocument(engine, folder.Path(), "target" + number, 10, 8, 0, 0, true, c.mode);
        SGridDocument const source =
            MosaicTest::OpenGridDocument(engine, folder.Path(), "source" + number, 4, 4, 2, 2, true, c.mode);
        std::size_t const plays = engine.Plays().size();
        Mosaic(target, {source.id});
        ASSERT_GT(engine.Plays().size(), plays);
        std::vector<Host::CHostEngine::PlayRecord> const played(
            engine.Plays().begin() + static_cast<long>(plays), engine.Plays().end());
        bool const channel =
            std::any_of(played.begin(), played.end(),
                        [](Host::CHostEngine::PlayRecord const& play) {
                            return play.event == 'slct' && play.descriptor.find("Chnl") != std::string::npos;
                        });
        EXPECT_EQ(channel, c.selects);
        EXPECT_EQ(CMosaicingFilter::Get()->GetStatus(), 0);
    }
}

// The editor refuses the History suspension itself: its error is shown and nothing is remembered.
TEST_F(MosaicRunTest, ARefusedSuspensionIsShownAndRemembersNothing)
{
    SGridDocument const target = Open("target", 10, 8, 0, 0);
    SGridDocument const source = Open("source", 4, 4, -3, -2);
    auto const before = Document(target.id).content;
    engine.FailCall("ActionControl.SuspendHistory", kPIReferenceNotFound);
    Mosaic(target, {source.id});
    EXPECT_EQ(Boxes(), 1);
    EXPECT_EQ(CMenuLauncher::m_MosaicDocument, nullptr);
    EXPECT_TRUE(Content(target.id) == *before);
    ExpectWorldOfPixel(target, 0, 0, 0, 0);
}

// A target closed before it came back is forgotten: no event reaches another document.
TEST_F(MosaicRunTest, ATargetClosedBeforeTheHandOverIsForgotten)
{
    SGridDocument const other = Open("other", 10, 8, 0, 0);
    SGridDocument const target = Open("target", 10, 8, 0, 0);
    SGridDocument const source = Open("source", 4, 4, -3, -2);
    Common::Photoshop::CDocumentDesc::SetDocumentCurrent(target.id);
    CDocumentList::Get()->SetCurrentDocument(target.product);
    Answer({source.id});
    CMenuLauncher::OnOpenMosiacDialog();
    ASSERT_EQ(CMenuLauncher::m_MosaicDocument, target.product);

    ASSERT_EQ(engine.Play('Cls ', nullptr, kPIDialogSilent), 0);
    ASSERT_EQ(CDocumentList::Get()->FindDocument(target.id), nullptr);
    CDocumentList::Get()->SetCurrentDocument(other.product);
    CMenuLauncher::UpdateHPMosaic();
    EXPECT_EQ(CMenuLauncher::m_MosaicDocument, nullptr);
    ExpectWorldOfPixel(other, 0, 0, 0, 0);
}

} // namespace
