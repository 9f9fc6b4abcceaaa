/*
 * Checks how pixels travel between the editor's channel ports and a planar buffer, and how such a
 * buffer is converted between colour modes. A read test fills a CPlaneStore with a computed
 * pattern, links its planes into a chain of ReadChannelDesc, lets CReadChannelDesc read that chain
 * and compares the buffer with the store. ThrownCode turns a refusal into a number, so a test can
 * tell the reader's own codes from those the editor returned. The conversion tests swap a counting
 * suite into the global sPSColorSpace, which works only between the base fixture's SetUp and
 * TearDown, because those fill and release the suite globals.
 */
#include "PhotoshopSuitesFixture.h"

#include "Common/Code/Photoshop/CColorConversion.h"
#include "Common/Code/Photoshop/CHostVersion.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CReadChannelDesc.h"
#include "Host/Documents/CChannelChains.h"
#include "Host/Suites/CColorSpaceSuite.h"
#include "Host/Documents/CHostApplication.h"
#include "Host/Pixels/CPlaneStore.h"
#include "Platform/Photoshop/PIResults.h"

#include <functional>
#include <memory>
#include <vector>

namespace
{

using Common::Photoshop::CColorConversion;
using Common::Photoshop::CPSException;
using Common::Photoshop::CReadChannelDesc;
using Host::CPlaneStore;

// The code a call throws with; 0 when it does not throw.
int32_t ThrownCode(std::function<void()> const& call)
{
    // Only a CPSException becomes a code; an exception of another type passes through to the test.
    try
    {
        call();
    }
    catch (CPSException const& error)
    {
        return error.GetErrorCode();
    }
    return 0;
}

// Supplies stores, chains over them and inclusive rectangles, all tied to the one editor of the
// base fixture.
class ReadChannelDescTest : public PhotoshopSuitesFixture
{
protected:
    void SetUp() override
    {
        // Destroyed before and after each test, so that a version met in one test, such as the 9.0
        // of the older-host test, is not carried into the next.
        Common::CHostVersion::Destroy();
        PhotoshopSuitesFixture::SetUp();
    }
    void TearDown() override
    {
        Common::CHostVersion::Destroy();
        PhotoshopSuitesFixture::TearDown();
    }

    // A chain of the types over the planes of a store, in order; type 0 ends it without a port.
    ReadChannelDesc* Chain(std::shared_ptr<CPlaneStore> const& store, std::vector<int16_t> const& types)
    {
        // The position in types is also the plane number, whatever the type says: {1, 2, 3, 0}
        // gives planes 0, 1, 2 and -1, and {7} gives plane 0.
        std::vector<Host::CChannelChains::Channel> channels;
        for (std::size_t index = 0; index < types.size(); ++index)
            channels.push_back({types[index], types[index] == 0 ? -1 : static_cast<int32_t>(index), ""});
        return chains.AddChain(store, channels);
    }

    // Fills each plane with a pattern in which position decides the value. With rows of 6, 7 * y +
    // x differs for each pixel of a plane, and plane 0 ends at 26 while plane 1 starts at 40, so a
    // swapped plane, row or column shows up. Four planes end at 146, which still fits in 8 bits.
    static std::shared_ptr<CPlaneStore> Store(int32_t planes, int32_t depth, int32_t width = 6, int32_t height = 4)
    {
        auto store = std::make_shared<CPlaneStore>(width, height, planes, depth, 2);
        for (int32_t plane = 0; plane < planes; ++plane)
            store->Fill(plane, [plane, depth](int32_t x, int32_t y) {
                // One bit holds just 0 or 1, hence a checkerboard instead of the ramp.
                return depth == 1 ? static_cast<uint32_t>((x + y) % 2) : static_cast<uint32_t>(40 * plane + 7 * y + x);
            });
        return store;
    }

    // The right and bottom edges belong to the rectangle: 6 x 4 becomes top 0, left 0, bottom 3,
    // right 5.
    static VRect Inclusive(int32_t width, int32_t height) { return VRect{0, 0, height - 1, width - 1}; }

