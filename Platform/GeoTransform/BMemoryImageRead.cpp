/*
 * Lets code that reads by blocks use an image already in the caller's memory. Load notes the block
 * and points m_buffers at its top-left sample inside the caller's planes, so those planes must
 * outlive this object.
 */
#include "Platform/GeoTransform/BMemoryImageRead.h"

#include "Platform/GeoTransform/BMemoryPlanes.h"
#include "Platform/RezIvur/BPixelAccessorFactory.h"

#include <algorithm>

namespace GeoTransform
{

BMemoryImageRead::BMemoryImageRead(int width, int height, RezIvur::BPixelDescriptor const& descriptor,
                                   std::vector<unsigned char*> planes, std::size_t rowStride)
    : RezIvur::BImageRead(width, height), m_planes(std::move(planes))
{
    m_pixelDescriptor = descriptor;
    // A loaded block keeps the stride of the whole plane, since nothing is repacked.
    m_rowBytes = rowStride;
    m_rowStride = rowStride;
    m_maximum = RezIvur::BPixelAccessor::EditorMaximum(descriptor.GetBitsPerSample());
}

BMemoryImageRead::~BMemoryImageRead() = default;

RezIvur::BPixelAccessor* BMemoryImageRead::CreatePixelAccessor() const
{
    RezIvur::BPixelAccessor* const accessor = RezIvur::BPixelAccessorFactory::Create(
        RezIvur::BPixelAccessor::kPlanar, m_pixelDescriptor.GetChannels(), m_pixelDescriptor.GetBitsPerSample(), true);
    if (accessor != nullptr)
        accessor->SetMaximumSampleValue(m_maximum);
    return accessor;
}

bool BMemoryImageRead::Load(RezIvur::BIntRect const& block)
{
    // A block that NormalizeRect would change is refused before anything is recorded, so the
    // previous block and its pointers stay in force.
    if (NormalizeRect(block) != block)
        return false;
    m_loadedArea = block;
    ++m_loads;
    m_largestLoad = std::max(m_largestLoad, block.GetPixelCount());
    m_buffers = PlanesAtBlock(m_planes, block, m_rowStride, m_pixelDescriptor.GetBytesPerSample());
    return true;
}

} // namespace GeoTransform
