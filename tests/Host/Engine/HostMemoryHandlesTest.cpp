/*
 * Resizes one handle down and up again to pin when its block may move: a cut to a few bytes must
 * release the large block, while a modest cut must leave the address alone.
 */
#include "Host/Engine/CMemoryHandles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

TEST(HostMemoryHandlesTest, AHandleMadeMuchSmallerGivesItsMemoryBackAndKeepsItsBytes)
{
    constexpr std::size_t kLarge = std::size_t{8} << 20;
    Host::CMemoryHandles handles;
    PIHandle const handle = handles.New(kLarge);
    ASSERT_NE(nullptr, handle);
    EXPECT_GE(handles.TotalBytes(), kLarge);
    std::memcpy(*handle, "kept", 4);

    ASSERT_TRUE(handles.Resize(handle, 4));
    EXPECT_LT(handles.TotalBytes(), std::size_t{1024}) << "the large block is given back";
    EXPECT_EQ(0, std::memcmp(*handle, "kept", 4));

    // A little smaller keeps its block: reads of blocks of varying sizes do not move it.
    ASSERT_TRUE(handles.Resize(handle, kLarge));
    char* const address = *handle;
    // A quarter less, 8 MiB down to 6 MiB, has to stay in place.
    ASSERT_TRUE(handles.Resize(handle, kLarge - kLarge / 4));
    EXPECT_EQ(address, *handle);
    EXPECT_TRUE(handles.Dispose(handle));
    EXPECT_EQ(0u, handles.TotalBytes());
}

} // namespace
