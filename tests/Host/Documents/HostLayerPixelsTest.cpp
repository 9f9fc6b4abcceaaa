// The layer pixel work done over rows (fills and clears through the selection, a layer painted onto
// the canvas, the background made a layer) gives every sample that working pixel by pixel, through
// the planes' own Get and Set, gives.

#include "Host/Documents/CDocumentContent.h"
#include "Host/Documents/CHostLayer.h"
#include "Host/Documents/CLayerEvents.h"
#include "Host/Documents/CLayerPixels.h"
#include "Host/Pixels/CPixelPlanes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using Host::CDocumentContent;
using Host::CHostLayer;
using Host::CLayerPixels;
using Host::CPixelPlanes;
using Host::CPixelRect;

// ---- the pixel-by-pixel model ----

bool Picked(CDocumentContent const& content, int32_t x, int32_t y)
{
    // An empty selection picks every pixel. Otherwise a pixel is in or out with no levels between:
    // an 8-bit 127 is 0.498 and stays out, 128 is 0.502 and is in.
    return content.selection.IsEmpty() || content.selection.Get(0, x, y) >= 0.5;
}

// Mixes the colour into the picked pixels. With an opacity of 0.5, a colour of 0.25 over a sample
// of 0.75 gives 0.5, and a transparency sample of 0.5 rises to 0.5 + 0.5 * 0.5 = 0.75. Locked
// transparency keeps both the layer's size and its transparency plane as they are.
void ModelFill(CDocumentContent const& content, CHostLayer& layer, std::vector<double> const& colour, double opacity)
{
    CPixelRect const area = content.selection.IsEmpty() ? content.Bounds() : content.SelectionBounds();
    // This has to come before the loops: growing the layer can change its left, top and size,
    // which the coordinates below are worked out from.
    if (!layer.locks.transparency)
        layer.ExtendTo(area, static_cast<int32_t>(colour.size()), content.Depth());
    // Transparency is the last plane, after the colours.
    int32_t const alpha = layer.pixels.PlaneCount() - 1;
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x)
        {
            // From canvas to layer coordinates: with the layer's left at -9, canvas column 0 is
            // layer column 9.
            int32_t const px = x - layer.left;
            int32_t const py = y - layer.top;
            // A layer with locked transparency was not extended, so the area can reach past its
            // edges.
            if (px < 0 || py < 0 || px >= layer.pixels.Width() || py >= layer.pixels.Height() || !Picked(content, x, y))
                continue;
            double const before = layer.pixels.Get(alpha, px, py);
            // Under the lock a pixel with nothing in it stays untouched, colours included.
            if (layer.locks.transparency && before <= 0.0)
                continue;
            // The limit at alpha keeps a colour with too many components from running into the
            // transparency plane.
            for (int32_t plane = 0; plane < static_cast<int32_t>(colour.size()) && plane < alpha; ++plane)
                layer.pixels.Set(plane, px, py, opacity * colour[static_cast<std::size_t>(plane)] + (1.0 - opacity) * layer.pixels.Get(plane, px, py));
            if (!layer.locks.transparency)
                layer.pixels.Set(alpha, px, py, opacity + (1.0 - opacity) * before);
        }
}

// Clears by setting transparency to 0 and leaves the colour samples alone. The area is taken
// straight from the selection's bounds, with no fallback to the whole canvas as in ModelFill, so
// callers select something first.
void ModelClear(CDocumentContent const& content, CHostLayer& layer)
{
    CPixelRect const area = content.SelectionBounds();
    int32_t const alpha = layer.pixels.PlaneCount() - 1;
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x)
        {
            int32_t const px = x - layer.left;
            int32_t const py = y - layer.top;
            if (px >= 0 && py >= 0 && px < layer.pixels.Width() && py < layer.pixels.Height() && Picked(content, x, y))
                layer.pixels.Set(alpha, px, py, 0.0);
        }
}

