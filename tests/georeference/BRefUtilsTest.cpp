/*
 * Checks the static text helpers of BRefUtils against literal results: token splitting, time text,
 * ignore-case comparison, angle parsing, line reading and plain decimal output. Token tests mostly
 * go through Parse, which gives the in-place splitter a private copy of the text and turns its raw
 * pointers into strings. Tables drive the cases that differ only in input, and each test sets up
 * its own data, so order does not matter. Where a comma-decimal locale would change the result, a
 * separate test repeats the call under such a locale and skips when none is installed.
 */
#include "georeference/BRefUtils.h"

#include "support/TextRefTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using GeoReferenceManager::BRefUtils;

namespace
{

struct ParseResult
{
    int count = 0;
    std::vector<std::string> tokens;
    std::string buffer;
    char* first = nullptr;
};

// maxTokens must be at least 1: slot 0 is read after the call even when no token was found. The
// test of a zero limit therefore calls ParseString directly.
ParseResult Parse(std::string const& text, char const* delimiters, int maxTokens)
{
    ParseResult result;
    // ParseString takes a writable char*, so it works on this copy and the const case text stays
    // as it was.
    result.buffer = text;
    std::vector<char*> tokens(static_cast<std::size_t>(maxTokens), nullptr);
    result.count = BRefUtils::ParseString(result.buffer.data(), delimiters, tokens.data(), maxTokens);
    for (int i = 0; i < result.count; ++i)
        result.tokens.emplace_back(tokens[static_cast<std::size_t>(i)]);
    result.first = tokens[0];
    return result;
}

struct ParseCase
{
    // Becomes the suffix of the test name, so gtest needs it unique and made of letters, digits or
    // underscores.
    char const* name;
    std::string text;
    char const* delimiters;
    int maxTokens;
    // Its size is also the expected return value of ParseString.
    std::vector<std::string> tokens;
};

class ParseStringCases : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseStringCases, SplitsIntoTheExpectedTokens)
{
    auto const& c = GetParam();
    auto const result = Parse(c.text, c.delimiters, c.maxTokens);
    EXPECT_EQ(result.count, static_cast<int>(c.tokens.size()));
    EXPECT_EQ(result.tokens, c.tokens);
}

// A quote shields delimiters, so "WGS 84" stays whole although the blank splits elsewhere. Runs of
// delimiters add no token, but an empty pair of quotes adds an empty one. With limit 2, "a b c"
// ends after b and c is not reported.
INSTANTIATE_TEST_SUITE_P(
    Tokens, ParseStringCases,
    ::testing::Values(
        ParseCase{"QuotedValueKeepsItsBlank", "Datum = \"WGS 84\"", "( ,)=", 32, {"Datum", "WGS 84"}},
        ParseCase{"StopsAtTheLimit", "a b c", " ", 2, {"a", "b"}},
        ParseCase{"TrailingDelimitersAddNoEmptyToken", "a, b,,  ", ", ", 32, {"a", "b"}},
        ParseCase{"LeadingQuote", "\"x y\" z", " ", 32, {"x y", "z"}},
        ParseCase{"EmptyQuotedValue", "Datum\t= \"\"", "( ,)=\t", 32, {"Datum", ""}},
        ParseCase{"QuoteInsideATokenDropsWhatCameBefore", "ab\"cd ef\"", " ", 32, {"cd ef"}},
        ParseCase{"UnclosedQuoteTakesTheRest", "Projection = \"NUTM 11", "( ,)=", 32,
                  {"Projection", "NUTM 11"}}),
    [](auto const& testInfo) { return std::string(testInfo.param.name); });

TEST(ParseString, DelimitersOnlyOrEmptyTextGiveNoTokenAndPointAtTheEnd)
{
    // One text has nothing to skip, the other has five delimiters to skip. Both must leave slot 0
    // at the terminating zero, so a caller that reads the first token without looking at the count
    // gets an empty string.
    for (std::string const text : {"", " ,, ("})
    {
        auto const result = Parse(text, "( ,)=", 4);
        EXPECT_EQ(result.count, 0) << text;
        EXPECT_EQ(result.first, result.buffer.data() + result.buffer.size()) << text;
    }
}

TEST(ParseString, RefusesMissingArgumentsAndAZeroLimit)
{
    char text[] = "a b";
    char* tokens[2] = {};
    EXPECT_EQ(BRefUtils::ParseString(text, " ", tokens, 0), 0);
    EXPECT_EQ(BRefUtils::ParseString(nullptr, " ", tokens, 2), 0);
    EXPECT_EQ(BRefUtils::ParseString(text, " ", nullptr, 2), 0);
    // A refused call must not have written a terminator into the text: a split would have left "a"
    // here.
    EXPECT_STREQ(text, "a b");
}

