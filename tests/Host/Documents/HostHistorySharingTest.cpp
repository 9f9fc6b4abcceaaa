/*
 * Checks that pixel planes which are kept as descriptions, or which share their bytes, read the
 * same as planes with bytes of their own, and that History stays exact on top of that sharing. The
 * plane tests run the same work on shared or described planes and on a materialized twin, then
 * compare samples and raw bytes. The History tests play events as Step functions, and after each
 * step compare the states with deep copies taken when they first appeared. Those reference copies
 * must share nothing with the planes under test, or a stray write would change both sides alike
 * and go unnoticed.
 */
#include "HostEngineFixture.h"

#include "Host/Engine/CDescriptor.h"
#include "Host/Documents/CDocumentContent.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocument.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Documents/CHostLayer.h"
#include "Host/Pixels/CPixelPlanes.h"
#include "Host/Suites/CPluginCalls.h"
#include "Host/Engine/CReference.h"
#include "Host/Engine/CValue.h"
#include "Platform/Photoshop/PICodes.h"
#include "Platform/Photoshop/PIDocumentDesc.h"
#include "Platform/Photoshop/PIFilter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

using Host::CDescriptor;
using Host::CDocumentContent;
using Host::CPixelPlanes;
using Host::CPixelRect;
using Host::CReference;
using Host::CValue;

// ---- Planes kept as descriptions give the samples their bytes would give -------------------------

// Every plane's bytes, read through the bytes themselves.
std::vector<std::vector<uint8_t>> RawBytes(CPixelPlanes const& planes)
{
    std::vector<std::vector<uint8_t>> bytes;
    // The size of one plane with its rows packed without gaps: 7 x 5 samples at 16 bits are 70
    // bytes.
    std::size_t const count = static_cast<std::size_t>(planes.Width()) * static_cast<std::size_t>(planes.Height()) * planes.BytesPerSample();
    // The planes are const here, so Plane only reads. For a crop that looks into larger planes it
    // must still deliver one packed block, or the range copied here would run across the wrong
    // rows.
    for (int32_t plane = 0; plane < planes.PlaneCount(); ++plane)
        bytes.emplace_back(planes.Plane(plane), planes.Plane(plane) + count);
    return bytes;
}

// The same planes with every plane made bytes of its own, shared with nothing.
CPixelPlanes Materialized(CPixelPlanes planes)
{
    // The call is made for its effect, and the pointer is dropped: asking planes that are not
    // const for their bytes gives them bytes of their own. The parameter is a copy, so the
    // caller's planes keep their form.
    for (int32_t plane = 0; plane < planes.PlaneCount(); ++plane)
        planes.Plane(plane);
    return planes;
}

