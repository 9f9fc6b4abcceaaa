/*
 * Checks how CVariant chooses its kind, converts its value and compares. The kind is set by the
 * constructor or by a later assignment, and the two do not agree for bool and for narrow literals.
 * That kind then decides what the conversions return and how a comparison reads the other side, so
 * the later tests build on the kinds checked first.
 */
#include "Common/Code/General/CVariant.h"

#include <gtest/gtest.h>
#include "tests/Common/Code/General/CStringTestPrinter.h"

using Common::CString;
using Common::CVariant;

TEST(CVariant, KindsOfTheConstructors)
{
    struct Case
    {
        char const* name;
        CVariant value;
        CVariant::EKind kind;
    };
    Case const cases[] = {
        {"nothing", CVariant(), CVariant::eInvalid},
        {"double", CVariant(2.5), CVariant::eDouble},
        {"int", CVariant(7), CVariant::eInt},
        {"long long", CVariant(1LL << 40), CVariant::eLongLong},
        {"bool makes Int", CVariant(true), CVariant::eInt},
        {"CString", CVariant(CString("x")), CVariant::eString},
        {"wide text", CVariant(L"x"), CVariant::eString},
        {"C string makes the 8-bit kind", CVariant("x"), CVariant::eCString},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.GetKind(), c.kind);
    }
    // The 8-bit kind has no text form: toString gives an empty string although the variant was
    // built from "abc".
    EXPECT_EQ(CVariant("abc").toString(), CString());
    EXPECT_EQ(CVariant(true).GetInteger(), 1);
}

TEST(CVariant, BooleanValue)
{
    struct Case
    {
        char const* name;
        CVariant value;
        bool expected;
    };
    // Text is judged by the boolean words, so "2" is false, while the number 2 is true because it
    // is not zero. Unknown words and the invalid kind give false.
    Case const cases[] = {
        {"yes", CVariant(CString("yes")), true},     {"#True", CVariant(CString("#True")), true},
        {"no", CVariant(CString("no")), false},      {"not a word", CVariant(CString("maybe")), false},
        {"text 2", CVariant(CString("2")), false},   {"Int 2", CVariant(2), true},
        {"Int 0", CVariant(0), false},               {"Double 0.5", CVariant(0.5), true},
        {"invalid", CVariant(), false},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.toBool(), c.expected);
        EXPECT_EQ(static_cast<bool>(c.value), c.expected);
    }
}

TEST(CVariant, TextForms)
{
    struct Case
    {
        char const* name;
        CVariant value;
        QString expected;
    };
    // Doubles keep their trailing zeros, and small values get more decimals: 0.004 is written
    // longer than 2.5, so its leading zeros do not use up digits. A LongLong gives empty text,
    // just like the invalid kind.
    Case const cases[] = {
        {"String", CVariant(CString("abc")), "abc"},
        {"Int", CVariant(-12), "-12"},
        {"from true", CVariant(true), "1"},
        {"Double 2.5", CVariant(2.5), "2.5000000000000000"},
        {"Double 0.5", CVariant(0.5), "0.5000000000000000"},
        {"Double 0", CVariant(0.0), "0.0000000000000000"},
        {"Double 0.1", CVariant(0.1), "0.1000000000000000"},
        {"Double 0.004", CVariant(0.004), "0.004000000000000000"},
        {"Double -0.05", CVariant(-0.05), "-0.05000000000000000"},
        {"LongLong", CVariant(5LL), ""},
        {"invalid", CVariant(), ""},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.toString(), CString(c.expected));
        EXPECT_EQ(static_cast<CString>(c.value), CString(c.expected));
    }
}

