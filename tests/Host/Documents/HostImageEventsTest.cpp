/*
 * Plays image, mode and selection events directly on a CDocumentContent, with no editor or History
 * in between. Most tests build a small content whose pixels have known values, describe the event
 * in a CDescriptor, and compare the size and single pixels with numbers worked out by hand. The
 * events change the content in place and write the name of the History state into a string, so
 * steps within a test build on each other and their order matters. The last test instead checks
 * the trim bounds against a plain scan of every pixel.
 */
#include "Host/Documents/CImageEvents.h"
#include "Host/Documents/CModeConversion.h"
#include "Host/Pixels/CPixelUnits.h"
#include "Host/Documents/CSelectionEvents.h"
#include "Host/Documents/CTrimBounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Host::CDescriptor;
using Host::CDocumentContent;
using Host::CImageEvents;
using Host::CValue;

// A grey document whose pixel (x, y) has the value (x + 10 y) / 255, so every pixel can be traced.
CDocumentContent Numbered(int32_t width, int32_t height, double resolution = 72.0)
{
    // Values have to stay within 255 to be stored unchanged; the largest canvas used, 40 x 20,
    // ends at 39 + 190 = 229. Up to a width of 10 no two pixels share a value; beyond that (10, 0)
    // equals (0, 1).
    CDocumentContent content = CDocumentContent::Blank(width, height, resolution, Host::kModeGray, 8);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            content.pixels.Set(0, x, y, (x + 10 * y) / 255.0);
    return content;
}

// Returns the stored sample of plane 0 and not a fraction of 1, so white is 255 at 8 bits and 1 in
// a bitmap. The position has to lie inside the canvas, as the index is computed from it directly.
int Pixel(CDocumentContent const& content, int32_t x, int32_t y)
{
    return static_cast<int>(content.pixels.Plane(0)[static_cast<std::size_t>(y * content.Width() + x)]);
}

CValue Pixels(double value)
{
    return CValue::UnitFloat('#Pxl', value);
}

TEST(HostImageEventsTest, CanvasSizeAnchorsWhereTheOldPixelsGo)
{
    // A `horizontal` of 0 stands for an event without anchor keys, which has to act like the
    // centre.
    struct Case
    {
        PIFourCC horizontal;
        PIFourCC vertical;
        int32_t x; // where the old top-left pixel lands
        int32_t y;
    };
    // The canvas grows by 3 columns and 2 rows. Anchored right and bottom, the old pixels shift by
    // all of it, (3, 2). Centred, they shift by half rounded down, (1, 1), so the odd column is
    // added on the right.
    std::vector<Case> const cases = {{'Left', 'Top ', 0, 0}, {'Rght', 'Bttm', 3, 2}, {'Cntr', 'Cntr', 1, 1}, {0, 0, 1, 1}};
    for (Case const& c : cases)
    {
        CDocumentContent content = Numbered(4, 3);
        CDescriptor descriptor;
        descriptor.Put('Wdth', Pixels(7));
        descriptor.Put('Hght', Pixels(5));
        if (c.horizontal != 0)
        {
            descriptor.Put('Hrzn', CValue::Enumerated('HrzL', c.horizontal));
            descriptor.Put('Vrtc', CValue::Enumerated('VrtL', c.vertical));
        }
        std::string state;
        ASSERT_EQ(CImageEvents::CanvasSize(content, descriptor, state), 0);
        EXPECT_EQ(state, "Canvas Size");
        ASSERT_EQ(content.Width(), 7);
        ASSERT_EQ(content.Height(), 5);
        EXPECT_EQ(Pixel(content, c.x, c.y), 0) << Host::FourCCText(c.horizontal);
        // The last old pixel, (3, 2), has the value 3 + 10 * 2 = 23. Finding both corners in place
        // shows that the old pixels moved as a block.
        EXPECT_EQ(Pixel(content, c.x + 3, c.y + 2), 23);
        // New canvas is the background colour (white).
        EXPECT_EQ(Pixel(content, c.x == 0 ? 6 : 0, c.y == 0 ? 4 : 0), 255);
    }
}

