/*
 * Checks the pixel reader directly, with no editor or port between: samples go into a CPlaneStore,
 * its readable plane goes to CChannelPixels, and the resulting bytes are compared. Deep samples
 * are narrowed on reading but not widened on writing, so memory that a read accepts is refused for
 * a write.
 */
#include "Host/Pixels/CChannelPixels.h"
#include "Host/Pixels/CPlaneStore.h"

#include "Platform/Photoshop/PIResults.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

// A 16- or 32-bit plane read at 8 bits, as the reprojection filter reads transparency.
TEST(HostEightBitReads, DeepPlanesAreReadAtEightBitsWhenAsked)
{
    auto bitsOf = [](float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        return bits;
    };
    // 16384 of 32768 and 0.5 both come to 127.5 and round to 128; 65535 and -1.0 lie outside the
    // range and are clamped to 255 and 0.
    struct DepthCase
    {
        int32_t depth;
        std::vector<uint32_t> samples;
        std::vector<uint8_t> bytes;
    } const cases[] = {
        {16, {0, 16384, 32768, 65535}, {0, 128, 255, 255}},
        {32, {bitsOf(0.0f), bitsOf(0.5f), bitsOf(1.0f), bitsOf(-1.0f)}, {0, 128, 255, 0}},
    };
    for (DepthCase const& c : cases)
    {
        Host::CPlaneStore store(4, 1, 1, c.depth);
        for (int32_t x = 0; x < 4; ++x)
            store.SetSample(0, x, 0, c.samples[static_cast<std::size_t>(x)]);
        Host::CChannelPlane const plane = store.ReadablePlane(0);
        // 99 is none of the expected values, so a byte the read leaves unwritten fails the
        // comparison.
        std::vector<uint8_t> bytes(4, 99);
        PixelMemoryDesc const memory{bytes.data(), 4 * 8, 8, 0, 8};
        VRect const rect{0, 0, 1, 4};
        ASSERT_EQ(Host::CChannelPixels::Read(plane, rect, memory), kPINoError) << c.depth;
        EXPECT_EQ(bytes, c.bytes) << c.depth;

        std::vector<uint8_t> scaled(2, 99);
        PixelMemoryDesc const half{scaled.data(), 2 * 8, 8, 0, 8};
        PSScaling const scaling{rect, VRect{0, 0, 1, 2}};
        VRect const halfRect{0, 0, 1, 2};
        ASSERT_EQ(Host::CChannelPixels::ReadScaled(plane, halfRect, scaling, half), kPINoError) << c.depth;
        // Each of the two takes the nearest of the four: columns 1 and 3.
        EXPECT_EQ(scaled, (std::vector<uint8_t>{c.bytes[1], c.bytes[3]})) << c.depth;

        // Writing stays at the plane's own depth.
        EXPECT_EQ(Host::CChannelPixels::Write(plane, rect, memory), kSPBadParameterError) << c.depth;
    }
}
