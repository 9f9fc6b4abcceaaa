/*
 * Loads the staged plug-in bundle into a simulated editor and calls its entry points as the editor
 * would, checking return codes, suite traffic and the lines the product's boxes leave in the
 * script suite. Each test gets a fresh editor, script suite and loader from the fixture, but the
 * unload hook and the coordinate repository belong to the whole process. A successful start-up has
 * to be matched by one shut-down, and the fixture keeps that balance in a counter. Faults are
 * planted in the editor before the start-up they are to break.
 */
#include "Host/Engine/CDescriptor.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Engine/CHostEngine.h"
#include "Host/Loader/CBundleLoader.h"
#include "Host/Loader/CScriptSuite.h"
#include "Platform/Photoshop/PIActionsPlugin.h"
#include "Platform/Photoshop/PICodes.h"
#include "Platform/Photoshop/PIFilter.h"
#include "Platform/RezIvur/BCoordSysRepository.h"

#include "../Host/HostTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// The editor suites the product acquires at set-up, in the order it acquires them.
std::vector<std::pair<std::string, int32_t>> const kSuiteTable = {
    {"SP Access Suite", 3},
    {"SP Adapters Suite", 3},
    {"SP Files Suite", 3},
    {"SP Plug-ins Suite", 4},
    {"SP Runtime Suite", 5},
    {"df135117-c769-11d0-8079-00c04fd7ec47", 2},
    {"df135115-c769-11d0-8079-00c04fd7ec47", 2},
    {"df135116-c769-11d0-8079-00c04fd7ec47", 1},
    {"bc1e4d70-f953-11d0-8d9f-00c04fd5f7ee", 2},
    {"Photoshop Buffer Suite for Plug-ins", 1},
    {"Photoshop Handle Suite for Plug-ins", 2},
    {"Photoshop ChannelPorts Suite for Plug-ins", 3},
    {"Photoshop ColorSpace Suite for Plug-ins", 1},
    {"Photoshop Patterns Suite for Plug-ins", 1},
    {"Photoshop Alias Utility Suite", 1},
    {"Photoshop UIHooks Suite for Plug-ins", 2},
    {"Photoshop GetPath Suite for Plug-ins", 1},
    {"61e608b0-40fd-11d1-8da3-00c04fd5f7ee", 1},
    {"ADM Basic Suite", 8},
    {"AS ZString Suite", 1},
    {"Photoshop Property Suite for Plug-ins", 1},
    {"ADM Dialog Suite", 9},
    {"ADM Dialog Group Suite", 1},
    {"ADM Drawer Suite", 5},
    {"ADM Entry Suite", 6},
    {"ADM Hierarchy List Suite", 5},
    {"ADM Host Suite", 6},
    {"ADM Mac Host Suite", 2},
    {"ADM Icon Suite", 1},
    {"ADM Image Suite", 1},
    {"ADM Item Suite", 9},
    {"ADM List Suite", 4},
    {"ADM List Entry Suite", 1},
    {"ADM Notifier Suite", 1},
    {"ADM Tracker Suite", 1},
};

// The box wraps its text, so the check is on its parts.
std::string const kDuplicateText = "More than one Orvella plug-in has been detected.";
std::string const kDuplicateAdvice = "Please quit Photoshop and remove any duplicates";

// Compares the process's current unload function with the system's own, so it reports any
// replacement in force, not whose it is.
bool GuardInstalled()
{
    return CarbonBundleUnloadExecutable() != &CarbonSystemUnloadExecutable;
}

// Declaration order matters below: the suite is built from the engine and the loader is registered
// with it, so reverse destruction takes the loader first and the engine last.
class OrvellaBundle : public ::testing::Test
{
protected:
    // The install prefix is set before the bundle is loaded. If an assertion fails here, the test
    // body is skipped but TearDown still runs; started is then 0, so no call goes through a null
    // listener.
    void SetUp() override
    {
        ::setenv("ORVELLA_INSTALL_PREFIX", ORVELLA_STAGE_PREFIX, 1);
        std::string error;
        ASSERT_TRUE(loader.Load(ORVELLA_STAGED_BUNDLE, error)) << error;
        loader.Register(engine);
        listener = loader.Find("Listener");
        command = loader.Find("Command");
        ASSERT_NE(listener, nullptr);
        ASSERT_NE(command, nullptr);
    }