TEST(HostImageEventsTest, CanvasSizeInDistancesPercentagesAndRelative)
{
    // 1000 x 800 at 300 per inch are 240 x 192 points; 1000.5 pixels round to 1001.
    CDocumentContent content = CDocumentContent::Blank(10, 10, 300, Host::kModeGray, 8);
    // A distance becomes pixels through the document's resolution: 240 / 72 * 300 = 1000 and 192 /
    // 72 * 300 = 800.
    CDescriptor points;
    points.Put('Wdth', CValue::UnitFloat('#Rlt', 240));
    points.Put('Hght', CValue::UnitFloat('#Rlt', 192));
    std::string state;
    ASSERT_EQ(CImageEvents::CanvasSize(content, points, state), 0);
    EXPECT_EQ(content.Width(), 1000);
    EXPECT_EQ(content.Height(), 800);
    // The percentage is taken of the present height: half of 800 is 400. Each side may have its
    // own unit.
    CDescriptor half;
    half.Put('Wdth', Pixels(1000.5));
    half.Put('Hght', CValue::UnitFloat('#Prc', 50));
    ASSERT_EQ(CImageEvents::CanvasSize(content, half, state), 0);
    EXPECT_EQ(content.Width(), 1001);
    EXPECT_EQ(content.Height(), 400);
    // The width changes by -1, from 1001 to 1000, and the height, which the descriptor does not
    // name, stays.
    CDescriptor relative;
    relative.Put('Rltv', CValue::Boolean(true));
    relative.Put('Wdth', Pixels(-1));
    ASSERT_EQ(CImageEvents::CanvasSize(content, relative, state), 0);
    EXPECT_EQ(content.Width(), 1000);
    EXPECT_EQ(content.Height(), 400);

    // Units that are not distances, and sizes the editor does not keep, are refused untouched.
    for (CValue const& bad : {CValue::UnitFloat('#Ang', 10), CValue::Text("10"), Pixels(0), Pixels(40000)})
    {
        // The content is shared by all four rows, so a refusal that changed the width would show
        // at once and in the rows after it.
        CDescriptor refused;
        refused.Put('Wdth', bad);
        EXPECT_EQ(CImageEvents::CanvasSize(content, refused, state), kPIInvalidEventParameters) << bad.ToText();
        EXPECT_EQ(content.Width(), 1000);
    }
    // Halves round upwards and not away from zero as std::round does, so -2.5 gives -2. Positions
    // on both sides of zero therefore round in the same direction.
    EXPECT_EQ(Host::CPixelUnits::Round(2.5), 3);
    EXPECT_EQ(Host::CPixelUnits::Round(-2.5), -2);
}

TEST(HostImageEventsTest, CropToTheSelectionOrARectangle)
{
    CDocumentContent content = Numbered(8, 6);
    CDescriptor none;
    std::string state;
    // With neither a rectangle nor a selection there is nothing to crop to, which counts as not
    // available and not as a bad parameter.
    EXPECT_EQ(CImageEvents::Crop(content, none, state), kPIEventNotAvailable);

    // The right and bottom edges are exclusive, so 2 to 5 and 1 to 4 keep 3 x 3 pixels. The first
    // one kept is (2, 1), with the value 12.
    content.SelectRect({2, 1, 5, 4});
    ASSERT_EQ(CImageEvents::Crop(content, none, state), 0);
    EXPECT_EQ(state, "Crop");
    EXPECT_EQ(content.Width(), 3);
    EXPECT_EQ(content.Height(), 3);
    EXPECT_EQ(Pixel(content, 0, 0), 12);
    // The crop uses the selection up, so the next one needs its own rectangle.
    EXPECT_FALSE(content.HasSelection());

    // These edges are measured in the canvas already cropped. Its pixel (1, 0) was (3, 1) at
    // first, hence the 13 below, and the bottom edge of 2.6 rounds to 3.
    CDescriptor rectangle;
    rectangle.Put('Left', Pixels(1));
    rectangle.Put('Top ', Pixels(0));
    rectangle.Put('Rght', Pixels(3));
    rectangle.Put('Btom', Pixels(2.6));
    CDescriptor crop;
    crop.Put('T   ', CValue::Object('Rctn', rectangle));
    ASSERT_EQ(CImageEvents::Crop(content, crop, state), 0);
    EXPECT_EQ(content.Width(), 2);
    EXPECT_EQ(content.Height(), 3);
    EXPECT_EQ(Pixel(content, 0, 0), 13);

    // The rectangle is still in the descriptor and valid; the angle alone makes the event one the
    // editor does not provide.
    crop.Put('Angl', CValue::UnitFloat('#Ang', 12));
    EXPECT_EQ(CImageEvents::Crop(content, crop, state), kPIServiceNotProvided);
}

