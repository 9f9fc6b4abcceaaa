/*
 * Exercises the conversions, cached copies, trimming, clipping, tokenizing and ordering of
 * CString, partly through tables of cases whose loops call SCOPED_TRACE so that a failure names
 * its row. Many expected values are themselves built as CString from literals, so those checks
 * also rest on its construction and equality. The tests share no objects, but one of them switches
 * the process-wide default for natural comparison and has to switch it back.
 */
#include "Common/Code/General/CException.h"
#include "Common/Code/General/CString.h"

#include <gtest/gtest.h>
#include "tests/Common/Code/General/CStringTestPrinter.h"

#include <cstring>
#include <map>

using Common::CString;

namespace
{
// Turns each value into one wchar_t, which needs a 32-bit wchar_t for 0x10000 and above. Values
// that are no valid character, such as 0xD800 or 0x110000, pass through unchecked, and the tests
// rely on that.
std::wstring Wide(std::initializer_list<char32_t> units)
{
    std::wstring out;
    for (char32_t u : units)
        out += static_cast<wchar_t>(u);
    return out;
}
} // namespace

TEST(CStringPascal, LengthPrefixedCopyAcceptsAtMost255Characters)
{
    struct Case
    {
        int length;
        bool throws;
    };
    // The length has to fit into the single leading byte, so 255 is the last length that passes
    // and 256 the first that throws.
    for (Case const c : {Case{0, false}, Case{1, false}, Case{255, false}, Case{256, true}, Case{1000, true}})
    {
        SCOPED_TRACE(c.length);
        CString const text(QString(c.length, QLatin1Char('x')));
        if (c.throws)
        {
            try
            {
                text.p_str();
                // FAIL returns from the whole test, so the remaining rows do not run when the
                // exception is missing.
                FAIL() << "no exception";
            }
            catch (Common::CException const& e)
            {
                EXPECT_EQ(e.GetString(), CString("[Internal Error]: Pascal strings cannot be longer than 255 characters."));
                EXPECT_EQ(e.GetSeverity(), Common::CException::eNormal);
            }
            // A refused conversion must leave the text at its full length.
            EXPECT_EQ(text.length(), c.length);
        }
        else
        {
            unsigned char const* p = text.p_str();
            // Byte 0 holds the count and the characters start at byte 1, which is why the
            // comparison below reads from p + 1.
            EXPECT_EQ(p[0], c.length);
            EXPECT_EQ(std::string(reinterpret_cast<char const*>(p + 1), static_cast<std::size_t>(c.length)),
                      std::string(static_cast<std::size_t>(c.length), 'x'));
            EXPECT_EQ(CString::FromPascalString(p), text);
        }
    }
}

TEST(CStringPascal, EightBitCopyIsOneBytePerCharacterAndReadsBack)
{
    CString const text(QString::fromUtf8("caf\xC3\xA9"));
    unsigned char const* p = text.p_str();
    ASSERT_EQ(p[0], 4);
    // UTF-8 spends two bytes on the last letter, C3 A9, but the copy holds it as the one byte E9,
    // so the count is 4 and not 5.
    EXPECT_EQ(p[4], 0xE9);
    EXPECT_EQ(CString::FromPascalString(p), text);

    // The prefix promises five characters, but reading stops at the zero in fourth place, after
    // "ab".
    unsigned char const cutAtZero[] = {5, 'a', 'b', 0, 'c', 'd'};
    EXPECT_EQ(CString::FromPascalString(cutAtZero), CString("ab"));
}

TEST(CStringPascal, SecondCallRenewsTheCopy)
{
    CString text("ab");
    // Makes a copy of "ab" first. If the later call handed that copy out again, the count would be
    // 2 instead of 3.
    text.p_str();
    text.append(QLatin1Char('c'));
    unsigned char const* p = text.p_str();
    ASSERT_EQ(p[0], 3);
    EXPECT_EQ(p[3], 'c');
}

TEST(CStringWide, WideCacheIsRebuiltFromTheCurrentText)
{
    CString text("abc");
    wchar_t const* first = text.wchar();
    EXPECT_STREQ(first, L"abc");
    text.append(QLatin1Char('d'));
    // The text has changed, so this call rebuilds the buffer. The pointer from the first call must
    // not be read from here on.
    wchar_t const* second = text.wchar();
    EXPECT_STREQ(second, L"abcd");
    EXPECT_EQ(text.ToWString(), L"abcd");
}

