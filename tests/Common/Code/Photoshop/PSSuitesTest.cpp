/*
 * Checks how the editor's function suites are acquired into global pointers and released again.
 * Acquire takes the basic suite first and then walks a table in order, stopping with an exception
 * at the first failure. Release must cope with a table only partly acquired, and the engine's log
 * of requests shows the order and extent of both.
 */
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Host/Editor/CHostEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Common::Photoshop::CPSException;
using Common::Photoshop::CPSSuites;

std::vector<std::string> TableNames()
{
    std::vector<std::string> names;
    // The table has no stored length; a row with a null name ends it.
    for (CPSSuites::SImportedSuite const* row = CPSSuites::ImportedSuites(); row->name != nullptr; ++row)
        names.push_back(row->name);
    return names;
}

class PSSuitesTest : public ::testing::Test
{
protected:
    // Runs after each test, even one that has already released, so Release must tolerate being
    // called twice. The engine is a member and still exists at this point.
    void TearDown() override { CPSSuites::Release(); }

    // The log holds requests, not successes, so a suite whose acquisition failed is listed too.
    std::vector<std::string> AcquiredNames() const
    {
        std::vector<std::string> names;
        for (auto const& acquisition : engine.Acquisitions())
            names.push_back(acquisition.name);
        return names;
    }

    Host::CHostEditor engine;
};

TEST_F(PSSuitesTest, WalksTheTableInOrderAfterTheBasicSuite)
{
    CPSSuites::Acquire(engine.BasicSuite());

    // The basic suite is not a row of the table, because it is what the other suites are acquired
    // through.
    std::vector<std::string> expected = {"SP Basic Suite"};
    std::vector<std::string> const table = TableNames();
    expected.insert(expected.end(), table.begin(), table.end());
    EXPECT_EQ(AcquiredNames(), expected);
    ASSERT_EQ(table.size(), 35u);
    EXPECT_EQ(table.front(), "SP Access Suite");
    EXPECT_EQ(table[8], "bc1e4d70-f953-11d0-8d9f-00c04fd5f7ee");
    EXPECT_EQ(table.back(), "ADM Tracker Suite");

    EXPECT_TRUE(CPSSuites::IsLoaded());
    EXPECT_NE(sSPBasic, nullptr);
    EXPECT_NE(sPSActionDescriptor, nullptr);
    EXPECT_NE(sAZString, nullptr);
    EXPECT_NE(sADMTracker, nullptr);
}

TEST_F(PSSuitesTest, StopsAtTheFirstFailureWithItsWholeCode)
{
    engine.FailAcquire("Photoshop Alias Utility Suite", 'S!Fd');
    try
    {
        CPSSuites::Acquire(engine.BasicSuite());
        FAIL() << "no exception";
    }
    catch (CPSException const& error)
    {
        EXPECT_EQ(error.GetErrorCode(), int32_t('S!Fd'));
        EXPECT_EQ(error.GetString().toStdString(), "[Adobe error]: SP suite is not found.");
    }
    std::vector<std::string> const acquired = AcquiredNames();
    // 16 requests are the basic suite, 14 table rows that succeeded and the alias suite that
    // failed.
    ASSERT_EQ(acquired.size(), 16u);
    EXPECT_EQ(acquired.back(), "Photoshop Alias Utility Suite");
    // A suite before the failure keeps its pointer, while the failed one and those after it stay
    // null.
    EXPECT_NE(sPSPatterns, nullptr);
    EXPECT_EQ(sPSAlias, nullptr);
    EXPECT_EQ(sPSUIHooks, nullptr);
}

TEST_F(PSSuitesTest, ReleaseGivesBackWhatWasHeldAndClearsTheGlobals)
{
    // Fails partway, so that some suites are held and others are not. Acquire does not undo its
    // work when it throws; the caller has to call Release.
    engine.FailAcquire("ADM Basic Suite", -108);
    EXPECT_THROW(CPSSuites::Acquire(engine.BasicSuite()), CPSException);
    CPSSuites::Release();

    EXPECT_EQ(engine.ReleaseCount("SP Access Suite"), 1);
    EXPECT_EQ(engine.ReleaseCount("61e608b0-40fd-11d1-8da3-00c04fd5f7ee"), 1);
    // A suite that was never obtained must not be released.
    EXPECT_EQ(engine.ReleaseCount("ADM Basic Suite"), 0);
    EXPECT_EQ(engine.ReleaseCount("SP Basic Suite"), 1);
    EXPECT_EQ(sSPBasic, nullptr);
    EXPECT_EQ(sPSActionDescriptor, nullptr);
    EXPECT_FALSE(CPSSuites::IsLoaded());
}

} // namespace
