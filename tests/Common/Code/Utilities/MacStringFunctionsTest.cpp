/*
 * Tests text helpers that write into the caller's buffer or change it in place: integers to text,
 * comparison without case, lower-casing and reversing.
 */
#include "Common/Code/Utilities/MacStringFunctions.h"

#include <gtest/gtest.h>
#include "tests/Common/Code/General/CStringTestPrinter.h"

#include <climits>
#include <string>

TEST(MacStringFunctions, IntegerToText)
{
    struct Case
    {
        int value;
        int base;
        char const* expected;
    };
    // Bases run from 2 to 36, so 1 and 37 give an empty text. A negative value keeps its minus
    // sign in base 16 too.
    Case const cases[] = {
        {-255, 16, "-FF"}, {0, 10, "0"},          {255, 2, "11111111"}, {35, 36, "Z"},
        {-7, 10, "-7"},    {INT_MIN, 16, "-80000000"}, {INT_MAX, 10, "2147483647"}, {10, 1, ""},
        {10, 37, ""},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.expected);
        char buffer[40];
        EXPECT_STREQ(itoa(c.value, buffer, c.base), c.expected);
    }
    // Exactly enough for the longest result: a sign, 32 binary digits and the terminator.
    char binary[34];
    EXPECT_STREQ(itoa(INT_MIN, binary, 2), ("-1" + std::string(31, '0')).c_str());
}

TEST(MacStringFunctions, CaseInsensitiveComparison)
{
    struct Case
    {
        char const* a;
        char const* b;
        int expected;
    };
    // The result is exactly -1, 0 or 1, and a text that is the start of the other sorts first.
    for (Case const c : {Case{"abc", "ABD", -1}, Case{"Abc", "aBC", 0}, Case{"ab", "abc", -1}, Case{"abc", "ab", 1},
                         Case{"", "", 0}, Case{"b", "A", 1}})
    {
        SCOPED_TRACE(std::string(c.a) + " ? " + c.b);
        EXPECT_EQ(stricmp(c.a, c.b), c.expected);
    }
}

TEST(MacStringFunctions, InPlaceEdits)
{
    // An array, since a string literal must not be modified.
    char text[] = "MiXeD 123";
    EXPECT_STREQ(strlwr(text), "mixed 123");
    char word[] = "abcd";
    EXPECT_STREQ(strrev(word), "dcba");
    char odd[] = "abc";
    EXPECT_STREQ(strrev(odd), "cba");
    char empty[] = "";
    EXPECT_STREQ(strrev(empty), "");
}
