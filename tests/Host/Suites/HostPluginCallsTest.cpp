/*
 * Checks how playing an event reaches a plug-in's entry function, what the entry is handed and how
 * its answer comes back, and also covers the plug-in list suites and the layout of the filter
 * record. The entry functions write what they receive into one shared log and read from it the
 * flags that script their behaviour. A test registers a plug-in under an event code, sets the
 * flags, plays the event and then compares the log. The fixture clears the log before each test,
 * so flags have to be set inside the test body.
 */
#include "HostEngineFixture.h"

#include "Host/Engine/CDescriptorCodec.h"
#include "Host/Suites/CFilterRecordBuilder.h"
#include "Host/Suites/CPluginCalls.h"
#include "Host/Suites/CSPSuites.h"
#include "Platform/Photoshop/PICodes.h"
#include "Platform/Photoshop/PIResults.h"
#include "Platform/Photoshop/SPSuites.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using Host::CDescriptor;
using Host::CValue;

// The first two are the events the tests register their plug-ins under, the third is the key that
// holds the integer in every descriptor built by Command.
constexpr PIFourCC kOwnEvent = 'ATr ';
constexpr PIFourCC kOtherEvent = 'ASCS';
constexpr PIFourCC kKeyCommand = 'HLkC';

// What the entries below saw; reset by each test.
struct SEntryLog
{
    std::vector<std::string> calls;
    std::vector<SPPlugin*> selves;
    // Holds copies, so they can still be compared after the engine has freed the descriptors that
    // were played.
    std::vector<CDescriptor> descriptors;
    std::vector<int32_t> playInfos;
    // The plug-in's data word as seen at the start selector, after the entry has raised it, and
    // noted only when a descriptor came along.
    std::vector<std::size_t> dataAtStart;
    // The globals pointer as each call found it, before the entry overwrote it.
    std::vector<void*> globals;
    PIResult answer = kPINoError;
    // The default of -1 matches none of the selectors the tests expect, so nothing fails unless a
    // test picks one.
    int16_t failingSelector = -1;
    bool replaceDescriptor = false;
    // Good for one nested play: the entry clears it before it plays the other event.
    bool playOther = false;
    FilterRecord record{};
};

// Global because the entries are plain functions and get no pointer to the test that registered
// them.
SEntryLog g_log;

// Builds a descriptor with a single integer, so the tests can tell one from another by its number
// when they compare the text forms.
CDescriptor Command(int32_t value)
{
    CDescriptor descriptor;
    descriptor.Put(kKeyCommand, CValue::Integer(value));
    return descriptor;
}

// Logs the call first and only then acts on the flags, so a call is recorded even when the nested
// play fails or the scripted answer is an error. The message must be an actions message with its
// parameter block set, as both are read unchecked.
PIResult AutomationEntry(char const* caller, char const* selector, void* message)
{
    auto* const actions = static_cast<PSActionsPlugInMessage*>(message);
    Host::CHostEngine& engine = Host::CHostEngine::Current();
    g_log.calls.push_back(std::string(caller) + "/" + selector);
    g_log.selves.push_back(actions->d.self);
    g_log.globals.push_back(actions->d.globals);
    // Leaves a known address behind after the old value has been logged. If the next call logs
    // this address, the globals were kept between calls.
    actions->d.globals = &g_log;
    g_log.playInfos.push_back(actions->actionParameters->playInfo);
    // A descriptor the engine does not know gives null and adds nothing, so the tests check the
    // number of entries before they index them.
    if (CDescriptor const* played = engine.FindDescriptor(actions->actionParameters->descriptor))
        g_log.descriptors.push_back(*played);
    if (g_log.playOther)
    {
        // Cleared before the play, because the other event may be served by this same function,
        // which would otherwise play it again without end.
        g_log.playOther = false;
        CDescriptor const inner = Command(2);
        PIResult const nested = engine.Play(kOtherEvent, &inner, kPIDialogSilent);
        // A failed nested play becomes this entry's own answer, and the descriptor is then left as
        // it was.
        if (nested != kPINoError)
            return nested;
    }
    if (g_log.replaceDescriptor)
    {
        // Records another descriptor in place of the played one, as a command plug-in does.
        engine.FreeDescriptor(actions->actionParameters->descriptor);
        // The new descriptor is not freed here. It goes back through the parameter block, and the
        // test expects it as the play's result and then no descriptors left in the engine.
        actions->actionParameters->descriptor = engine.NewDescriptor(Command(99));
    }
    return g_log.answer;
}