// Takes the calendar year and a month from 1 to 12. The round trip through timegm and gmtime_r
// fills in the weekday, which the time text prints: 2007, 3, 1 becomes tm_year 107, tm_mon 2 and a
// Thursday. Both calls work in UTC, so the machine's time zone has no effect.
tm MakeTime(int year, int month, int day, int hour, int minute, int second)
{
    tm time = {};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    std::time_t const t = timegm(&time);
    tm out = {};
    gmtime_r(&t, &out);
    return out;
}

TEST(ErsTime, InsertsGmtBeforeTheYearAsAsctimeLaysItOut)
{
    tm time = MakeTime(2007, 3, 1, 9, 5, 3);
    char out[256] = {};
    ASSERT_EQ(BRefUtils::erstime(&time, out, 255), 1);
    EXPECT_STREQ(out, "Thu Mar  1 09:05:03 GMT 2007\n");

    char asc[64] = {};
    ASSERT_NE(asctime_r(&time, asc), nullptr);
    std::string expected(asc);
    // The last blank stands before the year, so the insertion turns "09:05:03 2007" into "09:05:03
    // GMT 2007".
    expected.insert(expected.rfind(' '), " GMT");
    EXPECT_EQ(std::string(out), expected);
}

TEST(ErsTime, CutsToTheLimitAndRefusesBadInput)
{
    tm time = MakeTime(2026, 12, 27, 23, 59, 58);
    char out[16];
    // The fill makes a write past the limit visible. Limit 10 keeps the ten characters of "Sun Dec
    // 27" in 0 to 9 and the terminator in 10, so the buffer needs one byte more than the limit and
    // byte 11 must still be X.
    std::memset(out, 'X', sizeof out);
    ASSERT_EQ(BRefUtils::erstime(&time, out, 10), 1);
    EXPECT_STREQ(out, "Sun Dec 27");
    EXPECT_EQ(out[11], 'X');

    EXPECT_EQ(BRefUtils::erstime(&time, nullptr, 255), 0);
    EXPECT_EQ(BRefUtils::erstime(nullptr, out, 10), 0);
    tm bad = time;
    // tm_mon runs from 0 to 11, so 12 is the first value past the end. The tm_year below means
    // year 13900, which no longer fits four digits.
    bad.tm_mon = 12;
    EXPECT_EQ(BRefUtils::erstime(&bad, out, 10), 0);
    bad = time;
    bad.tm_year = 12000;
    EXPECT_EQ(BRefUtils::erstime(&bad, out, 10), 0);
}

TEST(StringNICompare, ComparesAtMostCountCharactersIgnoringCase)
{
    EXPECT_EQ(BRefUtils::MyStringNICompare("ABC", "abd", 2), 0);
    // The result is the difference of the lower-case characters at the first mismatch, here -1,
    // not just a sign.
    EXPECT_EQ(BRefUtils::MyStringNICompare("ABC", "abd", 3), 'c' - 'd');
    EXPECT_EQ(BRefUtils::MyStringNICompare("abc", "abc", 100), 0);
    EXPECT_LT(BRefUtils::MyStringNICompare("ab", "abc", 3), 0);
    EXPECT_EQ(BRefUtils::MyStringNICompare("x", "y", 0), 0);
}

TEST(LatLonText, ConvertsPackedDegreesMinutesSeconds)
{
    // Sign, degrees 084, minutes 30, seconds 15.50. The seconds take the last five characters and
    // the minutes the two before them, which is why "-3000.00" has no degrees left and gives minus
    // 30 minutes, or -0.5. A leading N counts as positive.
    EXPECT_DOUBLE_EQ(BRefUtils::ConvertTextLatLonToDouble(L"-0843015.50"),
                     -(84.0 + 30.0 / 60.0 + 15.5 / 3600.0));
    EXPECT_DOUBLE_EQ(BRefUtils::ConvertTextLatLonToDouble(L"+0843000.00"), 84.5);
    EXPECT_DOUBLE_EQ(BRefUtils::ConvertTextLatLonToDouble(L"N0120000.00"), 12.0);
    EXPECT_DOUBLE_EQ(BRefUtils::ConvertTextLatLonToDouble(L"-3000.00"), -0.5);
}

TEST(LatLonText, TextsTooShortOrTooLongGiveNaN)
{
    EXPECT_TRUE(std::isnan(BRefUtils::ConvertTextLatLonToDouble(L"")));
    // Seven characters are refused, while the eight of "-3000.00" above are read. At the upper end
    // 27 characters pass and 28 do not.
    EXPECT_TRUE(std::isnan(BRefUtils::ConvertTextLatLonToDouble(L"-000.00")));
    EXPECT_TRUE(std::isnan(BRefUtils::ConvertTextLatLonToDouble(RezIvur::BString(std::string(28, '1')))));
    EXPECT_TRUE(std::isnan(BRefUtils::ConvertTextLatLonToDouble(RezIvur::BString(std::string(100000, '9')))));
    EXPECT_FALSE(std::isnan(BRefUtils::ConvertTextLatLonToDouble(RezIvur::BString(std::string(27, '1')))));
}

