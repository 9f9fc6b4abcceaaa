/*
 * Captures standard error to check that Trace expands its format and cuts long text, while
 * OutputDebugString writes its text without expanding it.
 */
#include "Common/Code/Utilities/Trace.h"

#include <gtest/gtest.h>
#include "tests/Common/Code/General/CStringTestPrinter.h"

#include <string>

TEST(Trace, WritesFormattedTextToStandardError)
{
    testing::internal::CaptureStderr();
    // The %n is part of an argument and not of the format, so it must come out as plain text.
    Common::Trace("%s has %d points\n", "file %n.tif", 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "file %n.tif has 3 points\n");
}

TEST(Trace, LongTextIsCutAt8191Characters)
{
    std::string const text(10000, 'x');
    testing::internal::CaptureStderr();
    Common::Trace("%s", text.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(8191, 'x'));
}

TEST(Trace, DebugStringIsWrittenUnchanged)
{
    testing::internal::CaptureStderr();
    Common::OutputDebugString("100% done %s %n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "100% done %s %n");
}
