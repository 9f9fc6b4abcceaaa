/*
 * Opens a document in a host editor, has CChannelChains describe it, and then reads and writes
 * pixels as a filter would, through the ports found in the linked descriptors. The document has to
 * be open before it is described, and described before a chain is followed. Rectangles given to
 * the ports are in document coordinates, and a PixelMemoryDesc tells how the caller's buffer is
 * laid out. After the port calls the tests look into the document's own planes, to see which were
 * written and which hold bytes at all.
 */
#include "Host/Documents/CChannelChains.h"
#include "Host/Suites/CChannelPortsSuite.h"
#include "Host/Documents/CDocumentContent.h"
#include "Host/Documents/CHostDocument.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Documents/CHostLayer.h"
#include "Host/Documents/CLayerStack.h"
#include "Platform/Photoshop/PIResults.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// A white RGB document of 6 x 4 with a layer of 2 x 2 at (2, 1) above its background.
class HostLayerChannelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Host::CDocumentContent content = Host::CDocumentContent::Blank(6, 4, 72.0, Host::kModeRGB, 8);
        Host::CHostLayer layer;
        layer.name = "Layer 1";
        layer.pixels = Host::CPixelPlanes(2, 2, 4, 8);
        // Each sample tells its plane and place: 12 is plane 1, index 2, the first pixel of the
        // second row. The fourth plane is the layer's transparency.
        for (int32_t plane = 0; plane < 4; ++plane)
            for (int32_t i = 0; i < 4; ++i)
                layer.pixels.Plane(plane)[i] = static_cast<uint8_t>(10 * plane + i);
        layer.left = 2;
        layer.top = 1;
        // Index 0 is the background, so the layer goes in at 1; the id it receives lets a test
        // find it again later.
        layerId = content.layers.Insert(1, layer);
        // The selected layer is the one whose channels are described as the target.
        content.layers.Select(1);
        Host::CHostDocument document;
        document.title = "Layers";
        document.width = 6;
        document.height = 4;
        // The document gets a const copy of its own, so the local content can go out of scope.
        document.content = std::make_shared<Host::CDocumentContent const>(content);
        id = engine.Documents().Open(document);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // chains without checking this again.
        ASSERT_TRUE(chains.DescribeDocument(engine.Documents(), id));
    }

    Host::CHostEditor engine;
    // Built from the engine's ports, so it has to stay declared after the engine: members are
    // constructed in order and destroyed in reverse.
    Host::CChannelChains chains{engine.ChannelPorts()};
    PIChannelPortsSuite3 const* ports = Host::CChannelPortsSuite::Suite();
    int32_t id = 0;
    int32_t layerId = 0;
};

TEST_F(HostLayerChannelsTest, TheTargetLayersChainsLieWhereTheLayerLies)
{
    ReadImageDocumentDesc const* info = chains.Document();
    ReadLayerDesc const* background = info->layersDescriptor;
    ASSERT_NE(nullptr, background);
    // Both pointers name the same list, so the background's channels are not described a second
    // time.
    EXPECT_EQ(info->mergedCompositeChannels, background->compositeChannelsList);
    ReadLayerDesc const* layer = background->next;
    ASSERT_NE(nullptr, layer);
    EXPECT_STREQ("Layer 1", layer->name);
    EXPECT_EQ(nullptr, layer->next);
    EXPECT_EQ(layer->compositeChannelsList, info->targetCompositeChannels) << "the selected layer is the target";
    ASSERT_NE(nullptr, info->targetTransparency);
    EXPECT_EQ(16, info->targetTransparency->channelType);

    VRect const bounds = info->targetCompositeChannels->bounds;
    // The order is top, left, bottom, right. A 2 x 2 layer at left 2, top 1 ends at bottom 3,
    // right 4.
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4}), (std::vector<int32_t>{bounds.top, bounds.left, bounds.bottom, bounds.right}));

    std::vector<uint8_t> bytes(2, 0);
    // Distances are in bits: 16 from row to row for two pixels, 8 from pixel to pixel, no offset,
    // and 8 bits per sample.
    PixelMemoryDesc const memory{bytes.data(), 16, 8, 0, 8};
    // Document row 2, columns 2 and 3, which is the layer's row 1. In plane 1 that row holds 10 +
    // 2 and 10 + 3.
    VRect secondRow{2, 2, 3, 4};
    ASSERT_EQ(kPINoError, ports->ReadPixelsFromLevel(info->targetCompositeChannels->next->port, 0, &secondRow, &memory));
    EXPECT_EQ((std::vector<uint8_t>{12, 13}), bytes);
}

// A filter's description of the document and its reads must not make the bytes of planes known by
// their description alone: a white background of a large map would cost its whole size.
TEST_F(HostLayerChannelsTest, DescribingAndReadingADocumentMakeNoBytesOfPlanesKnownByTheirDescription)
{
    Host::CDocumentContent const& content = *engine.Documents().Find(id)->content;
    // Confirms the starting state; if the planes held bytes already, the check after the read
    // would prove nothing about the read.
    for (int32_t plane = 0; plane < content.pixels.PlaneCount(); ++plane)
        EXPECT_FALSE(content.pixels.HoldsBytes(plane)) << "background plane " << plane;

    ReadImageDocumentDesc const* info = chains.Document();
    VRect const bounds = info->mergedCompositeChannels->bounds;
    EXPECT_EQ((std::vector<int32_t>{0, 0, 4, 6}), (std::vector<int32_t>{bounds.top, bounds.left, bounds.bottom, bounds.right}));
    EXPECT_EQ(8, info->mergedCompositeChannels->depth);
    std::vector<uint8_t> bytes(2, 0);
    PixelMemoryDesc const memory{bytes.data(), 16, 8, 0, 8};
    // Row 0, columns 0 and 1 of the canvas.
    VRect corner{0, 0, 1, 2};
    ASSERT_EQ(kPINoError, ports->ReadPixelsFromLevel(info->mergedCompositeChannels->port, 0, &corner, &memory));
    EXPECT_EQ((std::vector<uint8_t>{255, 255}), bytes) << "the white background reads as white";
    EXPECT_FALSE(content.pixels.HoldsBytes(0)) << "a read takes the description's rows";

    // A write makes the plane's bytes, and reads see them.
    std::vector<uint8_t> written = {7, 8};
    PixelMemoryDesc const source{written.data(), 16, 8, 0, 8};
    ASSERT_EQ(kPINoError, ports->WritePixelsToBaseLevel(info->mergedCompositeChannels->port, &corner, &source));
    // Reads into the buffer that still holds 255, 255, so the written values can only come from
    // the port.
    ASSERT_EQ(kPINoError, ports->ReadPixelsFromLevel(info->mergedCompositeChannels->port, 0, &corner, &memory));
    EXPECT_EQ(written, bytes);
}