TEST(HostImageEventsTest, RotationsAndFlipsMoveEveryPixel)
{
    CDocumentContent const original = Numbered(5, 3);
    CDocumentContent content = original;
    CDescriptor quarter;
    quarter.Put('Angl', CValue::UnitFloat('#Ang', 90));
    std::string state;
    // A quarter turn is clockwise and swaps width and height. It only moves pixels, with no
    // resampling.
    ASSERT_EQ(CImageEvents::Rotate(content, quarter, state), 0);
    EXPECT_EQ(content.Width(), 3);
    EXPECT_EQ(content.Height(), 5);
    EXPECT_EQ(Pixel(content, 2, 0), 0);  // the top-left corner went to the top right
    EXPECT_EQ(Pixel(content, 0, 4), 24); // the bottom-right corner to the bottom left
    for (int turn = 0; turn < 3; ++turn)
        ASSERT_EQ(CImageEvents::Rotate(content, quarter, state), 0);
    // Four quarter turns make a full one, and comparing whole contents shows that nothing was lost
    // on the way.
    EXPECT_EQ(content, original);

    CDescriptor flip;
    flip.Put('Axis', CValue::Enumerated('Ornt', 'Hrzn'));
    ASSERT_EQ(CImageEvents::Flip(content, flip, state), 0);
    EXPECT_EQ(state, "Flip Canvas Horizontal");
    // The first row is mirrored, so the pixel from x = 4 comes first. A second flip undoes the
    // first, which gives the tilted turn below the original to start from.
    EXPECT_EQ(Pixel(content, 0, 0), 4);
    ASSERT_EQ(CImageEvents::Flip(content, flip, state), 0);
    EXPECT_EQ(content, original);

    CDescriptor tilted;
    tilted.Put('Angl', CValue::UnitFloat('#Ang', 45));
    ASSERT_EQ(CImageEvents::Rotate(content, tilted, state), 0);
    // The width is (5 + 3) * 0.7071 = 5.66, rounded to 6. The corners lie outside the turned image
    // and take the white background.
    EXPECT_EQ(content.Width(), 6); // the enclosing rectangle of 5 x 3 turned by 45 degrees
    EXPECT_EQ(Pixel(content, 0, 0), 255);
}

TEST(HostImageEventsTest, ImageSizeKeepsProportionsOrPrintSize)
{
    CDocumentContent content = Numbered(40, 20, 300);
    CDescriptor width;
    // Only the width is given, so the height follows in proportion: 20 * 10 / 40 = 5.
    width.Put('Wdth', Pixels(10));
    std::string state;
    ASSERT_EQ(CImageEvents::ImageSize(content, width, state), 0);
    EXPECT_EQ(content.Width(), 10);
    EXPECT_EQ(content.Height(), 5);
    // Without an interpolation the pixels stay and only the resolution changes, so the print size
    // doubles.
    CDescriptor resolution;
    resolution.Put('Rslt', CValue::UnitFloat('#Rsl', 150));
    ASSERT_EQ(CImageEvents::ImageSize(content, resolution, state), 0);
    EXPECT_EQ(content.Width(), 10); // no resampling asked for
    EXPECT_EQ(content.resolution, 150);
    resolution.Put('Rslt', CValue::UnitFloat('#Rsl', 300));
    // Naming an interpolation asks for resampling: the print size is kept, and going from 150 to
    // 300 doubles 10 x 5 to 20 x 10.
    resolution.Put('Intr', CValue::Enumerated('Intp', 'Bcbc'));
    ASSERT_EQ(CImageEvents::ImageSize(content, resolution, state), 0);
    EXPECT_EQ(content.Width(), 20);
    EXPECT_EQ(content.Height(), 10);
}