    // Sends the shut-downs still owed: with started at 2 the loop runs twice, with 0 or less not
    // at all. It calls Interface directly because Shutdown would lower the counter a second time
    // and leave one start-up unmatched.
    void TearDown() override
    {
        // The product is left as the editor leaves it at quit.
        while (started-- > 0)
            Interface(kSPInterfaceShutdownSelector);
        ::unsetenv("ORVELLA_INSTALL_PREFIX");
    }

    // Every interface selector goes to the Listener's entry, the one that starts and stops the
    // product. The message lives on the stack and is valid only during the call.
    PIResult Interface(char const* selector)
    {
        PSActionsPlugInMessage message{{0, listener->ref, nullptr, engine.BasicSuite()}, nullptr};
        return reinterpret_cast<PIAutomationEntry>(listener->entry)(kSPInterfaceCaller, selector, &message);
    }

    // Only a successful start-up is counted. A failed one is expected to have undone itself, so
    // TearDown must not send a shut-down for it.
    PIResult Startup()
    {
        PIResult const result = Interface(kSPInterfaceStartupSelector);
        if (result == kPINoError)
            ++started;
        return result;
    }

    // The counter drops before the call and whatever the call returns, so TearDown never repeats a
    // shut-down that a test has already sent.
    PIResult Shutdown()
    {
        --started;
        return Interface(kSPInterfaceShutdownSelector);
    }

    // Calls the command filter's raw entry, outside the editor's Play. The result starts at 77, so
    // an entry that never writes it can't pass for success, and data starts at 0 on each call, so
    // nothing carries over between calls.
    int16_t Filter(int16_t selector, FilterRecord* record)
    {
        int16_t result = 77;
        int32_t data = 0;
        reinterpret_cast<PIFilterEntry>(command->entry)(selector, record, &data, &result);
        return result;
    }

    ::testing::AssertionResult Logged(std::string const& text) const
    {
        // The text has to lie within a single line; one that wraps over two is not found. The
        // lines passed over are collected so that a failure prints the whole log.
        std::string lines;
        for (std::string const& line : suite.Lines())
        {
            if (line.find(text) != std::string::npos)
                return ::testing::AssertionSuccess();
            lines += line + "\n";
        }
        return ::testing::AssertionFailure() << "not among the product's lines:\n" << lines;
    }

    // Counts matching lines, not occurrences, over the whole test so far: callers compare running
    // totals, such as 1 after the first set-up and 2 after the second.
    int CountLogged(std::string const& text) const
    {
        // Boxes shown, not those that answered silenced.
        int count = 0;
        for (std::string const& line : suite.Lines())
            count += line.find(text) != std::string::npos && line.find("silenced") == std::string::npos ? 1 : 0;
        return count;
    }

    // The start-up is refused with the duplicate text, every suite goes back and the guard with them.
    void ExpectRefusedAsASecondCopy()
    {
        // A refusal returns 1, which is not kPINoError, so Startup leaves the counter alone and no
        // shut-down follows.
        EXPECT_EQ(Startup(), 1);
        EXPECT_TRUE(Logged(kDuplicateText));
        EXPECT_TRUE(Logged(kDuplicateAdvice));
        EXPECT_FALSE(GuardInstalled());
        // One release for every row also shows that the refusal comes after the whole table was
        // acquired, not at its first suite.
        for (auto const& [name, version] : kSuiteTable)
            EXPECT_EQ(engine.ReleaseCount(name), 1) << name;
    }

    Host::CHostEditor engine;
    Host::Loader::CScriptSuite suite{engine, nullptr, false};
    Host::Loader::CBundleLoader loader;
    Host::Loader::CBundleLoader::SPlugin* listener = nullptr;
    Host::Loader::CBundleLoader::SPlugin* command = nullptr;
    // Successful start-ups not yet shut down.
    int started = 0;
};

} // namespace