void ModelPaint(CHostLayer const& layer, CPixelPlanes& pixels, int32_t colourPlanes)
{
    int32_t const alpha = layer.pixels.PlaneCount() - 1;
    double const opacity = layer.opacity / 100.0;
    for (int32_t py = 0; py < layer.pixels.Height(); ++py)
        for (int32_t px = 0; px < layer.pixels.Width(); ++px)
        {
            int32_t const x = layer.left + px;
            int32_t const y = layer.top + py;
            // The parts of the layer that lie off the canvas are dropped.
            if (x < 0 || y < 0 || x >= pixels.Width() || y >= pixels.Height())
                continue;
            double const a = layer.pixels.Get(alpha, px, py) * opacity;
            // Skipping is more than a shortcut. Writing a sample's own value back can change it,
            // as a 16-bit sample above the range would come down to the top, while a skipped one
            // keeps its raw bits. It also leaves out the negative transparency that Scramble puts
            // into 32-bit planes.
            if (a <= 0.0)
                continue;
            for (int32_t plane = 0; plane < colourPlanes && plane < alpha; ++plane)
                pixels.Set(plane, x, y, a * layer.pixels.Get(plane, px, py) + (1.0 - a) * pixels.Get(plane, x, y));
        }
}

// ---- fixtures ----

// Raw samples from a small generator, with the extremes of each depth among them: 16-bit samples
// reach above the editor's range, 32-bit ones below 0 and above 1.
void Scramble(CPixelPlanes& planes, int32_t plane, uint32_t seed)
{
    // Samples are written as raw bytes and not through Set, because Set would not store the values
    // outside the range that these tests want.
    uint8_t* bytes = planes.Plane(plane);
    std::size_t const count = static_cast<std::size_t>(planes.Width()) * static_cast<std::size_t>(planes.Height());
    // The state depends on the seed alone, so the same seed and size give the same plane again.
    // Tests use this to rebuild a document for comparison. The unsigned arithmetic wraps by
    // definition.
    uint32_t state = seed * 2654435761u + 1;
    for (std::size_t at = 0; at < count; ++at)
    {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are dropped.
        uint32_t const r = state >> 8;
        switch (planes.Depth())
        {
        case 16:
        {
            // 32768 is the top of the editor's range; 40000 and 65535 lie above it.
            uint16_t const extremes[] = {0, 1, 32767, 32768, 40000, 65535};
            // One sample in four is an extreme; the others fall in 0..32768, the modulus being one
            // more than the top.
            auto const raw = r % 4 == 0 ? extremes[(r >> 4) % 6] : static_cast<uint16_t>(r % 32769);
            std::memcpy(bytes + 2 * at, &raw, 2);
            break;
        }
        case 32:
        {
            // One sample in five is out of range, -0.25 for an odd r and 1.5 for an even one. The
            // others are thousandths from 0 to 1.
            float const raw = r % 5 == 0 ? (r % 2 ? -0.25f : 1.5f) : static_cast<float>(r % 1001) / 1000.0f;
            std::memcpy(bytes + 4 * at, &raw, 4);
            break;
        }
        default:
            // One sample in four is fully 0 or 255, so that the ends of the range turn up often.
            bytes[at] = r % 4 == 0 ? ((r >> 4) % 2 ? 0 : 255) : static_cast<uint8_t>(r);
        }
    }
}

enum class ESelection
{
    // The selection stays empty: a fill then covers the whole canvas, and the clear test makes a
    // selection of its own.
    eNone,
    eRectangle, // a rectangle whose edges fall inside rows and columns of the layer
    eMask       // a mask with levels on both sides of the half
};

// One setting that the fill, clear and paint tests all run with.
struct Case
{
    char const* name;
    int32_t depth;
    int32_t width, height; // of the document
    CPixelRect layerArea;  // may reach outside the canvas
    ESelection selection;
    // Serves twice: as the opacity of the fill, and times 100 as the layer's own opacity when it
    // is painted.
    double opacity; // 0..1
    bool transparencyLocked;
};

