/*
 * Keeps an image as separate planes of one size and depth, and crops, resizes, turns, flips,
 * compares and converts them. Planes are held by shared pointers, so copying an image or
 * extracting a plane shares samples, and WritablePlane splits off a plane that others still hold
 * before it gives out bytes. A plane may also be a mere description: one sample inside a rectangle
 * and another outside. The geometric operations try to transform that description first and fall
 * back to bytes when it cannot express the result.
 */
#include "Host/Pixels/CPixelPlanes.h"

#include "Host/Pixels/CChannelPlane.h"
#include "Host/Pixels/CRowBands.h"
#include "Host/Pixels/CSampleScale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Host
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

} // namespace

// Negative sizes become 0 and an unsupported depth becomes 8, so the other methods can rely on
// both.
CPixelPlanes::CPixelPlanes(int32_t width, int32_t height, int32_t planes, int32_t depth)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_depth(IsSupportedDepth(depth) ? depth : 8)
{
    // Each plane starts as one zero sample standing for all pixels. BytesPerSample reads m_depth,
    // which the initialiser list has set by now.
    for (int32_t plane = 0; plane < planes; ++plane)
        m_planes.push_back(CSharedPlane::Uniform(m_width, m_height, std::vector<uint8_t>(BytesPerSample(), 0)));
}

bool CPixelPlanes::IsSupportedDepth(int32_t depth)
{
    return depth == 1 || depth == 8 || depth == 16 || depth == 32;
}

std::size_t CPixelPlanes::BytesPerSample() const
{
    switch (m_depth)
    {
    case 16:
        return 2;
    case 32:
        return 4;
    default:
        return 1;
    }
}

uint8_t const* CPixelPlanes::SampleAt(int32_t plane, int32_t x, int32_t y) const
{
    // Widened before multiplying: 50000 x 50000 pixels are 2.5 billion, more than int32_t holds.
    // The position is not checked, so it must lie in the plane.
    std::size_t const offset = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * BytesPerSample();
    return Plane(plane) + offset;
}

// More than a lookup: asking for a writable sample may copy the whole plane. A pointer taken
// earlier from the const overload then still points into the plane the others keep.
uint8_t* CPixelPlanes::SampleAt(int32_t plane, int32_t x, int32_t y)
{
    std::size_t const offset = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * BytesPerSample();
    return WritablePlane(plane) + offset;
}

uint8_t* CPixelPlanes::WritablePlane(int32_t plane)
{
    std::shared_ptr<CSharedPlane>& shared = m_planes[static_cast<std::size_t>(plane)];
    // A count above 1 means that another image or a reader holds the plane, so this image goes on
    // with a copy. `shared` is a reference, so the assignment replaces the entry in m_planes.
    if (shared.use_count() > 1)
        shared = shared->Copy();
    return shared->WritableData();
}

double CPixelPlanes::Get(int32_t plane, int32_t x, int32_t y) const
{
    uint8_t const* sample = m_planes[static_cast<std::size_t>(plane)]->SampleAt(x, y);
    switch (m_depth)
    {
    case 16:
    {
        uint16_t value = 0;
        // Copied rather than cast, because a byte pointer need not be aligned for the wider type.
        std::memcpy(&value, sample, sizeof value);
        return CSampleScale::Value(value, m_depth);
    }
    case 32:
    {
        float value = 0;
        std::memcpy(&value, sample, sizeof value);
        return CSampleScale::Value(value, m_depth);
    }
    default:
        return CSampleScale::Value(*sample, m_depth);
    }
}

// The array has room for the widest sample, a float. The returned size tells how many bytes were
// set; the rest stay untouched.
std::size_t CPixelPlanes::EncodeSample(double value, uint8_t (&bytes)[4]) const
{
    switch (m_depth)
    {
    case 16:
    {
        uint16_t const raw = CSampleScale::Encode<uint16_t>(value, m_depth);
        std::memcpy(bytes, &raw, sizeof raw);
        return sizeof raw;
    }
    case 32:
    {
        float const raw = CSampleScale::Encode<float>(value, m_depth);
        std::memcpy(bytes, &raw, sizeof raw);
        return sizeof raw;
    }
    default:
        bytes[0] = CSampleScale::Encode<uint8_t>(value, m_depth);
        return 1;
    }
}

