/*
 * Drives the channel-port, colour-space and filter-record interfaces of an in-process editor and
 * checks samples, result codes and lifetimes. A test puts a CPlaneStore behind a port, describes
 * plug-in memory with a PixelMemoryDesc, and moves pixels through the port suite. The document
 * tests open a small document instead and take their ports from the channel chains or the filter
 * record built over it. Ports are registered with the engine, and those made for a chain or record
 * leave the registry when that object is destroyed, so they are counted after its scope ends.
 * Rectangles are written top, left, bottom, right.
 */
#include "Host/Documents/CChannelChains.h"
#include "Host/Pixels/CChannelPorts.h"
#include "Host/Suites/CChannelPortsSuite.h"
#include "Host/Suites/CColorSpaceSuite.h"
#include "Host/Documents/CDocumentContent.h"
#include "Host/Suites/CFilterRecordBuilder.h"
#include "Host/Documents/CHostDocument.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Pixels/CPlaneStore.h"
#include "Platform/Photoshop/PIResults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace
{

using Host::CPlaneStore;

// GoogleTest builds a new fixture for each test, so the ports, open documents and planned failures
// of one engine cannot reach the next test.
class HostChannelPortsTest : public ::testing::Test
{
protected:
    // The caller keeps its own reference to the store, so a test can look at samples directly,
    // past the port's checks.
    PIChannelPort AddPort(std::shared_ptr<CPlaneStore> const& store, int32_t plane = 0)
    {
        return engine.ChannelPorts().Add(store, plane);
    }

    Host::CHostEditor engine;
    PIChannelPortsSuite3 const* ports = Host::CChannelPortsSuite::Suite();
};

// Memory laid out the way a plug-in lays out one plane: rows every width x depth bits.
PixelMemoryDesc Packed(std::vector<uint8_t>& bytes, int32_t width, int32_t depth)
{
    // Row and column steps are counted in bits, so 1-bit pixels can sit side by side. Rows have no
    // padding: 9 pixels at depth 1 make a 9-bit row, and the second row starts inside the second
    // byte. The descriptor only points into the vector, which must outlive it and keep its size.
    return PixelMemoryDesc{bytes.data(), width * depth, depth, 0, depth};
}

TEST_F(HostChannelPortsTest, WrittenPixelsReadBackExactlyAtEveryDepth)
{
    struct Case
    {
        int32_t depth;
        uint32_t mask;
    };
    for (Case const c : {Case{1, 1u}, Case{8, 0xFFu}, Case{16, 0xFFFFu}, Case{32, 0xFFFFFFFFu}})
    {
        SCOPED_TRACE(c.depth);
        // The plane is 13 wide and 7 high, so the rectangle below leaves a margin on all four
        // sides.
        auto const store = std::make_shared<CPlaneStore>(13, 7, 1, c.depth, 3);
        PIChannelPort const port = AddPort(store);
        VRect rect{2, 3, 6, 12}; // 9 x 4, odd width so 1-bit rows cross byte boundaries
        int32_t const width = 9;
        // Rounded up to whole bytes: at depth 1 the 9 x 4 pixels take 36 bits and so 5 bytes, at
        // depth 16 they take 72 bytes.
        std::size_t const bytes = (static_cast<std::size_t>(width) * c.depth * 4 + 7) / 8;
        std::vector<uint8_t> written(bytes);
        for (std::size_t i = 0; i < bytes; ++i)
            written[i] = static_cast<uint8_t>(i * 37 + 11);
        // Byte 3 of a little-endian float holds the sign and the upper exponent bits; 0x3F there
        // gives values from 0.5 to just under 2.
        if (c.depth == 32) // keep the floats finite and in range
            for (std::size_t i = 3; i < bytes; i += 4)
                written[i] = 0x3F;
        // Of the 40 bits in 5 bytes the rectangle uses 36. The read buffer starts at zero and its
        // last four bits are not written, so they must be zero here too for the whole vectors to
        // compare equal.
        if (c.depth == 1) // the last byte's bits past the rectangle are not the plane's
            written.back() &= 0xF0;
        PixelMemoryDesc const source = Packed(written, width, c.depth);
        ASSERT_EQ(kPINoError, ports->WritePixelsToBaseLevel(port, &rect, &source));
        std::vector<uint8_t> read(bytes, 0);
        PixelMemoryDesc const memory = Packed(read, width, c.depth);
        ASSERT_EQ(kPINoError, ports->ReadPixelsFromLevel(port, 0, &rect, &memory));
        EXPECT_EQ(written, read);
        EXPECT_EQ(0u, store->Sample(0, 0, 0)) << "outside the rectangle nothing changed";
    }
}

TEST_F(HostChannelPortsTest, RequestsThatDoNotFitThePlaneAreRefusedBeforeAnySampleMoves)
{
    auto const store = std::make_shared<CPlaneStore>(4, 4, 1, 8);
    store->Fill(0, [](int32_t x, int32_t y) { return static_cast<uint32_t>(y * 4 + x + 1); });
    PIChannelPort const port = AddPort(store);
    // 64 bytes leave room for 4 x 4 pixels even at 16 bits, which take 32. The wrong-depth request
    // therefore fails for its depth and not for lack of space.
    std::vector<uint8_t> bytes(64, 0xEE);
    PixelMemoryDesc const memory = Packed(bytes, 4, 8);
    PixelMemoryDesc const wrongDepth = Packed(bytes, 4, 16);

    // Bottom 5 is one row past the plane's height of 4. The second rectangle has top equal to
    // bottom, so it holds no pixels.
    VRect outside{0, 0, 5, 4};
    VRect empty{1, 1, 1, 3};
    VRect inside{0, 0, 4, 4};
    EXPECT_EQ(kSPBadParameterError, ports->ReadPixelsFromLevel(port, 0, &outside, &memory));
    EXPECT_EQ(kSPBadParameterError, ports->ReadPixelsFromLevel(port, 0, &empty, &memory));
    EXPECT_EQ(kSPBadParameterError, ports->ReadPixelsFromLevel(port, 1, &inside, &memory)) << "only level 0 is kept";
    // Deep planes can be read into 8-bit memory, but an 8-bit plane is not widened to 16.
    EXPECT_EQ(kSPBadParameterError, ports->ReadPixelsFromLevel(port, 0, &inside, &wrongDepth));
    EXPECT_EQ(kSPBadParameterError, ports->WritePixelsToBaseLevel(port, &outside, &memory));
    // The address of a local variable stands for a port the registry never gave out; it has to be
    // answered with an error code like the other bad arguments.
    int foreign = 0;
    EXPECT_EQ(kSPBadParameterError,
              ports->ReadPixelsFromLevel(reinterpret_cast<PIChannelPort>(&foreign), 0, &inside, &memory));
    EXPECT_EQ(std::vector<uint8_t>(64, 0xEE), bytes);

    // The port stays registered while its flags change, so the two queries still succeed and
    // answer 0, and only the transfers are refused.
    engine.ChannelPorts().SetReadable(port, false);
    engine.ChannelPorts().SetWritable(port, false);
    PIBoolean can = 1;
    EXPECT_EQ(kPINoError, ports->CanRead(port, &can));
    EXPECT_EQ(0, can);
    EXPECT_EQ(kPINoError, ports->CanWrite(port, &can));
    EXPECT_EQ(0, can);
    EXPECT_EQ(kSPBadParameterError, ports->ReadPixelsFromLevel(port, 0, &inside, &memory));
    EXPECT_EQ(kSPBadParameterError, ports->WritePixelsToBaseLevel(port, &inside, &memory));
    // The buffer is full of 0xEE, so finding the 1 that Fill put here shows that neither refused
    // write got through.
    EXPECT_EQ(1u, store->Sample(0, 0, 0));
}

TEST_F(HostChannelPortsTest, ScaledReadsTakeTheNearestSourcePixelAndPlannedFailuresAnswerTheirCode)
{
    auto const store = std::make_shared<CPlaneStore>(4, 4, 1, 8);
    store->Fill(0, [](int32_t x, int32_t y) { return static_cast<uint32_t>(y * 10 + x); });
    PIChannelPort const port = AddPort(store);
    PSScaling const halve{VRect{0, 0, 4, 4}, VRect{0, 0, 2, 2}};
    VRect rect{0, 0, 2, 2};
    std::vector<uint8_t> bytes(4, 0);
    PixelMemoryDesc const memory = Packed(bytes, 2, 8);
    ASSERT_EQ(kPINoError, ports->ReadScaledPixels(port, &rect, &halve, &memory));
    // Mapping the centre of a destination pixel back to the source gives (0 + 0.5) * 2 = 1 and (1
    // + 0.5) * 2 = 3. Rows and columns 1 and 3 are taken, and y * 10 + x makes 11, 13, 31 and 33
    // of them.
    EXPECT_EQ((std::vector<uint8_t>{11, 13, 31, 33}), bytes);

    // Three rows would still fit the 4 x 4 plane; it is the scaling's two-row destination that
    // they overrun.
    VRect beyond{0, 0, 3, 2};
    EXPECT_EQ(kSPBadParameterError, ports->ReadScaledPixels(port, &beyond, &halve, &memory))
        << "the read lies inside the scaling's destination";

    // The same request succeeded above, so this code can only come from the planned failure, which
    // is chosen by the suite's and the call's name.
    engine.FailCall("ChannelPorts.ReadScaledPixels", kPIMemoryFull);
    EXPECT_EQ(kPIMemoryFull, ports->ReadScaledPixels(port, &rect, &halve, &memory));
    engine.FailCall("ChannelPorts.CanRead", -25);
    PIBoolean can = 0;
    EXPECT_EQ(-25, ports->CanRead(port, &can));
}

TEST_F(HostChannelPortsTest, PlanesPlacedInTheDocumentAreAddressedInDocumentPixels)
{
    auto const store = std::make_shared<CPlaneStore>(3, 2, 1, 8);
    store->Fill(0, [](int32_t x, int32_t y) { return static_cast<uint32_t>(10 * y + x); });
    // The origin is given as left, then top: the plane now covers document columns -1 to 1 and
    // rows 5 to 6.
    store->SetOrigin(-1, 5); // a layer reaching past the canvas's left edge
    PIChannelPort const port = AddPort(store);
    std::vector<uint8_t> bytes(2, 0);
    PixelMemoryDesc const memory = Packed(bytes, 2, 8);
    // Document row 6, columns 0 and 1, is plane row 1, columns 1 and 2, so 10 * y + x gives 11 and
    // 12.
    VRect rect{6, 0, 7, 2};
    ASSERT_EQ(kPINoError, ports->ReadPixelsFromLevel(port, 0, &rect, &memory));
    EXPECT_EQ((std::vector<uint8_t>{11, 12}), bytes);
    // Column 0 lies inside the plane but row 0 is above its first row, 5. Read in the plane's own
    // coordinates this pixel would wrongly be accepted.
    VRect canvasOrigin{0, 0, 1, 1};
    EXPECT_EQ(kSPBadParameterError, ports->ReadPixelsFromLevel(port, 0, &canvasOrigin, &memory));
    // The width and height of this rectangle do not fit in 32 bits: a plain subtraction of its
    // edges could wrap to -1. The bounds check has to refuse it without relying on such a
    // difference.
    VRect huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    EXPECT_EQ(kSPBadParameterError, ports->WritePixelsToBaseLevel(port, &huge, &memory));
}

TEST_F(HostChannelPortsTest, ColourSpaceConversionsAgreeWithEachOther)
{
    PIColorSpaceSuite1 const* spaces = Host::CColorSpaceSuite::Suite();
    // For RGB and Lab the parts sit in places 1 to 3 and place 0 is not compared. Conversion works
    // in place, so the round trip needs the copy made below.
    uint8_t colours[3][4] = {{0, 200, 30, 90}, {0, 255, 255, 255}, {0, 0, 0, 0}};
    uint8_t original[3][4];
    std::memcpy(original, colours, sizeof colours);
    ASSERT_EQ(kPINoError, spaces->Convert8(kPIColorSpaceRGB, kPIColorSpaceLab, colours, 3));
    EXPECT_EQ(255, colours[1][1]) << "white is L 100";
    // White has no colour cast, and the neutral value of the signed a axis is stored as 128 in a
    // byte.
    EXPECT_NEAR(128, colours[1][2], 1);
    ASSERT_EQ(kPINoError, spaces->Convert8(kPIColorSpaceLab, kPIColorSpaceRGB, colours, 3));
    // Each direction rounds to 8 bits, so a part may come back one step away from where it
    // started.
    for (int i = 0; i < 3; ++i)
        for (int c = 1; c < 4; ++c)
            EXPECT_NEAR(original[i][c], colours[i][c], 1) << i << "," << c;

    // CMYK fills all four places, so here place 0 is compared as well.
    uint8_t white[1][4] = {{0, 255, 255, 255}};
    ASSERT_EQ(kPINoError, spaces->Convert8(kPIColorSpaceRGB, kPIColorSpaceCMYK, white, 1));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), std::vector<uint8_t>(white[0], white[0] + 4)) << "white takes no ink";

    // A grey value travels in the last place and is spread over the three RGB parts without
    // rescaling.
    uint16_t grey[1][4] = {{0, 0, 0, 20000}}; // inside the editor's 16-bit range, 0..32768
    ASSERT_EQ(kPINoError, spaces->Convert16(kPIColorSpaceGray, kPIColorSpaceRGB, grey, 1));
    EXPECT_EQ((std::vector<uint16_t>{0, 20000, 20000, 20000}), std::vector<uint16_t>(grey[0], grey[0] + 4));

    // A count of zero is accepted, while a negative count and a source space that cannot be
    // converted are errors.
    EXPECT_EQ(kPINoError, spaces->Convert8(kPIColorSpaceRGB, kPIColorSpaceLab, colours, 0));
    EXPECT_EQ(kSPBadParameterError, spaces->Convert8(1, kPIColorSpaceRGB, colours, 1));
    EXPECT_EQ(kSPBadParameterError, spaces->Convert8(kPIColorSpaceRGB, kPIColorSpaceLab, colours, -1));
}