TEST(CVariant, AssignmentChangesTheKind)
{
    CVariant v(true);
    EXPECT_EQ(v.toString(), CString("1"));
    // Construction from true made an Int that prints "1"; assigning true makes a Bool that prints
    // "true".
    v = true;
    EXPECT_EQ(v.GetKind(), CVariant::eBool);
    EXPECT_EQ(v.toString(), CString("true"));
    v = false;
    EXPECT_EQ(v.toString(), CString("false"));

    CVariant text(CString("hello"));
    text = 5;
    EXPECT_EQ(text.GetKind(), CVariant::eInt);
    EXPECT_EQ(text.toString(), CString("5"));
    text = 1.25;
    EXPECT_EQ(text.GetKind(), CVariant::eDouble);
    text = 3LL;
    EXPECT_EQ(text.GetKind(), CVariant::eLongLong);
    // Assigning a narrow literal makes an eString, unlike the constructor, so here the text can be
    // read back.
    text = "abc";
    EXPECT_EQ(text.GetKind(), CVariant::eString);
    EXPECT_EQ(text.toString(), CString("abc"));
    text = L"wide";
    EXPECT_EQ(text.toString(), CString("wide"));
    text = CString("c");
    EXPECT_EQ(text.GetKind(), CVariant::eString);
}

TEST(CVariant, SixtyFourBitIntegers)
{
    // The value needs more than 32 bits, so a conversion that passed through int would change it.
    long long const big = 0x123456789ALL;
    CVariant v(big);
    EXPECT_EQ(v.GetLongLong(), big);
    EXPECT_EQ(static_cast<long long>(v), big);
    EXPECT_DOUBLE_EQ(v.GetDouble(), static_cast<double>(big));

    // Two LongLong variants answer false to all four operators, even <= and >= on equal values.
    // Against a plain double the same variant compares by value.
    CVariant const one(1LL);
    CVariant const other(1LL);
    EXPECT_FALSE(one < other);
    EXPECT_FALSE(one <= other);
    EXPECT_FALSE(one > other);
    EXPECT_FALSE(one >= other);
    EXPECT_TRUE(one <= 1.0);
    EXPECT_TRUE(one >= 1.0);
    EXPECT_TRUE(one < 1.5);
}

TEST(CVariant, ComparisonsWithPlainValues)
{
    CVariant const d(2.5);
    EXPECT_TRUE(d < 3.0);
    EXPECT_TRUE(d > 2.0);
    EXPECT_TRUE(d <= 2.5);
    EXPECT_TRUE(d >= 2.5);
    CVariant const i(4);
    EXPECT_TRUE(i < 5);
    EXPECT_FALSE(i > 4);
    EXPECT_TRUE(i >= 4);
    // Against a bool the text is read as a boolean word, and false orders before true.
    CVariant const yes(CString("yes"));
    EXPECT_TRUE(yes > false);
    EXPECT_FALSE(yes < true);
    EXPECT_TRUE(yes <= true);
    CVariant const s(CString("b"));
    EXPECT_TRUE(s < "c");
    EXPECT_TRUE(s > L"a");
    EXPECT_TRUE(s >= CString("b"));
    EXPECT_FALSE(s <= "a");
}

TEST(CVariant, ComparingVariantsFollowsTheLeftKind)
{
    // Text on the left compares as text, and "1" comes before "9". With an Int on the left, the
    // text "9" is read as a number, and 10 is greater.
    EXPECT_TRUE(CVariant(CString("10")) < CVariant(CString("9")));
    EXPECT_TRUE(CVariant(10) > CVariant(CString("9")));
    // A Bool kind comes from assignment, so the variant is built empty first.
    CVariant flag;
    flag = false;
    EXPECT_TRUE(flag < CVariant(CString("yes")));
    // Built from a bool the variant is an Int, so the text "yes" is read as the number 0.
    EXPECT_FALSE(CVariant(false) < CVariant(CString("yes")));
    EXPECT_TRUE(CVariant(1.5) < CVariant(2));
    EXPECT_TRUE(CVariant(2.0) >= CVariant(2));
    // An invalid left side gives false in either direction. The 8-bit kind behaves the same, even
    // for <= on equal text.
    EXPECT_FALSE(CVariant() < CVariant(1));
    EXPECT_FALSE(CVariant() >= CVariant(1));
    EXPECT_FALSE(CVariant("c-string") <= CVariant("c-string"));
}
