/*
 * Checks the tick counter, both set by hand and running on the system clock.
 */
#include "Platform/Carbon/CarbonTime.h"

#include <gtest/gtest.h>

TEST(CarbonTime, TestsSetAdvanceAndWrapTheTickCount)
{
    CarbonSetTickCount(1000);
    EXPECT_EQ(TickCount(), 1000u);
    EXPECT_EQ(TickCount(), 1000u);
    CarbonAdvanceTickCount(60);
    EXPECT_EQ(TickCount(), 1060u);

    // The count has 32 bits: 0xFFFFFFF0 + 0x20 is 0x100000010, which leaves 0x10.
    CarbonSetTickCount(0xFFFFFFF0u);
    CarbonAdvanceTickCount(0x20);
    EXPECT_EQ(TickCount(), 0x10u);
    CarbonUseSystemTickCount();
}

TEST(CarbonTime, SystemTicksNeverGoBack)
{
    CarbonUseSystemTickCount();
    UInt32 const first = TickCount();
    UInt32 const second = TickCount();
    EXPECT_LE(first, second);
}
