/*
 * Drives the action control wrapper against an emulated editor and checks both sides of a call:
 * what the caller gets back, and what the editor recorded. Tests first prepare the engine with an
 * executor, an answerer or a forced failure, then call the wrapper and read the history, plays,
 * notifiers and call counts. Strings and references are counted after SuspendHistory, on success,
 * cancel and failure alike, because the wrapper creates temporary editor objects that it must give
 * back on each of those paths.
 */
#include "PhotoshopSuitesFixture.h"

#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPIActionRef.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSCancelException.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Engine/CReference.h"

#include <string>

namespace
{

using Common::Photoshop::CPIActionDesc;
using Common::Photoshop::CPIActionRef;
using Common::Photoshop::CPSActionControl;
using Common::Photoshop::CPSCancelException;
using Common::Photoshop::CPSException;
using Host::CDescriptor;
using Host::CReference;

// Shared between a test and RunStep through the untyped data pointer: the test sets the result to
// return and afterwards reads how often the callback ran.
struct Step
{
    int runs = 0;
    int32_t result = 0;
};

// Callback for SuspendHistory. It counts the run before playing, so that runs stays 0 only if the
// editor never called it. Play reports failure by throwing, so the chosen result is returned only
// when 'Crop' succeeded.
PIResult RunStep(void* data)
{
    auto* step = static_cast<Step*>(data);
    ++step->runs;
    CPSActionControl::Play('Crop', nullptr, 2, nullptr);
    return step->result;
}

class PSActionControlTest : public PhotoshopSuitesFixture
{
protected:
    void SetUp() override
    {
        PhotoshopSuitesFixture::SetUp();
        // Each 'Crop' adds a state under its own name, which lets a test see whether that state
        // was folded into the suspended one.
        engine.RegisterExecutor('Crop', [](Host::CPlayContext& context) {
            context.AddHistoryState("Crop");
            return kPINoError;
        });
    }