    // Initialised from engine, a base-class member, which is therefore constructed before this one
    // and destroyed after it.
    Host::CChannelChains chains{engine.ChannelPorts()};
};

// The count needs just the links, while the colour space needs the right types in the right order:
// {3, 2, 1} counts three channels but has no space. A type of 0 stops both, so {0, 1, 2, 3} counts
// as empty.
TEST_F(ReadChannelDescTest, ChainsAreCountedToTheirEndAndNamedByTheirChannelTypes)
{
    struct Case
    {
        std::vector<int16_t> types;
        int count;
        uint32_t space;
    };
    auto const store = Store(4, 8);
    for (Case const& c : std::vector<Case>{{{1, 2, 3}, 3, 'RGBC'},
                                           {{7}, 1, 'Gryc'},
                                           {{16}, 1, 'Gryc'},
                                           {{4, 5, 6, 7}, 4, 'ECMY'},
                                           {{8, 9, 10}, 3, 'LbCl'},
                                           {{1, 2, 3, 0}, 3, 'RGBC'},
                                           {{0, 1, 2, 3}, 0, 0},
                                           {{3, 2, 1}, 3, 0},
                                           {{1, 2}, 2, 0},
                                           {{2}, 1, 0},
                                           {{8, 9, 10, 7}, 4, 0}})
    {
        ReadChannelDesc const* first = Chain(store, c.types);
        EXPECT_EQ(c.count, CReadChannelDesc::FindNumberChannels(first));
        EXPECT_EQ(c.space, CReadChannelDesc::FindColorSpace(first));
    }
    // A null chain behaves like an empty one, and an object built on it has neither a handle nor
    // pixels.
    EXPECT_EQ(0, CReadChannelDesc::FindNumberChannels(nullptr));
    EXPECT_EQ(0u, CReadChannelDesc::FindColorSpace(nullptr));

    CReadChannelDesc empty(nullptr);
    EXPECT_EQ(nullptr, empty.GetHandle());
    EXPECT_EQ(nullptr, empty.GetPixelsBuffer());
}

TEST_F(ReadChannelDescTest, AnRGBReadFillsThreePlanesAndStopsAtTheChainsEnd)
{
    auto const store = Store(3, 8);
    CReadChannelDesc desc(Chain(store, {1, 2, 3, 0}));
    desc.ReadScaledPixels(Inclusive(6, 4), Inclusive(6, 4), 8, true, false);
    // Source and destination are the same size, so a plane takes 6 * 4 = 24 bytes at 8 bits and
    // three planes take 72; the closing entry of type 0 adds nothing.
    EXPECT_EQ(24, desc.GetPlaneSize());
    EXPECT_EQ(72, desc.GetBufferSize());
    unsigned char* planes[3] = {};
    desc.GetPixelsPlanes(planes, 'RGBC');
    // Rows are packed without padding, so pixel (x, y) lies at y * 6 + x in its plane.
    for (int plane = 0; plane < 3; ++plane)
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 6; ++x)
                ASSERT_EQ(store->Sample(plane, x, y), planes[plane][y * 6 + x]) << plane << " " << x << "," << y;

    // Asking for a space the buffer does not hold leaves the caller's pointers as they were, both
    // the set one and the null one.
    unsigned char* untouched[3] = {planes[0], nullptr, nullptr};
    desc.GetPixelsPlanes(untouched, 'LbCl');
    EXPECT_EQ(planes[0], untouched[0]);
    EXPECT_EQ(nullptr, untouched[1]);
    desc.UnlockPixelsBuffer();
}