class HostDocumentChainsTest : public HostChannelPortsTest
{
protected:
    // Opens a blank 8-bit document of 5 x 3 pixels and returns its id. The alpha channel is added
    // while the content can still be changed, since the document holds it as shared and const; its
    // planes repeat the document's size.
    int32_t OpenDocument(PIFourCC mode, bool transparent, bool alpha)
    {
        Host::CDocumentContent content = Host::CDocumentContent::Blank(5, 3, 72.0, mode, 8, transparent);
        if (alpha)
            content.channels.push_back({"Alpha 1", Host::CPixelPlanes(5, 3, 1, 8)});
        Host::CHostDocument document;
        document.title = "Pixels";
        document.width = 5;
        document.height = 3;
        document.mode = mode;
        document.content = std::make_shared<Host::CDocumentContent const>(content);
        return engine.Documents().Open(document);
    }

    // Follows the next pointers and keeps the chain's order. A null chain gives an empty list, so
    // a chain that is absent fails a comparison instead of crashing the test.
    static std::vector<int16_t> Types(ReadChannelDesc const* chain)
    {
        std::vector<int16_t> types;
        for (; chain != nullptr; chain = chain->next)
            types.push_back(chain->channelType);
        return types;
    }
};

TEST_F(HostDocumentChainsTest, ADocumentGivesItsCompositeTransparencyAlphaAndLayerChains)
{
    struct Case
    {
        PIFourCC mode;
        std::vector<int16_t> composite;
    };
    // Type 7 is both the last of the four CMYK channels and the only channel of a grey document,
    // so a channel type alone does not tell the mode.
    for (Case const& c : {Case{Host::kModeRGB, {1, 2, 3}}, Case{Host::kModeCMYK, {4, 5, 6, 7}},
                          Case{Host::kModeLab, {8, 9, 10}}, Case{Host::kModeGray, {7}}})
    {
        // The chains live for one pass of the loop and are destroyed after Close, so giving their
        // ports back has to work with the document already closed.
        Host::CChannelChains chains(engine.ChannelPorts());
        int32_t const id = OpenDocument(c.mode, true, true);
        ASSERT_TRUE(chains.DescribeDocument(engine.Documents(), id));
        ReadImageDocumentDesc const* info = chains.Document();
        EXPECT_EQ(c.composite, Types(info->targetCompositeChannels));
        EXPECT_EQ(std::vector<int16_t>{16}, Types(info->targetTransparency));
        EXPECT_EQ(std::vector<int16_t>{14}, Types(info->alphaChannels));
        ASSERT_NE(nullptr, info->layersDescriptor);
        // Addresses are compared: the layer entry points at the composite chain itself, not at an
        // equal copy.
        EXPECT_EQ(info->targetCompositeChannels, info->layersDescriptor->compositeChannelsList);
        EXPECT_EQ(8, info->targetCompositeChannels->depth);
        EXPECT_EQ(5, info->bounds.right);
        EXPECT_EQ(3, info->bounds.bottom);
        engine.Documents().Close(id);
    }
    EXPECT_EQ(0u, engine.ChannelPorts().Count()) << "the ports go with the chains";
}

