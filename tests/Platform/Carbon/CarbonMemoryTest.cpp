/*
 * Exercises the pointer and handle calls of the memory manager: sizes, clearing, resizing, copying
 * and the error that MemError reports after a call. The allocation limit is shared state that a
 * test must put back.
 */
#include "Platform/Carbon/MacMemory.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CarbonMemory, PointersAreSizedAndClearedOnRequest)
{
    Ptr p = NewPtrClear(64);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(GetPtrSize(p), 64);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(p[i], 0) << i;
    DisposePtr(p);

    // A block of size zero is still a real pointer, so null can stand for failure alone.
    Ptr empty = NewPtr(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GetPtrSize(empty), 0);
    DisposePtr(empty);
    DisposePtr(nullptr);
}

TEST(CarbonMemory, FailedAllocationsReportTheirReason)
{
    EXPECT_EQ(NewPtr(-1), nullptr);
    EXPECT_EQ(MemError(), paramErr);

    CarbonSetAllocationLimit(1000);
    EXPECT_EQ(NewPtr(1001), nullptr);
    EXPECT_EQ(MemError(), memFullErr);
    EXPECT_EQ(NewHandle(5000), nullptr);
    EXPECT_EQ(MemError(), memFullErr);
    // Exactly the limit still fits; 1001 was the first size refused.
    Ptr fits = NewPtr(1000);
    EXPECT_NE(fits, nullptr);
    DisposePtr(fits);
    // Lifts the limit again, or allocations in later tests would fail.
    CarbonSetAllocationLimit(0);
}

TEST(CarbonMemory, HandlesResizeCopyAndKeepTheirData)
{
    Handle h = NewHandleClear(4);
    ASSERT_NE(h, nullptr);
    std::memcpy(*h, "abcd", 4);
    // Resizing may move the block, so *h is read afresh after it.
    SetHandleSize(h, 8);
    ASSERT_EQ(MemError(), noErr);
    EXPECT_EQ(GetHandleSize(h), 8);
    EXPECT_EQ(std::memcmp(*h, "abcd\0\0\0\0", 8), 0);
    SetHandleSize(h, 2);
    EXPECT_EQ(GetHandleSize(h), 2);
    EXPECT_EQ(std::memcmp(*h, "ab", 2), 0);

    HLock(h);
    // A locked handle cannot grow, and the failed call leaves its size at 2.
    SetHandleSize(h, 100);
    EXPECT_EQ(MemError(), memWZErr);
    EXPECT_EQ(GetHandleSize(h), 2);
    HUnlock(h);

    Handle copy = h;
    // Replaces the handle in copy with a new one holding the same bytes; h keeps the original, and
    // both need disposing.
    ASSERT_EQ(HandToHand(&copy), noErr);
    EXPECT_NE(copy, h);
    (*copy)[0] = 'z';
    EXPECT_EQ((*h)[0], 'a');
    DisposeHandle(copy);

    Handle fromPtr = nullptr;
    ASSERT_EQ(PtrToHand("xyz", &fromPtr, 3), noErr);
    EXPECT_EQ(GetHandleSize(fromPtr), 3);
    DisposeHandle(fromPtr);
    DisposeHandle(h);

    EXPECT_EQ(GetHandleSize(nullptr), 0);
    EXPECT_EQ(MemError(), nilHandleErr);
}
