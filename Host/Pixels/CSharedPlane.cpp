/*
 * Keeps a plane either as a description (one sample inside an area, one outside) or as bytes, and
 * moves from the first to the second on demand. Reading makes the bytes but leaves the description
 * valid; WritableData drops it. Storage is reference counted, so a window is just an offset and a
 * stride into another plane's bytes, and a writer takes its own copy while others hold them.
 * Making and copying bytes goes through CRowBands, while Rows lets comparisons and scans read a
 * description without making its bytes.
 */
#include "Host/Pixels/CSharedPlane.h"

#include "Host/Pixels/CRowBands.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include <sys/mman.h>

namespace Host
{

namespace
{

// Tests bytes, not values: a float negative zero has its sign bit set and so counts as non-zero.
bool IsZero(CSharedPlane::Sample const& sample)
{
    return std::all_of(sample.begin(), sample.end(), [](uint8_t b) { return b == 0; });
}

// A row of `count` copies of the sample.
void FillRow(uint8_t* row, int32_t count, CSharedPlane::Sample const& sample)
{
    if (sample.size() == 1)
    {
        std::memset(row, sample[0], static_cast<std::size_t>(std::max(count, 0)));
        return;
    }
    for (int32_t x = 0; x < count; ++x)
        std::memcpy(row + static_cast<std::size_t>(x) * sample.size(), sample.data(), sample.size());
}

// From this size on, planes are mapped pages of their own.
constexpr std::size_t kMappedPlane = std::size_t{4} << 20;

} // namespace

void CSharedPlane::FreeBytes::operator()(uint8_t* bytes) const
{
    // munmap needs the length of the mapping, so the deleter carries it; 0 marks bytes that came
    // from calloc.
    if (mapped != 0)
        ::munmap(bytes, mapped);
    else
        std::free(bytes);
}

std::shared_ptr<uint8_t> CSharedPlane::Allocate(std::size_t size)
{
    if (size < kMappedPlane)
    {
        // At least one byte is asked for, since calloc may return null for size 0 and that would
        // look like a failure. An empty plane thus still gets a non-null pointer, which is how
        // made bytes are recognised.
        auto* bytes = static_cast<uint8_t*>(std::calloc(std::max<std::size_t>(size, 1), 1));
        if (bytes == nullptr)
            throw std::bad_alloc();
        return std::shared_ptr<uint8_t>(bytes, FreeBytes{0});
    }
    // Fresh pages are zero, and huge pages, where the system gives them, save the page faults that
    // otherwise cost about as much as reading a large image.
    void* const mapping = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        throw std::bad_alloc();
    ::madvise(mapping, size, MADV_HUGEPAGE);
    return std::shared_ptr<uint8_t>(static_cast<uint8_t*>(mapping), FreeBytes{size});
}

CSharedPlane::CSharedPlane(int32_t width, int32_t height, std::size_t sampleBytes)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_inside(sampleBytes, 0), m_outside(sampleBytes, 0)
{
}

std::shared_ptr<CSharedPlane> CSharedPlane::Described(int32_t width, int32_t height, CPixelRect const& area, Sample inside, Sample outside)
{
    std::shared_ptr<CSharedPlane> plane(new CSharedPlane(width, height, outside.size()));
    CPixelRect const clipped{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, plane->m_width),
                             std::min(area.bottom, plane->m_height)};
    // Equal pictures should get equal descriptions, as HasSameSamples compares those first. On a
    // 10 by 10 plane the area (-5, 2, 4, 20) is kept as (0, 2, 4, 10), while one that covers the
    // whole plane becomes uniform in the inside sample, with no area.
    if (clipped.IsEmpty() || inside == outside)
        inside = outside;
    else if (clipped == CPixelRect{0, 0, plane->m_width, plane->m_height})
        outside = inside;
    else
        plane->m_area = clipped;
    plane->m_inside = std::move(inside);
    plane->m_outside = std::move(outside);
    return plane;
}