// Serves every selector of a filter play. It raises the data word on each call, which lets a test
// see whether the word lasts from one play to the next, and it answers with a cancel only for the
// selector chosen in the log.
void FilterEntry(int16_t selector, FilterRecord* record, int32_t* data, int16_t* result)
{
    Host::CHostEngine& engine = Host::CHostEngine::Current();
    g_log.calls.push_back("filter " + std::to_string(selector));
    g_log.selves.push_back(record->plugInRef);
    // Copies the record's fields but not what its pointers refer to, so after the play only plain
    // values and addresses should be read from it.
    g_log.record = *record;
    ++*data;
    PIDescriptorParameters* const parameters = record->descriptorParameters;
    g_log.playInfos.push_back(parameters->playInfo);
    if (selector == kPIFilterSelectorStart && parameters->descriptor != nullptr)
    {
        g_log.dataAtStart.push_back(static_cast<std::size_t>(*data));
        // Unlike an automation plug-in, a filter gets its descriptor flattened in a handle, so it
        // has to be decoded, with its length taken from the handle store. A failed decoding logs
        // nothing.
        auto const played = Host::CDescriptorCodec::Unflatten(*parameters->descriptor,
                                                              engine.Handles().Size(parameters->descriptor));
        if (played)
            g_log.descriptors.push_back(*played);
    }
    *result = selector == g_log.failingSelector ? static_cast<int16_t>(kPIUserCanceled) : int16_t{0};
}

// Takes its answer from the log as the automation entry does, but narrowed to the 16 bits that
// this kind of entry can return.
void SelectionEntry(int16_t selector, PISelectionParams* params, int32_t*, int16_t* result)
{
    g_log.calls.push_back("selection " + std::to_string(selector));
    g_log.selves.push_back(params->plugInRef);
    *result = static_cast<int16_t>(g_log.answer);
}

class HostPluginCallsTest : public HostEngineFixture
{
protected:
    // Starts every test from the defaults, since the log is global and would otherwise carry calls
    // and flags over from the test before.
    HostPluginCallsTest() { g_log = SEntryLog{}; }

    SPPluginsSuite4 const* plugins = Acquire<SPPluginsSuite4>(kSPPluginsSuite, kSPPluginsSuiteVersion);
    SPRuntimeSuite5 const* runtime = Acquire<SPRuntimeSuite5>(kSPRuntimeSuite, kSPRuntimeSuiteVersion);
};

// ---- The SP plug-ins and runtime suites ---------------------------------------------------------------

TEST_F(HostPluginCallsTest, RuntimeListWalksEveryPluginWithItsNameAndFile)
{
    SPPlugin* const first = engine.AddPlugin("Orvella", "/opt/editor/Plug-ins/Orvella.plugin");
    engine.AddPlugin("Other", "/opt/editor/Plug-ins/Other.plugin");
    // Shares its name with the first plug-in, so the list must keep both and tell them apart by
    // file.
    engine.AddPlugin("Orvella", "/home/user/Orvella copy.plugin");

    SPPluginList* list = nullptr;
    ASSERT_EQ(kPINoError, runtime->GetRuntimePluginList(&list));
    SPPluginListIterator* iterator = nullptr;
    ASSERT_EQ(kPINoError, plugins->NewPluginListIterator(list, &iterator));
    std::vector<std::string> seen;
    // The walk ends on an error or on a null plug-in, so reaching the end need not be reported as
    // an error.
    for (SPPlugin* plugin = nullptr; plugins->NextPlugin(iterator, &plugin) == kPINoError && plugin != nullptr;)
    {
        char const* name = nullptr;
        SPPlatformFileSpecification spec{};
        ASSERT_EQ(kPINoError, plugins->GetPluginName(plugin, &name));
        ASSERT_EQ(kPINoError, plugins->GetPluginFileSpecification(plugin, &spec));
        seen.push_back(std::string(name) + " @ " + spec.path);
    }
    EXPECT_EQ((std::vector<std::string>{"Orvella @ /opt/editor/Plug-ins/Orvella.plugin",
                                        "Other @ /opt/editor/Plug-ins/Other.plugin",
                                        "Orvella @ /home/user/Orvella copy.plugin"}),
              seen);
    EXPECT_EQ(kPINoError, plugins->DeletePluginListIterator(iterator));
    // The iterator is gone after the first delete, so a second one has to be refused.
    EXPECT_EQ(kSPBadParameterError, plugins->DeletePluginListIterator(iterator));

    ASSERT_EQ(kPINoError, plugins->SetPluginName(first, "Renamed"));
    char const* name = nullptr;
    plugins->GetPluginName(first, &name);
    EXPECT_STREQ("Renamed", name);
}