// Gives equal content on each call for the same case, in planes made anew, so a second call can
// stand as the reference for a first one that may have been written to.
CDocumentContent Document(Case const& c)
{
    CDocumentContent content = CDocumentContent::Blank(c.width, c.height, 72.0, Host::kModeRGB, c.depth, false);
    for (int32_t plane = 0; plane < 3; ++plane)
        Scramble(content.pixels, plane, static_cast<uint32_t>(plane + 1));
    // On the 61 x 37 canvas this selects columns 12 to 45 and rows 13 to 34, since right and
    // bottom are exclusive.
    if (c.selection == ESelection::eRectangle)
        content.SelectRect(CPixelRect{c.width / 5, c.height / 3 + 1, c.width - c.width / 4, c.height - 2});
    else if (c.selection == ESelection::eMask)
    {
        content.selection = CPixelPlanes(c.width, c.height, 1, 8);
        uint8_t* mask = content.selection.Plane(0);
        // Levels run from 126 to 129, close around the half. The first row goes 126, 129, 128, 127
        // and repeats, so two pixels in and two out alternate, and the picked runs are short and
        // start at shifting columns from row to row.
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x)
                mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width) + static_cast<std::size_t>(x)] =
                    static_cast<uint8_t>(126 + (x * 7 + y * 3) % 4);
    }
    return content;
}

CHostLayer Layer(Case const& c)
{
    CHostLayer layer;
    layer.left = c.layerArea.left;
    layer.top = c.layerArea.top;
    layer.pixels = CPixelPlanes(static_cast<int32_t>(c.layerArea.Width()), static_cast<int32_t>(c.layerArea.Height()), 4, c.depth);
    // The seeds 11 to 14 differ from the document's 1 to 3, so a sample taken from the wrong side
    // does not match.
    for (int32_t plane = 0; plane < 4; ++plane)
        Scramble(layer.pixels, plane, static_cast<uint32_t>(plane + 11));
    layer.opacity = c.opacity * 100.0;
    layer.locks.transparency = c.transparencyLocked;
    return layer;
}

// Areas are left, top, right, bottom. In the second case the selection ends at column 46 and row
// 35 while the layer ends at 40 and 30, so the fill has to grow the layer. The names become test
// names and have to stay distinct once their punctuation is replaced.
std::vector<Case> const kCases = {
    {"8-bit, whole canvas, opaque fill", 8, 61, 37, {0, 0, 61, 37}, ESelection::eNone, 1.0, false},
    {"8-bit, rectangle, layer off the top left", 8, 61, 37, {-9, -5, 40, 30}, ESelection::eRectangle, 1.0, false},
    {"8-bit, mask, half opacity, layer off the bottom right", 8, 61, 37, {13, 8, 80, 50}, ESelection::eMask, 0.5, false},
    {"8-bit, rectangle, transparency locked", 8, 61, 37, {3, 2, 58, 35}, ESelection::eRectangle, 0.7, true},
    {"16-bit, rectangle, opaque", 16, 61, 37, {-4, 0, 57, 40}, ESelection::eRectangle, 1.0, false},
    {"16-bit, mask, transparency locked", 16, 61, 37, {0, -3, 61, 37}, ESelection::eMask, 0.3, true},
    {"32-bit, rectangle, opaque", 32, 61, 37, {-2, -2, 70, 30}, ESelection::eRectangle, 1.0, false},
    {"32-bit, no selection, a third", 32, 61, 37, {5, 5, 50, 30}, ESelection::eNone, 1.0 / 3.0, false},
    // Large enough for the rows to be split among threads.
    {"8-bit, large, rectangle", 8, 613, 457, {-31, 17, 600, 470}, ESelection::eRectangle, 1.0, false},
    {"16-bit, large, mask", 16, 613, 457, {0, 0, 613, 457}, ESelection::eMask, 0.6, false},
};

class HostLayerPixelsTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(HostLayerPixelsTest, FillGivesEverySampleOfThePixelByPixelFill)
{
    Case const& c = GetParam();
    CDocumentContent const content = Document(c);
    CHostLayer expected = Layer(c);
    // Copied before either fill runs, so both start from the same samples and neither may write
    // into the other's planes.
    CHostLayer actual = expected;
    std::vector<double> const colour{0.25, 0.5, 1.0};
    ModelFill(content, expected, colour, c.opacity);
    CLayerPixels::FillLayer(content, actual, colour, c.opacity);
    // Exact equality: the row version has to round as Get and Set do, and to grow the layer to the
    // same size.
    EXPECT_TRUE(actual.pixels == expected.pixels);
}

TEST_P(HostLayerPixelsTest, ClearGivesEverySampleOfThePixelByPixelClear)
{
    Case const& c = GetParam();
    CDocumentContent content = Document(c);
    // ModelClear needs a selection, so the cases without one get a rectangle: columns 1 to 59 and
    // rows 1 to 17 on the 61 x 37 canvas.
    if (content.selection.IsEmpty())
        content.SelectRect(CPixelRect{1, 1, c.width - 1, c.height / 2});
    CHostLayer expected = Layer(c);
    CHostLayer actual = expected;
    ModelClear(content, expected);
    CLayerPixels::ClearLayer(content, actual);
    EXPECT_TRUE(actual.pixels == expected.pixels);
}

TEST_P(HostLayerPixelsTest, PaintingOntoTheCanvasGivesEverySampleOfThePixelByPixelPaint)
{
    Case const& c = GetParam();
    CDocumentContent const content = Document(c);
    CHostLayer const layer = Layer(c);
    // Two copies of the canvas, one for the model and one for the code under test; the document
    // itself stays const.
    CPixelPlanes expected = content.pixels;
    CPixelPlanes actual = content.pixels;
    ModelPaint(layer, expected, 3);
    CLayerPixels::CompositeOntoCanvas(layer, actual, 3);
    EXPECT_TRUE(actual == expected);
    // The document's own pixels are not written through the copies.
    EXPECT_TRUE(content.pixels == Document(c).pixels);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostLayerPixelsTest, ::testing::ValuesIn(kCases),
                         [](::testing::TestParamInfo<Case> const& param)
                         {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "8-bit, mask" becomes "8_bit__mask". The cast is needed because
                             // isalnum is undefined for negative char values.
                             for (char const* at = param.param.name; *at != '\0'; ++at)
                                 name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
                             return name;
                         });

// A layer whose transparency is known as opaque inside a rectangle keeps it known so through
// fills and clears of marquee rectangles that leave it one (the strips that grow or shrink a layer),
// with every sample as the pixel-by-pixel work gives; other shapes make the plane's bytes.
struct DescribedCase
{
    char const* name;
    CPixelRect layerArea;
    CPixelRect opaque; // in the layer's pixels
    // In canvas coordinates, unlike the opaque rectangle; the layer's left and top lie between the
    // two.
    CPixelRect marquee;
    bool fill;
    // Read by the fills alone.
    double opacity;
    // Whether the transparency plane must still hold no bytes afterwards.
    bool staysDescribed;
};

