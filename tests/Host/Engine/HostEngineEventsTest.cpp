/*
 * Follows an event through the engine: an executor does the work, the notifiers then hear of it,
 * and the caller gets the result. The tests register small executors and answerers as lambdas and
 * use Record as the notifier; it appends to the one vector heard, so the order of its entries is
 * the order of delivery. The remaining tests cover string IDs, idle, property reads through Get,
 * and how SuspendHistory folds or undoes the plays made inside it. History and the dirty flag
 * serve as evidence of what a play left behind.
 */
#include "HostEngineFixture.h"

#include "Host/Documents/CHostDocuments.h"
#include "Host/Engine/CReference.h"
#include "Platform/Photoshop/PICodes.h"

#include <string>
#include <vector>

namespace
{

using Host::CDescriptor;
using Host::CReference;
using Host::CValue;

// One delivery to a notifier. The descriptor is kept as text because its handle is gone once the
// delivery is over.
struct Heard
{
    PIFourCC event;
    std::string descriptor;
    int32_t options;
    std::string listener;
};

// Goes through AddNotify as the untyped data pointer, so a Listener must stay alive as long as its
// notifier may be called.
struct Listener
{
    std::string name;
    std::vector<Heard>* heard;
};

// The suite takes a plain function, so the engine is reached through Current() and the listener
// through data. A handle the engine does not know is recorded as "?".
void Record(PIFourCC event, _ADsc* descriptor, int32_t options, void* data)
{
    auto* listener = static_cast<Listener*>(data);
    CDescriptor const* model = Host::CHostEngine::Current().FindDescriptor(descriptor);
    listener->heard->push_back(Heard{event, model ? model->ToText() : "?", options, listener->name});
}

class HostEngineEventsTest : public HostEngineFixture
{
protected:
    void SetUp() override
    {
        // This 'Crop' does nothing but add a History state, so it succeeds without a selection and
        // leaves something to count.
        engine.RegisterExecutor('Crop', [](Host::CPlayContext& context) {
            context.AddHistoryState("Crop");
            return kPINoError;
        });
    }

