#pragma once

#include "Host/Pixels/CPixelRect.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Host
{

// The samples of one plane, held by every set of planes (and so every History state) that has the
// same pixels. A plane held by more than one owner is never written: its owner copies it on the
// first write (see CPixelPlanes). A plane may also be kept as a description, one sample inside a
// rectangle and another everywhere else (a uniform plane has an empty rectangle); its bytes are made
// only when someone asks for them, so blank planes and rectangle masks cost no memory until then.
// A plane may also be a window on the bytes of another: a crop then shares the bytes it keeps, and
// its rows lie `RowStride()` bytes apart. Bytes that more than one plane sees are never written.
// Planes are used from one thread.
class CSharedPlane
{
public:
    using Sample = std::vector<uint8_t>; // the bytes of one sample

    // A plane whose samples are `inside` within the area and `outside` elsewhere. The description
    // is kept in one form: the area clipped to the plane, and a plane of one sample is uniform.
    static std::shared_ptr<CSharedPlane> Described(int32_t width, int32_t height, CPixelRect const& area, Sample inside, Sample outside);
    static std::shared_ptr<CSharedPlane> Uniform(int32_t width, int32_t height, Sample value)
    {
        return Described(width, height, CPixelRect{}, value, value);
    }

    CSharedPlane(CSharedPlane const&) = delete;
    CSharedPlane& operator=(CSharedPlane const&) = delete;

    // The area (inside the plane) of a plane whose bytes are made, sharing those bytes; null when
    // the area would keep less than half of the bytes alive (a copy then costs less).
    static std::shared_ptr<CSharedPlane> Window(CSharedPlane const& plane, CPixelRect const& area);

    // A plane of the same samples for one owner to write: a description stays a description.
    std::shared_ptr<CSharedPlane> Copy() const;

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    std::size_t SampleBytes() const { return m_outside.size(); }
    std::size_t ByteCount() const { return static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * SampleBytes(); }

    // Whether the plane is (still) known by its description; its area, for a plane that is.
    bool IsDescribed() const { return m_described; }
    bool IsUniform() const { return m_described && m_area.IsEmpty(); }
    CPixelRect const& Area() const { return m_area; }
    Sample const& Inside() const { return m_inside; }
    bool HoldsBytes() const { return m_storage != nullptr; }
    Sample const& Outside() const { return m_outside; }

    // The samples, rows after each other; a description makes its bytes here, and a window whose
    // rows are not next to each other copies them.
    uint8_t const* Data() const;
    // The first row and the distance in bytes from one row to the next, without copying a window;
    // a description makes its bytes here.
    uint8_t const* FirstRow() const;
    std::size_t RowStride() const { return m_storage ? m_stride : RowBytes(); }
    // The samples to write into: only for the plane's one owner. The description goes.
    uint8_t* WritableData();
    // One sample; a description answers without making its bytes.
    uint8_t const* SampleAt(int32_t x, int32_t y) const;

    // The bounds of the samples that are not all zero bytes, right and bottom exclusive; empty when
    // there are none.
    CPixelRect NonZeroBounds() const;

    bool HasSameSamples(CSharedPlane const& other) const;

    // The rows of a plane for reading: a description's from two rows it makes, other planes' from
    // their bytes. Several threads may read rows of one plane together.
    class Rows
    {
    public:
        explicit Rows(CSharedPlane const& plane);
        uint8_t const* Row(int32_t y) const;

    private:
        CSharedPlane const& m_plane;
        std::size_t m_rowBytes;
        std::vector<uint8_t> m_outside;  // a row that misses the area
        std::vector<uint8_t> m_crossing; // a row through the area
    };

private:
    // Bytes from the system's pages for large planes, from the heap for small ones.
    struct FreeBytes
    {
        std::size_t mapped; // the length of the mapping; 0 for heap bytes
        void operator()(uint8_t* bytes) const;
    };
    // Zeroed bytes of the size; throws std::bad_alloc.
    static std::shared_ptr<uint8_t> Allocate(std::size_t size);

    CSharedPlane(int32_t width, int32_t height, std::size_t sampleBytes);
    std::size_t RowBytes() const { return static_cast<std::size_t>(m_width) * SampleBytes(); }
    uint8_t const* StoredRow(int32_t y) const { return m_storage.get() + m_offset + static_cast<std::size_t>(y) * m_stride; }
    void MakeBytes() const;
    // The samples in bytes of their own, rows next to each other.
    std::shared_ptr<uint8_t> StoredCopy() const;
    // Bytes of the plane's own in place of the ones it shares or sees as a window.
    void CopyOutOfWindow() const;

    int32_t m_width;
    int32_t m_height;
    bool m_described = true;
    CPixelRect m_area;
    Sample m_inside;
    Sample m_outside;
    // Made from the description on first use (the description then still holds). Windows share
    // the bytes of the plane they were cut from: the plane's first sample lies `m_offset` bytes in.
    mutable std::shared_ptr<uint8_t> m_storage;
    mutable std::size_t m_offset = 0;
    mutable std::size_t m_stride = 0;
    mutable std::size_t m_storedBytes = 0;
};

} // namespace Host