TEST_F(HostDocumentChainsTest, WritingThroughADocumentPortLeavesTheContentHistoryKeptUnchanged)
{
    int32_t const id = OpenDocument(Host::kModeRGB, false, false);
    // This extra reference makes the content shared, as a History state would, so the first write
    // has to go to a copy.
    std::shared_ptr<Host::CDocumentContent const> const before = engine.Documents().Find(id)->content;
    Host::CChannelChains chains(engine.ChannelPorts());
    ASSERT_TRUE(chains.DescribeDocument(engine.Documents(), id));
    // The composite chain runs red, green, blue, so the entry after the first is green, which is
    // plane 1 of the content.
    PIChannelPort const green = chains.Document()->targetCompositeChannels->next->writePort;

    std::vector<uint8_t> bytes = {1, 2, 3, 4};
    PixelMemoryDesc const memory = Packed(bytes, 2, 8);
    VRect rect{1, 1, 3, 3};
    ASSERT_EQ(kPINoError, ports->WritePixelsToBaseLevel(green, &rect, &memory));
    // This stays a raw pointer because a shared_ptr would be one more owner, and the second write
    // below would then copy the content instead of changing it in place.
    Host::CDocumentContent const* after = engine.Documents().Find(id)->content.get();
    ASSERT_NE(before.get(), after);
    // Samples are found at y * width + x. The memory puts 1, 2 in row 1 and 3, 4 in row 2, so (1,
    // 1) at index 6 becomes 1 and (2, 2) at index 12 becomes 4, where the blank document had 255.
    EXPECT_EQ(255, before->pixels.Plane(1)[1 * 5 + 1]) << "the earlier content is untouched";
    EXPECT_EQ(1, after->pixels.Plane(1)[1 * 5 + 1]);
    EXPECT_EQ(4, after->pixels.Plane(1)[2 * 5 + 2]);
    EXPECT_TRUE(engine.Documents().Find(id)->dirty);

    ASSERT_EQ(kPINoError, ports->WritePixelsToBaseLevel(green, &rect, &memory));
    EXPECT_EQ(after, engine.Documents().Find(id)->content.get()) << "a content of its own is written in place";

    std::shared_ptr<Host::CDocumentContent const> const kept = engine.Documents().Find(id)->content; // a History state, say
    ASSERT_EQ(kPINoError, ports->WritePixelsToBaseLevel(green, &rect, &memory));
    EXPECT_NE(kept, engine.Documents().Find(id)->content) << "shared content is copied before a write";
}