TEST_F(ReadChannelDescTest, AnEightBitGreyReadConvertedToRGBGivesThreeEqualPlanes)
{
    auto const store = Store(1, 8);
    CReadChannelDesc desc(Chain(store, {7}));
    desc.ReadScaledPixels(Inclusive(6, 4), Inclusive(6, 4), 8, true, false);
    // The chain has one channel, but the converted result needs 72 bytes, not 24. The assertion
    // ends the test before the loop could read past a smaller buffer.
    ASSERT_EQ(3 * desc.GetPlaneSize(), desc.GetBufferSize());
    unsigned char* planes[3] = {};
    desc.GetPixelsPlanes(planes, 'RGBC');
    for (int32_t i = 0; i < 24; ++i)
    {
        // Turns the running index back into coordinates: i = 13 is x = 1, y = 2, where the store
        // holds 7 * 2 + 1 = 15.
        unsigned char const grey = static_cast<unsigned char>(store->Sample(0, i % 6, i / 6));
        EXPECT_EQ(grey, planes[0][i]);
        EXPECT_EQ(grey, planes[1][i]);
        EXPECT_EQ(grey, planes[2][i]);
    }
}

TEST_F(ReadChannelDescTest, ModesAndDepthsTheConversionCannotHandleAreRefused)
{
    struct Case
    {
        int32_t depth;
        std::vector<int16_t> types;
    };
    // Grey is converted at 8 bits but not at 16 or 1, RGB is refused at 32, and {1, 2} is refused
    // at 8 because two such channels name no colour space.
    for (Case const& c : std::vector<Case>{{16, {7}}, {1, {7}}, {32, {1, 2, 3}}, {8, {1, 2}}})
    {
        auto const store = Store(static_cast<int32_t>(c.types.size()), c.depth);
        CReadChannelDesc desc(Chain(store, c.types));
        int32_t const code = ThrownCode([&] { desc.ReadScaledPixels(Inclusive(6, 4), Inclusive(6, 4), c.depth, true, false); });
        EXPECT_EQ(CReadChannelDesc::kModeNotHandled, code) << c.depth;
    }
}

// Without conversion the buffer has one plane per channel of the chain, so a type must also have
// its place among them: in {1, 3} the third component finds no place in a buffer of two planes.
TEST_F(ReadChannelDescTest, ChannelsWithoutAPlaneOfTheBufferAreRefusedBeforeAnyRead)
{
    auto const store = Store(4, 8);
    for (std::vector<int16_t> const& types : std::vector<std::vector<int16_t>>{{2}, {3}, {1, 3}, {1, 2, 7}, {14}})
    {
        CReadChannelDesc desc(Chain(store, types));
        EXPECT_EQ(CReadChannelDesc::kChannelFailure,
                  ThrownCode([&] { desc.ReadScaledPixels(Inclusive(6, 4), Inclusive(6, 4), 8, false, false); }));
        // The size is still 0, so the refusal comes before the buffer is sized.
        EXPECT_EQ(0, desc.GetBufferSize());
    }
    // The count covers all the chains above: no port was even asked whether it can be read.
    EXPECT_EQ(0, engine.CallCount("ChannelPorts.CanRead"));
}

TEST_F(ReadChannelDescTest, AFailedResizeIsRefusedAndLeavesTheBufferAsItWas)
{
    auto const store = Store(3, 8);
    CReadChannelDesc desc(Chain(store, {1, 2, 3}));
    // Armed before the read, since sizing the handle comes ahead of reading the ports; the zero
    // read count below confirms that order.
    engine.FailCall("Handle.SetSize", kPIMemoryFull);
    EXPECT_EQ(kPIMemoryFull, ThrownCode([&] { desc.ReadScaledPixels(Inclusive(6, 4), Inclusive(6, 4), 8, false, false); }));
    EXPECT_EQ(0, desc.GetBufferSize());
    EXPECT_EQ(nullptr, desc.GetPixelsBuffer());
    EXPECT_EQ(0, engine.CallCount("ChannelPorts.ReadScaledPixels"));
}