TEST(HostPlaneSharingTest, DescribedPlanesTransformExactlyAsTheirBytesDo)
{
    struct Area
    {
        char const* name;
        CPixelRect area;
        double inside;
        double outside;
    };
    // Rectangles are left, top, right, bottom, with right and bottom exclusive, so {0, 0, 7, 5}
    // covers the 7 x 5 plane completely. The empty rectangle leaves just the outside value, which
    // makes the plane uniform.
    std::vector<Area> const areas = {{"rectangle", {2, 1, 6, 4}, 1.0, 0.0},
                                     {"rectangle on grey", {0, 2, 3, 5}, 0.2, 0.6},
                                     {"uniform", {}, 0.0, 0.4},
                                     {"edge to edge", {0, 0, 7, 5}, 1.0, 0.0}};
    using Operation = std::function<CPixelPlanes(CPixelPlanes const&)>;
    struct Case
    {
        char const* name;
        Operation operation;
    };
    // The crops reach the cases where a result could stay a description and where it could not:
    // {-2, -1, 9, 8} grows the plane to 11 x 9, with a border that either matches the outside
    // value or differs from it. The inversion takes its planes by value because it changes them in
    // place.
    std::vector<Case> const cases = {
        {"crop inside", [](CPixelPlanes const& p) { return p.Cropped({1, 1, 5, 4}, {0.0}); }},
        {"crop outside, same fill", [](CPixelPlanes const& p) { return p.Cropped({-2, -1, 9, 8}, {0.0}); }},
        {"crop outside, other fill", [](CPixelPlanes const& p) { return p.Cropped({-2, -1, 9, 8}, {0.6}); }},
        {"crop off the planes", [](CPixelPlanes const& p) { return p.Cropped({20, 20, 23, 22}, {0.6}); }},
        {"resample down", [](CPixelPlanes const& p) { return p.Resampled(3, 2); }},
        {"resample up", [](CPixelPlanes const& p) { return p.Resampled(17, 11); }},
        {"rotate 90", [](CPixelPlanes const& p) { return p.Rotated(90, {0.0}); }},
        {"rotate 180", [](CPixelPlanes const& p) { return p.Rotated(180, {0.0}); }},
        {"rotate -90", [](CPixelPlanes const& p) { return p.Rotated(-90, {0.0}); }},
        {"rotate 30", [](CPixelPlanes const& p) { return p.Rotated(30, {0.3}); }},
        {"flip horizontal", [](CPixelPlanes const& p) { return p.Flipped(true); }},
        {"flip vertical", [](CPixelPlanes const& p) { return p.Flipped(false); }},
        {"to 16 bits", [](CPixelPlanes const& p) { return p.WithDepth(16); }},
        {"invert the bytes", [](CPixelPlanes p) { p.InvertBytes(0); return p; }},
    };
    for (int32_t depth : {8, 16, 32})
        for (Area const& a : areas)
        {
            CPixelPlanes described(7, 5, 1, depth);
            described.FillArea(0, a.area, a.inside, a.outside);
            // The twin is made from a copy, so `described` itself is not materialized by this
            // line.
            CPixelPlanes const bytes = Materialized(described);
            ASSERT_EQ(RawBytes(described), RawBytes(bytes));
            EXPECT_EQ(described.NonZeroBounds(0), bytes.NonZeroBounds(0)) << a.name;
            for (int32_t y = 0; y < 5; ++y)
                for (int32_t x = 0; x < 7; ++x)
                    ASSERT_EQ(CPixelPlanes(described).Get(0, x, y), bytes.Get(0, x, y)) << a.name << " " << x << "," << y;
            for (Case const& c : cases)
            {
                // Described anew for each operation, so that it starts from planes nobody has yet
                // read as bytes. Reusing `described` would not guarantee that after the reads
                // above.
                CPixelPlanes fresh(7, 5, 1, depth);
                fresh.FillArea(0, a.area, a.inside, a.outside);
                CPixelPlanes const fromDescription = c.operation(fresh);
                CPixelPlanes const fromBytes = c.operation(bytes);
                ASSERT_EQ(fromDescription.Width(), fromBytes.Width()) << a.name << ", " << c.name;
                ASSERT_EQ(fromDescription.Height(), fromBytes.Height()) << a.name << ", " << c.name;
                // Equality is asked in both directions because the two sides may be stored
                // differently, one as a description and one as bytes. Both questions come before
                // RawBytes, so they meet the result in the form the operation left it.
                EXPECT_TRUE(fromDescription == fromBytes) << a.name << ", " << c.name << " at depth " << depth;
                EXPECT_TRUE(fromBytes == fromDescription) << a.name << ", " << c.name << " at depth " << depth;
                EXPECT_EQ(RawBytes(fromDescription), RawBytes(fromBytes)) << a.name << ", " << c.name << " at depth " << depth;
                EXPECT_EQ(fromDescription.NonZeroBounds(0), fromBytes.NonZeroBounds(0)) << a.name << ", " << c.name;
            }
        }
}

TEST(HostPlaneSharingTest, ACropToThePlanesOwnAreaSharesItsPlanesUntilOneIsWritten)
{
    CPixelPlanes original(5, 4, 2, 8);
    original.Set(0, 1, 1, 1.0);
    original.Set(1, 4, 3, 0.5);
    // The area equals the planes' own, so nothing lies outside it and the fill values of 0.6 must
    // not show up anywhere.
    CPixelPlanes cropped = original.Cropped({0, 0, 5, 4}, {0.6, 0.6});
    EXPECT_TRUE(cropped.SharesPlane(0, original, 0));
    EXPECT_TRUE(cropped.SharesPlane(1, original, 1));
    EXPECT_TRUE(cropped == original);
    // The first write to a shared plane has to separate it first. Otherwise the 1.0 in the
    // original would be lost as well.
    cropped.Set(0, 1, 1, 0.0);
    EXPECT_FALSE(cropped.SharesPlane(0, original, 0));
    EXPECT_EQ(1.0, original.Get(0, 1, 1)) << "the write went to the crop's own copy";
    // With one row fewer the result is no longer the same plane, so SharesPlane must deny it.
    EXPECT_FALSE(original.Cropped({0, 0, 5, 3}, {0.0, 0.0}).SharesPlane(0, original, 0));
}