std::shared_ptr<CSharedPlane> CSharedPlane::Window(CSharedPlane const& plane, CPixelRect const& area)
{
    if (!plane.m_storage || plane.m_described || area.IsEmpty() ||
        !CPixelRect{0, 0, plane.m_width, plane.m_height}.Contains(area))
        return nullptr;
    std::shared_ptr<CSharedPlane> window(new CSharedPlane(area.Width(), area.Height(), plane.SampleBytes()));
    // Measured against the whole storage, not the given plane, so that windows cut from windows
    // cannot keep a large block alive for a few rows. With 1000 stored bytes a window of 500 is
    // shared and one of 499 gives null.
    if (2 * window->ByteCount() < plane.m_storedBytes)
        return nullptr;
    window->m_described = false;
    window->m_storage = plane.m_storage;
    window->m_storedBytes = plane.m_storedBytes;
    window->m_stride = plane.m_stride;
    // Offsets count from the start of the storage, so the source's own offset is added. With a
    // stride of 100 and one-byte samples, an area at left 20, top 10 begins 1020 bytes further in.
    window->m_offset = plane.m_offset + static_cast<std::size_t>(area.top) * plane.m_stride +
                       static_cast<std::size_t>(area.left) * plane.SampleBytes();
    return window;
}

std::shared_ptr<CSharedPlane> CSharedPlane::Copy() const
{
    if (m_described)
        return Described(m_width, m_height, m_area, m_inside, m_outside);
    std::shared_ptr<CSharedPlane> plane(new CSharedPlane(m_width, m_height, SampleBytes()));
    plane->m_described = false;
    plane->m_storage = StoredCopy();
    plane->m_stride = RowBytes();
    plane->m_storedBytes = ByteCount();
    return plane;
}

// Needs m_storage to be set, because the rows are read through StoredRow. The bands write separate
// rows of the new block and need no lock.
std::shared_ptr<uint8_t> CSharedPlane::StoredCopy() const
{
    std::shared_ptr<uint8_t> bytes = Allocate(ByteCount());
    std::size_t const rowBytes = RowBytes();
    uint8_t* const to = bytes.get();
    CRowBands::Run(m_height, rowBytes,
                   [&](int32_t top, int32_t bottom)
                   {
                       for (int32_t y = top; y < bottom; ++y)
                           std::memcpy(to + static_cast<std::size_t>(y) * rowBytes, StoredRow(y), rowBytes);
                   });
    return bytes;
}

void CSharedPlane::MakeBytes() const
{
    if (m_storage)
        return;
    std::shared_ptr<uint8_t> bytes = Allocate(ByteCount());
    std::size_t const rowBytes = RowBytes();
    // Allocate returns zeroed bytes, so a uniform zero plane is finished without touching them.
    if (!(IsUniform() && IsZero(m_outside)))
    {
        Rows const rows(*this);
        uint8_t* const to = bytes.get();
        CRowBands::Run(m_height, rowBytes,
                       [&](int32_t top, int32_t bottom)
                       {
                           for (int32_t y = top; y < bottom; ++y)
                               std::memcpy(to + static_cast<std::size_t>(y) * rowBytes, rows.Row(y), rowBytes);
                       });
    }
    // Set last, after the rows are filled. m_described stays true, as the bytes and the
    // description now say the same.
    m_storage = std::move(bytes);
    m_offset = 0;
    m_stride = rowBytes;
    m_storedBytes = ByteCount();
}

void CSharedPlane::CopyOutOfWindow() const
{
    // The copy must be complete before the offset and stride change, since it finds the old rows
    // by them.
    m_storage = StoredCopy();
    m_offset = 0;
    m_stride = RowBytes();
    m_storedBytes = ByteCount();
}

uint8_t const* CSharedPlane::FirstRow() const
{
    MakeBytes();
    return m_storage.get() + m_offset;
}

uint8_t const* CSharedPlane::Data() const
{
    MakeBytes();
    // A window of the full width has the stride of a packed plane and is returned in place; a
    // narrower one is copied once and is packed from then on.
    if (m_stride != RowBytes())
        CopyOutOfWindow();
    return m_storage.get() + m_offset;
}

// Ask for the pointer again after a Window is cut from this plane: the bytes are then shared, and
// the next call moves this plane to a copy. Pointers taken before such a move no longer refer to
// its bytes.
uint8_t* CSharedPlane::WritableData()
{
    MakeBytes();
    // Bytes that another plane sees are not written: the window (or the plane it was cut from)
    // takes bytes of its own first.
    if (m_stride != RowBytes() || m_storage.use_count() > 1)
        CopyOutOfWindow();
    // The caller may change any sample, so the description can no longer be relied on.
    m_described = false;
    return m_storage.get() + m_offset;
}

