/*
 * Keeps each plane in its own zeroed byte buffer, all with one row layout fixed at construction.
 * Callers reach the samples either through the plane descriptions handed out by index or through
 * Sample and SetSample, which both locate a sample with At. Both ways touch the same bytes, so a
 * write through one shows in the other.
 */
#include "Host/Pixels/CPlaneStore.h"

#include <cstring>
#include <stdexcept>

namespace Host
{

CPlaneStore::CPlaneStore(int32_t width, int32_t height, int32_t planes, int32_t depth, std::size_t rowPadding)
    : m_width(width), m_height(height), m_depth(depth)
{
    // Checked before the sizes are computed, since a negative value cast to size_t would become
    // huge. Zero planes are allowed.
    if (width <= 0 || height <= 0 || planes < 0 || !CChannelPlane::IsSupportedDepth(depth))
        throw std::invalid_argument("plane store: bad size or depth");
    // Ten two-byte samples with padding 3 make rows of 23 bytes.
    m_rowBytes = static_cast<std::size_t>(width) * CChannelPlane::BytesPerSample(depth) + rowPadding;
    m_planes.assign(static_cast<std::size_t>(planes), std::vector<uint8_t>(m_rowBytes * static_cast<std::size_t>(height), 0));
}

CChannelPlane CPlaneStore::ReadablePlane(int32_t index)
{
    if (index < 0 || index >= PlaneCount())
        return {};
    // The description points into this store's buffer, so it must not outlive the store.
    return CChannelPlane{m_width, m_height, m_depth, m_rowBytes, m_planes[static_cast<std::size_t>(index)].data(), m_left, m_top};
}

uint8_t* CPlaneStore::At(int32_t plane, int32_t x, int32_t y)
{
    // A bad plane index throws here; x and y must already lie inside the plane.
    return m_planes.at(static_cast<std::size_t>(plane)).data() + static_cast<std::size_t>(y) * m_rowBytes +
           static_cast<std::size_t>(x) * CChannelPlane::BytesPerSample(m_depth);
}

uint8_t const* CPlaneStore::At(int32_t plane, int32_t x, int32_t y) const
{
    return m_planes.at(static_cast<std::size_t>(plane)).data() + static_cast<std::size_t>(y) * m_rowBytes +
           static_cast<std::size_t>(x) * CChannelPlane::BytesPerSample(m_depth);
}

uint32_t CPlaneStore::Sample(int32_t plane, int32_t x, int32_t y) const
{
    uint8_t const* sample = At(plane, x, y);
    if (m_depth == 16)
    {
        uint16_t value = 0;
        // Copied bytewise because odd padding can leave a sample unaligned.
        std::memcpy(&value, sample, sizeof value);
        return value;
    }
    if (m_depth == 32)
    {
        uint32_t value = 0;
        std::memcpy(&value, sample, sizeof value);
        return value;
    }
    return *sample;
}

void CPlaneStore::SetSample(int32_t plane, int32_t x, int32_t y, uint32_t value)
{
    uint8_t* sample = At(plane, x, y);
    if (m_depth == 16)
    {
        // Only the low 16 bits are kept: 65537 is stored as 1.
        uint16_t const narrow = static_cast<uint16_t>(value);
        std::memcpy(sample, &narrow, sizeof narrow);
    }
    else if (m_depth == 32)
        std::memcpy(sample, &value, sizeof value);
    else if (m_depth == 1)
        *sample = value != 0 ? 1 : 0;
    else
        *sample = static_cast<uint8_t>(value);
}

} // namespace Host