// A crop inside the planes sees their bytes (a canvas crop or a trim copies nothing), and a write to
// either the crop or the planes it was cut from goes to bytes of the writer's own.
TEST(HostPlaneSharingTest, ACropInsideThePlanesSeesTheirBytesUntilEitherIsWritten)
{
    struct Case
    {
        char const* name;
        CPixelRect area;
        bool shares; // a crop that keeps less than half of the bytes copies them
    };
    // The original has 40 x 30 = 1200 samples, so the limit is 600. The first three areas keep
    // 1000, 1064 and 700 and stay windows into its bytes; the last keeps 100 and is copied.
    std::vector<Case> const cases = {
        {"rows across the whole width", {0, 2, 40, 27}, true},
        {"an inner rectangle", {1, 1, 39, 29}, true},
        {"the left-top corner", {0, 0, 35, 20}, true},
        {"a small part", {5, 5, 15, 15}, false},
    };
    for (int32_t const depth : {8, 16, 32})
        for (Case const& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + " at depth " + std::to_string(depth));
            CPixelPlanes original(40, 30, 2, depth);
            for (int32_t y = 0; y < 30; ++y)
                for (int32_t x = 0; x < 40; ++x)
                {
                    // The pattern changes from one column or row to the next, so a crop read from
                    // a wrong offset or with a wrong row length shows up. At (2, 1) the value is
                    // 17 % 11 = 6, which gives 0.6.
                    original.Set(0, x, y, ((x * 7 + y * 3) % 11) / 10.0);
                    original.Set(1, x, y, (x + y) % 2);
                }
            // Taken before the crop and with bytes of its own, so the writes further down cannot
            // reach it.
            CPixelPlanes const before = Materialized(original);
            CPixelPlanes cropped = original.Cropped(c.area, {0.0, 0.0});
            std::size_t const bps = original.BytesPerSample();
            // The address in the original where the crop's top left sample lies: down by `top`
            // strides, then right by `left` samples. For the inner rectangle at 16 bits, with rows
            // 80 bytes apart, that is 80 + 2 = 82 bytes in.
            uint8_t const* const inOriginal = original.FirstRow(0) + static_cast<std::size_t>(c.area.top) * original.RowStride(0) +
                                              static_cast<std::size_t>(c.area.left) * bps;
            EXPECT_EQ(cropped.FirstRow(0) == inOriginal, c.shares);
            // A window has to step by the original's row length, while a copy has packed rows, 10
            // samples long for the small part. Code that assumes packed rows would read a window
            // wrongly.
            EXPECT_EQ(cropped.RowStride(0), c.shares ? original.RowStride(0) : static_cast<std::size_t>(c.area.Width()) * bps);

            // The planes this is cut from are a temporary that is gone after the statement. A crop
            // that is a window must therefore keep the bytes it looks at alive by itself.
            CPixelPlanes const expected = Materialized(before).Cropped(c.area, {0.0, 0.0});
            // Compares through Get, sample by sample, so the row lengths of the two sides do not
            // matter and the result does not depend on operator==.
            auto const samePixels = [&](CPixelPlanes const& planes, CPixelPlanes const& wanted)
            {
                for (int32_t plane = 0; plane < 2; ++plane)
                    for (int32_t y = 0; y < wanted.Height(); ++y)
                        for (int32_t x = 0; x < wanted.Width(); ++x)
                            if (planes.Get(plane, x, y) != wanted.Get(plane, x, y))
                                return false;
                return true;
            };
            EXPECT_TRUE(samePixels(cropped, expected));
            EXPECT_TRUE(cropped == expected);
            EXPECT_EQ(cropped.NonZeroBounds(1), expected.NonZeroBounds(1));
            // Reads a row through the window's own stride. Row 3 exists in all four areas, the
            // lowest of which is 10 rows high, and only the crop's width is compared because the
            // bytes beyond it belong to the original.
            Host::CSharedPlane::Rows const rows = cropped.RowsOf(0);
            EXPECT_EQ(std::memcmp(rows.Row(3), expected.RowsOf(0).Row(3), static_cast<std::size_t>(c.area.Width()) * bps), 0);

            // A write to the planes leaves the crop as it was, and a write to the crop leaves the planes.
            original.Set(0, c.area.left + 1, c.area.top + 1, 0.0);
            // The second write makes sure that something changes. If the first sample already held
            // 0.0, its right neighbour holds 0.7 by the pattern above, so writing 1.0 there is a
            // real change.
            original.Set(0, c.area.left + 2, c.area.top + 1, 1.0);
            EXPECT_TRUE(samePixels(cropped, expected));
            // Plane 1 holds only 0 and 1, so this is certain to differ from the value in place. At
            // (5, 5) the sum is even, the sample is 0 and the crop gets 1.
            double const flipped = 1.0 - before.Get(1, c.area.left, c.area.top);
            cropped.Set(1, 0, 0, flipped);
            EXPECT_EQ(original.Get(1, c.area.left, c.area.top), before.Get(1, c.area.left, c.area.top));
            EXPECT_EQ(cropped.Get(1, 0, 0), flipped);

            // Bytes asked for as one block come out row after row, the window's rows put together.
            CPixelPlanes const fresh = original.Cropped(c.area, {0.0, 0.0});
            // Both crops are cut after the write to the original, so both contain it.
            CPixelPlanes const wanted = Materialized(original).Cropped(c.area, {0.0, 0.0});
            EXPECT_EQ(RawBytes(fresh), RawBytes(wanted));
        }
}

