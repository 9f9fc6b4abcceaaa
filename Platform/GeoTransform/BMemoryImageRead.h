#pragma once

#include "Platform/RezIvur/BImageRead.h"

#include <cstdint>
#include <vector>

namespace GeoTransform
{

// A readable image over planes held in memory by the caller (rows rowStride bytes apart). Load
// copies nothing: the plane pointers point into the caller's planes.
class BMemoryImageRead : public RezIvur::BImageRead
{
public:
    BMemoryImageRead(int width, int height, RezIvur::BPixelDescriptor const& descriptor,
                     std::vector<unsigned char*> planes, std::size_t rowStride);
    ~BMemoryImageRead() override;

    RezIvur::BPixelAccessor* CreatePixelAccessor() const override;
    std::vector<unsigned char*> const& GetBuffers() const override { return m_buffers; }
    bool Load(RezIvur::BIntRect const& block) override;

    // Samples above the editor's range (16-bit data up to 65535, say).
    void SetMaximumSampleValue(double value) { m_maximum = value; }
    std::int64_t GetLargestLoadPixels() const { return m_largestLoad; }
    int GetLoadCount() const { return m_loads; }

private:
    std::vector<unsigned char*> m_planes;
    std::vector<unsigned char*> m_buffers;
    double m_maximum = 0.0;
    std::int64_t m_largestLoad = 0;
    int m_loads = 0;
};

} // namespace GeoTransform