// One object goes through a series of failed reads and must still read properly at the end. Codes
// from the editor pass through unchanged, while a port that merely answers "no" gives
// kChannelFailure.
TEST_F(ReadChannelDescTest, FailingPortsRaiseTheEditorsCode)
{
    auto const store = Store(3, 8);
    ReadChannelDesc* first = Chain(store, {1, 2, 3});
    CReadChannelDesc desc(first);
    auto read = [&] { desc.ReadScaledPixels(Inclusive(6, 4), Inclusive(6, 4), 8, false, false); };

    engine.FailCall("ChannelPorts.ReadScaledPixels", kPIMemoryFull, 1, 1);
    EXPECT_EQ(kPIMemoryFull, ThrownCode(read));
    engine.FailCall("ChannelPorts.CanRead", -25);
    EXPECT_EQ(-25, ThrownCode(read));
    // The last channel of the chain is closed, so the check must reach beyond the first port.
    engine.ChannelPorts().SetReadable(first->next->next->port, false);
    EXPECT_EQ(CReadChannelDesc::kChannelFailure, ThrownCode(read));
    engine.ChannelPorts().SetReadable(first->next->next->port, true);
    EXPECT_EQ(0, ThrownCode(read));

    std::vector<unsigned char> red(24, 9), green(24, 8), blue(24, 7);
    unsigned char* planes[3] = {red.data(), green.data(), blue.data()};
    VRect const rect = Inclusive(6, 4);
    // The middle channel is closed. That no write was counted shows that all ports are checked
    // before the first one is written.
    engine.ChannelPorts().SetWritable(first->next->writePort, false);
    EXPECT_EQ(CReadChannelDesc::kChannelFailure, ThrownCode([&] { CReadChannelDesc::WritePixels(first, planes, rect); }));
    EXPECT_EQ(0, engine.CallCount("ChannelPorts.WritePixelsToBaseLevel")) << "no channel is half written";
    engine.ChannelPorts().SetWritable(first->next->writePort, true);
    // Here the ports pass the check and the write itself fails, so the editor's code is raised
    // instead of kChannelFailure.
    engine.FailCall("ChannelPorts.WritePixelsToBaseLevel", -34, 1, 2);
    EXPECT_EQ(-34, ThrownCode([&] { CReadChannelDesc::WritePixels(first, planes, rect); }));
}

TEST_F(ReadChannelDescTest, WrittenPlanesReadBackExactly)
{
    struct Case
    {
        int32_t depth;
        VRect rect;
    };
    // Inclusive rectangles again: the first covers 3 x 3 pixels, or 27 bytes in three planes; the
    // second 6 x 4 at two bytes each, or 144; the last a single pixel, or 3.
    for (Case const& c : std::vector<Case>{{8, VRect{1, 2, 3, 4}}, {16, VRect{0, 0, 3, 5}}, {8, VRect{2, 5, 2, 5}}})
    {
        // Built directly rather than by Store, so no pattern is put in that could be mistaken for
        // written data.
        auto const store = std::make_shared<CPlaneStore>(6, 4, 3, c.depth, 1);
        ReadChannelDesc* first = Chain(store, {1, 2, 3});
        int32_t const pixels = (c.rect.right - c.rect.left + 1) * (c.rect.bottom - c.rect.top + 1);
        std::size_t const planeBytes = static_cast<std::size_t>(pixels) * static_cast<std::size_t>(c.depth / 8);
        std::vector<unsigned char> written(3 * planeBytes);
        // 29 is odd, so i * 29 + 3 repeats only after 256 steps, and the at most 144 bytes of a
        // case all differ.
        for (std::size_t i = 0; i < written.size(); ++i)
            written[i] = static_cast<unsigned char>(i * 29 + 3);
        unsigned char* planes[3] = {written.data(), written.data() + planeBytes, written.data() + 2 * planeBytes};
        CReadChannelDesc::WritePixels(first, planes, c.rect);

        CReadChannelDesc desc(first);
        desc.ReadScaledPixels(c.rect, c.rect, c.depth, false, false);
        unsigned char const* buffer = desc.GetPixelsBuffer();
        ASSERT_EQ(static_cast<int32_t>(written.size()), desc.GetBufferSize());
        // One comparison covers the whole buffer, so the planes must follow each other in chain
        // order without gaps.
        EXPECT_EQ(written, std::vector<unsigned char>(buffer, buffer + written.size()));
        desc.UnlockPixelsBuffer();
    }
}