// In the second case the marquee's columns 22 to 30 are the layer's 20 to 28, which join the
// opaque 0 to 20 into one rectangle. The corner case adds a 10 x 10 block under a 40 x 20 one, an
// L shape. Half opacity leaves a level between clear and opaque. Clearing past the layer takes its
// rows up to 7 at full width and leaves rows 7 to 20, still a rectangle.
std::vector<DescribedCase> const kDescribedCases = {
    {"a strip below the layer grows it", {0, 0, 40, 20}, {0, 0, 40, 20}, {0, 20, 40, 30}, true, 1.0, true},
    {"a strip right of the opaque part", {2, 3, 38, 28}, {0, 0, 20, 25}, {22, 3, 30, 28}, true, 1.0, true},
    {"a corner is two rectangles", {0, 0, 40, 20}, {0, 0, 40, 20}, {30, 15, 40, 30}, true, 1.0, false},
    {"half opacity", {0, 0, 40, 30}, {0, 0, 40, 15}, {0, 15, 40, 30}, true, 0.5, false},
    {"clearing the right strip", {0, 0, 40, 30}, {0, 0, 40, 30}, {25, 0, 40, 30}, false, 1.0, true},
    {"clearing past the layer", {5, 5, 35, 25}, {0, 0, 30, 20}, {0, 0, 40, 12}, false, 1.0, true},
    {"clearing a hole", {0, 0, 40, 30}, {0, 0, 40, 30}, {10, 10, 20, 20}, false, 1.0, false},
};

class HostDescribedTransparencyTest : public ::testing::TestWithParam<DescribedCase>
{
};

TEST_P(HostDescribedTransparencyTest, KeepsItsDescriptionWhereTheResultIsARectangleAndEverySample)
{
    DescribedCase const& c = GetParam();
    CDocumentContent content = CDocumentContent::Blank(40, 30, 72.0, Host::kModeRGB, 8, false);
    content.SelectRect(c.marquee);
    CHostLayer expected;
    expected.left = c.layerArea.left;
    expected.top = c.layerArea.top;
    expected.pixels = CPixelPlanes(static_cast<int32_t>(c.layerArea.Width()), static_cast<int32_t>(c.layerArea.Height()), 4, 8);
    for (int32_t plane = 0; plane < 3; ++plane)
        Scramble(expected.pixels, plane, static_cast<uint32_t>(plane + 21));
    // Opaque inside the rectangle and clear outside it. The transparency plane gets no Scramble,
    // since taking its bytes to write would end the description this test is about.
    expected.pixels.FillArea(3, c.opaque, 1.0, 0.0);
    // Copied before the model runs, because the model's writes sample by sample may give the
    // expected plane bytes, and that must not count for the actual one.
    CHostLayer actual = expected;
    std::vector<double> const colour{0.25, 0.5, 1.0};
    if (c.fill)
    {
        ModelFill(content, expected, colour, c.opacity);
        CLayerPixels::FillLayer(content, actual, colour, c.opacity);
    }
    else
    {
        ModelClear(content, expected);
        CLayerPixels::ClearLayer(content, actual);
    }
    // Checked in both directions: a case marked false fails if the plane still claims to be a
    // plain rectangle.
    EXPECT_EQ(c.staysDescribed, !actual.pixels.HoldsBytes(3));
    // A fill can extend the layer and so move its origin; equal pixels at another place would
    // still be wrong.
    EXPECT_EQ(expected.left, actual.left);
    EXPECT_EQ(expected.top, actual.top);
    EXPECT_TRUE(actual.pixels == expected.pixels);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostDescribedTransparencyTest, ::testing::ValuesIn(kDescribedCases),
                         [](::testing::TestParamInfo<DescribedCase> const& param)
                         {
                             std::string name;
                             for (char const* at = param.param.name; *at != '\0'; ++at)
                                 name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
                             return name;
                         });