// A copy of the coordinate platform started by someone else in the process: refused. (ctest runs
// every case in a process of its own, so nothing of ours has started the platform before.)
TEST_F(OrvellaBundle, ARepositoryLoadedBySomeoneElseIsRefused)
{
    // The test itself plays the other party: it loads the process-wide repository before Startup,
    // which must then find it already loaded.
    RezIvur::BCoordSysRepository::Instance()->Load(
        RezIvur::BString::FromUtf8(ORVELLA_STAGE_PREFIX "/Applications/Halvoren/Orvella/Orvella Plug-in/Data Source Files/halvoren.xml"),
        RezIvur::BString::FromUtf8(ORVELLA_STAGE_PREFIX "/Applications/Halvoren/Orvella/Orvella Plug-in/Data Source Files/customsystems.xml"));
    ASSERT_TRUE(RezIvur::BCoordSysRepository::Instance()->IsLoaded());
    ExpectRefusedAsASecondCopy();
    // The refused start-up did not own this platform, so the test that loaded it removes it.
    RezIvur::BCoordSysRepository::DestroyInstance();
}

TEST_F(OrvellaBundle, StartupAcquiresTheTableInOrderAndQuitReleasesEachOnce)
{
    ASSERT_EQ(Startup(), kPINoError);
    EXPECT_TRUE(GuardInstalled());
    // The script runner's suite is not one of the editor's.
    std::vector<Host::CHostEngine::Acquisition> acquired;
    for (Host::CHostEngine::Acquisition const& acquisition : engine.Acquisitions())
    {
        if (acquisition.name != kOrvellaScriptSuite)
            acquired.push_back(acquisition);
    }
    // The extra one is the basic suite at index 0, which shifts each table row up by one: row 0 is
    // acquired[1] and the last of the 35 rows, row 34, is acquired[35]. More acquisitions may
    // follow; fewer would make the indexing below run past the end.
    ASSERT_GE(acquired.size(), kSuiteTable.size() + 1);
    EXPECT_EQ(acquired[0].name, "SP Basic Suite");
    EXPECT_EQ(acquired[0].version, 4);
    for (std::size_t row = 0; row < kSuiteTable.size(); ++row)
    {
        EXPECT_EQ(acquired[row + 1].name, kSuiteTable[row].first) << row + 1;
        EXPECT_EQ(acquired[row + 1].version, kSuiteTable[row].second) << row + 1;
        EXPECT_EQ(acquired[row + 1].result, kPINoError);
    }
    EXPECT_EQ(Shutdown(), kPINoError);
    EXPECT_FALSE(GuardInstalled());
    for (auto const& [name, version] : kSuiteTable)
        EXPECT_EQ(engine.ReleaseCount(name), 1) << name;
    // The basic suite is not in the table, so the loop above does not cover it.
    EXPECT_EQ(engine.ReleaseCount("SP Basic Suite"), 1);
}

TEST_F(OrvellaBundle, EachFailingRowGivesStartupItsCodeAndLeavesNothingHeld)
{
    for (std::size_t row = 0; row < kSuiteTable.size(); ++row)
    {
        // Each row gets a code of its own, from -1000 for row 0 to -1034 for row 34, so a code
        // left from another row can't satisfy the check. The loop relies on a planted failure
        // being spent by one attempt, since the next start-up has to get past that row.
        PIResult const code = -1000 - static_cast<PIResult>(row);
        engine.FailAcquire(kSuiteTable[row].first, code);
        EXPECT_EQ(Startup(), code) << kSuiteTable[row].first;
        EXPECT_FALSE(GuardInstalled()) << row;
        // Every suite acquired before the failing one went back, once per attempt.
        for (std::size_t earlier = 0; earlier < row; ++earlier)
            EXPECT_EQ(engine.ReleaseCount(kSuiteTable[earlier].first), static_cast<int>(row - earlier))
                << kSuiteTable[earlier].first << " after row " << row;
        // Earlier attempts stopped before this row and this one was denied it, so there was never
        // anything to give back. With row 3 failing, row 0 has been released three times, in the
        // attempts for rows 1, 2 and 3, and row 2 once.
        EXPECT_EQ(engine.ReleaseCount(kSuiteTable[row].first), 0);
    }
    ASSERT_EQ(Startup(), kPINoError);
    EXPECT_TRUE(GuardInstalled());
}

TEST_F(OrvellaBundle, EveryStartupAfterAFullShutdownSetsUpAgain)
{
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        ASSERT_EQ(Startup(), kPINoError) << cycle;
        EXPECT_TRUE(GuardInstalled());
        // The platform loaded in the previous cycle must be gone by now, or the product would take
        // its own leftover for a second copy.
        EXPECT_FALSE(Logged("More than one")) << cycle;
        EXPECT_EQ(Shutdown(), kPINoError);
        EXPECT_FALSE(GuardInstalled());
        for (auto const& [name, version] : kSuiteTable)
            EXPECT_EQ(engine.ReleaseCount(name), cycle + 1) << name;
    }
}