TEST(HostImageEventsTest, TrimByACornerColourOrTransparency)
{
    // The trim keys have no fixed four-character code; they get their numbers from this table.
    // Trim is given the same table, since the numbers mean nothing without it.
    Host::CStringIdTable ids;
    CDocumentContent content = CDocumentContent::Blank(6, 5, 72, Host::kModeGray, 8);
    // The two black pixels span columns 2 to 3 and rows 1 to 3. With the left side excluded from
    // the trim, columns 0 to 3 remain, so the result is 4 x 3 and not 2 x 3.
    content.pixels.Set(0, 2, 1, 0.0);
    content.pixels.Set(0, 3, 3, 0.0);
    CDescriptor byColour;
    byColour.Put(ids.Add("trimBasedOn"), CValue::Enumerated(ids.Add("trimBasedOn"), ids.Add("topLeftPixelColor")));
    byColour.Put('Left', CValue::Boolean(false));
    std::string state;
    // Trims a copy, as the untrimmed content is needed again below.
    CDocumentContent trimmed = content;
    ASSERT_EQ(CImageEvents::Trim(trimmed, byColour, ids, state), 0);
    EXPECT_EQ(trimmed.Width(), 4); // the left side was kept
    EXPECT_EQ(trimmed.Height(), 3);

    // An empty descriptor trims by transparency, which a content without an alpha plane cannot
    // offer.
    CDescriptor transparent;
    EXPECT_EQ(CImageEvents::Trim(content, transparent, ids, state), kPIEventNotAvailable);
    CDocumentContent layered = CDocumentContent::Blank(6, 5, 72, Host::kModeRGB, 8, true);
    // Plane 3 is the alpha after the three colours. This is the only pixel that is not
    // transparent, so a single pixel is left.
    layered.pixels.Set(3, 1, 2, 1.0);
    ASSERT_EQ(CImageEvents::Trim(layered, transparent, ids, state), 0);
    EXPECT_EQ(layered.Width(), 1);
    EXPECT_EQ(layered.Height(), 1);
}

TEST(HostImageEventsTest, ModeAndDepthConversions)
{
    CDocumentContent content = CDocumentContent::Blank(2, 1, 72, Host::kModeRGB, 8);
    content.pixels.Set(0, 0, 0, 1.0); // red
    content.pixels.Set(1, 0, 0, 0.0);
    content.pixels.Set(2, 0, 0, 0.0);
    std::string state;
    CDescriptor gray;
    gray.Put('T   ', CValue::Object('Grys', CDescriptor{}));
    ASSERT_EQ(Host::CModeConversion::Convert(content, gray, state), 0);
    EXPECT_EQ(state, "Grayscale");
    EXPECT_EQ(content.pixels.PlaneCount(), 1);
    // Pure red gives 0.299 * 255 = 76.2, stored as 76. The white pixel beside it stays 255.
    EXPECT_EQ(Pixel(content, 0, 0), 76);
    EXPECT_EQ(Pixel(content, 1, 0), 255);

    // A depth without a target mode changes only the depth; the document stays grey.
    CDescriptor deeper;
    deeper.Put('Dpth', CValue::Integer(16));
    ASSERT_EQ(Host::CModeConversion::Convert(content, deeper, state), 0);
    EXPECT_EQ(state, "16 Bits/Channel");
    deeper.Put('Dpth', CValue::Integer(8));
    ASSERT_EQ(Host::CModeConversion::Convert(content, deeper, state), 0);
    EXPECT_EQ(Pixel(content, 0, 0), 76); // 8 to 16 to 8 bits is exact

    CDescriptor lab;
    // The target mode comes as a class here and as an object above; both forms are understood.
    lab.Put('T   ', CValue::Class('LbCM'));
    CDocumentContent white = CDocumentContent::Blank(1, 1, 72, Host::kModeRGB, 8);
    ASSERT_EQ(Host::CModeConversion::Convert(white, lab, state), 0);
    // White has full lightness, and its colour plane is neutral at the middle of the range, 128 of
    // 255. The tolerance allows for rounding to 8 bits.
    EXPECT_NEAR(white.pixels.Get(0, 0, 0), 1.0, 0.01);
    EXPECT_NEAR(white.pixels.Get(1, 0, 0), 128.0 / 255.0, 0.01);

    CDescriptor bitmap;
    bitmap.Put('T   ', CValue::Object('BtmM', CDescriptor{}));
    // `white` is in Lab by now, so it is refused, while `content` was made grey above and can be
    // converted.
    EXPECT_EQ(Host::CModeConversion::Convert(white, bitmap, state), kPIEventNotAvailable); // only from grey
    ASSERT_EQ(Host::CModeConversion::Convert(content, bitmap, state), 0);
    // Each sample is now 0 or 1: the dark grey of 76 becomes black, and 255 becomes 1.
    EXPECT_EQ(content.Depth(), 1);
    EXPECT_EQ(Pixel(content, 0, 0), 0);
    EXPECT_EQ(Pixel(content, 1, 0), 1);
}

