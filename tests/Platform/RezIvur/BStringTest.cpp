/*
 * Checks how BString converts between wide text, UTF-8, UTF-16 and a one-byte form, what it makes
 * of malformed input, and how its comparison and trimming helpers behave.
 */
#include "Platform/RezIvur/BString.h"

#include <gtest/gtest.h>

using RezIvur::BString;

TEST(BString, Utf8RoundTripKeepsEveryPlane)
{
    std::wstring const text = {L'a', static_cast<wchar_t>(0xE9), static_cast<wchar_t>(0x10000),
                               static_cast<wchar_t>(0x1F600)};
    BString const s(text);
    EXPECT_EQ(BString(s.ToUtf8()), s);
    EXPECT_STREQ(s.Utf8(), "a\xC3\xA9\xF0\x90\x80\x80\xF0\x9F\x98\x80");
}

TEST(BString, InvalidUtf8BytesAreKeptAsLatin1)
{
    // 0xE9 would open a three-byte UTF-8 sequence, but nothing follows it, so the byte is kept as
    // the character 0xE9.
    BString const s("caf\xE9");
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(static_cast<unsigned>(s[3]), 0xE9u);
}

TEST(BString, AsciiCopyIsOneBytePerCharacter)
{
    std::wstring const text = {L'x', static_cast<wchar_t>(0xE9), static_cast<wchar_t>(0x4E2D)};
    // 0xE9 fits in one byte and stays; 0x4E2D does not and becomes a question mark.
    EXPECT_STREQ(BString(text).Ascii(), "x\xE9?");
}

TEST(BString, FromUcs2BufferCombinesSurrogatePairs)
{
    // Five units give four characters: 0xD800 with 0xDC00 makes 0x10000, and the second 0xDC00,
    // with no high half before it, becomes 0xFFFD.
    unsigned short const units[] = {0x41, 0xD800, 0xDC00, 0xDC00, 0x42};
    BString const s = BString::FromUcs2Buffer(units, 5);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(static_cast<unsigned>(s[1]), 0x10000u);
    EXPECT_EQ(static_cast<unsigned>(s[2]), 0xFFFDu);
    EXPECT_EQ(BString::FromUcs2Buffer(nullptr, 3), BString());
    std::u16string const back = BString::FromUcs2Buffer(units, 3).ToUtf16();
    EXPECT_EQ(back, std::u16string(u"A\xD800\xDC00"));
}

TEST(BString, CachesAreRenewedAfterAssignment)
{
    BString s("abc");
    char const* first = s.Ascii();
    EXPECT_STREQ(first, "abc");
    s = BString("xyz");
    // Ascii() has already run on s, so a buffer kept from the old value would still read abc here.
    EXPECT_STREQ(s.Ascii(), "xyz");
    BString copy(s);
    EXPECT_STREQ(copy.Utf8(), "xyz");
}

TEST(BString, CaseAndAffixHelpers)
{
    EXPECT_TRUE(BString("Hello").EqualsNoCase(BString("hELLO")));
    EXPECT_TRUE(BString("file.TIF").EndsWith(BString(".TIF")));
    EXPECT_FALSE(BString("a").StartsWith(BString("ab")));
    EXPECT_EQ(BString("  x y \t\n").Trimmed(), BString("x y"));
}

TEST(BString, TrimChangesTheStringInPlace)
{
    BString s(L" \t value \r\n");
    s.Trim();
    EXPECT_EQ(s, BString(L"value"));
    EXPECT_STREQ(s.Ascii(), "value");
    BString blank(L"   ");
    EXPECT_TRUE(blank.Trim().IsEmpty());
}