// The set-up fails once the data source is loaded (the editor refuses to keep the data source's
// paths): the platform it started goes with it, so the next start-up is no second copy.
TEST_F(OrvellaBundle, ASetUpThatFailsAfterLoadingTheDataSourceLeavesNoPlatformBehind)
{
    // This fault lasts until it is cleared, so the start-up that is to succeed has to come after
    // Faults().Clear().
    engine.FailCall("DescriptorRegistry.Register", -108, Host::CFaultPlan::kAlways);
    EXPECT_EQ(Startup(), -108);
    // Either outcome passes: no repository at all, or one that is not loaded. HasInstance is asked
    // first, so Instance is reached only when there is one.
    EXPECT_FALSE(RezIvur::BCoordSysRepository::HasInstance() && RezIvur::BCoordSysRepository::Instance()->IsLoaded());
    EXPECT_FALSE(GuardInstalled());
    engine.Faults().Clear();
    ASSERT_EQ(Startup(), kPINoError);
    EXPECT_FALSE(Logged("More than one"));
    EXPECT_TRUE(RezIvur::BCoordSysRepository::Instance()->IsLoaded());
}

// After a start-up that failed (a suite the editor did not give, the data source's paths refused)
// the About box is refused with its reason, not shown from what the failure took away; once the
// product starts it opens.
TEST_F(OrvellaBundle, AboutAfterAFailedStartUpIsRefusedWithItsReason)
{
    struct Case
    {
        char const* cause;
        std::function<void()> fail;
    };
    // The two causes lie at opposite ends of the set-up: the first fails at the table's first
    // suite, the second only once the data source is loaded.
    for (Case const& c : {Case{"a suite", [this] { engine.FailAcquire(kSuiteTable.front().first, -1000); }},
                          Case{"the data source's paths", [this] { engine.FailCall("DescriptorRegistry.Register", -108, Host::CFaultPlan::kAlways); }}})
    {
        c.fail();
        ASSERT_NE(Startup(), kPINoError) << c.cause;
        EXPECT_NE(Interface(kSPInterfaceAboutSelector), kPINoError) << c.cause;
        EXPECT_TRUE(Logged("did not start, so its About box cannot be shown")) << c.cause;
        // The log covers the whole test, so this can hold only while no About box has opened; the
        // successful start-up therefore comes after the loop.
        EXPECT_FALSE(Logged("dialog \"About Orvella 2.0.2\"")) << c.cause;
        engine.Faults().Clear();
    }
    ASSERT_EQ(Startup(), kPINoError);
    EXPECT_EQ(Interface(kSPInterfaceAboutSelector), kPINoError);
    EXPECT_TRUE(Logged("dialog \"About Orvella 2.0.2\" -> "));
}

TEST_F(OrvellaBundle, APluginNamedOrvellaInTheEditorIsRefused)
{
    // Nobody has loaded the coordinate platform here, so the refusal rests on the editor's list of
    // plug-ins alone. The entry must be added before Startup.
    engine.AddPlugin("Orvella", "/elsewhere/Orvella.plugin");
    ExpectRefusedAsASecondCopy();
}

TEST_F(OrvellaBundle, AnAccentedInstallFolderIsWarnedOfAtEverySetUpUnlessSilenced)
{
    HostTempFolder folder;
    std::string const prefix = folder.File("Préfix");
    std::filesystem::create_directories(prefix);
    // The link makes the staged installation reachable through the accented path, so the product
    // still finds its files and only the folder's name differs.
    std::filesystem::create_directory_symlink(ORVELLA_STAGE_PREFIX "/Applications", prefix + "/Applications");
    ::setenv("ORVELLA_INSTALL_PREFIX", prefix.c_str(), 1);
    std::string const warning = "The installation directory contains non-Latin characters";
    ASSERT_EQ(Startup(), kPINoError);
    EXPECT_EQ(CountLogged(warning), 1);
    ASSERT_EQ(Shutdown(), kPINoError);
    ASSERT_EQ(Startup(), kPINoError);
    EXPECT_EQ(CountLogged(warning), 2);
    ASSERT_EQ(Shutdown(), kPINoError);

    // The don't-show preference (common key 38) silences it.
    Host::CDescriptor preferences;
    // The key is the base 0x2000 plus 38, that is 8192 + 38 = 8230.
    preferences.Put(0x2000 + 38, Host::CValue::Boolean(true));
    engine.Registry().Register("ORVPrefs2.0", preferences, true);
    ASSERT_EQ(Startup(), kPINoError);
    // The total stays at 2 because CountLogged passes over silenced lines; the next check shows
    // that the box was still raised and answered silently.
    EXPECT_EQ(CountLogged(warning), 2);
    EXPECT_TRUE(Logged("silenced"));
}