TEST(HostPlaneSharingTest, CopiesShareTheirPlanesUntilOneIsWritten)
{
    CPixelPlanes original(4, 3, 2, 8);
    original.Set(0, 1, 1, 1.0);
    CPixelPlanes copy = original;
    EXPECT_TRUE(copy.SharesPlane(0, original, 0));
    // Sharing is decided plane by plane: this write separates plane 0 and leaves plane 1 shared.
    copy.Set(0, 2, 2, 1.0);
    EXPECT_FALSE(copy.SharesPlane(0, original, 0)) << "the written plane is the copy's own";
    EXPECT_TRUE(copy.SharesPlane(1, original, 1)) << "the other plane is still shared";
    EXPECT_EQ(0.0, original.Get(0, 2, 2));
    EXPECT_EQ(1.0, copy.Get(0, 1, 1));
    EXPECT_FALSE(copy == original);
    // Puts the old value back. The two planes now have separate but equal bytes, so equality
    // cannot rest on whether they are shared.
    copy.Set(0, 2, 2, 0.0);
    EXPECT_TRUE(copy == original) << "planes compare by their samples";

    // Described planes compare with their bytes and with other descriptions by their samples.
    CPixelPlanes mask(6, 4, 1, 8);
    mask.FillArea(0, {1, 1, 3, 3}, 1.0, 0.0);
    CPixelPlanes other(6, 4, 1, 8);
    // One row taller than the mask: the samples at x = 1 and 2 in row 3 are 1 here and 0 there, a
    // difference the comparison must find in whichever form either side is kept.
    other.FillArea(0, {1, 1, 3, 4}, 1.0, 0.0);
    EXPECT_FALSE(mask == other);
    EXPECT_FALSE(Materialized(mask) == other);
    EXPECT_FALSE(mask == Materialized(other));
    CPixelPlanes same(6, 4, 1, 8);
    same.FillArea(0, {1, 1, 3, 3}, 1.0, 0.0);
    EXPECT_TRUE(mask == same);
    CPixelPlanes topBand(6, 4, 1, 8);
    topBand.FillArea(0, {0, 0, 6, 1}, 1.0, 0.0);
    CPixelPlanes belowBand(6, 4, 1, 8);
    // The same picture described the other way round. Rows 1 to 3 are the area and hold 0, so row
    // 0 gets the outside value 1, just as in the top band.
    belowBand.FillArea(0, {0, 1, 6, 4}, 0.0, 1.0);
    EXPECT_TRUE(topBand == belowBand) << "two descriptions of the same samples";
    // Only the outside value changes, to 0.5. Comparing the rectangles alone would miss it.
    belowBand.FillArea(0, {0, 1, 6, 4}, 0.0, 0.5);
    EXPECT_FALSE(topBand == belowBand);
    CPixelPlanes whole(6, 4, 1, 8);
    // The area reaches past the planes on all sides and has to be clipped to them. Nothing is left
    // for the outside value.
    whole.FillArea(0, {-5, -5, 50, 50}, 1.0, 0.0);
    CPixelPlanes filled(6, 4, 1, 8);
    filled.Fill(0, 1.0);
    EXPECT_TRUE(whole == filled) << "an area over the whole plane is one uniform plane";
    // Planes nobody has written are zero throughout, and their bounds are the empty rectangle.
    EXPECT_EQ((CPixelRect{}), CPixelPlanes(6, 4, 1, 8).NonZeroBounds(0));

    // Large planes, which get pages of their own, start at zero and are copied the same way.
    CPixelPlanes large(2048, 2048, 1, 8);
    // One sample in the last corner of a plane of 4 MiB. The bounds must find it and exclude
    // everything before it, which also shows that the rest started at zero.
    large.Set(0, 2047, 2047, 1.0);
    EXPECT_EQ((CPixelRect{2047, 2047, 2048, 2048}), large.NonZeroBounds(0));
    CPixelPlanes largeCopy = large;
    largeCopy.Set(0, 0, 0, 1.0);
    EXPECT_EQ(0.0, large.Get(0, 0, 0));
    EXPECT_EQ(1.0, largeCopy.Get(0, 2047, 2047));
    EXPECT_EQ((CPixelRect{0, 0, 2048, 2048}), largeCopy.NonZeroBounds(0));
}

