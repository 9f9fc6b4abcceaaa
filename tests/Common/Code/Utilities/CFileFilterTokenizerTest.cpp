/*
 * Checks that walking a file dialog filter text hands out the patterns in its parentheses one by
 * one, in order, and then null. Walk drains a tokenizer into a list so that a table can compare
 * whole sequences. The second test interleaves two tokenizers to show that each keeps its own
 * position.
 */
#include "Common/Code/Utilities/CFileFilterTokenizer.h"

#include <gtest/gtest.h>
#include "tests/Common/Code/General/CStringTestPrinter.h"

using Common::Utilities::CFileFilterTokenizer;

namespace
{
QStringList Walk(CFileFilterTokenizer& tokenizer)
{
    QStringList patterns;
    for (QString const* p = tokenizer.GetNext(); p; p = tokenizer.GetNext())
        patterns.append(*p);
    return patterns;
}
} // namespace

TEST(CFileFilterTokenizer, PatternsOfFilterTexts)
{
    struct Case
    {
        char const* filter;
        QStringList patterns;
    };
    // "Images (TIFF) (*.tif)" gives both groups, so a word without a wildcard counts as a pattern
    // too, while blank parentheses add nothing.
    Case const cases[] = {
        {"Images (*.tif *.tiff);;All Files (*.*)", {"*.tif", "*.tiff", "*.*"}},
        {"Images (TIFF) (*.tif)", {"TIFF", "*.tif"}},
        {"TIFF (*.tif)", {"*.tif"}},
        {"Empty ( );;Text (*.txt)", {"*.txt"}},
        {"No patterns", {}},
        {"", {}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.filter);
        CFileFilterTokenizer tokenizer(c.filter);
        EXPECT_EQ(Walk(tokenizer), c.patterns);
        // Asking again after the end must give null once more, not restart the walk.
        EXPECT_EQ(tokenizer.GetNext(), nullptr);
    }
}

TEST(CFileFilterTokenizer, TokenizersWalkIndependently)
{
    CFileFilterTokenizer a("A (*.a1 *.a2)");
    CFileFilterTokenizer b("B (*.b1 *.b2)");
    EXPECT_EQ(*a.GetNext(), QStringLiteral("*.a1"));
    EXPECT_EQ(*b.GetNext(), QStringLiteral("*.b1"));
    EXPECT_EQ(*a.GetNext(), QStringLiteral("*.a2"));
    EXPECT_EQ(*b.GetNext(), QStringLiteral("*.b2"));
    EXPECT_EQ(a.GetNext(), nullptr);
    EXPECT_EQ(b.GetNext(), nullptr);
}