TEST(CStringWide, WideTextRoundTripsInEveryPlane)
{
    struct Case
    {
        char const* name;
        std::wstring wide;
        // QString counts UTF-16 units, so a character above U+FFFF counts twice. The path row has
        // 13 wide characters, one of them U+10000, and so a length of 14.
        qsizetype utf16Length;
    };
    Case const cases[] = {
        {"empty", L"", 0},
        {"ascii", L"abc", 3},
        {"e acute", Wide({0xE9}), 1},
        {"U+10000", Wide({0x10000}), 2},
        {"emoji", Wide({0x1F600}), 2},
        {"last character", Wide({0x10FFFF}), 2},
        {"path", Wide({'/', 't', 'm', 'p', '/', 0x10000, 0xE9, '/', 'a', '.', 't', 'i', 'f'}), 14},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        CString const text(c.wide);
        EXPECT_EQ(text.length(), c.utf16Length);
        EXPECT_EQ(text.ToWString(), c.wide);
        EXPECT_EQ(std::wcscmp(text.wchar(), c.wide.c_str()), 0);
        EXPECT_EQ(static_cast<std::wstring const&>(text.ToBString()), c.wide);
        EXPECT_EQ(CString(text.ToBString()), text);
        // This holds for the rows beyond ASCII only if ToString writes the same encoding that the
        // constructor reads.
        EXPECT_EQ(CString(text.ToString().c_str()), text);
    }
}

TEST(CStringWide, WideTextEndsAtZeroAndInvalidUnitsBecomeReplacement)
{
    // The source holds three wide characters, but the conversion ends at the embedded zero.
    EXPECT_EQ(CString(Wide({'a', 0, 'b'})), CString("a"));
    // D800 is half of a surrogate pair and 110000 lies just past the last code point, 10FFFF. Each
    // becomes a single U+FFFD, so the length stays 3.
    CString const bad(Wide({'a', 0xD800, 0x110000}));
    ASSERT_EQ(bad.length(), 3);
    EXPECT_EQ(bad.at(1).unicode(), 0xFFFD);
    EXPECT_EQ(bad.at(2).unicode(), 0xFFFD);

    // A QString can hold a lone surrogate, so in this direction the replacement happens on the way
    // out to wide text.
    CString loneSurrogate(QString(QChar(0xDC00)));
    EXPECT_EQ(loneSurrogate.ToWString(), Wide({0xFFFD}));
}

TEST(CStringConstruction, EightBitAndSixteenBitSources)
{
    // A null pointer is valid input and gives the empty string.
    EXPECT_EQ(CString(static_cast<char const*>(nullptr)), CString());
    EXPECT_EQ(CString("caf\xC3\xA9"), QString(QStringLiteral(u"caf\u00e9")));
    // The explicit size of 5 does not carry the text past the embedded zero.
    EXPECT_EQ(CString(QByteArray("ab\0cd", 5)), CString("ab"));
    unsigned short const utf16[] = {'h', 0xE9, 0};
    CString const fromUtf16(utf16);
    EXPECT_EQ(fromUtf16, QString(QStringLiteral(u"h\u00e9")));
    EXPECT_EQ(fromUtf16.uc_str()[1], 0xE9);
    // The unit after the last character is readable and zero, so the result can be passed on as a
    // terminated string.
    EXPECT_EQ(fromUtf16.uc_str()[2], 0);
    QChar const chars[] = {QLatin1Char('x'), QLatin1Char('y'), QLatin1Char('z')};
    EXPECT_EQ(CString(chars, 2), CString("xy"));
    EXPECT_EQ(CString(QLatin1Char('q')), CString("q"));
    EXPECT_STREQ(CString("abc").toLocal8Bit().data(), "abc");

    CString assigned("old");
    assigned = QChar(QLatin1Char('c'));
    EXPECT_EQ(assigned, CString("c"));
    assigned = QLatin1String("latin");
    EXPECT_EQ(assigned, CString("latin"));
    assigned = "utf-8 \xC3\xA9";
    // Eight bytes give seven characters, because the last two bytes form one letter.
    EXPECT_EQ(assigned.length(), 7);
}

TEST(CStringNumbers, FromNumbersAndTrimming)
{
    struct Case
    {
        double value;
        char const* expected;
    };
    // Eight decimals are written first and the zeros trimmed afterwards: 1.5 becomes 1.50000000
    // and then 1.5. The value 1e-9 is lost in eight decimals, leaving 0.00000000, which is trimmed
    // to a plain 0.
    for (Case const c : {Case{1.5, "1.5"}, Case{2.0, "2"}, Case{0.0, "0"}, Case{-0.25, "-0.25"}, Case{100.0, "100"},
                         Case{1234.56789, "1234.56789"}, Case{1e-9, "0"}})
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(CString::FromDouble(c.value, 'f', 8, true), CString(c.expected));
    }
    EXPECT_EQ(CString::FromDouble(1.5, 'f', 3, false), CString("1.500"));
    // 0.5 is exact as a float, so widening it adds no stray digits.
    EXPECT_EQ(CString::FromFloat(0.5f, 'f', 8, true), CString("0.5"));
    EXPECT_EQ(CString::FromInteger(-42), CString("-42"));
}