// The background made a layer takes the background's samples as writing their values would (a
// 16-bit sample above the editor's range comes in at its top, a 1-bit sample above 1 as 1) and
// holds no copy of planes whose samples it takes unchanged.
TEST(HostLayerOfBackgroundTest, TakesTheSamplesAsWritingTheirValuesWouldAndSharesThemWhenUnchanged)
{
    struct Row
    {
        char const* name;
        int32_t depth;
        PIFourCC mode;
        uint32_t raw; // written into the first sample of the first plane
        // Whether the layer's first plane must be the background's own storage and not a copy.
        bool shared;
    };
    // 32768 is the last 16-bit value that passes unchanged; 40000 has to come down to it, so that
    // plane needs storage of its own. The 32-bit 1.5 is kept although it lies above 1, and so is
    // still shared.
    Row const rows[] = {
        {"8-bit", 8, Host::kModeRGB, 200, true},
        {"16-bit in range", 16, Host::kModeRGB, 32768, true},
        {"16-bit above the range", 16, Host::kModeRGB, 40000, false},
        {"32-bit", 32, Host::kModeRGB, 0x3FC00000u /* 1.5 */, true},
        {"1-bit", 1, Host::kModeBitmap, 1, true},
        {"1-bit above 1", 1, Host::kModeBitmap, 7, false},
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.name);
        CDocumentContent content = CDocumentContent::Blank(9, 5, 72.0, row.mode, row.depth, false);
        // Just the first sample gets the raw value, which is enough to decide whether the plane
        // can be shared. The copy takes the leading bytes of raw, which on a little-endian machine
        // are its low ones.
        std::memcpy(content.pixels.Plane(0), &row.raw, content.pixels.BytesPerSample());
        CPixelPlanes expected(9, 5, content.pixels.PlaneCount() + 1, row.depth);
        // Get followed by Set gives the reference: whatever Set does to a value out of range is
        // what the layer is expected to hold.
        for (int32_t plane = 0; plane < content.pixels.PlaneCount(); ++plane)
            for (int32_t y = 0; y < 5; ++y)
                for (int32_t x = 0; x < 9; ++x)
                    expected.Set(plane, x, y, content.pixels.Get(plane, x, y));
        // The added last plane is the transparency, and a background is opaque throughout.
        expected.Fill(content.pixels.PlaneCount(), 1.0);
        CHostLayer const layer = CLayerPixels::LayerOfBackground(content);
        EXPECT_TRUE(layer.pixels == expected);
        // Plane 0 is the one that received the raw value, so it is the one whose sharing differs
        // between the rows.
        EXPECT_EQ(layer.pixels.SharesPlane(0, content.pixels, 0), row.shared);
    }
}

// A flatten over a transparent layer keeps the background's samples, and the document's own
// planes are not written when the flattened pixels are.
TEST(HostLayerOfBackgroundTest, FlattenedDocumentLeavesTheDocumentAsItWas)
{
    // Builds the document from the same seeds on each call, so two calls give equal samples
    // without sharing planes.
    auto const background = []
    {
        CDocumentContent blank = CDocumentContent::Blank(40, 30, 72.0, Host::kModeRGB, 8, false);
        for (int32_t plane = 0; plane < 3; ++plane)
            Scramble(blank.pixels, plane, static_cast<uint32_t>(plane + 5));
        return blank;
    };
    CDocumentContent content = background();
    // Planes of their own, so that a write through shared planes shows.
    CPixelPlanes const before = background().pixels;
    CHostLayer layer;
    layer.pixels = CPixelPlanes(10, 10, 4, 8);
    for (int32_t plane = 0; plane < 4; ++plane)
        layer.pixels.Fill(plane, 1.0);
    // At (35, 25) a layer of 10 x 10 covers only the last 5 x 5 pixels of the 40 x 30 canvas. The
    // flattened result thus has painted samples and untouched ones, and the layer also reaches
    // past two edges.
    layer.left = 35;
    layer.top = 25;
    content.layers.Insert(1, layer);
    CPixelPlanes const flat = Host::CLayerEvents::Composite(content);
    CPixelPlanes expected = before;
    ModelPaint(layer, expected, 3);
    EXPECT_TRUE(flat == expected);
    // The reference came from a second call of the lambda, so a write into the document's planes
    // could not have changed it as well.
    EXPECT_TRUE(content.pixels == before);
}

} // namespace
