/*
 * Lets block-wise writing go straight into the caller's memory. BeginWrite takes the size,
 * BeginBlock points m_buffers at the block inside the planes, and EndBlock has nothing to copy
 * because the samples are already in place.
 */
#include "Platform/GeoTransform/BMemoryImageWrite.h"

#include "Platform/GeoTransform/BMemoryPlanes.h"
#include "Platform/RezIvur/BPixelAccessorFactory.h"

#include <algorithm>
#include <cstring>

namespace GeoTransform
{

BMemoryImageWrite::BMemoryImageWrite(RezIvur::BPixelDescriptor const& descriptor, std::vector<unsigned char*> planes,
                                     std::size_t rowStride)
    : m_planes(std::move(planes))
{
    m_pixelDescriptor = descriptor;
    m_rowBytes = rowStride;
    m_rowStride = rowStride;
}

BMemoryImageWrite::~BMemoryImageWrite() = default;

RezIvur::BPixelAccessor* BMemoryImageWrite::CreatePixelAccessor() const
{
    return RezIvur::BPixelAccessorFactory::Create(RezIvur::BPixelAccessor::kPlanar, m_pixelDescriptor.GetChannels(),
                                                  m_pixelDescriptor.GetBitsPerSample(), true);
}

bool BMemoryImageWrite::BeginWrite(int width, int height, unsigned int, unsigned int, unsigned int, unsigned int,
                                   unsigned char const*, unsigned int, unsigned int const*)
{
    // The format arguments are ignored: the descriptor given at construction stays in force. The
    // stride must hold a full row, so 1000 columns of 2-byte samples need at least 2000 bytes.
    m_width = width;
    m_height = height;
    return m_rowStride >= static_cast<std::size_t>(width) * m_pixelDescriptor.GetBytesPerSample();
}

bool BMemoryImageWrite::BeginBlock(RezIvur::BIntRect const& block)
{
    if (NormalizeRect(block) != block)
        return false;
    m_loadedArea = block;
    m_largestBlock = std::max(m_largestBlock, block.GetPixelCount());
    m_buffers = PlanesAtBlock(m_planes, block, m_rowStride, m_pixelDescriptor.GetBytesPerSample());
    return true;
}

bool BMemoryImageWrite::EndBlock()
{
    m_loadedArea = RezIvur::BIntRect{};
    return true;
}

void BMemoryImageWrite::SetBackground(unsigned int x, unsigned int y)
{
    std::size_t const bytes = m_pixelDescriptor.GetBytesPerSample();
    // x and y count from the image's corner, not from the current block's.
    std::size_t const offset = static_cast<std::size_t>(y) * m_rowStride + static_cast<std::size_t>(x) * bytes;
    for (unsigned char* plane : m_planes)
        std::memset(plane + offset, 0, bytes);
    // Several workers may mark pixels at once, hence the atomic; relaxed order is enough for a
    // plain tally.
    m_backgroundCount.fetch_add(1, std::memory_order_relaxed);
}

} // namespace GeoTransform