// ---- History exactness under sharing ---------------------------------------------------------------

constexpr PIFourCC kWriteFilter = 'OrvW';

// What the filter writes: a block of 3 x 2 pixels, one in from the corner of the first composite
// channel of the target.
int g_filterWrites = 0;

// Called by the host with different selectors, and does its work on the start call alone; the
// others report success and change nothing. The host's write code becomes the filter's result.
void WritingFilter(int16_t selector, FilterRecord* record, int32_t*, int16_t* result)
{
    *result = 0;
    if (selector != kPIFilterSelectorStart)
        return;
    // Counted over the life of the process, so successive runs write different bytes and a later
    // write cannot pass for an earlier one. The first run writes 17, 20, 23 and so on, the second
    // begins at 34.
    ++g_filterWrites;
    std::vector<uint8_t> bytes(6);
    for (std::size_t at = 0; at < bytes.size(); ++at)
        bytes[at] = static_cast<uint8_t>(17 * g_filterWrites + 3 * static_cast<int>(at));
    // Sizes are in bits: 24 from one row to the next, 8 from one sample to the next, no offset,
    // and 8 bits a sample. This has to match the 6 packed bytes above.
    PixelMemoryDesc const memory{bytes.data(), 3 * 8, 8, 0, 8};
    ReadChannelDesc const* channel = record->documentInfo->targetCompositeChannels;
    // The order is top, left, bottom, right, with the last two exclusive. From +1 to +3 is two
    // rows and from +1 to +4 three columns, exactly the 6 bytes supplied.
    VRect const rect{channel->bounds.top + 1, channel->bounds.left + 1, channel->bounds.top + 3, channel->bounds.left + 4};
    *result = static_cast<int16_t>(record->channelPortProcs->writeBasePixelsProc(channel->writePort, &rect, &memory));
}

// Every plane a content holds, in a fixed order, as bytes copied out of it.
std::vector<std::vector<uint8_t>> AllBytes(CDocumentContent const& content)
{
    // The lists are later compared position by position, so the order must stay the same for all
    // calls: pixels, selection, channels, then layers from index 1.
    std::vector<std::vector<uint8_t>> bytes = RawBytes(content.pixels);
    for (auto& plane : RawBytes(content.selection))
        bytes.push_back(std::move(plane));
    for (CDocumentContent::Channel const& channel : content.channels)
        for (auto& plane : RawBytes(channel.plane))
            bytes.push_back(std::move(plane));
    for (int32_t index = 1; index <= content.layers.Count(); ++index)
        for (auto& plane : RawBytes(content.layers.At(index)->pixels))
            bytes.push_back(std::move(plane));
    return bytes;
}

// A copy of the content that shares no plane with it.
CDocumentContent DeepCopy(CDocumentContent const& content)
{
    // A plain copy still shares its planes, so each of them is then replaced by a materialized
    // one. A plane added to the content must be added here and in AllBytes too, or its changes go
    // unseen.
    CDocumentContent copy = content;
    copy.pixels = Materialized(copy.pixels);
    copy.selection = Materialized(copy.selection);
    for (CDocumentContent::Channel& channel : copy.channels)
        channel.plane = Materialized(channel.plane);
    for (int32_t index = 1; index <= copy.layers.Count(); ++index)
        copy.layers.At(index)->pixels = Materialized(copy.layers.At(index)->pixels);
    return copy;
}

// Two records of one state. `deep` is compared by samples through operator==; `bytes` lives
// outside the plane class, so it still holds if the sharing or the comparison itself goes wrong.
struct Kept
{
    CDocumentContent deep;
    std::vector<std::vector<uint8_t>> bytes;
};

CValue Reference(CReference::Part part)
{
    CReference reference;
    reference.Append(part);
    return CValue::Reference(reference);
}

class HostHistorySharingTest : public HostEngineFixture
{
protected:
    using Step = std::function<PIResult(HostHistorySharingTest&)>;