TEST_F(ReadChannelDescTest, OlderHostsReadUnscaledUnlessAskedToScale)
{
    // Set before the first read of the test, while no CHostVersion is left over from an earlier
    // one.
    engine.Application().SetVersion(9, 0);
    auto const store = Store(1, 8);
    CReadChannelDesc desc(Chain(store, {7}));
    // Half the source: a scaled read would take every other pixel.
    desc.ReadScaledPixels(Inclusive(6, 4), Inclusive(3, 2), 8, false, false);
    EXPECT_EQ(1, engine.CallCount("ChannelPorts.ReadPixelsFromLevel"));
    unsigned char const* buffer = desc.GetPixelsBuffer();
    // The destination is 3 wide, so index 3 starts its second row. Unscaled, the read takes the
    // top left 3 x 2 pixels of the source as they are.
    EXPECT_EQ(store->Sample(0, 1, 0), buffer[1]);
    EXPECT_EQ(store->Sample(0, 0, 1), buffer[3]);

    desc.ReadScaledPixels(Inclusive(6, 4), Inclusive(3, 2), 8, false, true);
    EXPECT_EQ(1, engine.CallCount("ChannelPorts.ReadScaledPixels"));
    // Fetched again, because a pointer taken before a read that sizes the handle is not relied on
    // afterwards.
    buffer = desc.GetPixelsBuffer();
    // Each pixel takes the source pixel under its centre.
    EXPECT_EQ(store->Sample(0, 3, 1), buffer[1]);
    // Destination pixel (0, 1) has its centre at (0.5, 1.5); doubled, that falls in source pixel
    // (1, 3).
    EXPECT_EQ(store->Sample(0, 1, 3), buffer[3]);
    desc.UnlockPixelsBuffer();
}

// A colour-space suite that records the count of every call and lets the editor convert.
std::vector<int16_t> s_counts;

// The count is noted before the call is passed on, so a refused call is listed too.
PIResult CountingConvert8(int32_t from, int32_t to, uint8_t (*colours)[4], int16_t count)
{
    s_counts.push_back(count);
    return Host::CColorSpaceSuite::Suite()->Convert8(from, to, colours, count);
}

PIResult CountingConvert16(int32_t from, int32_t to, uint16_t (*colours)[4], int16_t count)
{
    s_counts.push_back(count);
    return Host::CColorSpaceSuite::Suite()->Convert16(from, to, colours, count);
}

PIColorSpaceSuite1 const s_counting = {CountingConvert8, CountingConvert16};

// Puts the counting suite in place of the editor's for one test. The vector of counts is shared by
// the whole file and is therefore emptied each time.
class ColorConversionTest : public PhotoshopSuitesFixture
{
protected:
    void SetUp() override
    {
        PhotoshopSuitesFixture::SetUp();
        // Saved after the base SetUp has filled the global; the reverse order would save the wrong
        // pointer and then lose the counting suite.
        m_saved = sPSColorSpace;
        sPSColorSpace = &s_counting;
        s_counts.clear();
    }
    void TearDown() override
    {
        // Put back before the base TearDown releases the suites.
        sPSColorSpace = m_saved;
        PhotoshopSuitesFixture::TearDown();
    }

private:
    PIColorSpaceSuite1 const* m_saved = nullptr;
};

