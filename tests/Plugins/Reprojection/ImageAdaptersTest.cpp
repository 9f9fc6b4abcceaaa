/*
 * Runs the reprojection's image reader and writer over in-memory layers and compares samples,
 * strides, plane counts, port calls and memory use with values worked out by formula. A plane
 * store holds the pixels, and the channel chains describe its planes in the form that Init takes.
 * A reader needs Init once for a pass and then one Load per block, after which its buffers start
 * at the block's first pixel. A writer needs Init, BeginWrite and, for each block, BeginBlock, the
 * filling of its buffers and EndBlock, and the target is compared after that.
 */
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Photoshop/CColorConversion.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Common/Code/Photoshop/CReadChannelDesc.h"
#include "Host/Documents/CChannelChains.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Pixels/CPlaneStore.h"
#include "Plugins/Reprojection/CImageReader.h"
#include "Plugins/Reprojection/CImageWriter.h"
#include "Plugins/Reprojection/UpdateColorBehindTransparentPixel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using ORV::Reprojection::CImageReader;
using ORV::Reprojection::CImageWriter;

namespace
{
constexpr int kNearest = 0;
// The method passed to a reader or writer does more than pick a filter: it also decides whether
// CMYK stays in four planes or is handled as RGB, and whether colours behind transparency are
// updated.
constexpr int kBilinear = 1;

class ImageAdaptersTest : public ::testing::Test
{
protected:
    // The suites are acquired from the fixture's engine, so they must be released in TearDown,
    // before the engine is destroyed.
    void SetUp() override { Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite()); }
    void TearDown() override { Common::Photoshop::CPSSuites::Release(); }

    // A layer of `types` channels (plus a transparency plane when asked) at (left, top) of the
    // document, each sample 10 x plane + column + 20 x row (bytes), opaque.
    std::shared_ptr<Host::CPlaneStore> Store(int planes, int depth, int width, int height, int left = 0, int top = 0)
    {
        auto store = std::make_shared<Host::CPlaneStore>(width, height, planes, depth, 3);
        // The origin moves the layer within the document only. Filling and sampling still count
        // from the layer's own corner.
        store->SetOrigin(left, top);
        // An 8-bit plane keeps only the low byte of this sum, which is why the tests on large
        // layers cast their expected values to unsigned char.
        for (int plane = 0; plane < planes; ++plane)
            store->Fill(plane, [plane](int32_t x, int32_t y) { return static_cast<uint32_t>(10 * plane + x + 20 * y); });
        return store;
    }
    // Assigns consecutive planes to `types`, starting at `firstPlane`. With kRGB and 0 the
    // channels are planes 0, 1 and 2; a transparency chain over the same store passes 3 to take
    // the plane after them.
    ReadChannelDesc* Chain(std::shared_ptr<Host::CPlaneStore> const& store, std::vector<int16_t> const& types,
                           int firstPlane = 0)
    {
        std::vector<Host::CChannelChains::Channel> channels;
        for (std::size_t index = 0; index < types.size(); ++index)
            channels.push_back({types[index], firstPlane + static_cast<int32_t>(index), ""});
        return chains.AddChain(store, channels);
    }

    Host::CHostEditor engine;
    // Built from the engine's ports, so it must be declared after the engine. It hands out the
    // chains as raw pointers, which the tests never free.
    Host::CChannelChains chains{engine.ChannelPorts()};
};

std::vector<int16_t> const kRGB = {kPIChannelTypeRed, kPIChannelTypeGreen, kPIChannelTypeBlue};
// The order fixes the planes: black comes last and is therefore plane 3 of a store and buffer 3 of
// a reader.
std::vector<int16_t> const kCMYK = {kPIChannelTypeCyan, kPIChannelTypeMagenta, kPIChannelTypeYellow,
                                    kPIChannelTypeBlack};
} // namespace