TEST(LatLonText, IgnoresACommaDecimalLocale)
{
    TextRefTest::CommaLocale comma;
    if (!comma.IsActive())
        GTEST_SKIP() << "no comma-decimal locale is installed";
    // A conversion that follows the locale would stop at the point and read 15 seconds instead of
    // 15.5.
    EXPECT_DOUBLE_EQ(BRefUtils::ConvertTextLatLonToDouble(L"+0843015.50"), 84.0 + 0.5 + 15.5 / 3600.0);
}

TEST(SafeLine, SplitsAtEveryLineEndAndGrowsPastTheFirstBlock)
{
    TextRefTest::Folder folder;
    std::string const longLine(3000, 'q');
    TextRefTest::WriteBytes(folder.Path("w.txt"), "one\r\ntwo\rthree\n" + longLine + "\nlast");
    auto stream = std::make_unique<std::basic_fstream<wchar_t>>(folder.Path("w.txt"), std::ios::in);
    std::vector<std::wstring> lines;
    // Five lines and one call more: at the end of the file the result is an empty string, the same
    // as for a blank line or a null stream.
    for (int i = 0; i < 6; ++i)
        lines.push_back(BRefUtils::GetSafeLine(stream));
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"one", L"two", L"three", std::wstring(3000, L'q'), L"last", L""}));

    std::unique_ptr<std::basic_fstream<wchar_t>> none;
    EXPECT_EQ(BRefUtils::GetSafeLine(none), L"");
}

struct AngleCase
{
    char const* text;
    bool parses;
    double degrees;
};

TEST(ColonDMS, ReadsDegreesMinutesSecondsWithTheSignOnTheDegrees)
{
    // Without colons the text is plain degrees; with colons there must be exactly two. Outer
    // blanks and quotes are dropped, but other trailing text is refused. A sign is accepted on the
    // degrees only.
    AngleCase const cases[] = {
        {"143:35:46.5", true, 143.0 + 35.0 / 60.0 + 46.5 / 3600.0},
        {"-37:10:12", true, -(37.0 + 10.0 / 60.0 + 12.0 / 3600.0)},
        // The sign belongs to the whole angle, also when the degrees are 0.
        {"-0:30:00", true, -0.5},
        {"  \"12:0:0.0\"  ", true, 12.0},
        {"-122.25", true, -122.25},
        {"117:30", false, 0.0},
        {"1:2:3:4", false, 0.0},
        {"1:2:3:", false, 0.0},
        {"1:-2:3", false, 0.0},
        {"12:xx:00", false, 0.0},
        {"12:00:00 W", false, 0.0},
        {"", false, 0.0},
        {"nan", false, 0.0},
    };
    for (AngleCase const& c : cases)
    {
        // The marker value shows that a failed parse leaves the caller's variable alone.
        double degrees = 999.0;
        EXPECT_EQ(BRefUtils::ParseColonDMS(c.text, degrees), c.parses) << c.text;
        if (c.parses)
            EXPECT_DOUBLE_EQ(degrees, c.degrees) << c.text;
        else
            EXPECT_EQ(degrees, 999.0) << c.text;
    }
    double unused = 0.0;
    EXPECT_FALSE(BRefUtils::ParseColonDMS(nullptr, unused));
}

TEST(PlainDecimal, SeventeenSignificantDigitsWithoutAnExponent)
{
    // Seventeen significant digits bring a double back exactly. Digits before the point count, so
    // 4012345.25 gets ten decimals, while leading zeros do not, so 5.5e-7 gets 23. Negative zero
    // loses its sign.
    EXPECT_EQ(BRefUtils::PlainDecimal(2.0), "2.0000000000000000");
    EXPECT_EQ(BRefUtils::PlainDecimal(-0.0), "0.0000000000000000");
    EXPECT_EQ(BRefUtils::PlainDecimal(4012345.25), "4012345.2500000000");
    EXPECT_EQ(BRefUtils::PlainDecimal(5.5284657534e-7), "0.00000055284657533999997");
    for (double const value : {5.5284657534e-7, -1.0 / 3.0, 0.1, 123456789.123456789, 1e-12, 6.02e23, -4.99})
    {
        std::string const text = BRefUtils::PlainDecimal(value);
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        // Exact equality is intended: the text must give back the same double, not a near one.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    }
}

TEST(PlainDecimal, IgnoresACommaDecimalLocale)
{
    TextRefTest::CommaLocale comma;
    if (!comma.IsActive())
        GTEST_SKIP() << "no comma-decimal locale is installed";
    EXPECT_EQ(BRefUtils::PlainDecimal(2.5), "2.5000000000000000");
}

} // namespace