TEST_F(ColorConversionTest, PixelsGoThroughTheEditorInChunksOfFifteenThousand)
{
    struct Case
    {
        int32_t pixels;
        std::vector<int16_t> counts;
    };
    // The number of calls is pixels / 15000 + 1, so an exact multiple ends with a call for 0
    // pixels, and 0 pixels still make one call. A chunk of 15000 also fits the suite's int16_t
    // count.
    for (Case const& c : std::vector<Case>{{15000, {15000, 0}}, {15001, {15000, 1}}, {1, {1}}, {0, {0}}})
    {
        s_counts.clear();
        // One byte more than three planes need, as a guard: it must still be 77 after the
        // conversion.
        std::vector<unsigned char> buffer(3 * static_cast<std::size_t>(c.pixels) + 1, 77);
        CColorConversion::GrayScale8ToRGB8Fast(buffer.data(), c.pixels);
        EXPECT_EQ(c.counts, s_counts) << c.pixels;
        EXPECT_EQ(77, buffer.back()) << "nothing past the three planes";
    }
    EXPECT_EQ(0u, engine.BufferCount()) << "every work buffer is disposed";
}

TEST_F(ColorConversionTest, ConversionsKeepEachPixelInItsPlaces)
{
    // One pixel more than a chunk, so the last pixel of every plane is converted in a second call.
    constexpr int32_t kPixels = 15001;
    // Room for four planes, since the CMYK result is written over the RGB input in the same
    // buffer.
    std::vector<unsigned char> buffer(4 * kPixels);
    // Three different ramps reveal swapped planes and shifted pixels: pixel 700 gets 188, 100 and
    // 67.
    for (int32_t i = 0; i < kPixels; ++i)
    {
        buffer[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i % 256);
        buffer[static_cast<std::size_t>(kPixels + i)] = static_cast<unsigned char>((i / 7) % 256);
        buffer[static_cast<std::size_t>(2 * kPixels + i)] = static_cast<unsigned char>(255 - i % 256);
    }
    std::vector<unsigned char> const rgb(buffer.begin(), buffer.begin() + 3 * kPixels);
    CColorConversion::RGB8ToCMYK8Fast(buffer.data(), kPixels);
    CColorConversion::CMYK8ToRGB8Fast(buffer.data(), kPixels);
    // Only the three RGB planes are compared, within 1 for the rounding of two conversions.
    for (std::size_t i = 0; i < rgb.size(); ++i)
        ASSERT_NEAR(rgb[i], buffer[i], 1) << i;

    std::vector<uint16_t> lab(3 * 20);
    for (std::size_t i = 0; i < lab.size(); ++i)
        lab[i] = static_cast<uint16_t>(500 * i + 17); // the editor's 16-bit samples run 0..32768
    std::vector<uint16_t> const original = lab;
    // The pointer is to bytes although the samples are 16-bit; 20 counts pixels, not bytes or
    // samples.
    CColorConversion::RGB16ToLAB16Fast(reinterpret_cast<unsigned char*>(lab.data()), 20);
    CColorConversion::LAB16ToRGB16Fast(reinterpret_cast<unsigned char*>(lab.data()), 20);
    for (std::size_t i = 0; i < lab.size(); ++i)
        EXPECT_NEAR(original[i], lab[i], 40) << i;
}

TEST_F(ColorConversionTest, RefusalsOfTheEditorAreRaised)
{
    std::vector<unsigned char> buffer(12, 0);
    engine.FailCall("Buffer.New", kPIMemoryFull);
    // A refused work buffer is reported as kPIMemoryFullExtended, not with the code the editor
    // gave; the conversion's own error below keeps its code.
    EXPECT_EQ(kPIMemoryFullExtended, ThrownCode([&] { CColorConversion::LAB8ToRGB8Fast(buffer.data(), 4); }));
    engine.FailCall("ColorSpace.Convert8", -25);
    EXPECT_EQ(-25, ThrownCode([&] { CColorConversion::LAB8ToRGB8Fast(buffer.data(), 4); }));
    // Holds even though the second conversion threw after its buffers could be made.
    EXPECT_EQ(0u, engine.BufferCount());
}

} // namespace