// The coordinates are not checked and must lie inside the plane.
uint8_t const* CSharedPlane::SampleAt(int32_t x, int32_t y) const
{
    if (m_storage)
        return StoredRow(y) + static_cast<std::size_t>(x) * SampleBytes();
    bool const inside = x >= m_area.left && x < m_area.right && y >= m_area.top && y < m_area.bottom;
    return inside ? m_inside.data() : m_outside.data();
}

CPixelRect CSharedPlane::NonZeroBounds() const
{
    if (m_width == 0 || m_height == 0)
        return CPixelRect{};
    // With zeros outside, the description already holds the answer. A uniform plane that gets past
    // this test is non-zero everywhere, so its bounds are the whole plane.
    if (m_described && IsZero(m_outside))
        return IsZero(m_inside) ? CPixelRect{} : m_area;
    if (IsUniform())
        return CPixelRect{0, 0, m_width, m_height};
    std::size_t const sample = SampleBytes();
    std::size_t const rowBytes = RowBytes();
    Rows const rows(*this);
    int32_t minX = m_width, minY = -1, maxX = -1, maxY = -1;
    for (int32_t y = 0; y < m_height; ++y)
    {
        uint8_t const* line = rows.Row(y);
        uint8_t const* end = line + rowBytes;
        uint8_t const* first = std::find_if(line, end, [](uint8_t b) { return b != 0; });
        if (first == end)
            continue;
        // The base of a reverse iterator lies one past the byte found, hence the step back: in 0 0
        // 5 0 the base is index 3 and the last non-zero byte is 2.
        uint8_t const* last = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(line),
                                           [](uint8_t b) { return b != 0; })
                                  .base() -
                              1;
        // Byte positions become columns by division; byte 9 of a row of 4-byte samples belongs to
        // column 2.
        minX = std::min(minX, static_cast<int32_t>(static_cast<std::size_t>(first - line) / sample));
        maxX = std::max(maxX, static_cast<int32_t>(static_cast<std::size_t>(last - line) / sample));
        if (minY < 0)
            minY = y;
        maxY = y;
    }
    if (maxY < 0)
        return CPixelRect{};
    return CPixelRect{minX, minY, maxX + 1, maxY + 1};
}

// Holds a reference, so the plane must outlive this object and not be written meanwhile. The
// crossing row is the outside row with the area's columns overwritten: width 4 with columns 1 and
// 2 inside gives outside, inside, inside, outside.
CSharedPlane::Rows::Rows(CSharedPlane const& plane) : m_plane(plane), m_rowBytes(static_cast<std::size_t>(plane.m_width) * plane.SampleBytes())
{
    if (!plane.m_described)
        return;
    m_outside.resize(m_rowBytes);
    FillRow(m_outside.data(), plane.m_width, plane.m_outside);
    m_crossing = m_outside;
    FillRow(m_crossing.data() + static_cast<std::size_t>(plane.m_area.left) * plane.SampleBytes(), plane.m_area.Width(), plane.m_inside);
}

uint8_t const* CSharedPlane::Rows::Row(int32_t y) const
{
    if (!m_plane.m_described)
        return m_plane.StoredRow(y);
    return y >= m_plane.m_area.top && y < m_plane.m_area.bottom ? m_crossing.data() : m_outside.data();
}

// Compares bytes, so floats of 0 and negative 0 differ while NaNs with the same bits match.
// Unequal descriptions prove nothing and fall through to the row comparison.
bool CSharedPlane::HasSameSamples(CSharedPlane const& other) const
{
    if (this == &other)
        return true;
    if (m_width != other.m_width || m_height != other.m_height || SampleBytes() != other.SampleBytes())
        return false;
    if (m_described && other.m_described && m_area == other.m_area && m_inside == other.m_inside && m_outside == other.m_outside)
        return true;
    if (!m_described && !other.m_described && m_stride == RowBytes() && other.m_stride == other.RowBytes())
        return std::memcmp(StoredRow(0), other.StoredRow(0), ByteCount()) == 0;
    // Different descriptions may still give the same samples (a band and the two bands beside it),
    // so they are compared row by row, without making their bytes.
    Rows const mine(*this);
    Rows const theirs(other);
    std::size_t const rowBytes = static_cast<std::size_t>(m_width) * SampleBytes();
    for (int32_t y = 0; y < m_height; ++y)
        if (std::memcmp(mine.Row(y), theirs.Row(y), rowBytes) != 0)
            return false;
    return true;
}

} // namespace Host