TEST(CStringNumbers, TrailingZeroTrimming)
{
    struct Case
    {
        char const* text;
        char const* trimmed;   // TrimZeroes
        char const* stripped;  // RemoveTrailingCharacters("0", ".")
    };
    // Zeros are removed only behind a decimal point, so "100" stays whole, and a point with
    // nothing left behind it goes too. Both functions must give the same result in each row,
    // including "1.2.30", where a second point does not stop the trimming.
    Case const cases[] = {
        {"1.500", "1.5", "1.5"}, {"2.000", "2", "2"}, {"2.", "2", "2"},     {"100", "100", "100"},
        {"100.000", "100", "100"}, {"0.0", "0", "0"}, {"10.01", "10.01", "10.01"}, {"", "", ""},
        {"1.2.30", "1.2.3", "1.2.3"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.text);
        CString trimmed(c.text);
        trimmed.TrimZeroes();
        EXPECT_EQ(trimmed, CString(c.trimmed));
        CString stripped(c.text);
        stripped.RemoveTrailingCharacters("0", ".");
        EXPECT_EQ(stripped, CString(c.stripped));
    }
}

TEST(CStringQueries, BooleanWords)
{
    struct Case
    {
        char const* text;
        bool isBoolean;
        bool value;
    };
    // Whole words count, in upper or lower case and with # allowed in front of true and false.
    // ToBoolean gives false for "no" and for "2" alike, so only IsBoolean tells a real false from
    // text that is no boolean at all.
    Case const cases[] = {
        {"yes", true, true},  {"t", true, true},     {"#true", true, true},  {"1", true, true},
        {"Y", true, true},    {"TRUE", true, true},  {"No", true, false},    {"f", true, false},
        {"#FALSE", true, false}, {"0", true, false}, {"2", false, false},    {"", false, false},
        {"yess", false, false},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CString(c.text).IsBoolean(), c.isBoolean);
        EXPECT_EQ(CString(c.text).ToBoolean(), c.value);
    }
}

TEST(CStringQueries, CharacterClasses)
{
    // Empty text passes as alphanumeric but fails as numeric, so a caller that needs content has
    // to test for emptiness itself.
    EXPECT_TRUE(CString("").IsAlphaNumeric());
    EXPECT_TRUE(CString("ab12").IsAlphaNumeric());
    EXPECT_FALSE(CString("a b").IsAlphaNumeric());
    EXPECT_TRUE(CString("-1.5e3").IsNumeric());
    EXPECT_FALSE(CString("1.5x").IsNumeric());
    EXPECT_FALSE(CString("").IsNumeric());
    EXPECT_FALSE(CString("plain").IsUnicode());
    EXPECT_TRUE(CString("caf\xC3\xA9").IsUnicode());
    EXPECT_TRUE(CString("'a'").IsQuoted(CString::kSingleQuote()));
    // An opening quote without a closing one is enough, but a quote standing alone is not.
    EXPECT_TRUE(CString("\"a").IsQuoted(CString::kDoubleQuote()));
    EXPECT_FALSE(CString("'").IsQuoted(CString::kSingleQuote()));
    EXPECT_FALSE(CString("abc").IsQuoted(CString::kSingleQuote()));
    EXPECT_TRUE(CString::IsZero(QLatin1Char('0')));
    EXPECT_FALSE(CString::IsZero(QLatin1Char('o')));
    EXPECT_TRUE(CString::IsSpaceOrZero(QLatin1Char(' ')));
}

TEST(CStringClipping, ClipLocations)
{
    struct Case
    {
        char const* text;
        int max;
        CString::EClipLocation location;
        char const* expected;
    };
    // The limit includes the three dots. A limit of 10 leaves 7 characters, and the middle form
    // splits them evenly into 3 and 3, so the result is only 9 long; a limit of 11 gives 4 and 4.
    // Text exactly at the limit is unchanged, an unknown location returns the text whole, and a
    // limit too small for the dots, even a negative one, still yields the dots.
    Case const cases[] = {
        {"abcdefghijklmnop", 10, CString::eClipMiddle, "abc...nop"},
        {"abcdefghijklmnop", 11, CString::eClipMiddle, "abcd...mnop"},
        {"abcdefghij", 10, CString::eClipMiddle, "abcdefghij"},
        {"abcdefghijklmnop", 10, CString::eClipStart, "...jklmnop"},
        {"abcdefghijklmnop", 10, CString::eClipEnd, "abcdefg..."},
        {"abcdefghijklmnop", 10, static_cast<CString::EClipLocation>(7), "abcdefghijklmnop"},
        {"abcdefghijklmnop", 2, CString::eClipMiddle, "..."},
        {"abcdefghijklmnop", -5, CString::eClipEnd, "..."},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(CString(c.text).GetClipped(c.max, c.location, CString::kEllipse()), CString(c.expected));
    }
    CString natural("abcdefghijklmnop");
    natural.SetUseNaturalComparison(true);
    // Clipping makes a new string, which has to keep the comparison flag of its source.
    EXPECT_TRUE(natural.GetClipped(10, CString::eClipMiddle, CString::kEllipse()).UsesNaturalComparison());
}