    // The listeners share this vector, so one test can see in which order they were called.
    std::vector<Heard> heard;
    Listener all{"all", &heard};
    Listener crop{"crop", &heard};
    Listener trim{"trim", &heard};
    SPPlugin* plugin = engine.AddPlugin("Orvella", "/opt/Orvella.plugin");
};

TEST_F(HostEngineEventsTest, PlayNotifiesAllAndPerEventNotifiersWithTheDescriptor)
{
    ASSERT_EQ(control->AddNotify(plugin, 'All ', Record, &all), 0);
    ASSERT_EQ(control->AddNotify(plugin, 'Crop', Record, &crop), 0);
    ASSERT_EQ(control->AddNotify(plugin, 'Trim', Record, &trim), 0);

    _ADsc* d = engine.NewDescriptor();
    descriptors->PutUnitFloat(d, 'Angl', '#Ang', 90);
    _ADsc* result = nullptr;
    ASSERT_EQ(control->Play(&result, 'Crop', d, 2), 0);

    // The listener for 'Trim' stays silent. The two that hear the play are called in the order
    // they were registered.
    ASSERT_EQ(heard.size(), 2u);
    for (Heard const& h : heard)
    {
        EXPECT_EQ(h.event, PIFourCC('Crop'));
        EXPECT_EQ(h.descriptor, "{'Angl': 'UntF' '#Ang' 90}");
        EXPECT_EQ(h.options, 2);
    }
    EXPECT_EQ(heard[0].listener, "all");
    EXPECT_EQ(heard[1].listener, "crop");
    EXPECT_EQ(engine.History().States().size(), 1u);
    // The notifiers' copies are the editor's and are gone again.
    EXPECT_EQ(engine.DescriptorCount(), 1u);
}

TEST_F(HostEngineEventsTest, FailedOrUnknownPlaysNotifyNobody)
{
    control->AddNotify(plugin, 'All ', Record, &all);
    // This executor exists but fails, while 'Zzzz' has none; the two cases return different codes
    // and neither reaches a notifier.
    engine.RegisterExecutor('Trim', [](Host::CPlayContext&) { return kPIReferenceNotFound; });
    _ADsc* result = nullptr;
    EXPECT_EQ(control->Play(&result, 'Zzzz', nullptr, 2), kPIEventNotAvailable);
    EXPECT_EQ(control->Play(&result, 'Trim', nullptr, 2), kPIReferenceNotFound);
    // Makes the next Play fail before any work. It holds for one call: the same play succeeds a
    // few lines below.
    engine.FailCall("ActionControl.Play", kPIUserCanceled);
    EXPECT_EQ(control->Play(&result, 'Crop', nullptr, 2), kPIUserCanceled);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(control->Play(&result, 'Crop', nullptr, 2), 0);
    EXPECT_EQ(heard.size(), 1u);
}

// The executor sets two separate descriptors: one for the notifiers and one for the caller of
// Play.
TEST_F(HostEngineEventsTest, ExecutorChoosesTheNotifiedDescriptorAndTheResult)
{
    engine.RegisterExecutor('Mk  ', [](Host::CPlayContext& context) {
        // The play passes no descriptor, and the executor sees an empty one, so 'LyrI' is the
        // whole of what is heard.
        CDescriptor notified = context.Descriptor();
        notified.Put('LyrI', CValue::Integer(5));
        context.SetNotifiedDescriptor(notified);
        CDescriptor result;
        result.Put('LyrI', CValue::Integer(5));
        context.SetResult(result);
        return kPINoError;
    });
    control->AddNotify(plugin, 'Mk  ', Record, &crop);
    _ADsc* result = nullptr;
    ASSERT_EQ(control->Play(&result, 'Mk  ', nullptr, 2), 0);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].descriptor, "{'LyrI': 'long' 5}");
    ASSERT_NE(result, nullptr);
    int32_t id = 0;
    EXPECT_EQ(descriptors->GetInteger(result, 'LyrI', &id), 0);
    EXPECT_EQ(id, 5);
}

TEST_F(HostEngineEventsTest, NotifierRemovedDuringDeliveryIsNotCalled)
{
    // The lambda has to convert to a plain function pointer and so cannot capture; a static can be
    // used without capturing. It is assigned separately because a static's initializer would run
    // just once.
    static SPPlugin* s_plugin;
    s_plugin = plugin;
    auto const removeCrop = [](PIFourCC, _ADsc*, int32_t, void*) {
        Host::CHostEngine::Current().Notifiers().Remove(s_plugin, 'Crop');
    };
    // Registered first and so called first: it removes the 'Crop' notifier before that one's turn.
    // A delivery that walked a copy of the list without checking it again would still call Record.
    control->AddNotify(plugin, 'All ', removeCrop, nullptr);
    control->AddNotify(plugin, 'Crop', Record, &crop);
    ASSERT_EQ(engine.Play('Crop', nullptr, 2), 0);
    EXPECT_TRUE(heard.empty());
}

TEST_F(HostEngineEventsTest, RemoveNotifyTakesThePluginsNotifiersForThatEventOnly)
{
    SPPlugin* other = engine.AddPlugin("Other", "/opt/Other.plugin");
    control->AddNotify(plugin, 'Crop', Record, &crop);
    control->AddNotify(plugin, 'All ', Record, &all);
    // A second plug-in's notifier for the same event, with the trim listener lent to it to tell it
    // apart in heard.
    control->AddNotify(other, 'Crop', Record, &trim);
    ASSERT_EQ(control->RemoveNotify(plugin, 'Crop'), 0);
    engine.Play('Crop', nullptr, 2);
    ASSERT_EQ(heard.size(), 2u);
    // The plug-in's own 'All ' notifier survives the removal, and so does the other plug-in's for
    // 'Crop'.
    EXPECT_EQ(heard[0].listener, "all");
    EXPECT_EQ(heard[1].listener, "trim");
}

