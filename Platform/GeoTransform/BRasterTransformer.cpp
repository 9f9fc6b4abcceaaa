/*
 * Reprojects a raster onto a north-up grid in the target system. Initialize checks the set-up,
 * finds the extent by converting sample points, snaps it to the resolution and gives the
 * destination layer its size and georeference; Process refuses to run before that. Process then
 * goes down the destination in strips. ProcessPart finds the source box a strip needs and halves
 * the strip while that box is too large, then loads the box and has ResamplePart share the work
 * out among the pool's threads. Run holds what these steps share during one call of Process.
 */
#include "Platform/GeoTransform/BRasterTransformer.h"

#include "Platform/GeoTransform/BCoordinateGrid.h"
#include "Platform/GeoTransform/BPixelMapping.h"
#include "Platform/GeoTransform/BRasterTransformerException.h"
#include "Platform/GeoTransform/BRowResampler.h"
#include "Platform/GeoTransform/BTargetDomain.h"
#include "Platform/GeoTransform/BThreadPool.h"
#include "Platform/RezIvur/BPixelAccessor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace GeoTransform
{
namespace
{
constexpr wchar_t kInitializeLocation[] = L"BRasterTransformer::Initialize";
constexpr wchar_t kProcessLocation[] = L"BRasterTransformer::Process";
// Points along each edge of the outline, and per side of the interior lattice.
constexpr int kOutlinePoints = 256;
constexpr int kInteriorPoints = 17;
// Points round the globe along each bounded latitude of the target's domain.
constexpr int kDomainEdgePoints = 4 * kOutlinePoints;
// Source pixels an edge point may lie outside the source through rounding.
constexpr double kEdgeTolerance = 1e-6;
// Rounding noise allowed when the extent is snapped to the resolution, in pixels.
constexpr double kSnapTolerance = 1e-6;
// Rows of the coordinate grid made at once: many strips' worth, so that the workers meet at
// fewer barriers over larger batches.
constexpr int kGridWindowRows = 8 * BCoordinateGrid::kCellSize;
// Columns of a row positioned and resampled at once, so that their positions stay in the core's
// first-level cache between the two; also the width of a work item's tile.
constexpr int kColumnsPerChunk = 256;
// Rows of a work item's tile where the grid is not separable.
constexpr int kTileRows = 8;
constexpr std::int64_t kMinimumSourceBoxCap = std::int64_t(16) * 1024 * 1024;

[[noreturn]] void Refuse(wchar_t const* location, wchar_t const* why)
{
    throw BRasterTransformerException(RezIvur::BString(location), RezIvur::BString(why));
}

// Pixels added round a footprint so that the kernel's neighbours are in the loaded box as well. A
// bilinear kernel normally reaches one pixel beyond the position and a cubic one two; the margin
// is one more than that. A new resampling type with a wider reach needs its own case here.
int KernelMargin(EResamplingType type)
{
    switch (type)
    {
    case kBilinear:
        return 2;
    case kBicubic:
        return 3;
    default:
        return 1;
    }
}

// floor(value) as an int inside [low, high]; NaN gives low.
int FloorInside(double value, int low, int high)
{
    // The negated test is what catches NaN. Both limits are applied before the cast, because
    // converting a double outside int's range is undefined.
    if (!(value > low))
        return low;
    if (value >= high)
        return high;
    return static_cast<int>(std::floor(value));
}

// Marks the background of the row the resampler did last, from destination column `left` of row `y`.
// Each worker marks its own pixels while it writes them, so that the marking is shared out too.
void MarkBackground(RezIvur::BImageWrite& writer, BRowResampler const& resampler, int left, int y)
{
    // This runs on the pool's threads, so SetBackground has to accept calls from several threads
    // at once, for different pixels.
    for (BRowResampler::BackgroundRun const& pixels : resampler.GetBackground())
        for (int column = left + pixels.start; column < left + pixels.start + pixels.count; ++column)
            writer.SetBackground(static_cast<unsigned int>(column), static_cast<unsigned int>(y));
}

// Buffers that belong to one worker and are found by its number, so they need no lock. They live
// as long as the Run, so later items reuse the memory.
struct WorkerScratch
{
    std::vector<double> sourceX;
    std::vector<double> sourceY;
    BRowResampler resampler;
};
} // namespace

// The state of one call of Process. mappings and scratch have one entry per pool thread; a PROJ
// context must not be used by two threads at once, so the workers cannot share a mapping.
struct BRasterTransformer::Run
{
    Run(int width, int height, unsigned int threads) : pool(threads), grid(width, height) {}

    RezIvur::BImageRead* reader = nullptr;
    RezIvur::BImageWrite* writer = nullptr;
    int sourceWidth = 0;
    int sourceHeight = 0;
    unsigned int planes = 0;
    unsigned int depth = 0;
    double maximum = 0.0;
    BThreadPool pool;
    BCoordinateGrid grid;
    BCoordinateGrid::Mappings mappings;
    std::vector<WorkerScratch> scratch;
};

BRasterTransformer::BRasterTransformer(RezIvur::BCoordTransformSettings const& settings) : m_settings(settings) {}

BRasterTransformer::~BRasterTransformer() = default;

// Allows four source pixels per destination pixel, but at least 16,777,216. A strip of 100,000
// pixels therefore gets 16,777,216, and one of 10,000,000 gets 40,000,000.
std::int64_t BRasterTransformer::GetSourceBoxCap(std::int64_t blockPixels)
{
    return std::max(4 * blockPixels, kMinimumSourceBoxCap);
}

// Checks in an order in which each test can rely on the ones before it: the georeference is read
// only once the layer is known, and a transform or system is dereferenced only after its Has call.
// The cast gives null both for no source and for one that is not a raster layer.
void BRasterTransformer::CheckSetUp(RezIvur::BRasterLayer const*& source) const
{
    source = dynamic_cast<RezIvur::BRasterLayer const*>(m_source.get());
    if (source == nullptr || !source->GetImage() || source->GetRasterWidth() <= 0 || source->GetRasterHeight() <= 0)
        Refuse(kInitializeLocation, L"The source has no image.");
    RezIvur::BGeoReference const& georeference = source->GetGeoReference();
    if (!georeference.HasMathTransform() || !georeference.GetMathTransform()->IsValid())
        Refuse(kInitializeLocation, L"The source has no georeference.");
    if (!georeference.HasCoordSys() || !georeference.GetCoordSys()->IsValid())
        Refuse(kInitializeLocation, L"The source has no coordinate system.");
    if (!m_target || !m_target->IsValid())
        Refuse(kInitializeLocation, L"There is no target coordinate system.");
    if (!m_destinationLayer)
        Refuse(kInitializeLocation, L"There is no destination layer.");
}

void BRasterTransformer::ResolveResolution(double& resolutionX, double& resolutionY) const
{
    resolutionX = m_resolutionX;
    resolutionY = m_resolutionY;
    // For a geodetic target the result is in degrees. resolutionY is divided by the factor to
    // metres at the central latitude, and resolutionX is derived from it, because a degree of
    // longitude shrinks with the cosine: at latitude 60 a resolutionY of 0.001 gives a resolutionX
    // of 0.002. m_resolutionX plays no part in this case.
    if (m_target->GetType() == RezIvur::BCoordSys::kGeodeticCoordSys)
    {
        double const latitude = m_centralLatitude;
        // Excluding the poles keeps the cosine used as a divisor above zero.
        if (!std::isfinite(latitude) || latitude <= -90.0 || latitude >= 90.0)
            Refuse(kInitializeLocation, L"The central latitude must lie between -90 and 90 degrees.");
        if (!std::isfinite(resolutionY) || resolutionY <= 0.0)
            Refuse(kInitializeLocation, L"The resolution must be a positive number.");
        resolutionY /= m_target->GetToMeterFactor(latitude);
        resolutionX = resolutionY / std::cos(latitude * M_PI / 180.0);
    }
    if (!std::isfinite(resolutionX) || resolutionX <= 0.0 || !std::isfinite(resolutionY) || resolutionY <= 0.0)
        Refuse(kInitializeLocation, L"The resolution must be a positive number.");
}

// The caller's own transforms come first; without them, equal systems give an empty list, which
// BPixelMapping treats as no conversion, and otherwise one transform is made here. The list holds
// bare pointers that this class does not destroy, so m_transforms and m_ownTransform must stay
// alive until Process has cloned the operations for its workers.
std::vector<PJ*> BRasterTransformer::ResolveOperations(RezIvur::BGeoReference const& georeference)
{
    std::vector<PJ*> operations;
    m_ownTransform.reset();
    if (!m_transforms.empty())
    {
        for (auto const& transform : m_transforms)
        {
            if (!transform || !transform->IsValid())
                Refuse(kInitializeLocation, L"A coordinate transform is not valid.");
            operations.push_back(transform->GetOperation());
        }
        return operations;
    }
    if (*georeference.GetCoordSys() == *m_target)
        return operations;
    m_ownTransform = std::make_unique<RezIvur::BCoordTransform>(georeference.GetCoordSys(), m_target, m_settings, true);
    if (!m_ownTransform->IsValid())
        Refuse(kInitializeLocation, L"No coordinate transform leads to the target system.");
    operations.push_back(m_ownTransform->GetOperation());
    return operations;
}

// Collects source world points whose images will span the extent. The outline gives 4 x 257 points
// and the interior 17 x 17, since under a projection an extreme can fall inside the raster, for
// instance when it contains a pole. Points that cannot be converted or lie outside the clip are
// left out, so the result may be empty.
std::vector<RezIvur::BPoint> BRasterTransformer::SampleSourceWorld(BPixelMapping const& mapping, int width,
                                                                   int height) const
{
    std::vector<RezIvur::BPoint> world;
    auto addPixel = [&](double column, double row) {
        double x = column, y = row;
        if (!mapping.SourcePixelToSourceWorld(x, y))
            return;
        if (m_outputArea.HasClip() && !m_outputArea.GetClip().Contains(RezIvur::BPoint(x, y)))
            return;
        world.emplace_back(x, y);
    };
    for (int i = 0; i <= kOutlinePoints; ++i)
    {
        double const t = static_cast<double>(i) / kOutlinePoints;
        addPixel(t * width, 0.0);
        addPixel(t * width, height);
        addPixel(0.0, t * height);
        addPixel(width, t * height);
    }
    for (int i = 0; i < kInteriorPoints; ++i)
        for (int j = 0; j < kInteriorPoints; ++j)
            addPixel((i + 0.5) / kInteriorPoints * width, (j + 0.5) / kInteriorPoints * height);
    // If the clip lies wholly inside the source, no outline point of the source falls within it,
    // and the lattice points that do would miss its edges. The clip's own edges supply the true
    // limits.
    if (m_outputArea.HasClip())
    {
        // The clip's own outline and interior, where they lie on the source.
        RezIvur::BRect const& clip = m_outputArea.GetClip();
        auto addWorld = [&](double x, double y) {
            if (IsOnSource(mapping, x, y, width, height))
                world.emplace_back(x, y);
        };
        for (int i = 0; i <= kOutlinePoints; ++i)
        {
            double const t = static_cast<double>(i) / kOutlinePoints;
            double const x = clip.GetMinX() + t * clip.GetWidth(), y = clip.GetMinY() + t * clip.GetHeight();
            addWorld(x, clip.GetMinY());
            addWorld(x, clip.GetMaxY());
            addWorld(clip.GetMinX(), y);
            addWorld(clip.GetMaxX(), y);
        }
        for (int i = 0; i < kInteriorPoints; ++i)
            for (int j = 0; j < kInteriorPoints; ++j)
                addWorld(clip.GetMinX() + (i + 0.5) / kInteriorPoints * clip.GetWidth(),
                         clip.GetMinY() + (j + 0.5) / kInteriorPoints * clip.GetHeight());
    }
    return world;
}

bool BRasterTransformer::IsOnSource(BPixelMapping const& mapping, double x, double y, int width, int height) const
{
    if (m_outputArea.HasClip() && !m_outputArea.GetClip().Contains(RezIvur::BPoint(x, y)))
        return false;
    double column = x, row = y;
    if (!mapping.SourceWorldToSourcePixel(column, row))
        return false;
    // The tolerance is in source pixels. Without it, a point taken exactly on the source's edge
    // could be lost through rounding on its way back.
    return column >= -kEdgeTolerance && column <= width + kEdgeTolerance && row >= -kEdgeTolerance &&
           row <= height + kEdgeTolerance;
}

// Takes the bounding rectangle of the converted samples, so its accuracy depends on how densely
// SampleSourceWorld samples. Samples that fail to convert are dropped, and only when none remain
// is the whole job refused.
RezIvur::BRect BRasterTransformer::ComputeExtent(BPixelMapping const& mapping, int width, int height) const
{
    std::vector<RezIvur::BPoint> target;
    for (RezIvur::BPoint const& point : SampleSourceWorld(mapping, width, height))
    {
        double x = point.GetX(), y = point.GetY();
        if (mapping.SourceWorldToTargetWorld(x, y))
            target.emplace_back(x, y);
    }
    // Where the target holds only over some latitudes, the extent ends at their edges: the samples
    // beyond go, and the edges' own points that lie on the source come in.
    BTargetDomain const domain(m_target);
    domain.KeepInside(target);
    for (RezIvur::BPoint const& edge : domain.GetEdgePoints(kDomainEdgePoints))
    {
        double x = edge.GetX(), y = edge.GetY();
        if (mapping.TargetWorldToSourceWorld(x, y) && IsOnSource(mapping, x, y, width, height))
            target.push_back(edge);
    }
    if (target.empty())
        Refuse(kInitializeLocation, L"No part of the source can be converted to the target system.");
    // Starts as the first point alone, with no width or height, so that only real points can
    // stretch it.
    RezIvur::BRect extent(target.front().GetX(), target.front().GetX(), target.front().GetY(), target.front().GetY());
    for (RezIvur::BPoint const& point : target)
        extent.Include(point);
    return extent;
}

void BRasterTransformer::Initialize()
{
    // Cleared first and set again only at the end, so that after a refusal half way Process will
    // not run on a partly updated state.
    m_initialized = false;
    RezIvur::BRasterLayer const* source = nullptr;
    CheckSetUp(source);
    double resolutionX = 0.0, resolutionY = 0.0;
    ResolveResolution(resolutionX, resolutionY);
    RezIvur::BGeoReference const& georeference = source->GetGeoReference();
    m_operations = ResolveOperations(georeference);

    BPixelMapping const mapping(m_operations, *georeference.GetMathTransform());
    RezIvur::BRect const extent = ComputeExtent(mapping, source->GetRasterWidth(), source->GetRasterHeight());

    // Edges are moved outwards to whole multiples of the resolution, so that outputs of equal
    // resolution share one lattice. With resolution 10 and x from 1003 to 1047, the columns run
    // from 100 to 105, giving a width of 5 and an origin of 1000. The tolerance keeps a value such
    // as 105.0000000001 from adding a column.
    double const firstColumn = std::floor(extent.GetMinX() / resolutionX + kSnapTolerance);
    double lastColumn = std::ceil(extent.GetMaxX() / resolutionX - kSnapTolerance);
    double const firstRow = std::floor(extent.GetMinY() / resolutionY + kSnapTolerance);
    double lastRow = std::ceil(extent.GetMaxY() / resolutionY - kSnapTolerance);
    // An extent without width or height, such as a single point on a lattice line, still gets one
    // column and one row.
    lastColumn = std::max(lastColumn, firstColumn + 1.0);
    lastRow = std::max(lastRow, firstRow + 1.0);
    double const width = lastColumn - firstColumn, height = lastRow - firstRow;
    double constexpr kLargestSide = std::numeric_limits<std::int32_t>::max();
    // Tested while the sides are still doubles, because casting a larger value to int would be
    // undefined.
    if (!std::isfinite(width) || !std::isfinite(height) || width > kLargestSide || height > kLargestSide)
        Refuse(kInitializeLocation, L"The destination would have a side of more than 32 bits.");

    m_width = static_cast<int>(width);
    m_height = static_cast<int>(height);
    m_originX = firstColumn * resolutionX;
    // The origin is the top edge, hence the last row; the affine transform then steps down with
    // -resolutionY.
    m_originY = lastRow * resolutionY;
    std::unique_ptr<RezIvur::BMathTransform> const affine(
        RezIvur::BMathTransform::CreateAffine(resolutionX, 0.0, m_originX, 0.0, -resolutionY, m_originY));
    if (!affine)
        Refuse(kInitializeLocation, L"The destination grid is not valid.");
    RezIvur::BGeoReference destination;
    destination.SetCoordSys(m_target);
    destination.SetMathTransform(*affine);
    m_destinationLayer->SetGeoReference(destination);
    m_destinationLayer->SetRasterSize(m_width, m_height);
    m_resolutionX = resolutionX;
    m_resolutionY = resolutionY;
    m_initialized = true;
}

// Counts capacities rather than sizes, since that is the memory held. It reads the workers'
// scratch without a lock, so it may run only when no item is in progress.
void BRasterTransformer::NoteWorkingBytes(Run const& run)
{
    std::size_t bytes = run.grid.GetMemoryBytes();
    for (WorkerScratch const& scratch : run.scratch)
        bytes += (scratch.sourceX.capacity() + scratch.sourceY.capacity()) * sizeof(double) +
                 scratch.resampler.GetMemoryBytes();
    m_peakWorkingBytes = std::max(m_peakWorkingBytes, bytes);
}

// Expects the box to be loaded in the reader and the part to be open in the writer. An empty box
// means no source is needed: the planes passed on are null and the block keeps its default edges,
// but the image size is still set.
void BRasterTransformer::ResamplePart(Run& run, RezIvur::BIntRect const& part, RezIvur::BIntRect const& box)
{
    unsigned int const bytesPerSample = (run.depth + 7) / 8;
    BSourceBlock block;
    std::vector<unsigned char*> sourcePlanes;
    if (!box.IsEmpty())
    {
        std::size_t const stride = run.reader->GetRowStride();
        // The resampler counts the stride in samples, so it has to be a whole number of them.
        if (stride % bytesPerSample != 0 || stride < static_cast<std::size_t>(box.GetWidth()) * bytesPerSample)
            Refuse(kProcessLocation, L"The source's row stride does not fit its block.");
        sourcePlanes = run.reader->GetBuffers();
        if (sourcePlanes.size() < run.planes ||
            std::any_of(sourcePlanes.begin(), sourcePlanes.begin() + run.planes, [](auto* p) { return !p; }))
            Refuse(kProcessLocation, L"The source has fewer planes than it describes.");
        block.left = box.left;
        block.right = box.right;
        block.top = box.top;
        block.bottom = box.bottom;
        block.strideSamples = static_cast<std::ptrdiff_t>(stride / bytesPerSample);
    }
    block.imageWidth = run.sourceWidth;
    block.imageHeight = run.sourceHeight;

    std::vector<unsigned char*> const destinationPlanes = run.writer->GetBuffers();
    std::size_t const destinationStride = run.writer->GetRowStride();
    if (destinationPlanes.size() < run.planes ||
        std::any_of(destinationPlanes.begin(), destinationPlanes.begin() + run.planes, [](auto* p) { return !p; }) ||
        destinationStride < static_cast<std::size_t>(part.GetWidth()) * bytesPerSample)
        Refuse(kProcessLocation, L"The destination block has fewer planes or a shorter stride than it needs.");

    unsigned char const* const* const inPlanes = sourcePlanes.empty() ? nullptr : sourcePlanes.data();
    int const rows = part.GetHeight();
    int const columns = part.GetWidth();
    // A work item is a tile of a chunk of columns by a few rows, resampled down its rows, so that
    // the source pixels that neighbouring rows read stay in the core's caches; the tiles are small
    // and many, so that the workers finish together however unevenly the pixels cost. Where the
    // grid is separable, each destination row reads the source along a row and gains nothing from
    // its neighbours: an item is then a band of whole rows, whose long runs keep the processor's
    // prefetching going (rows of a power-of-two width stacked in a tile also evict each other from
    // the caches; measured: tiles took half as long again there).
    int const chunk = std::min(columns, kColumnsPerChunk);
    // For a part of 1000 x 100 pixels in tiles, there are 4 chunks, the last 232 wide, and 13
    // bands of 8 rows, so 52 items. Item 6 is band 1, chunk 2: rows 8 to 15, columns 512 to 767.
    // With whole rows and 4 threads, an item has 100 / 16 = 6 rows, which makes 17 bands of one
    // tile each.
    int const chunks = (columns + chunk - 1) / chunk;
    bool const wholeRows = run.grid.IsSeparable(part.top, part.bottom);
    int const rowsPerItem =
        wholeRows ? std::max(1, rows / static_cast<int>(4 * run.pool.GetThreadCount())) : std::min(rows, kTileRows);
    int const chunksPerItem = wholeRows ? chunks : 1;
    int const bands = (rows + rowsPerItem - 1) / rowsPerItem;
    int const tiles = (chunks + chunksPerItem - 1) / chunksPerItem;
    // The items use this method's locals by reference, so the pool must have finished them before
    // the call returns. Items write separate rows or columns of the destination and so do not
    // collide.
    run.pool.Run(static_cast<std::size_t>(bands) * static_cast<std::size_t>(tiles), [&](std::size_t item,
                                                                                         unsigned int worker) {
        WorkerScratch& scratch = run.scratch[worker];
        scratch.sourceX.resize(static_cast<std::size_t>(chunk));
        scratch.sourceY.resize(static_cast<std::size_t>(chunk));
        int const first = static_cast<int>(item) / tiles * rowsPerItem;
        int const last = std::min(rows, first + rowsPerItem);
        int const firstChunk = static_cast<int>(item) % tiles * chunksPerItem;
        int const lastChunk = std::min(chunks, firstChunk + chunksPerItem);
        for (int column = firstChunk; column < lastChunk; ++column)
        {
            int const start = column * chunk;
            int const count = std::min(chunk, columns - start);
            for (int row = first; row < last; ++row)
            {
                // The grid takes positions in the whole destination, while the byte offset below
                // counts from the part's own corner. For a part that starts at column 512, chunk 1
                // is asked for from column 768 but written from sample 256.
                run.grid.FillRow(part.top + row, part.left + start, part.left + start + count - 1,
                                 scratch.sourceX.data(), scratch.sourceY.data());
                BRowPlanes const planes{inPlanes, destinationPlanes.data(), run.planes,
                                        static_cast<std::size_t>(row) * destinationStride +
                                            static_cast<std::size_t>(start) * bytesPerSample,
                                        run.depth};
                scratch.resampler.Resample(m_resamplingType, scratch.sourceX.data(), scratch.sourceY.data(), count,
                                           block, planes, run.maximum);
                MarkBackground(*run.writer, scratch.resampler, part.left + start, part.top + row);
            }
        }
    });
    NoteWorkingBytes(run);
}

// Handles one rectangle of the destination, splitting itself in two as long as the source box
// exceeds the cap. A single pixel is processed whatever its box, which ends the recursion. Each
// final piece is loaded, begun, resampled and ended before the next, so only one source block is
// in use at a time.
bool BRasterTransformer::ProcessPart(Run& run, RezIvur::BIntRect const& part, std::int64_t cap)
{
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    RezIvur::BIntRect box;
    // Without a footprint the box stays empty: nothing is loaded, but the part is still written.
    if (run.grid.GetFootprint(part, minX, maxX, minY, maxY))
    {
        int const margin = KernelMargin(m_resamplingType);
        // With bilinear's margin of 2, a footprint from 10.7 to 20.2 becomes columns 8 to 22.
        // Limiting the values before the margin is applied keeps far-off positions from
        // overflowing, and the lines below cut the box to the image.
        box.left = FloorInside(minX, -margin, run.sourceWidth + margin) - margin;
        box.right = FloorInside(maxX, -margin, run.sourceWidth + margin) + margin;
        box.top = FloorInside(minY, -margin, run.sourceHeight + margin) - margin;
        box.bottom = FloorInside(maxY, -margin, run.sourceHeight + margin) + margin;
        box.left = std::max(box.left, 0);
        box.top = std::max(box.top, 0);
        box.right = std::min(box.right, run.sourceWidth - 1);
        box.bottom = std::min(box.bottom, run.sourceHeight - 1);
        if (box.IsEmpty())
            box = RezIvur::BIntRect{};
    }
    if (box.GetPixelCount() > cap && part.GetPixelCount() > 1)
    {
        RezIvur::BIntRect first = part, second = part;
        // Cuts the longer side, which has at least two pixels here, so neither half is empty.
        // Columns 0 to 999 become 0 to 499 and 500 to 999.
        if (part.GetWidth() >= part.GetHeight())
            first.right = (second.left = part.left + part.GetWidth() / 2) - 1;
        else
            first.bottom = (second.top = part.top + part.GetHeight() / 2) - 1;
        return ProcessPart(run, first, cap) && ProcessPart(run, second, cap);
    }
    if (!box.IsEmpty() && !run.reader->Load(box))
        return false;
    if (!run.writer->BeginBlock(part))
        return false;
    ResamplePart(run, part, box);
    return run.writer->EndBlock();
}

// Throws when the set-up is unsuitable, and returns false when reading or writing fails or the
// progress reporter asks to stop. In that last case the strips already written stay in the
// destination.
bool BRasterTransformer::Process()
{
    if (!m_initialized)
        Refuse(kProcessLocation, L"The transformer has not been initialised.");
    auto const* source = dynamic_cast<RezIvur::BRasterLayer const*>(m_source.get());
    auto* reader = source ? dynamic_cast<RezIvur::BImageRead*>(source->GetImage().get()) : nullptr;
    auto* writer = dynamic_cast<RezIvur::BImageWrite*>(m_destinationLayer->GetImage().get());
    if (reader == nullptr || writer == nullptr)
        Refuse(kProcessLocation, L"The source cannot be read or the destination cannot be written.");
    std::unique_ptr<RezIvur::BPixelAccessor> const accessor(reader->CreatePixelAccessor());
    if (!accessor)
        return false;
    RezIvur::BPixelDescriptor const descriptor = reader->GetPixelDescriptor();
    unsigned int const depth = descriptor.GetBitsPerSample();
    if (depth != 8 && depth != 16 && depth != 32)
        Refuse(kProcessLocation, L"The source's samples are not of 8, 16 or 32 bits.");
    if (!writer->BeginWrite(m_width, m_height, descriptor.GetBitsPerPixel(), descriptor.GetChannels(), 0, 0, nullptr,
                            descriptor.GetColorSpace(), nullptr))
        return false;
    // Asked again after BeginWrite, because the writer may keep a format of its own. The
    // resampling writes with the source's depth and plane count, so a mismatch would put samples
    // in the wrong places.
    RezIvur::BPixelDescriptor const written = writer->GetPixelDescriptor();
    if (written.GetChannels() != descriptor.GetChannels() || written.GetBitsPerSample() != depth)
        Refuse(kProcessLocation, L"The destination's samples do not match the source's.");

    Run run(m_width, m_height, m_threadCount);
    run.reader = reader;
    run.writer = writer;
    run.sourceWidth = source->GetRasterWidth();
    run.sourceHeight = source->GetRasterHeight();
    run.planes = descriptor.GetChannels();
    run.depth = depth;
    run.maximum = accessor->GetMaximumSampleValue();
    run.scratch.resize(run.pool.GetThreadCount());
    for (unsigned int worker = 0; worker < run.pool.GetThreadCount(); ++worker)
    {
        // Made here on the calling thread, before any worker runs, because cloning reads the
        // shared operations.
        run.mappings.push_back(std::make_unique<BPixelMapping>(m_operations, *source->GetGeoReference().GetMathTransform()));
        run.mappings.back()->SetDestinationGrid(m_originX, m_originY, m_resolutionX, m_resolutionY);
    }
    m_peakWorkingBytes = 0;

    // A strip size of 0 becomes 1, and one above the height becomes the height. With 1000 rows and
    // strips of 300 there are 4 steps, the last of 100 rows.
    int const strip = static_cast<int>(std::clamp<std::uint32_t>(m_stripSize, 1, static_cast<std::uint32_t>(m_height)));
    unsigned long const total = static_cast<unsigned long>((m_height + strip - 1) / strip);
    int preparedBottom = -1;
    for (unsigned long step = 0; step < total; ++step)
    {
        int const top = static_cast<int>(step) * strip;
        int const bottom = std::min(m_height - 1, top + strip - 1);
        // A strip must lie wholly within the prepared rows. If the window were 512 rows and strips
        // 200, the third strip, rows 400 to 599, would run past it, so the grid is prepared afresh
        // from row 400. A strip larger than the window widens it.
        if (bottom > preparedBottom)
        {
            preparedBottom = std::min(m_height - 1, top + std::max(strip, kGridWindowRows) - 1);
            run.grid.Prepare(top, preparedBottom, run.mappings, run.pool);
        }
        std::int64_t const blockPixels = static_cast<std::int64_t>(bottom - top + 1) * m_width;
        // The cap comes from the full strip and is passed on unchanged to its halves, so splitting
        // brings the boxes under it.
        if (!ProcessPart(run, RezIvur::BIntRect{0, m_width - 1, top, bottom}, GetSourceBoxCap(blockPixels)))
        {
            writer->EndWrite();
            return false;
        }
        if (m_progressReporter != nullptr && m_progressReporter->IsTimeToReportProgress(step + 1, total) &&
            !m_progressReporter->Report(step + 1, total))
        {
            // The writer is still closed when the reporter stops the run, but its answer is not
            // used: the result is false either way.
            writer->EndWrite();
            return false;
        }
    }
    return writer->EndWrite();
}

} // namespace GeoTransform