TEST_F(HostDocumentChainsTest, TheFilterRecordDescribesTheActiveDocument)
{
    // The id is not needed: the builder is given only the engine and finds the active document
    // through it, so the document has to be open first.
    OpenDocument(Host::kModeRGB, true, false);
    {
        Host::CFilterRecordBuilder builder(engine, nullptr, nullptr, 0);
        FilterRecord const* record = builder.Record();
        ASSERT_NE(nullptr, record->documentInfo);
        EXPECT_EQ((std::vector<int16_t>{1, 2, 3}), Types(record->documentInfo->targetCompositeChannels));
        // Three colour planes and one for transparency.
        EXPECT_EQ(4, record->planes);
        EXPECT_EQ(3, record->imageMode);

        PIChannelPort const red = record->documentInfo->targetCompositeChannels->port;
        // Equal source and destination make a 1:1 scaling over 3 rows of 5 columns, which fill the
        // 15 bytes below.
        PSScaling const same{VRect{0, 0, 3, 5}, VRect{0, 0, 3, 5}};
        VRect wrote{};
        std::vector<uint8_t> bytes(15, 0);
        PixelMemoryDesc const memory = Packed(bytes, 5, 8);
        ASSERT_EQ(kPINoError, record->channelPortProcs->readPixelsProc(red, &same, &same.destinationRect, &memory, &wrote));
        EXPECT_EQ(std::vector<uint8_t>(15, 255), bytes);
        EXPECT_EQ(5, wrote.right);
    }
    // The inner scope has destroyed the builder by now, and the ports it made must have gone with
    // it.
    EXPECT_EQ(0u, engine.ChannelPorts().Count());
}

} // namespace