TEST_F(HostEngineEventsTest, StringIdsRoundTripAndUnknownOnesFail)
{
    for (char const* id : {"rasterizeLayer", "idle", "layerSectionStart", "targetChannels", "hdrtype2"})
    {
        PIFourCC type = 0;
        ASSERT_EQ(control->StringIDToTypeID(id, &type), 0) << id;
        // The top byte stays zero, which keeps these ids apart from four-character codes such as
        // 'Crop', whose first letter fills that byte.
        EXPECT_EQ(type >> 24, 0u) << id;
        char back[64];
        ASSERT_EQ(control->TypeIDToStringID(type, back, sizeof back), 0) << id;
        EXPECT_STREQ(back, id);
        // Three bytes hold none of these names with its zero; even "idle" needs five. The call
        // fails instead of cutting the name short.
        EXPECT_EQ(control->TypeIDToStringID(type, back, 3), kPIParameterMissing) << id;
    }
    PIFourCC rasterize = 0, idle = 0;
    control->StringIDToTypeID("rasterizeLayer", &rasterize);
    control->StringIDToTypeID("idle", &idle);
    EXPECT_NE(rasterize, idle);
    PIFourCC type = 0;
    // An unknown name is not given a new id on the spot; the lookup fails.
    EXPECT_EQ(control->StringIDToTypeID("noSuchThing", &type), kPIParameterMissing);
    char back[64];
    // A four-character code has no string to give back.
    EXPECT_EQ(control->TypeIDToStringID('Crop', back, sizeof back), kPIParameterMissing);
}

// A plug-in played by the script hears the script's plays, not the plays it makes itself; a notifier
// registered while a play runs hears the plays of that depth.
TEST_F(HostEngineEventsTest, NotifiersHearThePlaysOfTheDepthTheyWereRegisteredAt)
{
    Listener inner{"inner", &heard};
    engine.RegisterExecutor('Plug', [&](Host::CPlayContext&) {
        // Registers inner on the first run, when the count is just the one notifier added below,
        // and not again if the event is played once more.
        if (engine.Notifiers().Count('All ') < 2)
            control->AddNotify(plugin, 'All ', Record, &inner);
        CDescriptor nothing;
        control->Play(nullptr, 'Crop', engine.NewDescriptor(nothing), kPIDialogSilent);
        return kPINoError;
    });
    ASSERT_EQ(control->AddNotify(plugin, 'All ', Record, &all), 0);
    ASSERT_EQ(engine.Play('Plug', nullptr, kPIDialogSilent), 0);
    // The inner 'Crop' reaches inner alone, since all was registered outside the play. 'Plug' is
    // announced after its executor returns, so it comes second, and inner, registered one level
    // deeper, does not hear it.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].listener, "inner");
    EXPECT_EQ(heard[0].event, PIFourCC('Crop'));
    EXPECT_EQ(heard[1].listener, "all");
    EXPECT_EQ(heard[1].event, PIFourCC('Plug'));
}

// 'All ' does not include idle: a notifier has to ask for the idle event by its own id.
TEST_F(HostEngineEventsTest, IdleHeardOnlyByIdleNotifiers)
{
    PIFourCC idle = 0;
    control->StringIDToTypeID("idle", &idle);
    ASSERT_EQ(control->AddNotify(plugin, 'All ', Record, &all), 0);
    engine.RunIdle();
    EXPECT_TRUE(heard.empty());
}

TEST_F(HostEngineEventsTest, IdleCallsTheNotifiersOfTheIdleEvent)
{
    PIFourCC idle = 0;
    control->StringIDToTypeID("idle", &idle);
    // The id comes from the string table, since idle has no four-character code here.
    control->AddNotify(plugin, idle, Record, &crop);
    engine.RunIdle();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].event, idle);
}

