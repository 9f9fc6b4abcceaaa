/*
 * Fills, clears, merges, scales and turns layer pixels held as separate planes, the last of which
 * is the layer's transparency. Fills and clears settle an area in canvas coordinates, clip it to
 * the layer, then run a row loop that ByDepth types by sample depth, with CPickedPixels telling
 * the loop which pixels the selection takes. When the transparency is known to stay one opaque
 * rectangle, a single FillArea records it and the row loop leaves that plane alone. Painting onto
 * the canvas takes the same typed route if both depths match and goes through Get and Set if they
 * differ. Canvas and layer positions differ by layer.left and layer.top throughout.
 */
#include "Host/Documents/CLayerPixels.h"

#include "Host/Pixels/CPixelUnits.h"
#include "Host/Pixels/CRowBands.h"
#include "Host/Pixels/CSampleScale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <type_traits>

namespace Host
{

namespace
{

// x counts samples, not bytes: with 16-bit samples x = 3 starts at byte 6. There is no range
// check, so x must lie within the row.
template <typename T> T Load(uint8_t const* row, int32_t x)
{
    T raw;
    // Copying the bytes avoids reading through a cast pointer, which would break the language's
    // aliasing and alignment rules.
    std::memcpy(&raw, row + static_cast<std::size_t>(x) * sizeof(T), sizeof(T));
    return raw;
}

// The counterpart of Load, with the same rule for x. The value must already be encoded for the
// depth, as the bytes go in unchanged.
template <typename T> void Store(uint8_t* row, int32_t x, T raw)
{
    std::memcpy(row + static_cast<std::size_t>(x) * sizeof(T), &raw, sizeof(T));
}

// Integer samples are finite, so a full weight gives the new value exactly (v * 1 + old * 0 is v);
// a float sample may be infinite or not a number, and is worked out in full.
template <typename T> constexpr bool kWeightsExactly = !std::is_same_v<T, float>;

// The writable rows of planes of one size.
class CPlaneRows
{
public:
    // The plane's address and row size are taken once here, so the row loops only add offsets.
    // Rows follow each other without padding: 100 pixels of 2 bytes make 200 bytes per row. The
    // object holds a bare pointer, so it must not outlive the planes or a replacement of their
    // storage.
    CPlaneRows(CPixelPlanes& planes, int32_t plane)
        : m_bytes(planes.Plane(plane)), m_rowBytes(static_cast<std::size_t>(planes.Width()) * planes.BytesPerSample())
    {
    }
    // y is a row of the planes themselves. For a layer, the caller must subtract layer.top from
    // the canvas row first.
    uint8_t* Row(int32_t y) const { return m_bytes + static_cast<std::size_t>(y) * m_rowBytes; }

private:
    uint8_t* m_bytes;
    std::size_t m_rowBytes;
};

// Which pixels of rows of the canvas are picked: the selected ones, or all when nothing is.
class CPickedPixels
{
public:
    // The members are initialised in the order they are declared, and m_bytes reads m_all, so
    // m_all has to stay declared before it.
    explicit CPickedPixels(CDocumentContent const& content)
        : m_content(content), m_all(content.selection.IsEmpty()), m_bytes(!m_all && content.selection.Depth() <= 8)
    {
        if (m_bytes)
        {
            m_rows.emplace(content.selection.RowsOf(0));
            // The 0.5 test is worked out once for each possible byte, so Row needs one table
            // look-up per pixel. The threshold has to match the one in IsPicked, or selections of
            // different depths would pick different pixels.
            for (int32_t b = 0; b < 256; ++b)
                m_picks[static_cast<std::size_t>(b)] = CSampleScale::Value(static_cast<uint8_t>(b), content.selection.Depth()) >= 0.5;
        }
    }