TEST_F(ImageAdaptersTest, ABlockIsReadWithAMarginInsideTheLayerAndThePlanesSkipIt)
{
    // A 10 x 8 layer at (2, 3) of the document.
    auto const store = Store(3, 8, 10, 8, 2, 3);
    // The bound is top, left, bottom, right in document coordinates, with the far edges exclusive:
    // rows 3 to 3 + 8 = 11 and columns 2 to 2 + 10 = 12.
    FloatRect const bound{3.0, 2.0, 11.0, 12.0};
    struct MarginCase
    {
        char const* name;
        // Blocks are left, right, top, bottom in layer coordinates, with both ends included.
        // Columns 3 to 5 are three samples, plus one of margin on each side, which gives a stride
        // of 5; at the left edge only the right margin remains, so 3 + 1 = 4.
        RezIvur::BIntRect block;
        std::size_t stride;
    } const cases[] = {
        {"middle", {3, 5, 2, 4}, 5},          // a margin on every side
        {"top-left corner", {0, 2, 0, 1}, 4}, // none to the left or above
        {"bottom-right corner", {7, 9, 5, 7}, 4},
        {"whole layer", {0, 9, 0, 7}, 10},
    };
    for (MarginCase const& c : cases)
    {
        CImageReader reader(10, 8, kBilinear);
        reader.Init(Chain(store, kRGB), nullptr, bound);
        ASSERT_TRUE(reader.Load(c.block)) << c.name;
        EXPECT_EQ(reader.GetRowStride(), c.stride) << c.name;
        ASSERT_EQ(reader.GetBuffers().size(), 3u) << c.name;
        // Indexing uses the stride, margin included, but counts from the block's corner. For the
        // middle block, plane 1 at (4, 3) is index 1 x 5 + 1 = 6 and holds 10 + 4 + 60 = 74.
        for (int plane = 0; plane < 3; ++plane)
            for (int y = c.block.top; y <= c.block.bottom; ++y)
                for (int x = c.block.left; x <= c.block.right; ++x)
                    ASSERT_EQ(reader.GetBuffers()[plane][(y - c.block.top) * c.stride + (x - c.block.left)],
                              10 * plane + x + 20 * y)
                        << c.name << " at " << x << ", " << y;
    }
    // Nearest-neighbour CMYK needs no transparency update, so it takes no margin.
    auto const cmyk = Store(4, 8, 10, 8, 2, 3);
    CImageReader reader(10, 8, kNearest);
    reader.Init(Chain(cmyk, kCMYK), nullptr, bound);
    ASSERT_TRUE(reader.Load({3, 5, 2, 4}));
    EXPECT_EQ(reader.GetRowStride(), 3u);
    // Plane 3 at the block's corner (3, 2): 30 + 3 + 40 = 73. A fourth buffer also shows that the
    // inks were not converted to RGB.
    EXPECT_EQ(reader.GetBuffers()[3][0], 30 + 3 + 40);
}