namespace
{

// The store takes samples as 32-bit integers, so a float is passed as its bit pattern; an ordinary
// conversion would turn 0.5 into 0.
uint32_t FloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// An 8-bit preview buffer reads a deep plane: 16-bit samples of the editor's 0..32768 scaled to
// 0..255 (above 32768 clamped), 32-bit samples clamped to 0..1 and times 255, rounded; scaled and
// unscaled reads alike.
TEST_F(HostChannelPortsTest, AnEightBitPreviewReadsDeepPlanesConverted)
{
    struct Case
    {
        int32_t depth;
        std::vector<uint32_t> samples;
        std::vector<uint8_t> preview;
    };
    // The values sit next to the rounding steps: 64 * 255 / 32768 is 0.498 and gives 0, 65 gives
    // 0.506 and so 1, 193 gives 1.502 and so 2, and 16384 gives 127.5, which rounds up to 128.
    // Among the floats 0.998 gives 254.49 and so 254, and NaN, which no clamp by comparison
    // orders, must come out as 0.
    Case const cases[] = {
        {16, {0, 64, 65, 193, 16384, 32639, 32768, 65535}, {0, 0, 1, 2, 128, 254, 255, 255}},
        {32,
         {FloatBits(-0.5f), FloatBits(0.0f), FloatBits(0.001f), FloatBits(0.5f), FloatBits(0.998f), FloatBits(1.0f),
          FloatBits(7.0f), FloatBits(std::numeric_limits<float>::quiet_NaN())},
         {0, 0, 0, 128, 254, 255, 255, 0}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.depth);
        auto const store = std::make_shared<CPlaneStore>(8, 2, 1, c.depth);
        // Column x holds sample x in both rows, so the outcome does not depend on which row a
        // scaled read picks.
        store->Fill(0, [&c](int32_t x, int32_t) { return c.samples[static_cast<std::size_t>(x)]; });
        PIChannelPort const port = AddPort(store);
        VRect row{0, 0, 1, 8};
        std::vector<uint8_t> bytes(8, 0xEE);
        PixelMemoryDesc const memory = Packed(bytes, 8, 8);
        ASSERT_EQ(kPINoError, ports->ReadPixelsFromLevel(port, 0, &row, &memory));
        EXPECT_EQ(c.preview, bytes);

        PSScaling const same{VRect{0, 0, 2, 8}, VRect{0, 0, 2, 8}};
        // Filling the buffer again keeps the first read's correct bytes from hiding a second read
        // that writes nothing.
        std::fill(bytes.begin(), bytes.end(), 0xEE);
        ASSERT_EQ(kPINoError, ports->ReadScaledPixels(port, &row, &same, &memory));
        EXPECT_EQ(c.preview, bytes);

        PSScaling const halve{VRect{0, 0, 2, 8}, VRect{0, 0, 1, 4}};
        VRect half{0, 0, 1, 4};
        std::vector<uint8_t> halved(4, 0xEE);
        PixelMemoryDesc const small = Packed(halved, 4, 8);
        ASSERT_EQ(kPINoError, ports->ReadScaledPixels(port, &half, &halve, &small));
        // Halving takes the odd columns, as in the scaled test above; for the 16-bit case that is
        // 0, 2, 254, 255.
        EXPECT_EQ((std::vector<uint8_t>{c.preview[1], c.preview[3], c.preview[5], c.preview[7]}), halved);
    }
}

} // namespace