TEST_F(HostEngineEventsTest, GetAnswersPropertiesThroughTheClassAnswerer)
{
    // Puts in all its properties whatever was asked for; picking out the requested one is left to
    // the engine. Only an index other than 1 is refused, so the 'Trgt' form below passes.
    engine.RegisterAnswerer('Dcmn', [](CReference const& object, CDescriptor& properties) {
        if (object.First().form == kPIFormIndex && object.First().index != 1)
            return kPIReferenceNotFound;
        properties.Put('Ttl ', CValue::Text("map.tif"));
        properties.Put('DocI', CValue::Integer(219));
        return kPINoError;
    });

    CReference whole;
    whole.Append(CReference::Part::Enumerated('Dcmn', 'Ordn', 'Trgt'));
    _ADsc* result = nullptr;
    // No property part in the reference, so both properties come back.
    ASSERT_EQ(control->Get(&result, engine.NewReference(whole)), 0);
    EXPECT_EQ(engine.FindDescriptor(result)->Count(), 2u);

    CReference title;
    title.Append(CReference::Part::Property('Prpr', 'Ttl '));
    title.Append(CReference::Part::Index('Dcmn', 1));
    ASSERT_EQ(control->Get(&result, engine.NewReference(title)), 0);
    // The property part narrows the answer to that one key.
    EXPECT_EQ(engine.FindDescriptor(result)->ToText(), "{'Ttl ': 'TEXT' \"map.tif\"}");

    CReference missingProperty;
    missingProperty.Append(CReference::Part::Property('Prpr', 'fsel'));
    missingProperty.Append(CReference::Part::Index('Dcmn', 1));
    // A property the answerer does not supply is no error: the call succeeds with an empty
    // descriptor, so callers have to look for the key.
    ASSERT_EQ(control->Get(&result, engine.NewReference(missingProperty)), 0);
    EXPECT_EQ(engine.FindDescriptor(result)->Count(), 0u);

    CReference missingDocument;
    missingDocument.Append(CReference::Part::Index('Dcmn', 2));
    // The answerer's own error code comes through to the caller.
    EXPECT_EQ(control->Get(&result, engine.NewReference(missingDocument)), kPIReferenceNotFound);

    // A property whose class is not 'Prpr' goes to the answerer of that class. It gets the whole
    // reference, as the echoed text shows, and its 'Nm  ' comes back although 'Bckg' was asked
    // for.
    engine.RegisterAnswerer('BckL', [](CReference const& object, CDescriptor& properties) {
        properties.Put('Nm  ', CValue::Text(object.ToText()));
        return kPINoError;
    });
    CReference background;
    background.Append(CReference::Part::Property('BckL', 'Bckg'));
    background.Append(CReference::Part::Index('Dcmn', 1));
    ASSERT_EQ(control->Get(&result, engine.NewReference(background)), 0);
    EXPECT_EQ(engine.FindDescriptor(result)->ToText(), "{'Nm  ': 'TEXT' \"['BckL' 'prop' 'Bckg', 'Dcmn' 'indx' 1]\"}");

    CReference noAnswerer;
    noAnswerer.Append(CReference::Part::Index('Lyr ', 1));
    // A class for which this test registers no answerer gives the same code as a missing object.
    EXPECT_EQ(control->Get(&result, engine.NewReference(noAnswerer)), kPIReferenceNotFound);
}

// What PlayCrops is to do, passed through SuspendHistory's data pointer: the number of plays, and
// the result that decides whether they are kept.
struct Work
{
    PIActionControlSuite2 const* control;
    int plays;
    PIResult result;
};

// Returns the result set beforehand, whatever the plays themselves returned, so a test can cancel
// after real changes.
PIResult PlayCrops(void* data)
{
    auto* work = static_cast<Work*>(data);
    for (int i = 0; i < work->plays; ++i)
        work->control->Play(nullptr, 'Crop', nullptr, 2);
    return work->result;
}

