/*
 * Covers message joining, number formatting, the profile timer and the fixed texts and defaults
 * that other code relies on. Each check compares exact text where it can; the timer's output
 * varies, so only its beginning and its sign are tested.
 */
#include "Common/Code/Utilities/CMiscUtils.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Common/Code/Utilities/RegistryStubs.h"

#include <gtest/gtest.h>
#include "tests/Common/Code/General/CStringTestPrinter.h"

using Common::CString;
using Common::Utilities::CMiscUtils;

TEST(CMiscUtils, FormatMessageJoinsWithoutDoubledFullStops)
{
    struct Case
    {
        char const* first;
        char const* second;
        char const* expected;
    };
    // Trailing full stops, colons, dashes and white space are trimmed from each part before
    // joining, so "/data/a.b.tif -" and "Wrong size.." give "/data/a.b.tif:" and "Wrong size.".
    // Full stops inside a part stay. A part on its own ends with one full stop, and two empty
    // parts give no text at all.
    Case const cases[] = {
        {"Cannot read the file", "Bad header", "Cannot read the file:\nBad header."},
        {"Cannot read the file.", "Bad header.", "Cannot read the file:\nBad header."},
        {"Cannot read the file: ", "Bad header. \n", "Cannot read the file:\nBad header."},
        {"Cannot load points from the file.", "Cannot open file.", "Cannot load points from the file:\nCannot open file."},
        {"/data/a.b.tif -", "Wrong size..", "/data/a.b.tif:\nWrong size."},
        {"First. Second", "Third. Fourth.", "First. Second:\nThird. Fourth."},
        {"Only the first", "", "Only the first."},
        {"Only the first.", "", "Only the first."},
        {"", "Only the second.", "Only the second."},
        {"", "", ""},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(CMiscUtils::FormatMessage(c.first, c.second), CString(c.expected));
    }
}

TEST(CMiscUtils, DoubleText)
{
    struct Case
    {
        double value;
        int precision;
        int maxExtra;
        char const* expected;
    };
    // Small values may use extra decimals: 0.00123 shows five although the precision is 2.
    // 1234.5678 gets none and is rounded to "1234.57". 0.000001 would need six, more than 2 plus
    // 3, so it becomes "0". Trailing zeros go after the decimal point but not before it, as "100"
    // shows.
    Case const cases[] = {
        {0.00123, 2, 5, "0.00123"}, {12.5, 3, 5, "12.5"},   {12.0, 3, 5, "12"},     {-0.5, 2, 3, "-0.5"},
        {0.000001, 2, 3, "0"},      {1234.5678, 2, 5, "1234.57"}, {0.0, 2, 4, "0"},  {100.0, 0, 0, "100"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(CMiscUtils::GetDoubleText(c.value, c.precision, c.maxExtra), CString(c.expected));
    }
}

TEST(CMiscUtils, ProfileTimerPrintsTheElapsedTime)
{
    testing::internal::CaptureStdout();
    CMiscUtils::profileTimerStart();
    CMiscUtils::profileTimerEnd();
    std::string const printed = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(printed.rfind("That call took ", 0), 0u) << printed;
    // Nothing runs between start and end, so an elapsed time of 0 is acceptable.
    EXPECT_GE(CMiscUtils::profileElapsedMilliseconds(), 0.0);
}

TEST(CommonConstants, IdentityTextsAndRegistryDefaults)
{
    EXPECT_EQ(Common::kProductName(), CString("Orvella"));
    EXPECT_EQ(Common::kCompanyName(), CString("Halvoren"));
    EXPECT_EQ(Common::kHostApplicationName(), CString("Photoshop"));
    EXPECT_EQ(Common::kInstallationDirectory(), CString("/Applications/Halvoren/Orvella"));
    EXPECT_EQ(Common::kPluginDirectory(), CString("Orvella Plug-in"));
    // The lookup hands back the default passed in.
    EXPECT_EQ(Common::TestRegistryValue("k", "v", 17), 17);
    EXPECT_EQ(Common::FindRegistryValueInKey("k", 3), 0u);
}