TEST(HostImageEventsTest, SelectionsAndChannels)
{
    CDocumentContent content = Numbered(10, 8);
    CDescriptor target;
    Host::CReference selection;
    selection.Append(Host::CReference::Part::Property('Chnl', 'fsel'));
    target.Put('null', CValue::Reference(selection));
    CDescriptor rectangle;
    rectangle.Put('Left', Pixels(1));
    rectangle.Put('Top ', Pixels(2));
    rectangle.Put('Rght', Pixels(30)); // reaches outside: cut to the document
    rectangle.Put('Btom', Pixels(5));
    target.Put('T   ', CValue::Object('Rctn', rectangle));
    std::string state;
    // Routing check: the reference under 'null' is what marks a set event as one for the
    // selection.
    ASSERT_TRUE(Host::CSelectionEvents::NamesSelection(target));
    ASSERT_EQ(Host::CSelectionEvents::SetSelection(content, target, state), 0);
    EXPECT_EQ(state, "Rectangular Marquee");
    EXPECT_EQ(content.SelectionBounds(), (Host::CPixelRect{1, 2, 10, 5}));

    // The selection becomes an extra channel behind the single grey one, so the count goes from 1
    // to 2 and the new channel has index 2.
    ASSERT_EQ(Host::CSelectionEvents::SaveSelection(content, state), 0);
    EXPECT_EQ(Host::CSelectionEvents::ChannelCount(content), 2);
    // The same descriptor is used three times, and the kind of value under 'T   ' decides what
    // happens: a rectangle selects, 'None' deselects, and a channel reference loads the saved
    // selection.
    target.Put('T   ', CValue::Enumerated('Ordn', 'None'));
    ASSERT_EQ(Host::CSelectionEvents::SetSelection(content, target, state), 0);
    EXPECT_FALSE(content.HasSelection());
    Host::CReference alpha;
    alpha.Append(Host::CReference::Part::Index('Chnl', 2));
    target.Put('T   ', CValue::Reference(alpha));
    ASSERT_EQ(Host::CSelectionEvents::SetSelection(content, target, state), 0);
    EXPECT_EQ(content.SelectionBounds(), (Host::CPixelRect{1, 2, 10, 5}));
    ASSERT_EQ(Host::CSelectionEvents::Inverse(content, state), 0);
    // The old selection started at row 2 and column 1, so the rest touches all four sides and its
    // bounds are the whole canvas.
    EXPECT_EQ(content.SelectionBounds(), (Host::CPixelRect{0, 0, 10, 8}));

    Host::CReference component;
    component.Append(Host::CReference::Part::Index('Chnl', 1));
    // Index 1 is the grey channel that makes up the image, so it cannot be deleted; only the saved
    // one can.
    EXPECT_EQ(Host::CSelectionEvents::DeleteChannel(content, component, state), kPIReferenceNotFound);
    EXPECT_EQ(Host::CSelectionEvents::DeleteChannel(content, alpha, state), 0);
    EXPECT_EQ(Host::CSelectionEvents::ChannelCount(content), 1);
}

} // namespace

