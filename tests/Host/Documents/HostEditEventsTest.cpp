// The editor's Edit events as the Transform run relies on them: copy and paste through the editor's
// clipboard (a paste into a targeted alpha channel writes grey values), undo inside a suspended
// step, the application's interpolation method, and the scaling of a text layer.

#include "HostEngineFixture.h"

#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostApplication.h"
#include "Host/Documents/CHostDocuments.h"
#include "Platform/Photoshop/PICodes.h"

#include <cmath>
#include <optional>
#include <string>

namespace
{

using Host::CDescriptor;
using Host::CReference;
using Host::CValue;

// The helpers play one event each at the active document and return the host's code unchanged, so
// a test asserts on a step before it relies on its effect. Open must run first.
class HostEditEventsTest : public HostEngineFixture
{
protected:
    // A 20 x 10 RGB document with one layer (grey 0.2 inside 4..12 x 2..8, transparent around)
    // above the background, and one alpha channel at 0.6.
    void Open()
    {
        Host::CDocumentContent content = Host::CDocumentContent::Blank(20, 10, 72.0, Host::kModeRGB, 8);
        Host::CHostLayer layer;
        layer.name = "Grey";
        // Planes 0 to 2 carry the grey and plane 3 the layer's alpha. Samples are addressed from
        // the layer's own corner, so the document point (6, 4) is sample (2, 2) here, the one the
        // tests read.
        layer.pixels = Host::CPixelPlanes(8, 6, 4, 8);
        for (int32_t p = 0; p < 3; ++p)
            layer.pixels.Fill(p, 0.2);
        layer.pixels.Fill(3, 1.0);
        layer.left = 4;
        layer.top = 2;
        content.layers.Insert(1, layer);
        content.layers.Select(1);
        Host::CDocumentContent::Channel channel;
        channel.name = "Alpha 1";
        channel.plane = Host::CPixelPlanes(20, 10, 1, 8);
        channel.plane.Fill(0, 0.6);
        content.channels.push_back(channel);
        Host::CHostDocument record;
        record.title = "edit";
        Host::CDocumentEvents::OpenDocument(engine, std::move(record), std::move(content), "Open");
    }

    // Looks the record up again by id on each call and dereferences the result unchecked, so it
    // may only be called while a document is open.
    Host::CHostDocument& Active() { return *engine.Documents().Find(engine.Documents().Active()->id); }
    // Gives the content the document shows at the moment of the call. After an event a test calls
    // it again instead of relying on a reference it took before.
    Host::CDocumentContent const& Content() { return *Host::CDocumentEvents::ContentOf(Active()); }

    PIResult Play(PIFourCC event, std::optional<CDescriptor> const& descriptor = std::nullopt)
    {
        // Without a descriptor the engine gets a null pointer, which is not the same as the empty
        // CDescriptor that the paste tests pass on purpose.
        return engine.Play(event, descriptor ? &*descriptor : nullptr, kPIDialogSilent);
    }

    PIResult SelectAll()
    {
        CReference selection;
        selection.Append(CReference::Part::Property('Chnl', 'fsel'));
        CDescriptor descriptor;
        descriptor.Put('null', CValue::Reference(selection));
        descriptor.Put('T   ', CValue::Enumerated(kPIEnumOrdinal, 'Al  '));
        return Play('setd', descriptor);
    }

    PIResult SelectChannel(uint32_t index)
    {
        CReference channel;
        // Channel indexes count from 1 with the colour channels first, so in an RGB document the
        // first alpha channel is 4, while it is entry 0 of content.channels.
        channel.Append(CReference::Part::Index('Chnl', index));
        CDescriptor descriptor;
        descriptor.Put('null', CValue::Reference(channel));
        return Play('slct', descriptor);
    }

    PIResult SelectLayer(uint32_t index)
    {
        CReference layer;
        // Index 1 is the layer that Open inserts. The background is not counted: layers.Count() is
        // 1 after Open.
        layer.Append(CReference::Part::Index('Lyr ', index));
        CDescriptor descriptor;
        descriptor.Put('null', CValue::Reference(layer));
        return Play('slct', descriptor);
    }

