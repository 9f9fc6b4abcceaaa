/*
 * Checks the logger's file output and BString::Format, whose result must not depend on the C
 * locale. The LogFile fixture makes a temporary file per test; the test opens the shared logger on
 * it, writes, and reads the text back through Content. Because the logger is one shared instance,
 * TearDown closes it before removing the file, so that no open log carries over into the next
 * test.
 */
#include "Platform/RezIvur/BLogger.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace RezIvur;

namespace
{
class LogFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/orvella-logger-XXXXXX";
        // mkstemp creates the file and replaces the XXXXXX in place, so pattern must be a writable
        // array and is copied to m_path only afterwards.
        int const fd = mkstemp(pattern);
        ASSERT_GE(fd, 0);
        close(fd);
        m_path = pattern;
    }
    void TearDown() override
    {
        BLogger::Instance()->Close();
        std::remove(m_path.c_str());
    }
    std::string Content() const
    {
        // The tests call this while the logger is still open, so they also rely on a line having
        // reached the file when WriteLine returns.
        std::ifstream file(m_path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::string m_path;
};
} // namespace

TEST_F(LogFile, LinesAboveTheLevelAreDropped)
{
    ASSERT_TRUE(BLogger::Instance()->Open(BString(m_path), kLogWarning, false, false, false));
    BLogger::Instance()->WriteLine(kLogFail, "fail %d", 1);
    BLogger::Instance()->WriteLine(kLogDebug, "debug %d", 4);
    BLogger::Instance()->WriteLine(kLogWarning, "warn %ls", L"w\u00e9");
    // Each line starts with its level number. Debug is 4, above the limit of 2, and is dropped;
    // the wide character arrives as two UTF-8 bytes.
    EXPECT_EQ(Content(), "[1] fail 1\n[2] warn w\xC3\xA9\n");
}

TEST_F(LogFile, OpeningWithoutAppendEmptiesTheFile)
{
    {
        // The inner scope closes this stream, so the old line is on disk before the logger opens
        // the file.
        std::ofstream file(m_path);
        file << "old line\n";
    }
    ASSERT_TRUE(BLogger::Instance()->Open(BString(m_path), kLogDebug, false, false, false));
    EXPECT_EQ(Content(), "");
    BLogger::Instance()->Close();
    ASSERT_TRUE(BLogger::Instance()->Open(BString(m_path), kLogDebug, true, false, false));
    BLogger::Instance()->WriteLine(kLogDebug, "%s", "kept");
    EXPECT_EQ(Content(), "[4] kept\n");
}

TEST_F(LogFile, TimeStampsPrecedeTheLine)
{
    ASSERT_TRUE(BLogger::Instance()->Open(BString(m_path), kLogDebug, false, true, false));
    BLogger::Instance()->WriteLine(kLogInformation, "stamped");
    std::string const content = Content();
    // "YYYY-MM-DD HH:MM:SS [3] stamped\n"
    ASSERT_EQ(content.size(), 20u + 12u);
    // The stamp takes 19 characters and the rest 13, which makes the 32 checked above.
    EXPECT_EQ(content.substr(19), " [3] stamped\n");
    EXPECT_EQ(content[4], '-');
}

TEST(BLogger, OpenFailsForAFolderThatDoesNotExist)
{
    EXPECT_FALSE(BLogger::Instance()->Open(BString("/nonexistent-folder/log.txt"), kLogDebug, false, false, false));
    BLogger::Instance()->WriteLine(kLogFail, "goes nowhere");
}

TEST(BLogger, FormatKeepsWideTextWhateverTheLocale)
{
    BString const text = BString::Format("<%ls> %d %.2f", L"\u4e2d\u00e9", 7, 1.5);
    EXPECT_EQ(text, BString(std::wstring(L"<\u4e2d\u00e9> 7 1.50")));
}

TEST(BLogger, NumbersUseAPointUnderACommaDecimalLocale)
{
    char const* const previous = std::setlocale(LC_ALL, nullptr);
    // A later setlocale call may overwrite the returned string, so the name is copied before the
    // locale changes.
    std::string const saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no comma-decimal locale is installed";
    BString const text = BString::Format("%.2f %s", 2.5, "caf\xC3\xA9");
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(text, BString(std::wstring(L"2.50 caf\u00e9")));
}