// A layer cut by a crop keeps seeing the rows of the planes it was cut from: ports read it row by
// row at their distance, and a write goes to bytes of the layer's own.
TEST(HostCroppedLayerChannelsTest, PortsReadAndWriteALayerThatSeesTheRowsOfALargerOne)
{
    // Eight samples to a row, 48 to a plane. The largest value is 50 * 3 + 47 = 197, so none wraps
    // in a byte.
    Host::CPixelPlanes whole(8, 6, 4, 8);
    for (int32_t plane = 0; plane < 4; ++plane)
        for (int32_t i = 0; i < 48; ++i)
            whole.Plane(plane)[i] = static_cast<uint8_t>(50 * plane + i);
    // Taken before the crop and the write, to compare the larger planes with at the end.
    Host::CPixelPlanes const kept = whole;
    Host::CDocumentContent content = Host::CDocumentContent::Blank(6, 4, 72.0, Host::kModeRGB, 8);
    Host::CHostLayer layer;
    layer.name = "Layer 1";
    layer.pixels = whole.Cropped({1, 1, 7, 6}, {0.0, 0.0, 0.0, 0.0});
    // The layer is 6 wide, but its rows still lie 8 apart. Without this the test would not reach
    // the case it is for.
    ASSERT_EQ(layer.pixels.RowStride(0), 8u) << "the crop sees the larger planes' rows";
    content.layers.Insert(1, layer);
    content.layers.Select(1);
    Host::CHostEditor engine;
    Host::CHostDocument document;
    document.title = "Layers";
    document.width = 6;
    document.height = 4;
    document.content = std::make_shared<Host::CDocumentContent const>(content);
    int32_t const id = engine.Documents().Open(document);
    Host::CChannelChains chains{engine.ChannelPorts()};
    ASSERT_TRUE(chains.DescribeDocument(engine.Documents(), id));
    PIChannelPortsSuite3 const* ports = Host::CChannelPortsSuite::Suite();
    ReadImageDocumentDesc const* info = chains.Document();
    ReadChannelDesc const* green = info->targetCompositeChannels->next;

    std::vector<uint8_t> bytes(6, 0);
    PixelMemoryDesc const memory{bytes.data(), 24, 8, 0, 8};
    VRect rows{0, 0, 2, 3}; // the layer's first two rows, three pixels of each
    ASSERT_EQ(kPINoError, ports->ReadPixelsFromLevel(green->port, 0, &rows, &memory));
    // The crop starts at (1, 1), so its first green sample is index 1 * 8 + 1 = 9, value 59. The
    // next row starts 8 further on, at 67; a port that stepped by the layer's width of 6 would
    // give 65.
    EXPECT_EQ((std::vector<uint8_t>{59, 60, 61, 67, 68, 69}), bytes);

    std::vector<uint8_t> written = {1, 2, 3, 4, 5, 6};
    PixelMemoryDesc const source{written.data(), 24, 8, 0, 8};
    // The write spans two rows, so the distance between rows counts here as well as in the read.
    ASSERT_EQ(kPINoError, ports->WritePixelsToBaseLevel(green->port, &rows, &source));
    ASSERT_EQ(kPINoError, ports->ReadPixelsFromLevel(green->port, 0, &rows, &memory));
    EXPECT_EQ(written, bytes);
    EXPECT_TRUE(whole == kept) << "the planes the layer was cut from are as they were";
}

TEST_F(HostLayerChannelsTest, WritingALayerChangesOnlyThatLayer)
{
    std::vector<uint8_t> bytes = {200, 201};
    PixelMemoryDesc const memory{bytes.data(), 16, 8, 0, 8};
    // Document row 1, columns 2 and 3: the layer's first row at its full width.
    VRect firstRow{1, 2, 2, 4};
    ASSERT_EQ(kPINoError, ports->WritePixelsToBaseLevel(chains.Document()->targetCompositeChannels->writePort, &firstRow, &memory));
    // Looked up after the write, so this is the content as the write left it. The layer is then
    // found by its id.
    Host::CDocumentContent const& content = *engine.Documents().Find(id)->content;
    Host::CHostLayer const* layer = content.layers.At(content.layers.IndexOfID(layerId));
    ASSERT_NE(nullptr, layer);
    EXPECT_EQ(200, layer->pixels.Plane(0)[0]);
    EXPECT_EQ(201, layer->pixels.Plane(0)[1]);
    // Index 8 is the canvas pixel (2, 1), right under the layer's first pixel; a write that missed
    // the layer and hit the background would show here.
    EXPECT_EQ(255, content.pixels.Plane(0)[1 * 6 + 2]) << "the background keeps its pixels";
}

} // namespace
