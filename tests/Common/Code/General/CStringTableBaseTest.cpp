/*
 * Checks that a string table stores texts by id and answers unknown ids with a fixed error text.
 */
#include "Common/Code/General/CStringTableBase.h"

#include <gtest/gtest.h>
#include "tests/Common/Code/General/CStringTestPrinter.h"

TEST(CStringTableBase, AddReplaceAndUnknownIds)
{
    Common::CStringTableBase table;
    EXPECT_FALSE(table.HasString(3));
    EXPECT_EQ(table.GetString(3), Common::CString("Error string not found."));
    table.AddString(3, "first");
    // Adding under a used id replaces the text, and negative ids are accepted.
    table.AddString(3, "second");
    table.AddString(-1, "negative");
    EXPECT_TRUE(table.HasString(3));
    EXPECT_EQ(table.GetString(3), Common::CString("second"));
    EXPECT_EQ(table.GetString(-1), Common::CString("negative"));
}