TEST_F(HostPluginCallsTest, PluginSuitesRefuseWhatIsNotAPluginOrDoesNotFit)
{
    // The path is 1 + 1100 = 1101 characters, more than the file specification can hold, and must
    // be refused instead of cut short.
    SPPlugin* const tooLong = engine.AddPlugin("Long", "/" + std::string(1100, 'x'));
    SPPlatformFileSpecification spec{};
    EXPECT_EQ(kSPBadParameterError, plugins->GetPluginFileSpecification(tooLong, &spec));
    EXPECT_EQ(kSPBadParameterError, plugins->GetPluginFileSpecification(nullptr, &spec));
    // A pointer that is not null but belongs to something else must be refused as well, so testing
    // for null is not enough.
    EXPECT_EQ(kSPBadParameterError, plugins->SetPluginName(reinterpret_cast<SPPlugin*>(&spec), "x"));
    // Plans an error for the named call, which the suite then has to return unchanged.
    engine.FailCall("SPRuntime.GetRuntimePluginList", 'bad!');
    SPPluginList* list = nullptr;
    EXPECT_EQ(static_cast<PIResult>('bad!'), runtime->GetRuntimePluginList(&list));
}

// ---- Plays that re-enter a plug-in's entry ------------------------------------------------------------

TEST_F(HostPluginCallsTest, PlayOfAnAutomationPluginsEventCallsItsEntryWithThePlayedDescriptor)
{
    SPPlugin* const plugin = Host::CPluginCalls::AddAutomationPlugin(engine, "Transform", "/opt/Orvella.plugin",
                                                                      kOwnEvent, AutomationEntry);
    // The entry receives the descriptor with 7 and leaves one with 99 in its place, on both plays.
    g_log.replaceDescriptor = true;
    CDescriptor const played = Command(7);
    std::optional<CDescriptor> result;
    // Only this play asks for the resulting descriptor; the next one passes no place for it.
    ASSERT_EQ(kPINoError, engine.Play(kOwnEvent, &played, kPIDialogSilent, &result));
    ASSERT_EQ(kPINoError, engine.Play(kOwnEvent, &played, kPIDialogDisplay));

    EXPECT_EQ((std::vector<std::string>{"PS Photoshop/Do It", "PS Photoshop/Do It"}), g_log.calls);
    EXPECT_EQ((std::vector<SPPlugin*>{plugin, plugin}), g_log.selves);
    ASSERT_EQ(2u, g_log.descriptors.size());
    // The log was written before the swap, so it shows 7, while the result further down shows 99.
    EXPECT_EQ(played.ToText(), g_log.descriptors[0].ToText());
    // A silent play does not display the plug-in's dialog; the globals come back on the next call.
    EXPECT_EQ((std::vector<int32_t>{kPIDialogDontDisplay, kPIDialogDisplay}), g_log.playInfos);
    EXPECT_EQ((std::vector<void*>{nullptr, &g_log}), g_log.globals);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(Command(99).ToText(), result->ToText());
    // Both the played descriptors and their replacements must be freed, even for the second play,
    // whose result nobody took.
    EXPECT_EQ(0u, engine.DescriptorCount());
}