    // Registers the filter under its event code, so that playing kWriteFilter reaches
    // WritingFilter.
    HostHistorySharingTest() { Host::CPluginCalls::AddFilterPlugin(engine, "Writer", "/opt/Orvella.plugin", kWriteFilter, WritingFilter); }

    Host::CHostDocument& Active() { return *engine.Documents().Find(engine.Documents().Active()->id); }

    PIResult Play(PIFourCC event, CDescriptor const& descriptor) { return engine.Play(event, &descriptor, kPIDialogSilent); }

    // An RGB document whose every pixel differs, with an alpha channel and a layer above the
    // background; `layerTargeted` makes the layer the target that filters write into.
    void Open(bool layerTargeted)
    {
        CDocumentContent content = CDocumentContent::Blank(12, 8, 72.0, Host::kModeRGB, 8);
        for (int32_t plane = 0; plane < 3; ++plane)
            for (int32_t y = 0; y < 8; ++y)
                for (int32_t x = 0; x < 12; ++x)
                    content.pixels.Set(plane, x, y, ((x * 13 + y * 29 + plane * 71) % 256) / 255.0);
        CPixelPlanes alpha(12, 8, 1, 8);
        // Left as a description while the colour planes hold written bytes, so History has both
        // forms to keep.
        alpha.FillArea(0, {3, 2, 9, 6}, 1.0, 0.0);
        content.channels.push_back({"Alpha 1", alpha});
        Host::CHostLayer layer;
        layer.name = "Layer 1";
        layer.pixels = CPixelPlanes(5, 4, 4, 8);
        for (int32_t plane = 0; plane < 4; ++plane)
            for (int32_t y = 0; y < 4; ++y)
                for (int32_t x = 0; x < 5; ++x)
                    layer.pixels.Set(plane, x, y, ((x * 41 + y * 7 + plane * 19) % 256) / 255.0);
        layer.left = 2;
        layer.top = 3;
        content.layers.Insert(1, layer);
        // Without this the filter writes into the document's own pixels, as the last test checks
        // on content->pixels.
        if (layerTargeted)
            content.layers.Select(1);
        Host::CHostDocument record;
        record.title = "sharing";
        Host::CDocumentEvents::OpenDocument(engine, std::move(record), std::move(content), "Open");
    }

    // Every History entry's content equals the deep copy taken when the entry first showed, and the
    // document shows its current entry.
    void CheckEveryState(std::string const& where)
    {
        Host::CHistory const& history = Active().history;
        for (std::size_t index = 1; index <= history.Count(); ++index)
        {
            Host::CHistory::State const* state = history.At(index);
            ASSERT_NE(nullptr, state->content) << where;
            // Looked up by id and not by position, because deleting a state or editing after an
            // undo changes which state stands at an index.
            auto const found = kept.find(state->id);
            if (found == kept.end())
            {
                // A state seen for the first time is only recorded. It is compared from the next
                // call on, so this must run after every step, before another one can write into
                // planes the state shares.
                kept.emplace(state->id, Kept{DeepCopy(*state->content), AllBytes(*state->content)});
                continue;
            }
            EXPECT_TRUE(*state->content == found->second.deep) << where << ": state " << state->name << " changed";
            EXPECT_EQ(AllBytes(*state->content), found->second.bytes) << where << ": state " << state->name << " changed";
        }
        ASSERT_NE(nullptr, history.Current()) << where;
        // Compares the pointers and not the pixels: the document must show the very content that
        // History keeps, not an equal copy.
        EXPECT_EQ(Active().content, history.Current()->content) << where << ": the document shows its current state";
    }