    // picked[x - left] for the pixels left..right - 1 of canvas row y.
    void Row(int32_t y, int32_t left, int32_t right, std::vector<char>& picked) const
    {
        // The caller's vector is resized and reused from row to row. right must not be less than
        // left, since the difference becomes an unsigned size.
        picked.resize(static_cast<std::size_t>(right - left));
        if (m_all)
        {
            std::fill(picked.begin(), picked.end(), char{1});
            return;
        }
        // A selection of up to 8 bits is read straight from its row, indexed by canvas x. A deeper
        // one has no table and goes through IsPicked pixel by pixel.
        uint8_t const* row = m_bytes ? m_rows->Row(y) : nullptr;
        for (int32_t x = left; x < right; ++x)
            picked[static_cast<std::size_t>(x - left)] =
                row != nullptr ? m_picks[row[x]] : CLayerPixels::IsPicked(m_content, x, y);
    }

private:
    // Held by reference, so the content has to outlive this object and its selection must stay as
    // it is while rows are read.
    CDocumentContent const& m_content;
    bool m_all;
    bool m_bytes;
    // Set only when m_bytes is true; Row relies on that before it dereferences it.
    std::optional<CSharedPlane::Rows> m_rows;
    std::array<char, 256> m_picks{};
};

// The area of the canvas that is also within the layer's planes.
CPixelRect WithinLayer(CPixelRect const& area, CHostLayer const& layer)
{
    return area.Intersected(layer.Extent());
}

// The pixels the selection picks as one rectangle of the canvas, when they are one: no selection
// (the canvas) or a selection known as a rectangle (a marquee).
std::optional<CPixelRect> PickedRectangle(CDocumentContent const& content)
{
    // An empty selection means that everything is picked, so the whole canvas is the rectangle.
    if (content.selection.IsEmpty())
        return content.Bounds();
    return content.selection.RectangleOf(0, 1.0, 0.0);
}

// Shifts without clipping: with layer.left = 10, canvas columns 25..40 become layer columns
// 15..30. Callers that need a result inside the planes clip before the call.
CPixelRect ToLayer(CPixelRect const& area, CHostLayer const& layer)
{
    return CPixelRect{area.left - layer.left, area.top - layer.top, area.right - layer.left, area.bottom - layer.top};
}

// A layer's transparency known as opaque inside a rectangle and clear outside stays known so when
// a fill or a clear of a rectangle leaves it one: growing a large layer by strips then costs no
// plane for its transparency. The rectangle it takes, in the layer's pixels; nullopt otherwise.
std::optional<CPixelRect> TransparencyAfter(CDocumentContent const& content, CHostLayer const& layer, CPixelRect const& within,
                                            bool fill)
{
    // Both the selection and the present transparency must be known as rectangles. If either is
    // not, the caller has to work pixel by pixel.
    std::optional<CPixelRect> const picked = PickedRectangle(content);
    if (!picked)
        return std::nullopt;
    std::optional<CPixelRect> const opaque = layer.pixels.RectangleOf(layer.pixels.PlaneCount() - 1, 1.0, 0.0);
    if (!opaque)
        return std::nullopt;
    // The picked rectangle is clipped on the canvas before it is shifted, because `within` is in
    // canvas coordinates while the opaque rectangle is in the layer's.
    CPixelRect const changed = ToLayer(picked->Intersected(within), layer);
    // For example, an opaque area of columns 0..100 filled over 100..120 on the same rows becomes
    // 0..120. Clearing a hole in its middle leaves no rectangle, so the result is nullopt.
    return fill ? opaque->UnitedIfRectangle(changed) : opaque->WithoutIfRectangle(changed);
}

// `area` is in canvas coordinates and must lie within the layer's planes. transparencyDescribed
// says that the caller sets the transparency itself afterwards, so that plane is only read here.
template <typename T>
void FillLayerRows(CDocumentContent const& content, CHostLayer& layer, CPixelRect const& area, std::vector<double> const& colour,
                   double opacity, bool transparencyDescribed)
{
    int32_t const depth = layer.pixels.Depth();
    int32_t const alpha = layer.pixels.PlaneCount() - 1;
    // Capped at the index of the transparency plane, so that a colour with too many values cannot
    // write into it.
    int32_t const planes = std::min(static_cast<int32_t>(colour.size()), alpha);
    bool const locked = layer.locks.transparency;
    std::vector<CPlaneRows> targets;
    for (int32_t plane = 0; plane < planes; ++plane)
        targets.emplace_back(layer.pixels, plane);
    std::optional<CPlaneRows> alphaTarget;
    // Without a target the transparency is left as it is: either it is locked or the caller
    // records it as a rectangle.
    if (!locked && !transparencyDescribed)
        alphaTarget.emplace(layer.pixels, alpha);
    CSharedPlane::Rows const alphaRows = layer.pixels.RowsOf(alpha);
    // At full opacity the integer loops can store a ready sample and skip the blend. Float samples
    // always take the blend, for the reason given at kWeightsExactly.
    bool const full = kWeightsExactly<T> && opacity == 1.0;
    std::vector<T> solid;
    // Encoded once per plane, as the same sample goes into every picked pixel of a full fill.
    for (int32_t plane = 0; plane < planes; ++plane)
        solid.push_back(CSampleScale::Encode<T>(colour[static_cast<std::size_t>(plane)], depth));
    T const opaque = CSampleScale::Encode<T>(1.0, depth);
    CPickedPixels const picks(content);
    // The second argument grows with the planes touched per row: the colour planes plus the
    // transparency. The callback gets rows counted from 0, so area.top is added to both ends.
    CRowBands::Run(static_cast<int32_t>(area.Height()), static_cast<std::size_t>(area.Width()) * static_cast<std::size_t>(planes + 1),
                   [&](int32_t top, int32_t bottom)
                   {
                       // The scratch vectors belong to one band, and a band writes only its own
                       // rows, so bands do not depend on each other.
                       std::vector<char> picked;
                       std::vector<double> before;
                       for (int32_t y = area.top + top; y < area.top + bottom; ++y)
                       {
                           int32_t const py = y - layer.top;
                           picks.Row(y, area.left, area.right, picked);
                           uint8_t const* alphaRow = alphaTarget ? alphaTarget->Row(py) : alphaRows.Row(py);
                           before.resize(picked.size());
                           for (std::size_t at = 0; at < picked.size(); ++at)
                           {
                               // The transparency is read before anything in the row is written.
                               // The values serve the lock test here and the transparency blend at
                               // the end of the row.
                               before[at] = CSampleScale::Value(Load<T>(alphaRow, area.left - layer.left + static_cast<int32_t>(at)), depth);
                               // Dropping the pixel from `picked` keeps a fully clear pixel of a
                               // locked layer out of the colour loops below.
                               if (locked && before[at] <= 0.0)
                                   picked[at] = 0;
                           }
                           for (int32_t plane = 0; plane < planes; ++plane)
                           {
                               uint8_t* row = targets[static_cast<std::size_t>(plane)].Row(py);
                               double const value = colour[static_cast<std::size_t>(plane)];
                               for (std::size_t at = 0; at < picked.size(); ++at)
                               {
                                   // picked[at] stands for canvas column area.left + at, which is
                                   // layer column area.left - layer.left + at.
                                   if (!picked[at])
                                       continue;
                                   int32_t const px = area.left - layer.left + static_cast<int32_t>(at);
                                   if (full)
                                       Store(row, px, solid[static_cast<std::size_t>(plane)]);
                                   else
                                       Store(row, px,
                                             CSampleScale::Encode<T>(opacity * value + (1.0 - opacity) * CSampleScale::Value(Load<T>(row, px), depth),
                                                                     depth));
                               }
                           }
                           if (!alphaTarget)
                               continue;
                           uint8_t* row = alphaTarget->Row(py);
                           for (std::size_t at = 0; at < picked.size(); ++at)
                           {
                               if (!picked[at])
                                   continue;
                               int32_t const px = area.left - layer.left + static_cast<int32_t>(at);
                               // The new opacity covers its share of what was still clear: a fill
                               // at 0.5 over a transparency of 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
                               Store(row, px, full ? opaque : CSampleScale::Encode<T>(opacity + (1.0 - opacity) * before[at], depth));
                           }
                       }
                   });
}

// Writes only the transparency plane; the colour planes keep their samples under the cleared
// pixels. `area` is in canvas coordinates and must lie within the layer.
template <typename T> void ClearLayerRows(CDocumentContent const& content, CHostLayer& layer, CPixelRect const& area)
{
    CPlaneRows const target(layer.pixels, layer.pixels.PlaneCount() - 1);
    T const clear = CSampleScale::Encode<T>(0.0, layer.pixels.Depth());
    CPickedPixels const picks(content);
    CRowBands::Run(static_cast<int32_t>(area.Height()), static_cast<std::size_t>(area.Width()),
                   [&](int32_t top, int32_t bottom)
                   {
                       std::vector<char> picked;
                       for (int32_t y = area.top + top; y < area.top + bottom; ++y)
                       {
                           picks.Row(y, area.left, area.right, picked);
                           uint8_t* row = target.Row(y - layer.top);
                           for (std::size_t at = 0; at < picked.size(); ++at)
                               if (picked[at])
                                   Store(row, area.left - layer.left + static_cast<int32_t>(at), clear);
                       }
                   });
}

// The layer's pixels within `span` (layer pixels, inside the canvas) painted over the canvas planes.
template <typename T> void PaintOverRows(CHostLayer const& layer, CPixelPlanes& pixels, int32_t planes, CPixelRect const& span)
{
    // One depth serves both the layer's and the canvas's samples, so the two must be equal;
    // CompositeOntoCanvas checks this before it comes here.
    int32_t const depth = pixels.Depth();
    int32_t const alpha = layer.pixels.PlaneCount() - 1;
    // The layer's opacity is kept as a percentage, so 40 becomes a factor of 0.4.
    double const opacity = layer.opacity / 100.0;
    // The canvas planes are made writable first, so that none of them is still a plane the layer
    // reads.
    std::vector<CPlaneRows> targets;
    for (int32_t plane = 0; plane < planes; ++plane)
        targets.emplace_back(pixels, plane);
    std::vector<CSharedPlane::Rows> sources;
    for (int32_t plane = 0; plane < planes; ++plane)
        sources.push_back(layer.pixels.RowsOf(plane));
    CSharedPlane::Rows const alphaRows = layer.pixels.RowsOf(alpha);
    CRowBands::Run(static_cast<int32_t>(span.Height()), static_cast<std::size_t>(span.Width()) * static_cast<std::size_t>(planes + 1),
                   [&](int32_t top, int32_t bottom)
                   {
                       // The weights of a row are worked out once and then used for every colour
                       // plane.
                       std::vector<double> weights(static_cast<std::size_t>(span.Width()));
                       for (int32_t py = span.top + top; py < span.top + bottom; ++py)
                       {
                           uint8_t const* alphaRow = alphaRows.Row(py);
                           bool any = false;
                           for (int32_t px = span.left; px < span.right; ++px)
                           {
                               double const a = CSampleScale::Value(Load<T>(alphaRow, px), depth) * opacity;
                               weights[static_cast<std::size_t>(px - span.left)] = a;
                               // Written as a negation so that a weight that is not a number
                               // counts as present, just as the a <= 0.0 test in the plane loop
                               // lets it through.
                               any = any || !(a <= 0.0);
                           }
                           // A row with no weight above zero changes nothing, so its colour planes
                           // are not even visited.
                           if (!any)
                               continue;
                           int32_t const y = layer.top + py;
                           for (int32_t plane = 0; plane < planes; ++plane)
                           {
                               uint8_t const* from = sources[static_cast<std::size_t>(plane)].Row(py);
                               uint8_t* to = targets[static_cast<std::size_t>(plane)].Row(y);
                               for (int32_t px = span.left; px < span.right; ++px)
                               {
                                   double const a = weights[static_cast<std::size_t>(px - span.left)];
                                   if (a <= 0.0)
                                       continue;
                                   int32_t const x = layer.left + px;
                                   T const source = Load<T>(from, px);
                                   // A weight of 1 replaces the canvas sample without a blend.
                                   // Otherwise the two are mixed: a layer value of 0.8 at weight
                                   // 0.25 over 0.4 gives 0.2 + 0.3 = 0.5.
                                   if (kWeightsExactly<T> && a == 1.0)
                                       Store(to, x, CSampleScale::Canonical(source, depth));
                                   else
                                       Store(to, x,
                                             CSampleScale::Encode<T>(a * CSampleScale::Value(source, depth) +
                                                                         (1.0 - a) * CSampleScale::Value(Load<T>(to, x), depth),
                                                                     depth));
                               }
                           }
                       }
                   });
}

// Runs the loop typed by the samples of planes of the depth.
template <template <typename> class Loop, typename... Args> void ByDepth(int32_t depth, Args&&... args)
{
    // Any depth other than 16 or 32 is handled as bytes. The depth passed must be that of the
    // planes the loop touches, since it alone decides the sample size.
    switch (depth)
    {
    case 16:
        Loop<uint16_t>::Run(std::forward<Args>(args)...);
        break;
    case 32:
        Loop<float>::Run(std::forward<Args>(args)...);
        break;
    default:
        Loop<uint8_t>::Run(std::forward<Args>(args)...);
        break;
    }
}

// A function template cannot be passed as a template template argument, so each row loop gets a
// small struct whose Run forwards to it.
template <typename T> struct FillLoop
{
    template <typename... Args> static void Run(Args&&... args) { FillLayerRows<T>(std::forward<Args>(args)...); }
};
template <typename T> struct ClearLoop
{
    template <typename... Args> static void Run(Args&&... args) { ClearLayerRows<T>(std::forward<Args>(args)...); }
};
template <typename T> struct PaintLoop
{
    template <typename... Args> static void Run(Args&&... args) { PaintOverRows<T>(std::forward<Args>(args)...); }
};

} // namespace

std::vector<double> CLayerPixels::GrayColour(CDocumentContent const& content, double level)
{
    int32_t const planes = CDocumentContent::ColourPlanes(content.mode);
    std::vector<double> colour(static_cast<std::size_t>(planes), level);
    // CMYK values count ink, so the gray goes into the last plane alone and is inverted: level
    // 0.25 gives 0.75 there, and white gives no ink at all.
    if (content.mode == kModeCMYK)
    {
        std::fill(colour.begin(), colour.end(), 0.0);
        colour.back() = 1.0 - level;
    }
    else if (content.mode == kModeLab)
    {
        // In Lab only the first plane carries lightness. The other two sit at 0.5, the middle of
        // their range, which is neutral.
        std::fill(colour.begin(), colour.end(), 0.5);
        colour.front() = level;
    }
    return colour;
}

bool CLayerPixels::IsPicked(CDocumentContent const& content, int32_t x, int32_t y)
{
    if (content.selection.IsEmpty())
        return true;
    // A partly selected pixel is taken wholly or not at all: 0.5 and above is picked, and the
    // selection's strength does not weaken the fill.
    return content.selection.Get(0, x, y) >= 0.5;
}

void CLayerPixels::FillLayer(CDocumentContent const& content, CHostLayer& layer,
                             std::vector<double> const& colour, double opacity)
{
    // With nothing selected the fill covers the whole canvas, and an unlocked layer grows to
    // match.
    CPixelRect const area = content.selection.IsEmpty() ? content.Bounds() : content.SelectionBounds();
    if (area.IsEmpty())
        return;
    int32_t const colourPlanes = static_cast<int32_t>(colour.size());
    // Growing comes before the clip to the layer, so that the area is covered by planes. A layer
    // with locked transparency is not grown, because the new pixels could not become visible.
    if (!layer.locks.transparency)
        layer.ExtendTo(area, colourPlanes, content.Depth());
    // Still possible here when the transparency is locked and the layer had no pixels to begin
    // with.
    if (layer.pixels.IsEmpty())
        return;
    CPixelRect const within = WithinLayer(area, layer);
    if (within.IsEmpty())
        return;
    // The rectangle shortcut holds only for an unlocked fill at full opacity, as any other fill
    // could leave values between clear and opaque or must not touch the transparency.
    std::optional<CPixelRect> const opaque =
        layer.locks.transparency || opacity != 1.0 ? std::nullopt : TransparencyAfter(content, layer, within, true);
    ByDepth<FillLoop>(layer.pixels.Depth(), content, layer, within, colour, opacity, opaque.has_value());
    // This completes the fill: the row loop was told to leave the transparency alone, so without
    // this step the newly filled pixels would keep their old transparency.
    if (opaque)
        layer.pixels.FillArea(layer.pixels.PlaneCount() - 1, *opaque, 1.0, 0.0);
}

void CLayerPixels::FillBackground(CDocumentContent& content, std::vector<double> const& colour,
                                  double opacity)
{
    // Limited by both counts, since the index is used in the colour and in the canvas planes
    // alike.
    int32_t const colourPlanes = std::min(static_cast<int32_t>(colour.size()), content.pixels.PlaneCount());
    for (int32_t y = 0; y < content.Height(); ++y)
        for (int32_t x = 0; x < content.Width(); ++x)
        {
            if (!IsPicked(content, x, y))
                continue;
            for (int32_t plane = 0; plane < colourPlanes; ++plane)
            {
                // The old value is mixed in by the rest of the opacity: a colour of 1 at 0.25 over
                // 0.2 gives 0.25 + 0.15 = 0.4.
                double const old = content.pixels.Get(plane, x, y);
                content.pixels.Set(plane, x, y,
                                   opacity * colour[static_cast<std::size_t>(plane)] + (1.0 - opacity) * old);
            }
        }
}

void CLayerPixels::ClearLayer(CDocumentContent const& content, CHostLayer& layer)
{
    // An empty selection means no clearing here, whereas FillLayer and IsPicked take it to mean
    // every pixel.
    if (layer.pixels.IsEmpty() || content.selection.IsEmpty())
        return;
    CPixelRect const within = WithinLayer(content.SelectionBounds(), layer);
    if (within.IsEmpty())
        return;
    // When the cleared part leaves one opaque rectangle, recording that rectangle is the whole job
    // and no row is visited.
    if (std::optional<CPixelRect> const opaque = TransparencyAfter(content, layer, within, false))
    {
        layer.pixels.FillArea(layer.pixels.PlaneCount() - 1, *opaque, 1.0, 0.0);
        return;
    }
    ByDepth<ClearLoop>(layer.pixels.Depth(), content, layer, within);
}

void CLayerPixels::CompositeOnto(CHostLayer const& layer, CHostLayer& below, int32_t colourPlanes)
{
    // A hidden or empty layer adds nothing, and the one below is not even grown.
    if (layer.pixels.IsEmpty() || !layer.visible)
        return;
    // Growing may move below.left and below.top and change its planes, so every value derived from
    // `below` is read after this call. It also guarantees that bx and by fall inside its planes.
    below.ExtendTo(layer.Extent(), colourPlanes, layer.pixels.Depth());
    int32_t const alpha = layer.pixels.PlaneCount() - 1;
    int32_t const belowAlpha = below.pixels.PlaneCount() - 1;
    double const opacity = layer.opacity / 100.0;
    for (int32_t py = 0; py < layer.pixels.Height(); ++py)
        for (int32_t px = 0; px < layer.pixels.Width(); ++px)
        {
            double const a = layer.pixels.Get(alpha, px, py) * opacity;
            // Skipping these pixels also keeps `out` above zero for the division below.
            if (a <= 0.0)
                continue;
            int32_t const bx = layer.left + px - below.left;
            int32_t const by = layer.top + py - below.top;
            double const under = below.pixels.Get(belowAlpha, bx, by);
            // The usual "over" rule: a = 0.5 above a transparency of 0.5 gives 0.75. A layer value
            // of 1 over 0 then becomes 0.5 / 0.75, about 0.67, because colours are stored without
            // their transparency multiplied in.
            double const out = a + (1.0 - a) * under;
            for (int32_t plane = 0; plane < alpha && plane < belowAlpha; ++plane)
            {
                double const value = (a * layer.pixels.Get(plane, px, py) +
                                      (1.0 - a) * under * below.pixels.Get(plane, bx, by)) /
                                     out;
                below.pixels.Set(plane, bx, by, value);
            }
            below.pixels.Set(belowAlpha, bx, by, out);
        }
}

void CLayerPixels::CompositeOntoCanvas(CHostLayer const& layer, CPixelPlanes& pixels, int32_t colourPlanes)
{
    if (layer.pixels.IsEmpty() || !layer.visible)
        return;
    // The layer's last plane is its transparency and is not painted as a colour, hence the minus
    // one.
    int32_t const planes = std::min({colourPlanes, layer.pixels.PlaneCount() - 1, pixels.PlaneCount()});
    // The layer's pixels that lie on the canvas.
    CPixelRect const span{static_cast<int32_t>(std::clamp<int64_t>(-int64_t{layer.left}, 0, layer.pixels.Width())),
                          static_cast<int32_t>(std::clamp<int64_t>(-int64_t{layer.top}, 0, layer.pixels.Height())),
                          static_cast<int32_t>(std::clamp<int64_t>(int64_t{pixels.Width()} - layer.left, 0, layer.pixels.Width())),
                          static_cast<int32_t>(std::clamp<int64_t>(int64_t{pixels.Height()} - layer.top, 0, layer.pixels.Height()))};
    // The clamps give the visible part: a layer 50 wide at left = -20 on a canvas 100 wide yields
    // columns 20..50, and at left = 200 it yields 0..0, which is empty. They work in 64 bits so
    // that extreme offsets cannot overflow.
    if (span.IsEmpty() || planes <= 0)
        return;
    // The typed loop reads both sides as the same sample type, so differing depths have to go
    // through Get and Set, which work on scaled values.
    if (layer.pixels.Depth() == pixels.Depth())
    {
        ByDepth<PaintLoop>(pixels.Depth(), layer, pixels, planes, span);
        return;
    }
    int32_t const alpha = layer.pixels.PlaneCount() - 1;
    double const opacity = layer.opacity / 100.0;
    for (int32_t py = span.top; py < span.bottom; ++py)
        for (int32_t px = span.left; px < span.right; ++px)
        {
            double const a = layer.pixels.Get(alpha, px, py) * opacity;
            if (a <= 0.0)
                continue;
            int32_t const x = layer.left + px;
            int32_t const y = layer.top + py;
            for (int32_t plane = 0; plane < planes; ++plane)
                pixels.Set(plane, x, y, a * layer.pixels.Get(plane, px, py) + (1.0 - a) * pixels.Get(plane, x, y));
        }
}

void CLayerPixels::Scale(CHostLayer& layer, int32_t width, int32_t height)
{
    CPixelRect const bounds = layer.Bounds();
    // Nothing to scale, or a size without pixels: the layer stays as it was.
    if (bounds.IsEmpty() || width <= 0 || height <= 0)
        return;
    std::vector<double> const fills(static_cast<std::size_t>(layer.pixels.PlaneCount()), 0.0);
    CPixelPlanes const inside =
        layer.pixels.Cropped(CPixelRect{bounds.left - layer.left, bounds.top - layer.top,
                                        bounds.right - layer.left, bounds.bottom - layer.top},
                             fills);
    // Kept as a fraction so that an odd size does not shift the centre: bounds of 10..21 have
    // their centre at 15.5.
    double const centreX = (bounds.left + bounds.right) / 2.0;
    double const centreY = (bounds.top + bounds.bottom) / 2.0;
    layer.pixels = inside.Resampled(width, height);
    // The position follows from the centre and the new size: bounds of 10..30 scaled to a width of
    // 50 start at 20 - 25 = -5.
    layer.left = CPixelUnits::Round(centreX - width / 2.0);
    layer.top = CPixelUnits::Round(centreY - height / 2.0);
}

void CLayerPixels::Rotate(CHostLayer& layer, double degrees, double pivotX, double pivotY)
{
    CPixelRect const bounds = layer.Bounds();
    if (bounds.IsEmpty())
        return;
    // Zero in every plane, the transparency included, so the corners that the turn uncovers come
    // out clear.
    std::vector<double> const fills(static_cast<std::size_t>(layer.pixels.PlaneCount()), 0.0);
    CPixelPlanes const inside =
        layer.pixels.Cropped(CPixelRect{bounds.left - layer.left, bounds.top - layer.top,
                                        bounds.right - layer.left, bounds.bottom - layer.top},
                             fills);
    double const radians = degrees * std::numbers::pi / 180.0;
    // The offset of the bounds' centre from the pivot. Only this centre is turned about the pivot;
    // the pixels are turned on their own and then placed around it.
    double const dx = (bounds.left + bounds.right) / 2.0 - pivotX;
    double const dy = (bounds.top + bounds.bottom) / 2.0 - pivotY;
    // Clockwise on the screen, where y grows downwards.
    double const centreX = pivotX + dx * std::cos(radians) - dy * std::sin(radians);
    // With 90 degrees, a centre 10 pixels to the right of the pivot (dx = 10, dy = 0) ends up 10
    // pixels below it.
    double const centreY = pivotY + dx * std::sin(radians) + dy * std::cos(radians);
    layer.pixels = inside.Rotated(degrees, fills);
    // Must come after the new pixels are assigned, because turned planes can differ in size from
    // the cropped ones and the position depends on that size.
    layer.left = CPixelUnits::Round(centreX - layer.pixels.Width() / 2.0);
    layer.top = CPixelUnits::Round(centreY - layer.pixels.Height() / 2.0);
}

CHostLayer CLayerPixels::LayerOfBackground(CDocumentContent const& content)
{
    CHostLayer layer;
    int32_t const colourPlanes = CDocumentContent::ColourPlanes(content.mode);
    // One plane more than the colours need: the last one becomes the layer's transparency, where
    // the rest of the code looks for it.
    layer.pixels = CPixelPlanes(content.Width(), content.Height(), colourPlanes + 1, content.Depth());
    for (int32_t plane = 0; plane < colourPlanes; ++plane)
        layer.pixels.CopyPlaneFrom(plane, content.pixels, plane);
    // An extra canvas plane counts as transparency only when the content says so; otherwise it is
    // left out and the layer becomes opaque everywhere.
    if (content.transparency && content.pixels.PlaneCount() > colourPlanes)
        layer.pixels.CopyPlaneFrom(colourPlanes, content.pixels, colourPlanes);
    else
        layer.pixels.Fill(colourPlanes, 1.0);
    return layer;
}

} // namespace Host