TEST_F(ImageAdaptersTest, TheColourBehindAFullyTransparentPixelIsTheMeanOfItsVisibleNeighbours)
{
    // 3 x 3, only (2, 1) = 10 and (1, 2) = 13 visible: the centre gets 11 (the integer quotient).
    unsigned char transparency[9] = {0, 0, 0, 0, 0, 255, 0, 77, 0};
    // Rows of three, so index 4 is the centre and its 99 must vanish. The neighbour with
    // transparency 77 counts as fully as the one with 255: (10 + 13) / 2 gives 11, while weighting
    // by transparency would give 10.
    unsigned char bytes[9] = {0, 0, 0, 0, 99, 10, 0, 13, 0};
    // One buffer serves as all three colour planes. Repeating the update gives the same result,
    // because a mean draws only on visible pixels and those are not changed.
    CImageReader::UpdateColorBehindTransparency(3, 3, 8, transparency, bytes, bytes, bytes);
    EXPECT_EQ(bytes[4], 11);
    // A transparent pixel without a visible neighbour keeps its colour.
    unsigned char lonely[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    unsigned char lonelyColour[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    CImageReader::UpdateColorBehindTransparency(3, 3, 8, lonely, lonelyColour, lonelyColour, lonelyColour);
    EXPECT_EQ(lonelyColour[4], 5);

    uint16_t words[9] = {0, 0, 0, 0, 0, 30000, 0, 30001, 0};
    // The transparency stays at 8 bits per pixel whatever the depth of the colours, so the same
    // array is passed again. The sum 60001 halves to 30000, rounded down.
    CImageReader::UpdateColorBehindTransparency(3, 3, 16, transparency, reinterpret_cast<unsigned char*>(words),
                                                reinterpret_cast<unsigned char*>(words),
                                                reinterpret_cast<unsigned char*>(words));
    EXPECT_EQ(words[4], 30000);
    // 32-bit samples are floats, whose mean is taken as such.
    float red[9] = {0, 0, 0, 0, 0, 0.25f, 0, 0.5f, 0};
    // Three separate buffers this time, which shows that each plane gets its own mean: green is
    // (1.0 + 0.0) / 2.
    float green[9] = {0, 0, 0, 0, 0, 1.0f, 0, 0.0f, 0};
    float blue[9] = {0};
    CImageReader::UpdateColorBehindTransparency(3, 3, 32, transparency, reinterpret_cast<unsigned char*>(red),
                                                reinterpret_cast<unsigned char*>(green),
                                                reinterpret_cast<unsigned char*>(blue));
    EXPECT_FLOAT_EQ(red[4], 0.375f);
    EXPECT_FLOAT_EQ(green[4], 0.5f);
    EXPECT_FLOAT_EQ(blue[4], 0.0f);
    // An unsupported depth must throw rather than be treated as one of the three known sample
    // sizes.
    EXPECT_THROW(CImageReader::UpdateColorBehindTransparency(3, 3, 12, transparency, bytes, bytes, bytes),
                 Common::CExceptionUnknownEnum);
}

TEST_F(ImageAdaptersTest, TheReaderUpdatesColoursOnlyWhenItSawTransparency)
{
    // RGB with a transparency plane (plane 3).
    auto const store = Store(4, 8, 4, 4);
    // Replaces the pattern that Store wrote into plane 3, which would otherwise act as a mix of
    // transparency values.
    store->Fill(3, [](int32_t, int32_t) { return 255u; });
    FloatRect const bound{0.0, 0.0, 4.0, 4.0};
    CImageReader reader(4, 4, kBilinear);
    reader.Init(Chain(store, kRGB), Chain(store, {kPIChannelTypeTransparency}, 3), bound);
    ASSERT_TRUE(reader.Load({0, 3, 0, 3}));
    EXPECT_TRUE(reader.IsFullyOpaque());
    // One fully transparent pixel: its colour becomes its neighbours' mean.
    store->SetSample(3, 1, 1, 0);
    // A new Init starts a new pass over the changed store; without it, the reader would still be
    // in the pass that saw only opaque pixels.
    reader.Init(Chain(store, kRGB), Chain(store, {kPIChannelTypeTransparency}, 3), bound);
    ASSERT_TRUE(reader.Load({0, 3, 0, 3}));
    EXPECT_FALSE(reader.IsFullyOpaque());
    // Neighbours of (1, 1): x + 20 y over x 0..2, y 0..2 without the centre: mean 1 + 20.
    EXPECT_EQ(reader.GetBuffers()[0][1 * 4 + 1], 21);
    // The flag stays cleared for the rest of the pass.
    store->SetSample(3, 1, 1, 255);
    // This block contains (1, 1), which is opaque again, yet the flag is not raised back.
    ASSERT_TRUE(reader.Load({0, 1, 0, 1}));
    EXPECT_FALSE(reader.IsFullyOpaque());
}

TEST_F(ImageAdaptersTest, CMYKIsFourPlanesForNearestNeighbourAndThreeRGBPlanesForInterpolation)
{
    auto const store = Store(4, 8, 6, 4);
    FloatRect const bound{0.0, 0.0, 4.0, 6.0};
    CImageReader nearest(6, 4, kNearest);
    nearest.Init(Chain(store, kCMYK), nullptr, bound);
    // The 32 is four planes of 8 bits; after conversion to RGB the descriptor has 3 x 8 = 24
    // instead.
    EXPECT_EQ(nearest.GetPixelDescriptor(), RezIvur::BPixelDescriptor(4, 3, 32, 4));
    EXPECT_FALSE(nearest.IsConversionToRGBRequired());
    EXPECT_FALSE(nearest.IsUpdateColorBehindTransparencyRequired());
    // The accessor is created for the caller, who has to delete it, hence the unique_ptr.
    std::unique_ptr<RezIvur::BPixelAccessor> const cmykAccessor(nearest.CreatePixelAccessor());
    ASSERT_TRUE(cmykAccessor);
    EXPECT_EQ(cmykAccessor->GetColorSystem()->GetColorSystem(), RezIvur::BColorSystem::kCMYKColorSystem);

    CImageReader bilinear(6, 4, kBilinear);
    bilinear.Init(Chain(store, kCMYK), nullptr, bound);
    EXPECT_EQ(bilinear.GetPixelDescriptor(), RezIvur::BPixelDescriptor(3, 1, 24, 3));
    EXPECT_TRUE(bilinear.IsConversionToRGBRequired());
    ASSERT_TRUE(bilinear.Load({0, 5, 0, 3}));
    // The chain has four channels but only three buffers come out, as the inks were turned into
    // RGB during Load.
    EXPECT_EQ(bilinear.GetBuffers().size(), 3u);

    // Written back, the interpolating writer converts RGB to the target's four CMYK planes.
    auto const target = Store(4, 8, 6, 4);
    CImageWriter writer(kBilinear);
    writer.Init(Chain(target, kCMYK), nullptr, bound);
    // BeginWrite gets the image size, the bits of a pixel and the plane count as the interpolation
    // sees them, so RGB's 24 and 3 although the target has four channels.
    ASSERT_TRUE(writer.BeginWrite(6, 4, 24, 3, 0, 0, nullptr, 1, nullptr));
    EXPECT_EQ(writer.GetPixelDescriptor(), RezIvur::BPixelDescriptor(3, 1, 24, 3));
    ASSERT_TRUE(writer.BeginBlock({0, 5, 0, 3}));
    ASSERT_EQ(writer.GetBuffers().size(), 3u);
    // Each plane can be copied in one go because the block is the whole 6 x 4 image: neither side
    // has a margin, and both strides are 6.
    for (int plane = 0; plane < 3; ++plane)
        std::memcpy(writer.GetBuffers()[plane], bilinear.GetBuffers()[plane], 24);
    ASSERT_TRUE(writer.EndBlock());
    // Room for four planes of 24 pixels, one after another. The first three receive RGB, and the
    // conversion below rewrites the array in place as CMYK, filling the fourth with black.
    std::vector<unsigned char> expected(4 * 24);
    for (int plane = 0; plane < 3; ++plane)
        std::memcpy(expected.data() + 24 * plane, bilinear.GetBuffers()[plane], 24);
    Common::Photoshop::CColorConversion::RGB8ToCMYK8Fast(expected.data(), 24);
    for (int plane = 0; plane < 4; ++plane)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(target->Sample(plane, x, y), expected[static_cast<std::size_t>(24 * plane + 6 * y + x)])
                    << plane << " " << x << " " << y;
    // The nearest-neighbour writer writes the four planes as they come.
    CImageWriter plain(kNearest);
    plain.Init(Chain(target, kCMYK), nullptr, bound);
    // Here the pixel is described with all four inks, 4 x 8 = 32 bits, and no conversion lies
    // between the buffers and the target.
    plain.BeginWrite(6, 4, 32, 4, 0, 0, nullptr, 3, nullptr);
    ASSERT_TRUE(plain.BeginBlock({0, 0, 0, 0}));
    ASSERT_EQ(plain.GetBuffers().size(), 4u);
    for (int plane = 0; plane < 4; ++plane)
        plain.GetBuffers()[plane][0] = static_cast<unsigned char>(200 + plane);
    plain.EndBlock();
    for (int plane = 0; plane < 4; ++plane)
        EXPECT_EQ(target->Sample(plane, 0, 0), 200u + plane);
}

TEST_F(ImageAdaptersTest, TheWritersTransparencyStartsOpaqueAtEveryDepthAndIsClearedForTheBackground)
{
    struct DepthCase
    {
        int depth;
        // The raw bits of a fully opaque sample. The 16-bit scale ends at 32768, not 65535, and a
        // 32-bit sample is a float, so its bits are compared rather than the number 1.
        uint32_t opaque;
    } const cases[] = {{8, 255}, {16, 32768}, {32, 0x3F800000}}; // the float 1.0's bits
    for (DepthCase const& c : cases)
    {
        auto const target = Store(2, c.depth, 5, 3); // grey, transparency
        CImageWriter writer(kBilinear);
        writer.Init(Chain(target, {kPIChannelTypeBlack}), Chain(target, {kPIChannelTypeTransparency}, 1),
                    FloatRect{0.0, 0.0, 3.0, 5.0});
        ASSERT_TRUE(writer.BeginWrite(5, 3, static_cast<unsigned int>(c.depth), 1, 0, 0, nullptr, 4, nullptr));
        ASSERT_TRUE(writer.BeginBlock({1, 3, 0, 2}));
        // The position is in image coordinates, not relative to the block: the cleared pixel is
        // column 2, although the block starts at column 1. Nothing else writes transparency here,
        // so every other value comes from the writer.
        writer.SetBackground(2, 1);
        ASSERT_TRUE(writer.EndBlock());
        for (int y = 0; y < 3; ++y)
            for (int x = 1; x <= 3; ++x)
                EXPECT_EQ(target->Sample(1, x, y), x == 2 && y == 1 ? 0u : c.opaque) << c.depth << " " << x << " " << y;
    }
}

TEST_F(ImageAdaptersTest, ABlockNarrowerThanTheImageIsWrittenWithTheBlocksStride)
{
    for (int depth : {8, 16, 32})
    {
        auto const target = Store(3, depth, 20, 6);
        CImageWriter writer(kBilinear);
        writer.Init(Chain(target, kRGB), nullptr, FloatRect{0.0, 0.0, 6.0, 20.0});
        ASSERT_TRUE(writer.BeginWrite(20, 6, 3 * depth, 3, 0, 0, nullptr, 1, nullptr));
        RezIvur::BIntRect const block{4, 8, 1, 4};
        ASSERT_TRUE(writer.BeginBlock(block));
        std::size_t const bytes = static_cast<std::size_t>(depth / 8);
        // The stride counts bytes of the block's own five columns: 5, 10 and 20 for the three
        // depths, not the 20 columns of the image.
        EXPECT_EQ(writer.GetRowStride(), 5 * bytes) << depth;
        // Filling with one repeated byte makes the expected sample independent of byte order: 0x11
        // reads as 0x1111 at 16 bits and 0x11111111 at 32.
        for (int plane = 0; plane < 3; ++plane)
            std::memset(writer.GetBuffers()[plane], 0x11 * (plane + 1), 5 * 4 * bytes);
        ASSERT_TRUE(writer.EndBlock());
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 20; ++x)
            {
                // Pixels outside the block must keep the pattern from Store, so a row written with
                // the wrong stride shows up as a changed neighbour. The pattern's largest value,
                // 19 + 100 = 119, fits in a byte.
                bool const inside = x >= 4 && x <= 8 && y >= 1 && y <= 4;
                uint32_t const written = depth == 8 ? 0x11u : depth == 16 ? 0x1111u : 0x11111111u;
                EXPECT_EQ(target->Sample(0, x, y), inside ? written : static_cast<uint32_t>(x + 20 * y))
                    << depth << " " << x << " " << y;
            }
    }
}

TEST_F(ImageAdaptersTest, SixteenBitAndFloatLayersAreServedInTheirOwnSamples)
{
    auto const words = Store(3, 16, 4, 3);
    words->SetSample(1, 2, 1, 32768);
    CImageReader reader16(4, 3, kNearest);
    reader16.Init(Chain(words, kRGB), nullptr, FloatRect{0.0, 0.0, 3.0, 4.0});
    EXPECT_EQ(reader16.GetPixelDescriptor(), RezIvur::BPixelDescriptor(3, 1, 48, 3));
    ASSERT_TRUE(reader16.Load({0, 3, 0, 2}));
    // The stride is in bytes, four samples of two bytes. After the cast to 16-bit samples, the
    // index below counts 4 per row instead.
    EXPECT_EQ(reader16.GetRowStride(), 8u);
    EXPECT_EQ(reinterpret_cast<uint16_t const*>(reader16.GetBuffers()[1])[1 * 4 + 2], 32768);
    std::unique_ptr<RezIvur::BPixelAccessor> const accessor(reader16.CreatePixelAccessor());
    // The accessor must report the top of the 16-bit scale used by the samples, 32768, or values
    // would be judged against the wrong range.
    EXPECT_EQ(accessor->GetMaximumSampleValue(), 32768.0);

    auto const floats = Store(1, 32, 4, 3);
    float const half = 0.5f;
    uint32_t bits = 0;
    // Samples are set as raw bits, so the float is copied bit by bit; converting 0.5 to an integer
    // would store 0.
    std::memcpy(&bits, &half, 4);
    floats->SetSample(0, 3, 2, bits);
    CImageReader reader32(4, 3, kBilinear);
    reader32.Init(Chain(floats, {kPIChannelTypeBlack}), nullptr, FloatRect{0.0, 0.0, 3.0, 4.0});
    EXPECT_EQ(reader32.GetPixelDescriptor(), RezIvur::BPixelDescriptor(1, 4, 32, 1));
    ASSERT_TRUE(reader32.Load({0, 3, 0, 2}));
    EXPECT_EQ(reinterpret_cast<float const*>(reader32.GetBuffers()[0])[2 * 4 + 3], 0.5f);
}

TEST_F(ImageAdaptersTest, ASixteenBitLayersTransparencyIsReadAtEightBits)
{
    // RGB at 16 bits with a 16-bit transparency plane: 32768 is opaque, 0 transparent.
    auto const store = Store(4, 16, 3, 3);
    store->Fill(3, [](int32_t x, int32_t y) { return x == 1 && y == 1 ? 0u : 32768u; });
    // Two neighbours of the centre get large values, so the mean is 60107 / 8 = 7513, far from the
    // centre's own 21.
    store->SetSample(0, 2, 1, 30000);
    store->SetSample(0, 1, 2, 30002);
    CImageReader reader(3, 3, kBilinear);
    reader.Init(Chain(store, kRGB), Chain(store, {kPIChannelTypeTransparency}, 3), FloatRect{0.0, 0.0, 3.0, 3.0});
    ASSERT_TRUE(reader.Load({0, 2, 0, 2}));
    // The 16-bit values have to be scaled to a byte, not cut: the low byte of 32768 is 0, which
    // would make every pixel look transparent and leave the centre without a visible neighbour.
    EXPECT_FALSE(reader.IsFullyOpaque());
    // The centre takes its eight neighbours' mean (x + 20 y, two of them set above).
    EXPECT_EQ(reinterpret_cast<uint16_t const*>(reader.GetBuffers()[0])[1 * 3 + 1],
              (0 + 1 + 2 + 20 + 30000 + 40 + 30002 + 42) / 8);
}

TEST_F(ImageAdaptersTest, ALargeLayerIsReadOnceWhenItsBlocksOverlapAndEveryBlockIsServedFromItsRows)
{
    // 2048 x 2048 CMYK with a transparency plane, one pixel of it transparent: nearest neighbour
    // CMYK needs no colour update, so the whole layer is read once blocks have taken it twice.
    constexpr int kSide = 2048;
    auto const store = Store(5, 8, kSide, kSide);
    store->Fill(4, [](int32_t, int32_t) { return 255u; });
    store->SetSample(4, 2000, 2000, 0);
    FloatRect const bound{0.0, 0.0, static_cast<float>(kSide), static_cast<float>(kSide)};
    CImageReader reader(kSide, kSide, kNearest);
    reader.Init(Chain(store, kCMYK), Chain(store, {kPIChannelTypeTransparency}, 4), bound);
    // Counted after Init, so the differences below contain only the reads made by Load.
    int const blockReads = engine.CallCount("ChannelPorts.ReadScaledPixels");
    // The top half four times over, away from the transparent pixel.
    for (int time = 0; time < 4; ++time)
    {
        // Half of the layer each time, so four loads add up to twice its pixels and bring the
        // reader to the point where it takes the whole layer.
        ASSERT_TRUE(reader.Load({0, kSide - 1, 0, kSide / 2 - 1}));
        EXPECT_EQ(reader.GetRowStride(), static_cast<std::size_t>(kSide));
    }
    // Each of the four loads still reads its block anew: four colour planes and one transparency
    // plane, 20 reads in all.
    EXPECT_EQ(engine.CallCount("ChannelPorts.ReadScaledPixels") - blockReads, 4 * 5);
    EXPECT_TRUE(reader.IsFullyOpaque());
    ASSERT_TRUE(reader.Load({0, 9, 0, 9})); // read whole here: its stride is the layer's
    EXPECT_EQ(reader.GetRowStride(), static_cast<std::size_t>(kSide));
    // The 5 reads of the load just made are subtracted again, so the later checks count it and
    // expect a total of 5 as long as nothing more is read.
    int const readsBefore = engine.CallCount("ChannelPorts.ReadScaledPixels") - 5;
    // Neither block may touch the ports. The second ends at column 1999 and row 1500, short of the
    // transparent pixel at (2000, 2000).
    for (RezIvur::BIntRect const& block : {RezIvur::BIntRect{5, 9, 100, 103}, RezIvur::BIntRect{1000, 1999, 3, 1500}})
    {
        ASSERT_TRUE(reader.Load(block));
        EXPECT_EQ(reader.GetRowStride(), static_cast<std::size_t>(kSide));
        ASSERT_EQ(reader.GetBuffers().size(), 4u);
        // Only the four corners of each block are compared, which is enough to catch a wrong start
        // or stride without visiting over a million pixels.
        for (int plane = 0; plane < 4; ++plane)
            for (int y : {block.top, block.bottom})
                for (int x : {block.left, block.right})
                    ASSERT_EQ(reader.GetBuffers()[plane][static_cast<std::size_t>(y - block.top) * kSide + (x - block.left)],
                              static_cast<unsigned char>(10 * plane + x + 20 * y))
                        << plane << " at " << x << ", " << y;
        // The transparent pixel lies outside the blocks read so far.
        EXPECT_TRUE(reader.IsFullyOpaque());
    }
    EXPECT_EQ(engine.CallCount("ChannelPorts.ReadScaledPixels") - readsBefore, 5); // four colours, one transparency
    // The flag follows the blocks served, not the layer held: the transparent pixel was already in
    // memory, but the flag falls only when a block includes it.
    ASSERT_TRUE(reader.Load({1990, 2010, 1990, 2010}));
    EXPECT_FALSE(reader.IsFullyOpaque());
    EXPECT_EQ(engine.CallCount("ChannelPorts.ReadScaledPixels") - readsBefore, 5);
}

TEST_F(ImageAdaptersTest, AnOpaqueLayerReadWholeKeepsNoCopyOfItsTransparencyAndGivesItsPixelsBack)
{
    // 2048 x 2048 RGB, opaque: read whole after blocks of twice its pixels, it holds its three
    // colour planes and not its transparency as well.
    constexpr int kSide = 2048;
    constexpr std::size_t kPlaneBytes = std::size_t{kSide} * kSide;
    auto const store = Store(4, 8, kSide, kSide);
    store->Fill(3, [](int32_t, int32_t) { return 255u; });
    FloatRect const bound{0.0, 0.0, static_cast<float>(kSide), static_cast<float>(kSide)};
    CImageReader reader(kSide, kSide, kBilinear);
    reader.Init(Chain(store, kRGB), Chain(store, {kPIChannelTypeTransparency}, 3), bound);
    std::size_t const before = engine.Handles().TotalBytes();
    // Two loads of the whole layer reach twice its pixels, and the third one makes the reader keep
    // it.
    for (int time = 0; time < 3; ++time)
        ASSERT_TRUE(reader.Load({0, kSide - 1, 0, kSide - 1}));
    EXPECT_TRUE(reader.IsFullyOpaque());
    // The limit is three and a half planes: three for the colours and half a plane for small
    // extras. A kept transparency plane would bring the total to four and fail.
    EXPECT_LT(engine.Handles().TotalBytes() - before, 3 * kPlaneBytes + kPlaneBytes / 2);
    ASSERT_EQ(reader.GetBuffers().size(), 3u);
    // The first term is 5 x 2048, the start of row 5, so this is plane 2 at (7, 5): 20 + 7 + 100 =
    // 127.
    EXPECT_EQ(reader.GetBuffers()[2][5 * kPlaneBytes / kSide + 7], static_cast<unsigned char>(20 + 7 + 20 * 5));

    // Once the transform ends, the reader gives the layer back and keeps what it learnt.
    reader.ReleasePixels();
    // Less than a sixteenth of one plane may remain, so none of the three colour planes can still
    // be held.
    EXPECT_LT(engine.Handles().TotalBytes() - before, kPlaneBytes / 16);
    EXPECT_TRUE(reader.IsFullyOpaque());
    // No new Init is needed after ReleasePixels; the reader still has its chains and fetches the
    // block again.
    ASSERT_TRUE(reader.Load({3, 9, 4, 6}));
    EXPECT_EQ(reader.GetBuffers()[1][0], static_cast<unsigned char>(10 + 3 + 20 * 4)) << "a later load reads again";
}

TEST_F(ImageAdaptersTest, ALargeLayerWhoseColoursNeedTheTransparencyUpdateIsReadBlockByBlock)
{
    constexpr int kSide = 2048;
    auto const store = Store(4, 8, kSide, kSide);
    store->Fill(3, [](int32_t, int32_t) { return 255u; });
    // The pixel lies near the corner on purpose of the arithmetic: its neighbours reach at most 12
    // + 20 x 12 = 252, so no sample wraps in a byte and the mean is exact.
    store->SetSample(3, 11, 11, 0);
    FloatRect const bound{0.0, 0.0, static_cast<float>(kSide), static_cast<float>(kSide)};
    CImageReader reader(kSide, kSide, kBilinear);
    reader.Init(Chain(store, kRGB), Chain(store, {kPIChannelTypeTransparency}, 3), bound);
    // The block is centred on the transparent pixel, so all eight neighbours are inside it.
    ASSERT_TRUE(reader.Load({10, 12, 10, 12}));
    // The block with its margin, 5 x 5; the transparent centre takes its neighbours' mean.
    EXPECT_EQ(reader.GetRowStride(), 5u);
    EXPECT_FALSE(reader.IsFullyOpaque());
    // The buffer starts at the block's corner (10, 10), so the centre is one row and one column
    // in, with the margin counted in the stride of 5. The mean is 11 + 220 = 231.
    EXPECT_EQ(reader.GetBuffers()[0][1 * 5 + 1], static_cast<unsigned char>(11 + 20 * 11));
}