// The vector is exactly as long as the sample, so two of them can be compared directly, as
// RectangleOf and CroppedDescription do.
std::vector<uint8_t> CPixelPlanes::FillSample(double value) const
{
    uint8_t bytes[4] = {};
    std::size_t const size = EncodeSample(value, bytes);
    return std::vector<uint8_t>(bytes, bytes + size);
}

void CPixelPlanes::Set(int32_t plane, int32_t x, int32_t y, double value)
{
    uint8_t bytes[4] = {};
    std::size_t const size = EncodeSample(value, bytes);
    std::memcpy(SampleAt(plane, x, y), bytes, size);
}

// Puts a new uniform plane in place of the old one. Nothing is copied even if the old one is
// shared, and its other holders do not see the change.
void CPixelPlanes::Fill(int32_t plane, double value)
{
    m_planes[static_cast<std::size_t>(plane)] = CSharedPlane::Uniform(m_width, m_height, FillSample(value));
}

namespace
{

template <typename T> bool AreCanonical(uint8_t const* bytes, std::size_t count, int32_t depth)
{
    // In blocks without an early exit, which the compiler turns into vector code.
    constexpr std::size_t kBlock = 4096;
    for (std::size_t from = 0; from < count; from += kBlock)
    {
        std::size_t const to = std::min(count, from + kBlock);
        bool changed = false;
        for (std::size_t at = from; at < to; ++at)
        {
            T raw;
            std::memcpy(&raw, bytes + at * sizeof(T), sizeof(T));
            // Only gathers the outcome; the exit comes between blocks. A difference at sample 0
            // thus costs one block of 4096, not the whole plane.
            changed |= CSampleScale::Canonical(raw, depth) != raw;
        }
        if (changed)
            return false;
    }
    return true;
}

template <typename T> void MakeCanonical(uint8_t* bytes, std::size_t count, int32_t depth)
{
    for (std::size_t at = 0; at < count; ++at)
    {
        T raw;
        std::memcpy(&raw, bytes + at * sizeof(T), sizeof(T));
        raw = CSampleScale::Canonical(raw, depth);
        std::memcpy(bytes + at * sizeof(T), &raw, sizeof(T));
    }
}

} // namespace