    static CValue Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        CDescriptor rectangle;
        rectangle.Put('Left', CValue::UnitFloat('#Pxl', left));
        rectangle.Put('Top ', CValue::UnitFloat('#Pxl', top));
        rectangle.Put('Rght', CValue::UnitFloat('#Pxl', right));
        rectangle.Put('Btom', CValue::UnitFloat('#Pxl', bottom));
        return CValue::Object('Rctn', rectangle);
    }

    static Step Select(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        // Captures by value, because the step runs long after this function and its arguments are
        // gone. The other steps with parameters do the same.
        return [=](HostHistorySharingTest& test) {
            CDescriptor select;
            select.Put('null', Reference(CReference::Part::Property('Chnl', 'fsel')));
            select.Put('T   ', Rectangle(left, top, right, bottom));
            return test.Play('setd', select);
        };
    }

    static Step CropToSelection()
    {
        // Passes an empty descriptor. With no rectangle given, the crop takes its area from the
        // selection, so a Select step has to come before it.
        return [](HostHistorySharingTest& test) { return test.Play('Crop', CDescriptor{}); };
    }

    // A crop to a rectangle that reaches outside the canvas.
    static Step CropTo(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        return [=](HostHistorySharingTest& test) {
            CDescriptor crop;
            crop.Put('T   ', Rectangle(left, top, right, bottom));
            return test.Play('Crop', crop);
        };
    }

    static Step ImageSize(double percent)
    {
        // Only the width is given and the height follows from the constrained proportions. In the
        // first case the crop leaves 8 x 6 pixels, and 50 percent makes them 4 x 3.
        return [=](HostHistorySharingTest& test) {
            CDescriptor size;
            size.Put('Wdth', CValue::UnitFloat('#Prc', percent));
            size.Put('CnsP', CValue::Boolean(true));
            return test.Play('ImgS', size);
        };
    }

    static Step Rotate(double degrees)
    {
        return [=](HostHistorySharingTest& test) {
            CDescriptor rotate;
            rotate.Put('null', Reference(CReference::Part::Enumerated('Dcmn', 'Ordn', 'Trgt')));
            rotate.Put('Angl', CValue::UnitFloat('#Ang', degrees));
            return test.Play('Rtte', rotate);
        };
    }

    static Step Flip()
    {
        return [](HostHistorySharingTest& test) {
            CDescriptor flip;
            flip.Put('Axis', CValue::Enumerated('Ornt', 'Hrzn'));
            return test.Play('Flip', flip);
        };
    }

    static Step Invert()
    {
        // Despite the step's name, this event inverts the selection and not the pixel values. It
        // goes to the engine directly because the fixture's Play cannot pass a null descriptor.
        return [](HostHistorySharingTest& test) { return test.engine.Play('Invs', nullptr, kPIDialogSilent); };
    }

    // The filter writes through its channel ports inside a suspension that makes it one state.
    static Step Filter()
    {
        // The suspension takes a plain function and one pointer, so the inner lambda captures
        // nothing and finds the fixture through `data`.
        return [](HostHistorySharingTest& test) {
            CReference target;
            target.Append(CReference::Part::Enumerated('Dcmn', 'Ordn', 'Trgt'));
            return test.engine.SuspendHistory(
                target,
                [](void* data) -> PIResult {
                    return static_cast<HostHistorySharingTest*>(data)->engine.Play(kWriteFilter, nullptr, kPIDialogSilent);
                },
                &test, "Write Pixels");
        };
    }

    static Step History(PIFourCC direction)
    {
        return [=](HostHistorySharingTest& test) {
            CDescriptor step;
            step.Put('null', Reference(CReference::Part::Enumerated('HstS', 'Ordn', direction)));
            return test.Play('slct', step);
        };
    }

    static Step Jump(int32_t index)
    {
        // Indexes count from 1. After Open, 1 is the snapshot and 2 the opening state, so the
        // first step played becomes 3.
        return [=](HostHistorySharingTest& test) {
            CDescriptor jump;
            jump.Put('null', Reference(CReference::Part::Index('HstS', index)));
            return test.Play('slct', jump);
        };
    }

    static Step DeleteCurrent()
    {
        return [](HostHistorySharingTest& test) {
            CDescriptor deletion;
            deletion.Put('null', Reference(CReference::Part::Property('HstS', 'CrnH')));
            return test.Play('Dlt ', deletion);
        };
    }

    // Keyed by state id. Entries of states that History has dropped stay here unused until the
    // next case clears the map.
    std::map<uint32_t, Kept> kept;
};