    int Releases() const { return engine.CallCount("ZString.Release"); }
};

// Both 0 and -128 are ordinary return values of SuspendHistory. Other codes throw, as the next
// test shows.
TEST_F(PSActionControlTest, SuspendHistoryHandsBackDoneOrCancelled)
{
    Host::CHostDocument const document; // a History step needs an open document
    engine.Documents().Open(document);
    Step done;
    EXPECT_EQ(CPSActionControl::SuspendHistory(RunStep, &done, "Georeference", nullptr), 0);
    EXPECT_EQ(done.runs, 1);
    // The callback's "Crop" state does not appear by itself: one state remains, and it carries the
    // name given to SuspendHistory.
    ASSERT_EQ(engine.History().States().size(), 1u);
    EXPECT_EQ(engine.History().States()[0].name, "Georeference");

    Step cancelled;
    cancelled.result = -128;
    EXPECT_EQ(CPSActionControl::SuspendHistory(RunStep, &cancelled, "Georeference", nullptr), -128);
    // A cancelled step leaves no state behind.
    EXPECT_EQ(engine.History().States().size(), 1u);

    // One name string per call, so two calls need two releases, the cancelled one included.
    EXPECT_EQ(Releases(), 2);
    EXPECT_EQ(engine.ZStringCount(), 0u);
    EXPECT_EQ(engine.ReferenceCount(), 0u);
}

// The name has to be converted to an editor string before history can be suspended, so a failure
// is forced at each of these two steps in turn.
TEST_F(PSActionControlTest, SuspendHistoryThrowsOtherCodesAndStillReleasesItsName)
{
    engine.FailCall("ActionControl.SuspendHistory", -25922);
    Step step;
    try
    {
        CPSActionControl::SuspendHistory(RunStep, &step, "Crop to selection", nullptr);
        FAIL() << "no exception";
    }
    catch (CPSException const& error)
    {
        EXPECT_EQ(error.GetErrorCode(), -25922);
        EXPECT_EQ(error.GetString().toStdString(), "[Adobe PS error]: Reference not found.");
    }
    EXPECT_EQ(step.runs, 0);
    EXPECT_EQ(Releases(), 1);
    EXPECT_EQ(engine.ZStringCount(), 0u);
    EXPECT_EQ(engine.ReferenceCount(), 0u);

    // Now the conversion itself fails. The suspend count below stays at 1, the call from the first
    // half, because the wrapper throws before it reaches the suite.
    engine.FailCall("ZString.MakeFromCString", 'Parm');
    try
    {
        CPSActionControl::SuspendHistory(RunStep, &step, "Crop", nullptr);
        FAIL() << "no exception";
    }
    catch (CPSException const& error)
    {
        EXPECT_EQ(error.GetErrorCode(), int32_t('Parm'));
    }
    EXPECT_EQ(engine.CallCount("ActionControl.SuspendHistory"), 1);
}

TEST_F(PSActionControlTest, SuspendHistoryTargetsTheGivenDocumentAndLeavesItToTheCaller)
{
    CReference seen;
    // Captures the document reference the editor resolves during SuspendHistory, which shows what
    // the wrapper really passed.
    engine.RegisterAnswerer('Dcmn', [&](CReference const& document, CDescriptor&) {
        seen = document;
        return kPINoError;
    });
    Step step;
    CPSActionControl::SuspendHistory(RunStep, &step, "Step", nullptr);
    // A null document becomes a reference to the current target document.
    EXPECT_EQ(seen.ToText(), "['Dcmn' 'Enmr' 'Ordn' 'Trgt']");

    CPIActionRef document(true);
    document.PutIdentifier('Dcmn', 219);
    CPSActionControl::SuspendHistory(RunStep, &step, "Step", document);
    EXPECT_EQ(seen.ToText(), "['Dcmn' 'Idnt' 219]");
    // The caller's reference must still exist in the engine afterwards; only a reference the
    // wrapper made for itself may be freed by it.
    EXPECT_NE(engine.FindReference(document), nullptr);
}

// Unlike SuspendHistory, which returns -128, Play turns it into an exception of its own type, so
// callers can tell a user's cancel from an error.
TEST_F(PSActionControlTest, CancelledPlayReachesTheCallerAsACancel)
{
    engine.FailCall("ActionControl.Play", -128);
    try
    {
        CPSActionControl::Play('Crop', nullptr, 2, nullptr);
        FAIL() << "no exception";
    }
    catch (CPSCancelException const& error)
    {
        EXPECT_TRUE(error.IsCancel());
        EXPECT_EQ(error.GetErrorCode(), -128);
        // This is the text a plain CPSException gives for -128.
        EXPECT_NE(error.GetString().toStdString(), "An unknown error has occurred.");
    }

    try
    {
        // No executor is registered for 'Zzzz', and the forced failure was used up by the first
        // Play, so this error comes from the event lookup.
        CPSActionControl::Play('Zzzz', nullptr, 2, nullptr);
        FAIL() << "no exception";
    }
    catch (CPSException const& error)
    {
        EXPECT_FALSE(error.IsCancel());
        EXPECT_EQ(error.GetString().toStdString(), "[Adobe PS error]: Event is not available.");
    }
}

TEST_F(PSActionControlTest, PlayPassesTheDescriptorAndHandsBackTheResult)
{
    // Copies the incoming parameters and adds one key, so the result text proves both directions
    // at once: 'Wdth' arrived at the editor and 'Rltv' came back.
    engine.RegisterExecutor('CnvS', [](Host::CPlayContext& context) {
        CDescriptor result = context.Descriptor();
        result.Put('Rltv', Host::CValue::Boolean(true));
        context.SetResult(result);
        return kPINoError;
    });
    CPIActionDesc const parameters(true);
    parameters.PutUnitFloat('Wdth', '#Pxl', 640);
    _ADsc* raw = nullptr;
    CPSActionControl::Play('CnvS', parameters, 2, &raw);
    CPIActionDesc const result(raw, true);
    EXPECT_EQ(engine.FindDescriptor(result)->ToText(), "{'Wdth': 'UntF' '#Pxl' 640, 'Rltv': 'bool' true}");
    EXPECT_EQ(engine.Plays().back().options, 2);
}

TEST_F(PSActionControlTest, StringIdsConvertOrThrow)
{
    uint32_t const rasterize = CPSActionControl::StringIDToTypeID("rasterizeLayer");
    EXPECT_EQ(rasterize, *engine.StringIds().TypeId("rasterizeLayer"));
    // The name has 14 characters and needs 15 bytes with its terminator, so it fits.
    char buffer[32];
    CPSActionControl::TypeIDToStringID(rasterize, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "rasterizeLayer");
    EXPECT_THROW(CPSActionControl::StringIDToTypeID("notAnId"), CPSException);
}

// The data pointer must be the address of an int that outlives the registration.
void Count(PIFourCC, _ADsc*, int32_t, void* data)
{
    ++*static_cast<int*>(data);
}

// Registering the same plug-in and event twice keeps two entries, so one idle pass calls Count
// twice. A single RemoveNotify by name then clears both, including the one added by type ID.
TEST_F(PSActionControlTest, NotifiersByStringIdAndByTypeIdAreTheSame)
{
    SPPlugin* plugin = engine.AddPlugin("Orvella", "/opt/Orvella.plugin");
    int calls = 0;
    CPSActionControl::AddNotify(plugin, "idle", Count, &calls);
    CPSActionControl::AddNotify(plugin, CPSActionControl::StringIDToTypeID("idle"), Count, &calls);
    ASSERT_EQ(engine.Notifiers().Entries().size(), 2u);
    EXPECT_EQ(engine.Notifiers().Entries()[0].event, engine.Notifiers().Entries()[1].event);
    engine.RunIdle();
    EXPECT_EQ(calls, 2);

    CPSActionControl::RemoveNotify(plugin, "idle");
    EXPECT_TRUE(engine.Notifiers().Entries().empty());
    EXPECT_THROW(CPSActionControl::AddNotify(plugin, "notAnId", Count, &calls), CPSException);
    // Still 2: an unknown name fails in the ID conversion and never reaches AddNotify in the
    // suite.
    EXPECT_EQ(engine.CallCount("ActionControl.AddNotify"), 2);
}

TEST_F(PSActionControlTest, FullPathToAliasGivesTheSuitesAnswer)
{
    // Starts as a non-null pointer to itself, so the text comparison can only match if the call
    // replaced it.
    char** alias = reinterpret_cast<char**>(&alias);
    EXPECT_EQ(Common::Photoshop::FullPathToAlias("/maps/a.tif", alias), 0);
    ASSERT_NE(alias, nullptr);
    EXPECT_STREQ(*alias, "/maps/a.tif");
    // The pointer still holds the first alias here, so null afterwards shows that a failed call
    // clears it. The code is returned, not thrown.
    engine.FailCall("Alias.NewAliasFromPath", -108);
    EXPECT_EQ(Common::Photoshop::FullPathToAlias("/maps/a.tif", alias), -108);
    EXPECT_EQ(alias, nullptr);
}

} // namespace