TEST_F(OrvellaBundle, TheGuardKeepsOurBundleAndLetsOthersGo)
{
    ASSERT_EQ(Startup(), kPINoError);
    loader.Unload();
    EXPECT_TRUE(loader.IsLoaded());
    // Its entries still answer.
    EXPECT_EQ(Interface(kSPInterfaceAboutSelector), kPINoError);

    // Another bundle unloads by the system's own path while the guard is in place.
    HostTempFolder folder;
    std::string const other = folder.File("Test.plugin");
    std::filesystem::create_directories(other + "/Contents/Resources");
    // The stream is a temporary, closed at the end of this statement, so the manifest is fully
    // written before the loader reads it.
    std::ofstream(other + "/Contents/Resources/Manifest.json")
        << R"({"library": "libTest.so", "plugins": [{"export": "TestAutomationMain", "protocol": "automation",
              "name": "Tester", "event": "TsAu"}]})";
    std::filesystem::copy_file(HOST_TEST_BUNDLE, other + "/libTest.so");
    Host::Loader::CBundleLoader test;
    std::string error;
    ASSERT_TRUE(test.Load(other, error)) << error;
    test.Unload();
    EXPECT_FALSE(test.IsLoaded());

    // After the clean-up ours unloads too.
    ASSERT_EQ(Shutdown(), kPINoError);
    // Shutdown has brought the counter back to 0, so TearDown makes no call into the library once
    // it is unloaded.
    loader.Unload();
    EXPECT_FALSE(loader.IsLoaded());
}

TEST_F(OrvellaBundle, AFilterPlayedBeforeTheProductIsSetUpIsReportedNotCrashed)
{
    FilterRecord record{};
    record.sSPBasic = engine.BasicSuite();
    // A filter reports through a 16-bit result, so the expected error is cut to its low 16 bits
    // before comparing.
    EXPECT_EQ(Filter(kPIFilterSelectorStart, &record), static_cast<int16_t>(kSPSuiteNotFoundError & 0xFFFF));
    EXPECT_FALSE(suite.Lines().empty());
}

TEST_F(OrvellaBundle, TheListenerAndTheCommandFilterAnswerTheirEventsAsCancelled)
{
    ASSERT_EQ(Startup(), kPINoError);
    EXPECT_EQ(engine.Play(listener->event, nullptr, kPIDialogSilent), -128);
    Host::CDescriptor descriptor;
    descriptor.Put('HLkC', Host::CValue::Enumerated('HLtC', 'AAAA'));
    EXPECT_EQ(engine.Play(command->event, &descriptor, kPIDialogSilent), -128);
    // A play without parameters gets the same answer, so the filter has to cope with a missing
    // descriptor.
    EXPECT_EQ(engine.Play(command->event, nullptr, kPIDialogSilent), -128);
}

TEST_F(OrvellaBundle, TheProductsBoxesTakeTheAnswersTheScriptQueued)
{
    ASSERT_EQ(Startup(), kPINoError);
    // Queued after Startup, so that no box shown during set-up can use up the answer meant for the
    // About box.
    suite.Queue(int32_t{3});
    EXPECT_EQ(Interface(kSPInterfaceAboutSelector), kPINoError);
    // The About box is a dialog now: it takes the queued answer as its result.
    EXPECT_TRUE(Logged("dialog \"About Orvella 2.0.2\": "));
    EXPECT_TRUE(Logged("dialog \"About Orvella 2.0.2\" -> 3"));
    // The 3 ends up as the dialog's result while the entry itself returns kPINoError; an empty
    // queue shows that the dialog really took it.
    EXPECT_EQ(suite.PendingAnswers(), 0u);
}