// The kept area of every basis and depth, against the bounds of the pixels that reading each
// sample finds kept. The canvas is large enough to be scanned in several bands.
TEST(HostImageEventsTest, TrimBoundsOfEveryBasisAndDepthAreThoseOfTheKeptPixels)
{
    using Host::CPixelRect;
    using Host::CTrimBounds;
    constexpr int32_t kWidth = 1024, kHeight = 640;
    // Each depth stores its samples differently, so the scan is checked once for every one of
    // them.
    for (int32_t depth : {8, 16, 32})
    {
        CDocumentContent content = CDocumentContent::Blank(kWidth, kHeight, 72, Host::kModeRGB, depth, true);
        int32_t const alpha = content.pixels.PlaneCount() - 1;
        // Starts from full transparency, so only the samples set below count. The two alpha
        // samples give bounds of (12, 17) to (302, 556).
        content.pixels.Fill(alpha, 0.0);
        content.pixels.Set(alpha, 301, 17, 0.25);
        content.pixels.Set(alpha, 12, 555, 1.0);
        // A colour change where the alpha is 0: it leaves the transparency bounds alone but widens
        // the corner colour bounds down to row 620, hence the bottom of 621.
        content.pixels.Set(1, 1000, 620, 0.5);
        // Layers: one shifted partly off the canvas, one transparent but for one pixel.
        Host::CHostLayer shifted;
        shifted.pixels = Host::CPixelPlanes(200, 100, 4, depth);
        // This pixel lands at (1099, -50), off the canvas, and must not count. The next one lands
        // at (900, 49) and sets the top and right edges.
        shifted.pixels.Set(3, 199, 0, 1.0);
        shifted.pixels.Set(3, 0, 99, 0.5);
        shifted.left = 900;
        shifted.top = -50;
        content.layers.Insert(1, shifted);
        Host::CHostLayer single;
        single.pixels = Host::CPixelPlanes(kWidth, kHeight, 4, depth);
        // The pixel at (40, 400) sets the left edge of 40 and the bottom of 401, so the joint
        // bounds need both layers.
        single.pixels.Set(3, 40, 400, 1.0);
        content.layers.Insert(2, single);

        auto const brute = [&](auto const& kept)
        {
            // Starts inside out, so the first kept pixel sets all four edges. Right and bottom are
            // one past the last pixel, which is why 1 is added.
            CPixelRect bounds{kWidth, kHeight, 0, 0};
            for (int32_t y = 0; y < kHeight; ++y)
                for (int32_t x = 0; x < kWidth; ++x)
                    if (kept(x, y))
                        bounds = CPixelRect{std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                                            std::max(bounds.bottom, y + 1)};
            return bounds;
        };
        auto const same = [](CPixelRect const& a, CPixelRect const& b)
        { return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom; };
        CPixelRect const transparency = brute([&](int32_t x, int32_t y) { return content.pixels.Get(alpha, x, y) != 0.0; });
        EXPECT_TRUE(same(CTrimBounds::Kept(content, CTrimBounds::EBasis::kTransparency, 0, 0), transparency)) << depth;
        EXPECT_EQ(transparency.top, 17) << depth;
        // A pixel is kept when any plane differs from the bottom-right corner, and alpha counts
        // like a colour.
        CPixelRect const colour = brute(
            [&](int32_t x, int32_t y)
            {
                for (int32_t plane = 0; plane < content.pixels.PlaneCount(); ++plane)
                    if (content.pixels.Get(plane, x, y) != content.pixels.Get(plane, kWidth - 1, kHeight - 1))
                        return true;
                return false;
            });
        EXPECT_TRUE(same(CTrimBounds::Kept(content, CTrimBounds::EBasis::kCornerColour, kWidth - 1, kHeight - 1), colour)) << depth;
        EXPECT_EQ(colour.bottom, 621) << depth;
        CPixelRect const layers = brute(
            [&](int32_t x, int32_t y)
            {
                // Layer indices start at 1, and AlphaAt is asked in canvas coordinates, so each
                // layer's offset is taken into account.
                for (int32_t index = 1; index <= content.layers.Count(); ++index)
                    if (content.layers.At(index)->AlphaAt(x, y) > 0.0)
                        return true;
                return false;
            });
        EXPECT_TRUE(same(CTrimBounds::Kept(content, CTrimBounds::EBasis::kLayerTransparency, 0, 0), layers)) << depth;
        EXPECT_EQ(layers.left, 40) << depth;
        EXPECT_EQ(layers.top, 49) << depth; // the shifted layer's top row lies above the canvas
        EXPECT_EQ(layers.right, 901) << depth;
        EXPECT_EQ(layers.bottom, 401) << depth;
    }
}