TEST_F(HostHistorySharingTest, EveryStateRestoresItsDocumentExactlyWhilePlanesAreShared)
{
    struct Case
    {
        char const* name;
        bool layerTargeted;
        std::vector<std::pair<char const*, Step>> steps;
    };
    // The orders matter. Edits after an undo or a jump start from a content that other states
    // still share, which is where a write in place would damage them. In the last case the first
    // three steps become states 3, 4 and 5, so Jump(3) returns to the selection and the redo moves
    // to state 4.
    std::vector<Case> const cases = {
        {"crop, size, rotate, undo and redo",
         false,
         {{"select", Select(2, 1, 10, 7)},
          {"crop", CropToSelection()},
          {"half size", ImageSize(50)},
          {"rotate", Rotate(90)},
          {"undo", History('Prvs')},
          {"undo", History('Prvs')},
          {"redo", History('Nxt ')},
          {"rotate a little", Rotate(30)}}},
        {"a filter writes between edits",
         false,
         {{"filter", Filter()},
          {"select", Select(1, 1, 5, 5)},
          {"filter into the selected document", Filter()},
          {"undo", History('Prvs')},
          {"filter over the undone state", Filter()},
          {"jump to the opening", Jump(2)},
          {"filter again", Filter()},
          {"crop", CropTo(-2, -1, 8, 6)}}},
        {"a filter writes into the target layer",
         true,
         {{"filter", Filter()},
          {"flip", Flip()},
          {"filter", Filter()},
          {"undo", History('Prvs')},
          {"rotate", Rotate(180)},
          {"filter", Filter()}}},
        {"jumps and deleting the current state",
         false,
         {{"select", Select(0, 0, 6, 4)},
          {"invert", Invert()},
          {"size", ImageSize(150)},
          {"jump back", Jump(3)},
          {"redo", History('Nxt ')},
          {"delete the current state", DeleteCurrent()},
          {"filter", Filter()},
          {"jump to the snapshot", Jump(1)},
          {"rotate", Rotate(-90)},
          {"delete the current state", DeleteCurrent()},
          {"crop outside", CropTo(-3, -3, 20, 14)}}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Copies from the previous document must not be matched with states of the next one.
        kept.clear();
        Open(c.layerTargeted);
        // Records the opening states before the first step can write into planes they share.
        CheckEveryState("opened");
        for (auto const& [name, step] : c.steps)
        {
            ASSERT_EQ(kPINoError, step(*this)) << name;
            CheckEveryState(name);
            // A fatal failure inside CheckEveryState leaves only that function. Without this test
            // the remaining steps would run on a history already known to be wrong.
            if (HasFatalFailure())
                return;
        }
        ASSERT_EQ(kPINoError, engine.Play('Cls ', nullptr, kPIDialogSilent));
    }
}

TEST_F(HostHistorySharingTest, SelectionStatesHoldOnlyTheirMaskAndHistoryMovesCopyNothing)
{
    Open(false);
    // Kept to compare addresses later: equality of these values means the same content object, not
    // equal pixels.
    auto const opened = Active().content;
    ASSERT_EQ(kPINoError, Select(2, 2, 8, 6)(*this));
    auto const selected = Active().content;
    ASSERT_NE(opened, selected);
    // The selection step changes the mask alone, so the colour planes, the alpha channel and the
    // layer must all still be the opened document's own.
    for (int32_t plane = 0; plane < 3; ++plane)
        EXPECT_TRUE(selected->pixels.SharesPlane(plane, opened->pixels, plane)) << "a selection copies no pixels";
    EXPECT_TRUE(selected->channels[0].plane.SharesPlane(0, opened->channels[0].plane, 0));
    EXPECT_TRUE(selected->layers.At(1)->pixels.SharesPlane(0, opened->layers.At(1)->pixels, 0));
    EXPECT_EQ((CPixelRect{2, 2, 8, 6}), selected->SelectionBounds());

    // Undo, redo and jumps show the very contents History keeps.
    ASSERT_EQ(kPINoError, History('Prvs')(*this));
    EXPECT_EQ(opened, Active().content);
    ASSERT_EQ(kPINoError, History('Nxt ')(*this));
    EXPECT_EQ(selected, Active().content);
    // Index 2 is the opening state, after the snapshot. The filter below therefore works on
    // `opened` and not on `selected`, which is why its result is compared with `opened`.
    ASSERT_EQ(kPINoError, Jump(2)(*this));
    EXPECT_EQ(opened, Active().content);

    // A filter's write copies only the plane it writes.
    ASSERT_EQ(kPINoError, Filter()(*this));
    auto const written = Active().content;
    // The filter writes to the first composite channel only, so plane 0 must separate while planes
    // 1 and 2 stay shared.
    EXPECT_FALSE(written->pixels.SharesPlane(0, opened->pixels, 0));
    EXPECT_TRUE(written->pixels.SharesPlane(1, opened->pixels, 1));
    EXPECT_TRUE(written->pixels.SharesPlane(2, opened->pixels, 2));
    // Row 1, column 1 in rows of 12 is byte 13, the first sample of the written block. The
    // expected value uses the current count, because filters run by earlier tests have raised it
    // too, and it wraps at 256 just as the filter's bytes do.
    EXPECT_EQ(static_cast<uint8_t>(17 * g_filterWrites), written->pixels.Plane(0)[1 * 12 + 1]);
    // The corner lies outside the block, so the separated plane must have brought its old samples
    // along.
    EXPECT_EQ(opened->pixels.Get(0, 0, 0), written->pixels.Get(0, 0, 0));
}

} // namespace
