/*
 * Checks that raw buffers arrive zero-filled, that a failed allocation throws and that freeing or
 * deleting clears the caller's pointer. The allocation limit forces a failure on demand, and a
 * small class counts its destructor calls to prove that an object is deleted exactly once.
 */
#include "Common/Code/General/CExceptionOutOfMemory.h"
#include "Common/Code/Utilities/CMemoryUtils.h"
#include "Common/Code/Utilities/DeletePointer.h"
#include "Platform/Carbon/MacMemory.h"

#include <gtest/gtest.h>
#include "tests/Common/Code/General/CStringTestPrinter.h"

using Common::Utilities::CMemoryUtils;

TEST(CMemoryUtils, BuffersAreZeroFilledAndFreed)
{
    unsigned char* buffer = nullptr;
    CMemoryUtils::AllocateBuffer(256, buffer);
    ASSERT_NE(buffer, nullptr);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(buffer[i], 0) << i;
    CMemoryUtils::FreeBuffer(buffer);
    EXPECT_EQ(buffer, nullptr);
    // Freeing a null pointer must do nothing, so a second call does no harm.
    CMemoryUtils::FreeBuffer(buffer);
}

TEST(CMemoryUtils, FailedAllocationThrowsOutOfMemory)
{
    CarbonSetAllocationLimit(1024);
    // An invalid non-null value, not to be dereferenced, shows that the failing call itself sets
    // the pointer to null.
    unsigned char* buffer = reinterpret_cast<unsigned char*>(1);
    EXPECT_THROW(CMemoryUtils::AllocateBuffer(4096, buffer), Common::CExceptionOutOfMemory);
    EXPECT_EQ(buffer, nullptr);
    CarbonSetAllocationLimit(0);
    buffer = reinterpret_cast<unsigned char*>(1);
    EXPECT_THROW(CMemoryUtils::AllocateBuffer(-1, buffer), Common::CExceptionOutOfMemory);
    EXPECT_EQ(buffer, nullptr);
}

namespace
{
struct Counted
{
    explicit Counted(int& deletions) : m_deletions(deletions) {}
    // Virtual, because the test deletes a Derived through a Counted pointer.
    virtual ~Counted() { ++m_deletions; }
    int& m_deletions;
};
struct Derived : Counted
{
    using Counted::Counted;
};
} // namespace

TEST(DeletePointer, DeletesThroughTheBaseAndClears)
{
    int deletions = 0;
    Counted* pointer = new Derived(deletions);
    Common::Utilities::delete_pointer(pointer);
    EXPECT_EQ(pointer, nullptr);
    EXPECT_EQ(deletions, 1);
    Common::Utilities::delete_pointer(pointer);
    EXPECT_EQ(deletions, 1);
}