TEST_F(HostPluginCallsTest, EntryAnswerIsThePlaysResultAndPlaysMayNest)
{
    Host::CPluginCalls::AddAutomationPlugin(engine, "Listener", "/opt/Orvella.plugin", kOwnEvent, AutomationEntry);
    Host::CPluginCalls::AddAutomationPlugin(engine, "Other", "/opt/Orvella.plugin", kOtherEvent, AutomationEntry);
    // The outer call logs its descriptor with 1 and then plays the other event with 2, so two
    // descriptors are logged in that order.
    g_log.playOther = true;
    CDescriptor const played = Command(1);
    EXPECT_EQ(kPINoError, engine.Play(kOwnEvent, &played, kPIDialogSilent));
    ASSERT_EQ(2u, g_log.descriptors.size());
    EXPECT_EQ(Command(2).ToText(), g_log.descriptors[1].ToText());

    // The nested play was used up above, so this play makes one call and its result is simply the
    // scripted answer.
    g_log.answer = kPIUserCanceled;
    EXPECT_EQ(kPIUserCanceled, engine.Play(kOwnEvent, &played, kPIDialogSilent));
    EXPECT_EQ(0u, engine.DescriptorCount());
}

TEST_F(HostPluginCallsTest, FilterPlayRunsTheSelectorsWithARecordCarryingTheDescriptor)
{
    SPPlugin* const plugin = Host::CPluginCalls::AddFilterPlugin(engine, "Command", "/opt/Orvella.plugin", kOwnEvent,
                                                                  FilterEntry);
    CDescriptor const played = Command(5);
    // Taken before the play to show that the handle made for the flattened descriptor is released,
    // after success and after a failure alike.
    std::size_t const handlesBefore = engine.Handles().Count();
    ASSERT_EQ(kPINoError, engine.Play(kOwnEvent, &played, kPIDialogSilent));
    EXPECT_EQ((std::vector<std::string>{"filter 2", "filter 3", "filter 5"}), g_log.calls);
    EXPECT_EQ(plugin, g_log.record.plugInRef);
    ASSERT_EQ(1u, g_log.descriptors.size());
    EXPECT_EQ(played.ToText(), g_log.descriptors[0].ToText());
    EXPECT_EQ(handlesBefore, engine.Handles().Count());

    // The data word stays with the plug-in; a play that shows dialogs asks for parameters first,
    // and the first failing selector ends the call with its code.
    g_log.calls.clear();
    // Selector 3 is the start selector, so the call sequence stops there and 5 is not reached.
    g_log.failingSelector = kPIFilterSelectorStart;
    EXPECT_EQ(kPIUserCanceled, engine.Play(kOwnEvent, &played, kPIDialogDisplay));
    EXPECT_EQ((std::vector<std::string>{"filter 1", "filter 2", "filter 3"}), g_log.calls);
    // The first play calls 2, 3 and 5, which raises the word to 1, 2 and 3, so start sees 2. The
    // second play calls 1, 2 and 3, which raises it to 4, 5 and 6, so start sees 6.
    EXPECT_EQ((std::vector<std::size_t>{2, 6}), g_log.dataAtStart);
    EXPECT_EQ(handlesBefore, engine.Handles().Count());
}

TEST_F(HostPluginCallsTest, SelectionPlayPassesAParameterBlockThatNamesThePlugin)
{
    SPPlugin* const plugin = Host::CPluginCalls::AddSelectionPlugin(engine, "SelectionGetter", "/opt/Orvella.plugin",
                                                                     kOwnEvent, SelectionEntry);
    g_log.answer = kPIUserCanceled;
    // Played without a descriptor, so the block has to be valid without one. The cancel set above
    // must come back as the play's result.
    EXPECT_EQ(kPIUserCanceled, engine.Play(kOwnEvent, nullptr, kPIDialogSilent));
    EXPECT_EQ((std::vector<std::string>{"selection 1"}), g_log.calls);
    EXPECT_EQ((std::vector<SPPlugin*>{plugin}), g_log.selves);
}

