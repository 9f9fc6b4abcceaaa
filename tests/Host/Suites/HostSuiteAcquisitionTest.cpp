/*
 * Checks which suites the editor hands out by name and version, and how a few of them behave once
 * acquired. Each test works on a fresh editor through its basic suite, as a plug-in would, and
 * casts the untyped pointer it gets to the suite's structure. Failures are planned on the editor
 * beforehand, by suite name or by call name, and the tests then look at the answer and at the
 * state left behind.
 */
#include "HostEngineFixture.h"

#include "Platform/Photoshop/ADMSuiteIds.h"
#include "Platform/Photoshop/PIHandleSuite.h"
#include "Platform/Photoshop/PIMinorSuites.h"
#include "Platform/Photoshop/PIPropertySuite.h"
#include "Platform/Photoshop/SPSuites.h"

#include <string>
#include <utility>
#include <vector>

namespace
{

// A name may appear more than once: "ADM Dialog Suite" is listed at 9 and at 10, and both versions
// must be served side by side.
std::vector<std::pair<std::string, int32_t>> const kEverySuite = {
    {"SP Access Suite", 3}, {"SP Adapters Suite", 3}, {"SP Files Suite", 3}, {"SP Plug-ins Suite", 4},
    {"SP Runtime Suite", 5}, {"df135117-c769-11d0-8079-00c04fd7ec47", 2}, {"df135115-c769-11d0-8079-00c04fd7ec47", 2},
    {"df135116-c769-11d0-8079-00c04fd7ec47", 1}, {"bc1e4d70-f953-11d0-8d9f-00c04fd5f7ee", 2},
    {"Photoshop Buffer Suite for Plug-ins", 1}, {"Photoshop Handle Suite for Plug-ins", 2},
    {"Photoshop ChannelPorts Suite for Plug-ins", 3}, {"Photoshop ColorSpace Suite for Plug-ins", 1},
    {"Photoshop Patterns Suite for Plug-ins", 1}, {"Photoshop Alias Utility Suite", 1},
    {"Photoshop UIHooks Suite for Plug-ins", 2}, {"Photoshop GetPath Suite for Plug-ins", 1},
    {"61e608b0-40fd-11d1-8da3-00c04fd5f7ee", 1}, {"ADM Basic Suite", 8}, {"AS ZString Suite", 1},
    {"Photoshop Property Suite for Plug-ins", 1}, {"ADM Dialog Suite", 9}, {"ADM Dialog Group Suite", 1},
    {"ADM Drawer Suite", 5}, {"ADM Entry Suite", 6}, {"ADM Hierarchy List Suite", 5}, {"ADM Host Suite", 6},
    {"ADM Mac Host Suite", 2}, {"ADM Icon Suite", 1}, {"ADM Image Suite", 1}, {"ADM Item Suite", 9},
    {"ADM List Suite", 4}, {"ADM List Entry Suite", 1}, {"ADM Notifier Suite", 1}, {"ADM Tracker Suite", 1},
    {"ADM Dialog Suite", 10}, {"SP Basic Suite", 4},
};

class HostSuiteAcquisitionTest : public ::testing::Test
{
protected:
    // A new editor for each test, so planned failures, registered suites and the list of
    // acquisitions do not carry over.
    Host::CHostEditor engine;
};

TEST_F(HostSuiteAcquisitionTest, EverySuiteIsServedAtItsExactVersionOnly)
{
    for (auto const& [name, version] : kEverySuite)
    {
        void const* suite = nullptr;
        EXPECT_EQ(engine.BasicSuite()->AcquireSuite(name.c_str(), version, &suite), 0) << name;
        EXPECT_NE(suite, nullptr) << name;
        // Starts out non-null, so the null check below proves that a refused request clears the
        // caller's pointer.
        void const* other = &suite;
        // Adding 100 gives versions that are not in the table, such as 103 for 3, or 109 and 110
        // for the two dialog suites.
        EXPECT_EQ(engine.BasicSuite()->AcquireSuite(name.c_str(), version + 100, &other), int32_t('S!Fd')) << name;
        EXPECT_EQ(other, nullptr);
        EXPECT_EQ(engine.BasicSuite()->ReleaseSuite(name.c_str(), version), 0) << name;
    }
}

TEST_F(HostSuiteAcquisitionTest, PlannedFailureHitsOnlyTheChosenSuiteOnce)
{
    // The failure is tied to the name and used up by the first matching request: the list suite is
    // served in between, and the second request for the item suite succeeds.
    engine.FailAcquire("ADM Item Suite", 'S!Fd');
    void const* suite = nullptr;
    EXPECT_EQ(engine.BasicSuite()->AcquireSuite("ADM Item Suite", 9, &suite), int32_t('S!Fd'));
    EXPECT_EQ(engine.BasicSuite()->AcquireSuite("ADM List Suite", 4, &suite), 0);
    EXPECT_EQ(engine.BasicSuite()->AcquireSuite("ADM Item Suite", 9, &suite), 0);

    // Refused requests are recorded too, so one failure and two successes make three entries, with
    // the failure first.
    ASSERT_EQ(engine.Acquisitions().size(), 3u);
    EXPECT_EQ(engine.Acquisitions()[0].result, int32_t('S!Fd'));
}

TEST_F(HostSuiteAcquisitionTest, SuitesWithoutBehaviourFailCleanly)
{
    void const* suite = nullptr;
    ASSERT_EQ(engine.BasicSuite()->AcquireSuite(kPIPatternsSuite, kPIPatternsSuiteVersion, &suite), 0);
    // The suite itself can be acquired, and only a call into it reports that nothing is behind it.
    EXPECT_EQ(static_cast<PIPatternsSuite1 const*>(suite)->NotProvided(), int32_t('!IMP'));
    ASSERT_EQ(engine.BasicSuite()->AcquireSuite(kSPAccessSuite, kSPAccessSuiteVersion, &suite), 0);
    EXPECT_EQ(static_cast<SPAccessSuite3 const*>(suite)->NotProvided(), int32_t('!IMP'));
}

TEST_F(HostSuiteAcquisitionTest, LaterStandInsReplaceTheDialogManagerPlaceholders)
{
    // Only the address matters here, as the test compares pointers and does not read the 7. Being
    // static, the table outlives the editor it is registered with.
    static int const table = 7;
    // Registering under a name and version that is already served makes the new table the one
    // handed out.
    engine.RegisterSuite(kADMItemSuite, kADMItemSuiteVersion, &table);
    void const* suite = nullptr;
    ASSERT_EQ(engine.BasicSuite()->AcquireSuite(kADMItemSuite, kADMItemSuiteVersion, &suite), 0);
    EXPECT_EQ(suite, &table);
}

TEST_F(HostSuiteAcquisitionTest, PropertySuiteTellsWhetherAnEventIsPlaying)
{
    void const* raw = nullptr;
    ASSERT_EQ(engine.BasicSuite()->AcquireSuite(kPIPropertySuite, kPIPropertySuiteVersion, &raw), 0);
    auto const* property = static_cast<PIPropertySuite1 const*>(raw);
    // Neither expected answer is -1, so a property that was not written would show up.
    intptr_t during = -1;
    // The function refers to locals of this test, so it may only run while the test does. It
    // returns the property call's own result, so a failed read would also fail the play.
    engine.RegisterExecutor('Crop', [&](Host::CPlayContext&) {
        return property->GetProperty('8BIM', 'plip', 0, &during, nullptr);
    });
    // Read outside any play and expected to be 0, while the same read from inside the 'Crop' play
    // gives 1.
    intptr_t before = -1;
    ASSERT_EQ(property->GetProperty('8BIM', 'plip', 0, &before, nullptr), 0);
    ASSERT_EQ(engine.Play('Crop', nullptr, 2), 0);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(during, 1);
}

TEST_F(HostSuiteAcquisitionTest, HandleSetSizeKeepsBytesAndCanBeMadeToFail)
{
    void const* raw = nullptr;
    ASSERT_EQ(engine.BasicSuite()->AcquireSuite(kPIHandleSuite, kPIHandleSuiteVersion, &raw), 0);
    auto const* handles = static_cast<PIHandleSuite2 const*>(raw);
    PIHandle handle = handles->New(3);
    ASSERT_NE(handle, nullptr);
    (*handle)[0] = 'a';
    // Growing from 3 to 1000 bytes may move the block, so the byte is read through the handle
    // again and not through a pointer kept from before.
    ASSERT_EQ(handles->SetSize(handle, 1000), 0);
    EXPECT_EQ((*handle)[0], 'a');
    EXPECT_EQ(handles->GetSize(handle), 1000);

    // The planned error must leave the handle as it was: still 1000 bytes after the refused change
    // to 10, and still fit to be disposed of.
    engine.FailCall("Handle.SetSize", -108);
    EXPECT_EQ(handles->SetSize(handle, 10), -108);
    EXPECT_EQ(handles->GetSize(handle), 1000);
    handles->Dispose(handle);
    EXPECT_EQ(engine.Handles().Count(), 0u);
}

} // namespace