TEST(CStringTokenize, DelimitersNeverMakeEmptyTokens)
{
    struct Case
    {
        char const* text;
        char const* delimiter;
        std::vector<char const*> tokens;
    };
    // The delimiter is matched as a whole, so ";;" does not split at the single ";" in "b;c". An
    // empty delimiter gives no tokens rather than the whole text.
    Case const cases[] = {
        {"", ",", {}},
        {"a", ",", {"a"}},
        {",a,,b,", ",", {"a", "b"}},
        {"a,,b", ",,", {"a", "b"}},
        {"ab", ",,", {"ab"}},
        {"a;;b;c", ";;", {"a", "b;c"}},
        {"abc", "", {}},
        {"one two  three", " ", {"one", "two", "three"}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " / " + c.delimiter);
        std::vector<CString> const tokens = CString(c.text).Tokenize(c.delimiter);
        // The sizes have to match before the loop, which indexes the expected tokens by the actual
        // count.
        ASSERT_EQ(tokens.size(), c.tokens.size());
        for (std::size_t i = 0; i < tokens.size(); ++i)
            EXPECT_EQ(tokens[i], CString(c.tokens[i]));
    }
    // The split function of QString keeps empty parts by default and would give 4 here.
    EXPECT_EQ(CString("a,,b,").split(',').size(), 2);
}

TEST(CStringNaturalOrder, ComparisonTable)
{
    struct Case
    {
        char const* a;
        char const* b;
        bool foldCase;
        int expected;
    };
    // Runs of digits compare by value, so item9 comes before item10, and leading zeros do not
    // count, so x007 equals x7. Spaces are skipped, which makes "a 1" equal to "a1". A result of 0
    // therefore does not mean that the texts are identical.
    Case const cases[] = {
        {"", "", false, 0},
        {"", "a", false, -1},
        {"a", "", false, 1},
        {"9", "10", false, -1},
        {"10", "1", false, 1},
        {"x0", "x00", false, 0},
        {"x007", "x7", false, 0},
        {"item9", "item10", false, -1},
        {"item10", "item10a", false, -1},
        {"abc", "abd", false, -1},
        {"ABC", "abc", true, 0},
        {"ABC", "abc", false, -1},
        {"a 1", "a1", false, 0},
        {"105", "15", false, 1},
        {"img12b", "img12a", false, 1},
        {"0", "", false, 1},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(std::string(c.a) + " ? " + c.b);
        EXPECT_EQ(CString::strnatcmp(c.a, c.b, c.foldCase), c.expected);
        EXPECT_EQ(CString(c.a).naturalCompare(c.b, c.foldCase), c.expected);
    }
}

TEST(CStringNaturalOrder, FlagChoosesTheOrderingOfMaps)
{
    EXPECT_TRUE(CString("10") < CString("9"));
    CString natural("9");
    natural.SetUseNaturalComparison(true);
    // The flag on the left operand is enough; the string on the right does not have it set.
    EXPECT_TRUE(natural < CString("10"));
    CString const copy(natural);
    EXPECT_TRUE(copy.UsesNaturalComparison());

    ASSERT_FALSE(CString::GetUseNaturalComparisonDefault());
    // The default applies to the whole process. Nothing between here and the reset may leave the
    // test early, or later tests would start with natural comparison on.
    CString::SetUseNaturalComparisonDefault(true);
    CString const made("x");
    CString::SetUseNaturalComparisonDefault(false);
    // The flag is taken over at construction, so this string keeps it after the default has been
    // reset.
    EXPECT_TRUE(made.UsesNaturalComparison());
    EXPECT_FALSE(CString("x").UsesNaturalComparison());

    // Without the flag the map sorts by character code, where "B" (0x42) comes before "a" (0x61).
    std::map<CString, int> ordered{{"b", 1}, {"a", 2}, {"B", 3}};
    EXPECT_EQ(ordered.begin()->first, CString("B"));
}

TEST(CStringDerived, SubstringsAndCase)
{
    EXPECT_EQ(CString("abcdef").substr(2, 3), CString("cde"));
    // A length of -1 takes everything up to the end.
    EXPECT_EQ(CString("abcdef").substr(2, -1), CString("cdef"));
    EXPECT_EQ(CString("AbC").toLower(), CString("abc"));
    EXPECT_EQ(CString("  a \t b  ").simplified(), CString("a b"));
    EXPECT_TRUE(CString::Empty().isEmpty());
    EXPECT_EQ(CString::kEllipse(), CString("..."));
}