// Tells CopyPlaneFrom whether it may share the plane as it is. Depths 8 and 32 are accepted
// without looking at a sample.
bool CPixelPlanes::HoldsCanonicalSamples(int32_t plane) const
{
    if (m_depth == 8 || m_depth == 32)
        return true;
    CSharedPlane const& shared = *m_planes[static_cast<std::size_t>(plane)];
    auto const canonical = [this](uint8_t const* bytes, std::size_t count)
    { return m_depth == 16 ? AreCanonical<uint16_t>(bytes, count, m_depth) : AreCanonical<uint8_t>(bytes, count, m_depth); };
    // A described plane has at most two different samples, so testing those answers for all its
    // pixels.
    if (shared.IsDescribed())
        return canonical(shared.Inside().data(), 1) && canonical(shared.Outside().data(), 1);
    return canonical(shared.Data(), static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
}

void CPixelPlanes::CopyPlaneFrom(int32_t plane, CPixelPlanes const& from, int32_t fromPlane)
{
    // Planes of another size or depth cannot be shared. The common top left part is converted
    // value by value and the rest of the target keeps its samples: from 100 x 50 into 80 x 60, the
    // lowest 10 rows stay as they were.
    if (from.m_width != m_width || from.m_height != m_height || from.m_depth != m_depth)
    {
        int32_t const width = std::min(m_width, from.m_width);
        int32_t const height = std::min(m_height, from.m_height);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                Set(plane, x, y, from.Get(fromPlane, x, y));
        return;
    }
    std::shared_ptr<CSharedPlane> const& source = from.m_planes[static_cast<std::size_t>(fromPlane)];
    if (from.HoldsCanonicalSamples(fromPlane))
    {
        m_planes[static_cast<std::size_t>(plane)] = source;
        return;
    }
    // The source image must not change, so the samples are made canonical in a copy, which takes
    // its place in m_planes once finished.
    std::shared_ptr<CSharedPlane> copy = source->Copy();
    std::size_t const count = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    if (m_depth == 16)
        MakeCanonical<uint16_t>(copy->WritableData(), count, m_depth);
    else
        MakeCanonical<uint8_t>(copy->WritableData(), count, m_depth);
    m_planes[static_cast<std::size_t>(plane)] = std::move(copy);
}

// Answers from the description alone: no value means that the plane is not known as such a
// rectangle, though its bytes might still form one. Both values are encoded first, so they are
// compared as this depth stores them.
std::optional<CPixelRect> CPixelPlanes::RectangleOf(int32_t plane, double inside, double outside) const
{
    CSharedPlane const& shared = *m_planes[static_cast<std::size_t>(plane)];
    if (!shared.IsDescribed())
        return std::nullopt;
    std::vector<uint8_t> const in = FillSample(inside);
    std::vector<uint8_t> const out = FillSample(outside);
    if (shared.IsUniform())
    {
        // The outside is tested first, so if both values encode to the same sample the answer is
        // the empty rectangle, not the whole plane.
        if (shared.Outside() == out)
            return CPixelRect{};
        if (shared.Outside() == in)
            return CPixelRect{0, 0, m_width, m_height};
        return std::nullopt;
    }
    if (shared.Inside() == in && shared.Outside() == out)
        return shared.Area();
    return std::nullopt;
}

void CPixelPlanes::FillArea(int32_t plane, CPixelRect const& area, double inside, double outside)
{
    m_planes[static_cast<std::size_t>(plane)] = CSharedPlane::Described(m_width, m_height, area, FillSample(inside), FillSample(outside));
}

// Turns each byte b into 255 - b, so an 8-bit 40 becomes 215. It works on the stored bytes, not on
// the values Get returns.
void CPixelPlanes::InvertBytes(int32_t plane)
{
    std::shared_ptr<CSharedPlane>& shared = m_planes[static_cast<std::size_t>(plane)];
    if (shared->IsDescribed())
    {
        auto const inverted = [](std::vector<uint8_t> sample) {
            for (uint8_t& b : sample)
                b = static_cast<uint8_t>(255 - b);
            return sample;
        };
        // Inverting the two samples inverts every pixel and keeps the plane described. The lambda
        // takes its sample by value, so a plane shared with another image is not altered.
        shared = CSharedPlane::Described(m_width, m_height, shared->Area(), inverted(shared->Inside()), inverted(shared->Outside()));
        return;
    }
    uint8_t* bytes = WritablePlane(plane);
    std::size_t const count = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * BytesPerSample();
    for (std::size_t at = 0; at < count; ++at)
        bytes[at] = static_cast<uint8_t>(255 - bytes[at]);
}

CPixelRect CPixelPlanes::NonZeroBounds(int32_t plane) const
{
    return m_planes[static_cast<std::size_t>(plane)]->NonZeroBounds();
}

void CPixelPlanes::AddPlane(double value)
{
    m_planes.push_back(CSharedPlane::Uniform(m_width, m_height, FillSample(value)));
}

// An index out of range is ignored. The planes behind the removed one move down, so indexes kept
// by a caller shift by one.
void CPixelPlanes::RemovePlane(int32_t plane)
{
    if (plane >= 0 && plane < PlaneCount())
        m_planes.erase(m_planes.begin() + plane);
}

// The result shares the plane; a later write through WritablePlane in either image separates them.
CPixelPlanes CPixelPlanes::ExtractPlane(int32_t plane) const
{
    CPixelPlanes result = SameKind(m_width, m_height);
    result.m_planes.push_back(m_planes[static_cast<std::size_t>(plane)]);
    return result;
}

// The added planes are shared as well. They must have this image's size and depth, which is not
// compared here, because offsets are computed from m_width and m_depth for every plane.
void CPixelPlanes::AppendPlanes(CPixelPlanes const& other)
{
    for (auto const& plane : other.m_planes)
        m_planes.push_back(plane);
}

CPixelPlanes CPixelPlanes::SameKind(int32_t width, int32_t height) const
{
    CPixelPlanes result;
    result.m_width = std::max(width, 0);
    result.m_height = std::max(height, 0);
    result.m_depth = m_depth;
    return result;
}

bool CPixelPlanes::operator==(CPixelPlanes const& other) const
{
    if (m_width != other.m_width || m_height != other.m_height || m_depth != other.m_depth || PlaneCount() != other.PlaneCount())
        return false;
    // Two images holding the same plane are settled by the pointers; samples are compared only for
    // different planes.
    for (std::size_t plane = 0; plane < m_planes.size(); ++plane)
        if (m_planes[plane] != other.m_planes[plane] && !m_planes[plane]->HasSameSamples(*other.m_planes[plane]))
            return false;
    return true;
}

// Describes the cropped plane without touching pixels, or returns null if an inside and an outside
// sample are not enough. `fill` is already encoded in the plane's depth.
std::shared_ptr<CSharedPlane> CPixelPlanes::CroppedDescription(int32_t plane, CPixelRect const& area, std::vector<uint8_t> const& fill) const
{
    CSharedPlane const& source = *m_planes[static_cast<std::size_t>(plane)];
    if (!source.IsDescribed())
        return nullptr;
    // In the result, the source's pixels lie here and the fill around them.
    CPixelRect const placed{-area.left, -area.top, m_width - area.left, m_height - area.top};
    // A uniform source uses one sample, which leaves the other for the fill. A 100 x 80 plane
    // cropped from left -10, top -5 lies at 10, 5 to 110, 85 in the result.
    if (source.IsUniform())
        return CSharedPlane::Described(area.Width(), area.Height(), placed, source.Outside(), fill);
    // Both samples are in use here, so a fill that differs from the outside would be a third.
    if (source.Outside() != fill)
        return nullptr;
    CPixelRect const inside{source.Area().left - area.left, source.Area().top - area.top, source.Area().right - area.left,
                            source.Area().bottom - area.top};
    return CSharedPlane::Described(area.Width(), area.Height(), inside, source.Inside(), fill);
}

std::shared_ptr<CSharedPlane::Rows const> CPixelPlanes::DescribedRows(int32_t plane) const
{
    std::shared_ptr<CSharedPlane> const& shared = m_planes[static_cast<std::size_t>(plane)];
    if (!shared->IsDescribed() || shared->HoldsBytes())
        return nullptr;
    // Keeps the plane alive for as long as its rows are in use. `plane` must stay declared before
    // `rows`, which is built from it.
    struct SKeptRows
    {
        explicit SKeptRows(std::shared_ptr<CSharedPlane const> kept) : plane(std::move(kept)), rows(*plane) {}
        std::shared_ptr<CSharedPlane const> plane;
        CSharedPlane::Rows rows;
    };
    auto const kept = std::make_shared<SKeptRows const>(shared);
    // The pointer leads to the rows but owns the whole SKeptRows. Its hold on the plane raises the
    // use count, so WritablePlane copies before a write and the reader's samples do not change.
    return std::shared_ptr<CSharedPlane::Rows const>(kept, &kept->rows);
}

CPixelPlanes CPixelPlanes::Cropped(CPixelRect const& area, std::vector<double> const& fills) const
{
    // The whole of each plane: the result shares them, and a write to either copies first.
    if (area.left == 0 && area.top == 0 && area.right == m_width && area.bottom == m_height)
        return *this;
    CPixelPlanes result(area.Width(), area.Height(), PlaneCount(), m_depth);
    std::size_t const bps = BytesPerSample();
    int32_t const fromX = std::max(area.left, 0);
    int32_t const toX = std::min(area.right, m_width);
    for (int32_t plane = 0; plane < PlaneCount(); ++plane)
    {
        // Comes first for two reasons: the encoded fill is read back through Outside just below,
        // and pixels that no copy reaches keep it. Planes beyond the end of `fills` get 0.
        result.Fill(plane, plane < static_cast<int32_t>(fills.size()) ? fills[static_cast<std::size_t>(plane)] : 0.0);
        // The far edges are rebuilt from the result's size, which is 0 where the area is turned
        // inside out, so the description never gets a negative width or height.
        if (auto described = CroppedDescription(plane, CPixelRect{area.left, area.top, area.left + result.m_width, area.top + result.m_height},
                                                result.m_planes[static_cast<std::size_t>(plane)]->Outside()))
        {
            result.m_planes[static_cast<std::size_t>(plane)] = std::move(described);
            continue;
        }
        if (auto window = CSharedPlane::Window(*m_planes[static_cast<std::size_t>(plane)], area))
        {
            result.m_planes[static_cast<std::size_t>(plane)] = std::move(window);
            continue;
        }
        int32_t const fromY = std::max(area.top, 0);
        int32_t const toY = std::min(area.bottom, m_height);
        // The area misses the source altogether, so the fill is the whole result.
        if (fromX >= toX || fromY >= toY)
            continue;
        // Taken once before the bands start, since WritablePlane may replace the plane and must
        // not do so from several threads.
        uint8_t* const target = result.WritablePlane(plane);
        std::size_t const targetRowBytes = static_cast<std::size_t>(result.m_width) * bps;
        std::size_t const rowBytes = static_cast<std::size_t>(toX - fromX) * bps;
        CSharedPlane::Rows const rows = RowsOf(plane);
        // Each band writes rows of its own. With area.left -10 and area.top -5, source row 0 lands
        // in row 5 and its column 0 in column 10.
        CRowBands::Run(toY - fromY, static_cast<std::size_t>(toX - fromX),
                       [&](int32_t first, int32_t last)
                       {
                           for (int32_t y = fromY + first; y < fromY + last; ++y)
                               std::memcpy(target + static_cast<std::size_t>(y - area.top) * targetRowBytes +
                                               static_cast<std::size_t>(fromX - area.left) * bps,
                                           rows.Row(y) + static_cast<std::size_t>(fromX) * bps, rowBytes);
                       });
    }
    return result;
}

std::shared_ptr<CSharedPlane> CPixelPlanes::ResampledDescription(int32_t plane, std::vector<int32_t> const& sourceX,
                                                                 std::vector<int32_t> const& sourceY) const
{
    CSharedPlane const& source = *m_planes[static_cast<std::size_t>(plane)];
    if (!source.IsDescribed())
        return nullptr;
    // The source positions grow with the result's, so the pixels taken from the area form a
    // rectangle.
    auto const from = [](std::vector<int32_t> const& positions, int32_t at) {
        // Finds the first result position whose source is not before `at`, which serves for near
        // edges and exclusive far edges alike. Ten columns halved have the sources 0, 2, 4, 6, 8,
        // so an area from 3 to 7 becomes 2 to 4, the columns that take 4 and 6.
        return static_cast<int32_t>(std::lower_bound(positions.begin(), positions.end(), at) - positions.begin());
    };
    CPixelRect const& area = source.Area();
    CPixelRect const inside{from(sourceX, area.left), from(sourceY, area.top), from(sourceX, area.right), from(sourceY, area.bottom)};
    return CSharedPlane::Described(static_cast<int32_t>(sourceX.size()), static_cast<int32_t>(sourceY.size()), inside, source.Inside(),
                                   source.Outside());
}

CPixelPlanes CPixelPlanes::Resampled(int32_t width, int32_t height) const
{
    CPixelPlanes result(width, height, PlaneCount(), m_depth);
    // Without source pixels there is nothing to take, and the result keeps its zero samples.
    if (m_width <= 0 || m_height <= 0)
        return result;
    std::size_t const bps = BytesPerSample();
    std::vector<int32_t> sourceX(static_cast<std::size_t>(result.m_width));
    // Rounds down from the start of each pixel, not from its centre as ReadScaled in
    // CChannelPixels does: 10 columns into 4 give 0, 2, 5 and 7. As x stays below the new width,
    // the source stays below m_width, and the positions never decrease, which ResampledDescription
    // needs for its search.
    for (int32_t x = 0; x < result.m_width; ++x)
        sourceX[static_cast<std::size_t>(x)] = static_cast<int32_t>((static_cast<int64_t>(x) * m_width) / result.m_width);
    std::vector<int32_t> sourceY(static_cast<std::size_t>(result.m_height));
    for (int32_t y = 0; y < result.m_height; ++y)
        sourceY[static_cast<std::size_t>(y)] = static_cast<int32_t>((static_cast<int64_t>(y) * m_height) / result.m_height);
    std::size_t const sourceRow = static_cast<std::size_t>(m_width) * bps;
    std::size_t const targetRow = static_cast<std::size_t>(result.m_width) * bps;
    for (int32_t plane = 0; plane < PlaneCount(); ++plane)
    {
        if (auto described = ResampledDescription(plane, sourceX, sourceY))
        {
            result.m_planes[static_cast<std::size_t>(plane)] = std::move(described);
            continue;
        }
        uint8_t const* source = Plane(plane);
        uint8_t* target = result.WritablePlane(plane);
        for (int32_t y = 0; y < result.m_height; ++y)
        {
            uint8_t const* from = source + static_cast<std::size_t>(sourceY[static_cast<std::size_t>(y)]) * sourceRow;
            uint8_t* to = target + static_cast<std::size_t>(y) * targetRow;
            if (bps == 1)
                for (int32_t x = 0; x < result.m_width; ++x)
                    to[x] = from[sourceX[static_cast<std::size_t>(x)]];
            else
                for (int32_t x = 0; x < result.m_width; ++x)
                    std::memcpy(to + static_cast<std::size_t>(x) * bps, from + static_cast<std::size_t>(sourceX[static_cast<std::size_t>(x)]) * bps, bps);
        }
    }
    return result;
}

// Moves the rectangle the way Rotated and Flipped move pixels. With `flip` the turns are ignored;
// without it, anything but 90 and 180 is taken as 270, so only those three may be passed.
std::shared_ptr<CSharedPlane> CPixelPlanes::TurnedDescription(int32_t plane, double turns, bool flip, bool horizontal) const
{
    CSharedPlane const& source = *m_planes[static_cast<std::size_t>(plane)];
    if (!source.IsDescribed())
        return nullptr;
    CPixelRect const& a = source.Area();
    int32_t const w = m_width;
    int32_t const h = m_height;
    // Mirroring exchanges the edges: in a width of 100, columns 10 to 30 become 70 to 90.
    // Exclusive edges need no - 1, unlike the pixel formulas in Rotated.
    CPixelRect mirrored{w - a.right, a.top, w - a.left, a.bottom};
    if (flip && !horizontal)
        mirrored = CPixelRect{a.left, h - a.bottom, a.right, h - a.top};
    if (flip)
        return CSharedPlane::Described(w, h, mirrored, source.Inside(), source.Outside());
    // A quarter turn swaps width and height. With h = 50, rows 5 to 15 become columns 35 to 45.
    if (turns == 90.0)
        return CSharedPlane::Described(h, w, CPixelRect{h - a.bottom, a.left, h - a.top, a.right}, source.Inside(), source.Outside());
    if (turns == 180.0)
        return CSharedPlane::Described(w, h, CPixelRect{w - a.right, h - a.bottom, w - a.left, h - a.top}, source.Inside(), source.Outside());
    return CSharedPlane::Described(h, w, CPixelRect{a.top, w - a.right, a.bottom, w - a.left}, source.Inside(), source.Outside());
}

CPixelPlanes CPixelPlanes::Rotated(double degrees, std::vector<double> const& fills) const
{
    // fmod keeps the sign, so -90 stays -90 and becomes 270 by the full turn added below.
    double turns = std::fmod(degrees, 360.0);
    if (turns < 0)
        turns += 360.0;
    std::size_t const bps = BytesPerSample();
    if (turns == 0.0)
        return *this;
    // At these angles each pixel has exactly one place in the result, so `fills` is not needed.
    if (turns == 90.0 || turns == 180.0 || turns == 270.0)
    {
        bool const quarter = turns != 180.0;
        CPixelPlanes result(quarter ? m_height : m_width, quarter ? m_width : m_height, PlaneCount(), m_depth);
        for (int32_t plane = 0; plane < PlaneCount(); ++plane)
        {
            if (auto described = TurnedDescription(plane, turns, false, false))
            {
                result.m_planes[static_cast<std::size_t>(plane)] = std::move(described);
                continue;
            }
            uint8_t const* source = Plane(plane);
            uint8_t* target = result.WritablePlane(plane);
            for (int32_t y = 0; y < m_height; ++y)
                for (int32_t x = 0; x < m_width; ++x)
                {
                    int32_t tx = x;
                    int32_t ty = y;
                    if (turns == 90.0)
                    {
                        // Clockwise, the top row becomes the last column: with a height of 50, the
                        // pixel at 3, 0 goes to 49, 3.
                        tx = m_height - 1 - y;
                        ty = x;
                    }
                    else if (turns == 180.0)
                    {
                        tx = m_width - 1 - x;
                        ty = m_height - 1 - y;
                    }
                    else
                    {
                        tx = y;
                        ty = m_width - 1 - x;
                    }
                    std::memcpy(target + (static_cast<std::size_t>(ty) * static_cast<std::size_t>(result.m_width) + static_cast<std::size_t>(tx)) * bps,
                                source + (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * bps, bps);
                }
        }
        return result;
    }

    double const radians = turns * kPi / 180.0;
    double const c = std::cos(radians);
    double const s = std::sin(radians);
    double const w = m_width;
    double const h = m_height;
    // The box that holds the turned image: 100 x 50 at 45 degrees gives 70.71 + 35.36, so 106 both
    // ways. Its corners keep the fill.
    auto const width = static_cast<int32_t>(std::lround(std::abs(w * c) + std::abs(h * s)));
    auto const height = static_cast<int32_t>(std::lround(std::abs(w * s) + std::abs(h * c)));
    CPixelPlanes result(width, height, PlaneCount(), m_depth);
    for (int32_t plane = 0; plane < PlaneCount(); ++plane)
        result.Fill(plane, plane < static_cast<int32_t>(fills.size()) ? fills[static_cast<std::size_t>(plane)] : 0.0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            // Inverse mapping about the centres: screen y grows downwards, so clockwise is positive.
            double const dx = x + 0.5 - width / 2.0;
            double const dy = y + 0.5 - height / 2.0;
            // Going from the result back to the source gives every result pixel one answer; moving
            // source pixels forward would leave holes.
            double const sx = dx * c + dy * s + w / 2.0;
            double const sy = -dx * s + dy * c + h / 2.0;
            // Needs floor, not a plain cast: -0.3 would be cut to 0 and pass the test below as a
            // pixel of the image.
            auto const ix = static_cast<int32_t>(std::floor(sx));
            auto const iy = static_cast<int32_t>(std::floor(sy));
            if (ix < 0 || iy < 0 || ix >= m_width || iy >= m_height)
                continue;
            for (int32_t plane = 0; plane < PlaneCount(); ++plane)
                std::memcpy(result.SampleAt(plane, x, y), SampleAt(plane, ix, iy), bps);
        }
    return result;
}

CPixelPlanes CPixelPlanes::Flipped(bool horizontal) const
{
    CPixelPlanes result(m_width, m_height, PlaneCount(), m_depth);
    std::size_t const bps = BytesPerSample();
    std::size_t const rowBytes = static_cast<std::size_t>(m_width) * bps;
    for (int32_t plane = 0; plane < PlaneCount(); ++plane)
    {
        if (auto described = TurnedDescription(plane, 0.0, true, horizontal))
        {
            result.m_planes[static_cast<std::size_t>(plane)] = std::move(described);
            continue;
        }
        uint8_t const* source = Plane(plane);
        uint8_t* target = result.WritablePlane(plane);
        for (int32_t y = 0; y < m_height; ++y)
        {
            // A vertical flip takes whole rows from the bottom up. A horizontal one stays in the
            // row and reverses samples, not bytes, so wider samples remain intact.
            int32_t const sy = horizontal ? y : m_height - 1 - y;
            uint8_t* to = target + static_cast<std::size_t>(y) * rowBytes;
            uint8_t const* from = source + static_cast<std::size_t>(sy) * rowBytes;
            if (!horizontal)
            {
                std::memcpy(to, from, rowBytes);
                continue;
            }
            for (int32_t x = 0; x < m_width; ++x)
                std::memcpy(to + static_cast<std::size_t>(x) * bps, from + static_cast<std::size_t>(m_width - 1 - x) * bps, bps);
        }
    }
    return result;
}

CPixelPlanes CPixelPlanes::WithDepth(int32_t depth) const
{
    // An unsupported depth gives the image back as it is instead of failing, so the result need
    // not have the depth asked for.
    if (depth == m_depth || !IsSupportedDepth(depth))
        return *this;
    CPixelPlanes result(m_width, m_height, PlaneCount(), depth);
    // Each sample passes through a double, because the depths store different ranges and raw bytes
    // cannot be carried over.
    for (int32_t plane = 0; plane < PlaneCount(); ++plane)
        for (int32_t y = 0; y < m_height; ++y)
            for (int32_t x = 0; x < m_width; ++x)
                result.Set(plane, x, y, Get(plane, x, y));
    return result;
}

namespace
{
// Takes two bytes for each sample without checking the depth, so it must only get 16-bit images;
// both callers test this.
void Rescale16(CPixelPlanes& planes, double factor)
{
    for (int32_t plane = 0; plane < planes.PlaneCount(); ++plane)
    {
        uint8_t* const bytes = planes.Plane(plane);
        std::size_t const samples = static_cast<std::size_t>(planes.Width()) * static_cast<std::size_t>(planes.Height());
        for (std::size_t at = 0; at < samples; ++at)
        {
            uint16_t value = 0;
            std::memcpy(&value, bytes + 2 * at, 2);
            // From editor to file the factor is 65535 / 32768: 16384 gives 32767.5, rounded to
            // 32768. A raw 40000 would give 79999 and is held at 65535 instead of wrapping round
            // in uint16_t.
            value = static_cast<uint16_t>(std::min(65535L, std::lround(value * factor)));
            std::memcpy(bytes + 2 * at, &value, 2);
        }
    }
}
} // namespace

CPixelPlanes CPixelPlanes::ToFileRange() const
{
    if (m_depth != 16)
        return *this;
    CPixelPlanes scaled = *this;
    Rescale16(scaled, CChannelPlane::kFileMaximum16 / CChannelPlane::kEditorMaximum16);
    return scaled;
}

// Changes this image itself, while ToFileRange returns another. Nothing records which range the
// samples are in, so it must run once per load: 65535 becomes 32768, and a second run would halve
// that again.
void CPixelPlanes::FromFileRange()
{
    if (m_depth == 16)
        Rescale16(*this, CChannelPlane::kEditorMaximum16 / CChannelPlane::kFileMaximum16);
}

} // namespace Host
