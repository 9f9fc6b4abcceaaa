/*
 * Finds the smallest rectangle of the canvas that holds the pixels a trim must keep, judged by the
 * document's transparency, by difference from a corner pixel, or by the transparency of the
 * layers. Kept collects the planes to read, then CRowBands hands it bands of rows. Each row is
 * reduced to its first and last kept column, rows are joined into a rectangle for the band, and
 * the bands are joined under a mutex. The depth is resolved once per row, so the sample loops work
 * on one concrete type.
 */
#include "Host/Documents/CTrimBounds.h"

#include "Host/Pixels/CRowBands.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

namespace Host
{

namespace
{

// The first and last column of the kept pixels of the rows seen so far.
struct CColumns
{
    // The starting values describe an empty range: the first Add replaces both, and a `last` still
    // below 0 tells Kept that the row held nothing.
    int32_t first = std::numeric_limits<int32_t>::max();
    int32_t last = -1;

    void Add(int32_t from, int32_t to)
    {
        first = std::min(first, from);
        last = std::max(last, to);
    }
};

template <typename T> T SampleOf(uint8_t const* row, int32_t x)
{
    T raw;
    // Copied bytewise because the row is a plain byte pointer; reading it through a T pointer
    // would break the aliasing rules.
    std::memcpy(&raw, row + static_cast<std::size_t>(x) * sizeof(T), sizeof(T));
    return raw;
}

// Adds the first and last x in [from, to) whose sample is kept, moved by `shift`.
template <typename T, typename Keep>
void AddKept(uint8_t const* row, int32_t from, int32_t to, int32_t shift, Keep const& keep, CColumns& columns)
{
    // Needs from <= to. An empty range or a row with nothing kept leaves at the test below without
    // touching `columns`.
    int32_t first = from;
    while (first < to && !keep(SampleOf<T>(row, first)))
        ++first;
    if (first == to)
        return;
    int32_t last = to - 1;
    // Needs no lower bound, since the first loop has already found a kept sample where this one
    // must stop at the latest.
    while (!keep(SampleOf<T>(row, last)))
        --last;
    columns.Add(first + shift, last + shift);
}

// What each basis keeps, as the samples' values compare: a sample of value above 0 (layers), of a
// value other than 0 (the document's transparency, so that a float that is not a number is kept),
// or of another value than the corner's.
template <typename T> struct CKeeps
{
    // False for a float that is not a number, so such a layer sample counts as invisible, the
    // opposite of NotClear.
    static bool Visible(T raw) { return raw > T{0}; }
    static bool NotClear(T raw) { return !(raw == T{0}); }
};

template <typename T> void AddRow(CDocumentContent const& content, CTrimBounds::EBasis basis, int32_t y, int32_t cornerX,
                                  int32_t cornerY, std::vector<CSharedPlane::Rows> const& rows, CColumns& columns)
{
    CPixelPlanes const& pixels = content.pixels;
    switch (basis)
    {
    case CTrimBounds::EBasis::kTransparency:
        // For this basis Kept stores a single entry, the last plane, so the front is the
        // transparency.
        AddKept<T>(rows.front().Row(y), 0, pixels.Width(), 0, CKeeps<T>::NotClear, columns);
        return;
    case CTrimBounds::EBasis::kCornerColour:
        for (int32_t plane = 0; plane < pixels.PlaneCount(); ++plane)
        {
            T const corner = SampleOf<T>(rows[static_cast<std::size_t>(plane)].Row(cornerY), cornerX);
            // A pixel is kept when at least one plane differs from the corner, so the planes'
            // ranges are joined. Differences at columns 3 to 5 in one plane and at 8 in another
            // give 3 to 8.
            AddKept<T>(rows[static_cast<std::size_t>(plane)].Row(y), 0, pixels.Width(), 0, [corner](T raw) { return raw != corner; },
                       columns);
        }
        return;
    // Layers have their own positions and depths, so Kept sends this basis through
    // AddLayerRowOfDepth instead.
    case CTrimBounds::EBasis::kLayerTransparency:
        break;
    }
}

template <typename T> void AddLayerRow(CHostLayer const& layer, CSharedPlane::Rows const& alpha, int32_t y, int32_t width, CColumns& columns)
{
    // Canvas row to layer row; a layer that does not reach this row adds nothing.
    int32_t const py = y - layer.top;
    if (py < 0 || py >= layer.pixels.Height())
        return;
    // Clips the layer to the canvas. A layer 50 wide at left -20 on a canvas 100 wide gives 0 to
    // 30, read from its own columns 20 to 50 and shifted back by -20. Parts off the canvas
    // therefore never widen the result, and the columns stay at 0 or above, as the empty test on
    // `last` requires.
    int64_t const from = std::max<int64_t>(0, layer.left);
    int64_t const to = std::min<int64_t>(width, int64_t{layer.left} + layer.pixels.Width());
    if (from >= to)
        return;
    AddKept<T>(alpha.Row(py), static_cast<int32_t>(from - layer.left), static_cast<int32_t>(to - layer.left), layer.left,
               CKeeps<T>::Visible, columns);
}

void AddRowOfDepth(int32_t depth, CDocumentContent const& content, CTrimBounds::EBasis basis, int32_t y, int32_t cornerX,
                   int32_t cornerY, std::vector<CSharedPlane::Rows> const& rows, CColumns& columns)
{
    if (depth == 16)
        AddRow<uint16_t>(content, basis, y, cornerX, cornerY, rows, columns);
    else if (depth == 32)
        AddRow<float>(content, basis, y, cornerX, cornerY, rows, columns);
    else
        AddRow<uint8_t>(content, basis, y, cornerX, cornerY, rows, columns);
}

void AddLayerRowOfDepth(CHostLayer const& layer, CSharedPlane::Rows const& alpha, int32_t y, int32_t width, CColumns& columns)
{
    // The depth is asked of the layer, not the document; anything other than 16 or 32 is read as 8
    // bits.
    if (layer.pixels.Depth() == 16)
        AddLayerRow<uint16_t>(layer, alpha, y, width, columns);
    else if (layer.pixels.Depth() == 32)
        AddLayerRow<float>(layer, alpha, y, width, columns);
    else
        AddLayerRow<uint8_t>(layer, alpha, y, width, columns);
}

} // namespace

CPixelRect CTrimBounds::Kept(CDocumentContent const& content, EBasis basis, int32_t cornerX, int32_t cornerY)
{
    CPixelPlanes const& pixels = content.pixels;
    std::vector<CSharedPlane::Rows> rows;
    std::vector<CHostLayer const*> layers;
    std::vector<CSharedPlane::Rows> alphas;
    if (basis == EBasis::kLayerTransparency)
    {
        for (int32_t index = 1; index <= content.layers.Count(); ++index)
        {
            CHostLayer const* layer = content.layers.At(index);
            if (!layer->HasPixels() || layer->pixels.IsEmpty())
                continue;
            // `layers` and `alphas` grow together, so one index serves both in the loop over rows.
            layers.push_back(layer);
            alphas.push_back(layer->pixels.RowsOf(layer->pixels.PlaneCount() - 1));
        }
    }
    else if (basis == EBasis::kTransparency)
        rows.push_back(pixels.RowsOf(pixels.PlaneCount() - 1));
    else
        for (int32_t plane = 0; plane < pixels.PlaneCount(); ++plane)
            rows.push_back(pixels.RowsOf(plane));

    int32_t const width = content.Width();
    // An upper figure for the samples examined in one row: 1000 columns and three planes give
    // 3000. The floor of 1 keeps it above zero when no layer has pixels.
    std::size_t const perRow = static_cast<std::size_t>(width) * std::max<std::size_t>(1, std::max(rows.size(), layers.size()));
    std::mutex mutex;
    // Starts inside out, so the first kept pixel sets all four edges through min and max. When
    // nothing is kept it is returned like this: a 100 by 80 canvas gives left 100, top 80, right
    // 0, bottom 0. Callers have to expect that.
    CPixelRect kept{width, content.Height(), 0, 0};
    CRowBands::Run(content.Height(), perRow,
                   [&](int32_t top, int32_t bottom)
                   {
                       // Each band gathers into its own rectangle, so the lock is taken once per
                       // band instead of once per row.
                       CPixelRect band{width, content.Height(), 0, 0};
                       for (int32_t y = top; y < bottom; ++y)
                       {
                           CColumns columns;
                           if (basis == EBasis::kLayerTransparency)
                               for (std::size_t at = 0; at < layers.size(); ++at)
                                   AddLayerRowOfDepth(*layers[at], alphas[at], y, width, columns);
                           else
                               AddRowOfDepth(pixels.Depth(), content, basis, y, cornerX, cornerY, rows, columns);
                           if (columns.last < 0)
                               continue;
                           band.left = std::min(band.left, columns.first);
                           // Right and bottom are exclusive, hence the added 1.
                           band.right = std::max(band.right, columns.last + 1);
                           band.top = std::min(band.top, y);
                           band.bottom = std::max(band.bottom, y + 1);
                       }
                       // Only `kept` is written by more than one band; everything else captured is
                       // just read. Min and max give the same result in whatever order the bands
                       // finish, and a band with nothing kept changes nothing.
                       std::lock_guard<std::mutex> const lock(mutex);
                       kept.left = std::min(kept.left, band.left);
                       kept.top = std::min(kept.top, band.top);
                       kept.right = std::max(kept.right, band.right);
                       kept.bottom = std::max(kept.bottom, band.bottom);
                   });
    return kept;
}

} // namespace Host
