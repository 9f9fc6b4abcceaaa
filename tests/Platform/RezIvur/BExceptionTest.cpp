/*
 * Checks that constructing an exception with a message writes a line to the log, and how message,
 * location and details are put together. The fixture hooks a sink into the shared logger and
 * collects severity and text, so a test can see what a constructor logged without throwing
 * anything. The tests without the fixture look only at the stored texts and at which base type
 * catches an exception.
 */
#include "Platform/RezIvur/BException.h"
#include "Platform/RezIvur/BFileAccessException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidCoordSysException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidReferenceFileException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidTransformException.h"
#include "Platform/RezIvur/BGeoReferenceWriteException.h"
#include "Platform/RezIvur/BKozavirException.h"
#include "Platform/RezIvur/BLogger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace RezIvur;

namespace
{
class LoggedLines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BLogger::Instance()->SetLineSink([this](int severity, std::string const& line) {
            m_lines.push_back({severity, line});
        });
    }
    // The sink captures the fixture, so it must be removed here; an exception built later would
    // otherwise write into a destroyed vector.
    void TearDown() override { BLogger::Instance()->SetLineSink(nullptr); }

    std::vector<std::pair<int, std::string>> m_lines;
};
} // namespace

TEST_F(LoggedLines, ExceptionWithLocationAndDetailsLogsOneFailLine)
{
    // Construction alone must log; the object is never thrown.
    BException const e(L"Failed to set GCP's", L"BRefGeoTIFF::Write", L"Error in SetGCP's.");
    ASSERT_EQ(m_lines.size(), 1u);
    EXPECT_EQ(m_lines[0].first, kLogFail);
    // Searches within the line, so the logger may put other text around the message. Message and
    // details are joined by a colon and two spaces.
    EXPECT_NE(m_lines[0].second.find("Failed to set GCP's:  Error in SetGCP's."), std::string::npos);
    EXPECT_EQ(e.GetDetailedMessage(), BString(L"Failed to set GCP's:  Error in SetGCP's."));
    EXPECT_STREQ(e.what(), "Failed to set GCP's:  Error in SetGCP's.");
}

TEST_F(LoggedLines, DetailsWithFormatCharactersAreLoggedAsText)
{
    // This class takes only location and details and supplies the message itself. Used as a printf
    // format, the %s and %n in the details would read or write through arguments that do not
    // exist.
    BFileAccessException const e(L"BRefERS::Read", L"file <%s%n%ls.ers>");
    ASSERT_EQ(m_lines.size(), 1u);
    EXPECT_NE(m_lines[0].second.find("file <%s%n%ls.ers>"), std::string::npos);
}

TEST_F(LoggedLines, DefaultBuiltExceptionIsSilentAndEmpty)
{
    BException const e;
    EXPECT_TRUE(m_lines.empty());
    EXPECT_STREQ(e.what(), "");
}

TEST(BException, DetailedMessageWithoutDetailsIsTheMessage)
{
    // With empty details the separator must be left out too.
    BException const e(L"Message", L"Somewhere", L"");
    EXPECT_EQ(e.GetDetailedMessage(), BString(L"Message"));
}

TEST(BException, SubclassesCarryTheirFixedMessages)
{
    struct Case
    {
        // Held by value as the base class, so each subclass is cut down to its BException part.
        // The fixed message must therefore be stored in the base, not supplied by an override.
        BException exception;
        wchar_t const* message;
    };
    Case const cases[] = {
        {BFileAccessException(L"l", L"d"), L"Current access to the file doesn't permit the specific action."},
        {BGeoReferenceInvalidReferenceFileException(L"l", L"d"), L"The reference file is not valid."},
        {BGeoReferenceInvalidCoordSysException(L"l", L"d"),
         L"The coordinate system in this reference file is not valid."},
        {BGeoReferenceInvalidTransformException(L"l", L"d"), L"The transform in this reference file is not valid."},
        {BGeoReferenceWriteException(L"l", L"d"), L"A problem occured while trying to write the reference file."},
    };
    for (auto const& c : cases)
    {
        EXPECT_EQ(c.exception.GetMessage(), BString(c.message));
        // For the second case this gives "The reference file is not valid.:  d"; the full stop of
        // the message stays in front of the separator.
        EXPECT_EQ(c.exception.GetDetailedMessage(), BString(c.message) + L":  d");
        EXPECT_EQ(c.exception.GetLocation(), BString(L"l"));
    }
}

TEST(BException, KozavirExceptionIsCaughtAsCoordSysException)
{
    try
    {
        throw BKozavirException(L"here", L"engine failed");
    }
    catch (BCoordSysException const& e)
    {
        // Reached only if BKozavirException derives from BCoordSysException; otherwise the
        // exception leaves the test and fails it.
        EXPECT_EQ(e.GetDetails(), BString(L"engine failed"));
    }
}