    PIResult FillWhite()
    {
        CDescriptor descriptor;
        descriptor.Put('Usng', CValue::Enumerated('FlCn', 'Wht '));
        return Play('Fl  ', descriptor);
    }
};

TEST_F(HostEditEventsTest, APasteIntoATargetedAlphaChannelWritesItsGreyValueOverWhatItHolds)
{
    Open();
    ASSERT_EQ(SelectAll(), kPINoError);
    ASSERT_EQ(Play('copy'), kPINoError);
    ASSERT_EQ(SelectChannel(4), kPINoError); // after R, G and B
    ASSERT_EQ(SelectAll(), kPINoError);
    ASSERT_EQ(FillWhite(), kPINoError);
    // Taken by value, so these expectations describe the document as it stood between the fill and
    // the paste.
    Host::CDocumentContent const filled = Content();
    EXPECT_NEAR(filled.layers.At(1)->pixels.Get(0, 2, 2), 0.2, 1e-9) << "the fill went to the channel, not the layer";
    EXPECT_DOUBLE_EQ(filled.channels[0].plane.Get(0, 0, 0), 1.0);
    // Counted after the fill, so the comparison below shows that the paste alone adds exactly one
    // state.
    std::size_t const states = Active().history.States().size();
    ASSERT_EQ(Play('past', CDescriptor{}), kPINoError);
    Host::CDocumentContent const& pasted = Content();
    EXPECT_EQ(pasted.layers.Count(), 1) << "no new layer";
    Host::CPixelPlanes const& alpha = pasted.channels[0].plane;
    // The tolerance is one 8-bit level, enough for a rounding step when colour is turned into
    // grey. 0.2 is level 51 of 255, so 50 to 52 would pass.
    EXPECT_NEAR(alpha.Get(0, 6, 4), 0.2, 1.0 / 255) << "under the layer's grey";
    EXPECT_NEAR(alpha.Get(0, 1, 1), 1.0, 1.0 / 255) << "the transparent pixels leave the white";
    EXPECT_EQ(Active().history.States().size(), states + 1);
    EXPECT_EQ(Active().history.States().back().name, "Paste");
    // A layer selected again is targeted with its colour channels: the fill goes to its pixels.
    ASSERT_EQ(SelectLayer(1), kPINoError);
    // Zero means that no single channel is targeted any more. Without this reset a later fill
    // would still land in the alpha channel.
    EXPECT_EQ(Content().selectedChannel, 0);
}

TEST_F(HostEditEventsTest, APasteOverALayerMakesANewLayerAndACopyNeedsSomethingToCopy)
{
    Open();
    // This has to come before the copy, because the test relies on a clipboard that nothing has
    // filled yet.
    EXPECT_NE(Play('past', CDescriptor{}), kPINoError) << "the clipboard is empty";
    ASSERT_EQ(SelectAll(), kPINoError);
    ASSERT_EQ(Play('copy'), kPINoError);
    ASSERT_EQ(Play('past', CDescriptor{}), kPINoError);
    ASSERT_EQ(Content().layers.Count(), 2);
    // The pasted layer goes in above the targeted layer 1 and becomes the target itself.
    EXPECT_EQ(Content().layers.TargetIndex(), 2);
    EXPECT_NEAR(Content().layers.At(2)->AlphaAt(6, 4), 1.0, 1e-9);
    EXPECT_NEAR(Content().layers.At(2)->AlphaAt(1, 1), 0.0, 1e-9);
}

// Carries the engine into the suspended callback and its findings out again, since SuspendHistory
// passes just one untyped pointer. The undo code starts at -1, so a callback that returns before
// its undo cannot look like a success.
struct SuspendedWork
{
    Host::CHostEditor* engine;
    PIResult undo = -1;
    std::size_t statesAfterUndo = 0;
};

// Fills black, then white, then undoes once, all while history is suspended. A failing fill ends
// the callback with its code. The undo's code is stored and not returned, so the test can judge it
// apart from the suspension's own result.
PIResult TrimThenUndo(void* data)
{
    auto* work = static_cast<SuspendedWork*>(data);
    Host::CHostDocument& document = *work->engine->Documents().Find(work->engine->Documents().Active()->id);
    CDescriptor descriptor;
    descriptor.Put('Usng', CValue::Enumerated('FlCn', 'Blck'));
    if (PIResult code = work->engine->Play('Fl  ', &descriptor, kPIDialogSilent))
        return code;
    CDescriptor white;
    white.Put('Usng', CValue::Enumerated('FlCn', 'Wht '));
    if (PIResult code = work->engine->Play('Fl  ', &white, kPIDialogSilent))
        return code;
    work->undo = work->engine->Play('undo', nullptr, kPIDialogSilent);
    // Counted before the callback returns, while the sub-steps are still separate states.
    // Afterwards they are one state and the count could no longer tell how many the undo removed.
    work->statesAfterUndo = document.history.States().size();
    return kPINoError;
}

TEST_F(HostEditEventsTest, UndoInsideASuspendedStepTakesBackOnlyItsLastSubStep)
{
    Open();
    ASSERT_EQ(SelectAll(), kPINoError);
    std::size_t const before = Active().history.States().size();
    SuspendedWork work{&engine};
    CReference document;
    // The suspension names its document by id, not as the current target.
    document.Append(CReference::Part::Identifier('Dcmn', static_cast<uint32_t>(engine.Documents().Active()->id)));
    ASSERT_EQ(engine.SuspendHistory(document, TrimThenUndo, &work, "Step"), kPINoError);
    EXPECT_EQ(work.undo, kPINoError);
    EXPECT_EQ(work.statesAfterUndo, before + 1) << "the black fill stays, the white one went";
    auto const& states = Active().history.States();
    // The count is the same as inside the callback but for another reason: there the extra state
    // was the black fill, here it is the single state "Step" that stands for the suspended work.
    ASSERT_EQ(states.size(), before + 1);
    EXPECT_EQ(states.back().name, "Step");
    EXPECT_NEAR(Content().layers.At(1)->pixels.Get(0, 2, 2), 0.0, 1e-9) << "black, as the undo left it";

    // Outside a suspension undo toggles: back, then forward again.
    ASSERT_EQ(Play('undo'), kPINoError);
    EXPECT_NEAR(Content().layers.At(1)->pixels.Get(0, 2, 2), 0.2, 1e-9);
    ASSERT_EQ(Play('undo'), kPINoError);
    EXPECT_NEAR(Content().layers.At(1)->pixels.Get(0, 2, 2), 0.0, 1e-9);
}

TEST_F(HostEditEventsTest, TheApplicationsInterpolationMethodIsAnEnumerationOrAbsent)
{
    // Gives no value both when the query fails and when the descriptor lacks the key. The type
    // check is an EXPECT because a lambda that returns a value cannot contain an ASSERT, which
    // returns nothing.
    auto const interpolation = [&]() -> std::optional<PIFourCC> {
        CReference application;
        application.Append(CReference::Part::Enumerated(kPIClassApplication, kPIEnumOrdinal, kPIEnumTarget));
        CDescriptor properties;
        if (engine.Get(application, properties) != kPINoError)
            return std::nullopt;
        CValue const* value = properties.Find('IntM');
        if (value == nullptr)
            return std::nullopt;
        EXPECT_EQ(value->GetEnumType(), PIFourCC('Intp'));
        return value->GetEnumValue();
    };
    EXPECT_EQ(interpolation(), std::optional<PIFourCC>('Bcbc'));
    // Two of the methods are plain numbers and not four-character codes. They have to come back
    // unchanged as well.
    for (PIFourCC const method : {PIFourCC('Nrst'), PIFourCC('Blnr'), PIFourCC(794), PIFourCC(1105)})
    {
        engine.Application().SetInterpolation(method);
        EXPECT_EQ(interpolation(), std::optional<PIFourCC>(method));
    }
    engine.Application().RemoveInterpolation();
    EXPECT_EQ(interpolation(), std::nullopt);
}

TEST_F(HostEditEventsTest, ScalingATextLayerKeepsItATextLayer)
{
    Host::CDocumentContent content = Host::CDocumentContent::Blank(40, 20, 72.0, Host::kModeRGB, 8);
    Host::CHostLayer text;
    text.name = "Label";
    // Only the kind marks this layer as text. Its pixels are filled in by hand, so the scaling has
    // something with bounds to work on.
    text.kind = Host::CHostLayer::EKind::eText;
    text.pixels = Host::CPixelPlanes(10, 4, 4, 8);
    text.pixels.Fill(3, 1.0);
    text.left = 2;
    text.top = 3;
    content.layers.Insert(1, text);
    content.layers.Select(1);
    Host::CHostDocument record;
    record.title = "text";
    Host::CDocumentEvents::OpenDocument(engine, std::move(record), std::move(content), "Open");

    CReference target;
    target.Append(CReference::Part::Enumerated('Lyr ', kPIEnumOrdinal, kPIEnumTarget));
    CDescriptor descriptor;
    descriptor.Put('null', CValue::Reference(target));
    // Width and height are scaled by separate percentages: 10 pixels at 200 percent give 20, and 4
    // pixels at 150 percent give 6. Unequal factors would reveal a mix-up of the two axes.
    descriptor.Put('Wdth', CValue::UnitFloat(kPIUnitPercent, 200.0));
    descriptor.Put('Hght', CValue::UnitFloat(kPIUnitPercent, 150.0));
    ASSERT_EQ(Play('Trnf', descriptor), kPINoError);
    Host::CHostLayer const& scaled = *Content().layers.At(1);
    EXPECT_EQ(scaled.kind, Host::CHostLayer::EKind::eText);
    EXPECT_EQ(scaled.name, "Label");
    EXPECT_EQ(scaled.Bounds().Width(), 20);
    EXPECT_EQ(scaled.Bounds().Height(), 6);
}

} // namespace