// ---- The filter record's layout -----------------------------------------------------------------------

template <class Procs> void ExpectSuiteLayout(Procs const* procs, std::size_t firstOffset, int expectedCount)
{
    // A failed assertion leaves only this helper, not the calling test, but it does keep the reads
    // below off a null pointer.
    ASSERT_NE(nullptr, procs);
    int16_t count = 0;
    // The count is the second 16-bit field of a table, so it is read 2 bytes in, whatever the type
    // of the table.
    std::memcpy(&count, reinterpret_cast<char const*>(procs) + sizeof(int16_t), sizeof count);
    EXPECT_EQ(expectedCount, count);
    // With 8-byte pointers the two fields fill 4 bytes and padding moves the first procedure to
    // offset 8.
    EXPECT_EQ(alignof(void (*)()), firstOffset) << "the first procedure follows the two 16-bit fields, aligned";
    // Every slot holds a procedure.
    for (int index = 0; index < expectedCount; ++index)
    {
        void* slot = nullptr;
        // With 8-byte pointers and a first offset of 8, slot 2 is read at 8 + 2 * 8 = 24.
        // `expectedCount` must not exceed the procedures the table really has, or the read runs
        // past its end.
        std::memcpy(&slot, reinterpret_cast<char const*>(procs) + firstOffset + index * sizeof(void*), sizeof slot);
        EXPECT_NE(nullptr, slot) << "slot " << index;
    }
}

TEST_F(HostPluginCallsTest, RecordCarriesEverySuiteWithItsProcedureCount)
{
    CDescriptor const played = Command(1);
    // Builds the record directly, with no plug-in and no play. The builder has to stay alive while
    // the record is used.
    Host::CFilterRecordBuilder builder(engine, nullptr, &played, kPIDialogSilent);
    FilterRecord const* record = builder.Record();
    ExpectSuiteLayout(record->bufferProcs, offsetof(BufferProcs, allocateProc), 5);
    ExpectSuiteLayout(record->resourceProcs, offsetof(ResourceProcs, countProc), 4);
    ExpectSuiteLayout(record->handleProcs, offsetof(HandleProcs, newProc), 8);
    ExpectSuiteLayout(record->imageServicesProcs, offsetof(ImageServicesProcs, interpolate1DProc), 6);
    ExpectSuiteLayout(record->propertyProcs, offsetof(PropertyProcs, getPropertyProc), 2);
    ExpectSuiteLayout(record->channelPortProcs, offsetof(ChannelPortProcs, readPixelsProc), 3);
    ExpectSuiteLayout(record->descriptorParameters->writeDescriptorProcs,
                      offsetof(WriteDescriptorProcs, openWriteDescriptorProc), 16);
    ExpectSuiteLayout(record->descriptorParameters->readDescriptorProcs,
                      offsetof(ReadDescriptorProcs, openReadDescriptorProc), 18);
    // The callbacks have different types, so they are cast to one pointer type to be checked in a
    // single loop.
    for (void const* callback : {reinterpret_cast<void const*>(record->abortProc),
                                 reinterpret_cast<void const*>(record->progressProc),
                                 reinterpret_cast<void const*>(record->hostProc),
                                 reinterpret_cast<void const*>(record->processEvent),
                                 reinterpret_cast<void const*>(record->displayPixels),
                                 reinterpret_cast<void const*>(record->advanceState),
                                 reinterpret_cast<void const*>(record->getPropertyObsolete),
                                 reinterpret_cast<void const*>(record->colorServices)})
        EXPECT_NE(nullptr, callback);

    // The handle procs work on the editor's handles.
    PIHandle const handle = record->handleProcs->newProc(16);
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(16, record->handleProcs->getSizeProc(handle));
    EXPECT_EQ(kPINoError, record->handleProcs->setSizeProc(handle, 4));
    EXPECT_EQ(4, record->handleProcs->getSizeProc(handle));
    record->handleProcs->disposeProc(handle);
    // Asks the engine's own store, which shows that the record's procedure released the handle
    // there and not in some separate list.
    EXPECT_FALSE(engine.Handles().Contains(handle));
}

} // namespace