TEST_F(HostEngineEventsTest, SuspendHistoryFoldsTheWorkIntoOneNamedState)
{
    Host::CHostDocument const open; // a History step needs an open document
    engine.Documents().Open(open);
    CReference document;
    document.Append(CReference::Part::Enumerated('Dcmn', 'Ordn', 'Trgt'));
    _ARef* target = engine.NewReference(document);
    PIZString name = engine.NewZString(u"Georeference");

    // One state of its own before the suspended work, to show that the folding leaves earlier
    // states alone.
    engine.Play('Crop', nullptr, 2);
    Work done{control, 3, 0};
    ASSERT_EQ(control->SuspendHistory(target, PlayCrops, &done, name), 0);
    // The three crops count as one state: 1 + 1 = 2, where unsuspended plays would have given 4.
    ASSERT_EQ(engine.History().States().size(), 2u);
    EXPECT_EQ(engine.History().States()[1].name, "Georeference");

    // A cancelled work leaves no state: what it did is undone.
    Work cancelled{control, 2, kPIUserCanceled};
    EXPECT_EQ(control->SuspendHistory(target, PlayCrops, &cancelled, name), kPIUserCanceled);
    ASSERT_EQ(engine.History().States().size(), 2u);
    EXPECT_EQ(engine.History().States()[1].name, "Georeference");
    // Cancelled before any play. There is nothing to undo, so the state before it must not be
    // removed in its place.
    Work cancelledEarly{control, 0, kPIUserCanceled};
    EXPECT_EQ(control->SuspendHistory(target, PlayCrops, &cancelledEarly, name), kPIUserCanceled);
    EXPECT_EQ(engine.History().States().size(), 2u);

    // The call fails before the work starts; had PlayCrops run and been kept, there would be a
    // third state.
    engine.FailCall("ActionControl.SuspendHistory", kPIReferenceNotFound);
    Work notRun{control, 1, 0};
    EXPECT_EQ(control->SuspendHistory(target, PlayCrops, &notRun, name), kPIReferenceNotFound);
    EXPECT_EQ(engine.History().States().size(), 2u);

    CReference layer;
    layer.Append(CReference::Part::Index('Lyr ', 1));
    // The target has to be a document; a reference to a layer is refused.
    EXPECT_EQ(control->SuspendHistory(engine.NewReference(layer), PlayCrops, &done, name), kPIReferenceNotFound);
}

// A plug-in's change of the document (a History state it adds, a work under a suspended History
// that ends) leaves changes to save; a cancelled work leaves the document as clean as it was.
TEST_F(HostEngineEventsTest, APluginsChangeLeavesTheDocumentWithChangesToSave)
{
    Host::CHostDocument const open;
    int32_t const id = engine.Documents().Open(open);
    // Looks the document up at each use, so no pointer into the list is held across the plays.
    auto const dirty = [&] { return engine.Documents().Find(id)->dirty; };
    CReference document;
    document.Append(CReference::Part::Enumerated('Dcmn', 'Ordn', 'Trgt'));
    _ARef* target = engine.NewReference(document);
    PIZString name = engine.NewZString(u"Transform");
    ASSERT_FALSE(dirty());
    // The cancelled work comes first, while the document is still clean, so a dirty flag it left
    // behind would show.
    Work cancelled{control, 2, kPIUserCanceled};
    EXPECT_EQ(control->SuspendHistory(target, PlayCrops, &cancelled, name), kPIUserCanceled);
    EXPECT_FALSE(dirty());
    Work done{control, 1, 0};
    ASSERT_EQ(control->SuspendHistory(target, PlayCrops, &done, name), 0);
    EXPECT_TRUE(dirty());
    // Cleared by hand, as nothing is saved here, so that the plain play below can be seen to set
    // it again without a suspended History.
    engine.Documents().Find(id)->dirty = false;
    engine.Play('Crop', nullptr, 2);
    EXPECT_TRUE(dirty());
}

} // namespace
