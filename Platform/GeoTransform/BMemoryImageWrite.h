#pragma once

#include "Platform/RezIvur/BImageWrite.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace GeoTransform
{

// A writable image over planes held in memory by the caller (rows rowStride bytes apart); blocks
// are written in place, and a background pixel gets 0 in every plane.
class BMemoryImageWrite : public RezIvur::BImageWrite
{
public:
    BMemoryImageWrite(RezIvur::BPixelDescriptor const& descriptor, std::vector<unsigned char*> planes,
                      std::size_t rowStride);
    ~BMemoryImageWrite() override;

    RezIvur::BPixelAccessor* CreatePixelAccessor() const override;
    bool BeginWrite(int width, int height, unsigned int bitsPerPixel, unsigned int channels, unsigned int colors,
                    unsigned int colorTableSize, unsigned char const* colorTable, unsigned int colorSpace,
                    unsigned int const* channelMap) override;
    bool BeginBlock(RezIvur::BIntRect const& block) override;
    bool EndBlock() override;
    std::vector<unsigned char*> const& GetBuffers() override { return m_buffers; }
    void SetBackground(unsigned int x, unsigned int y) override;

    std::int64_t GetLargestBlockPixels() const { return m_largestBlock; }
    std::int64_t GetBackgroundCount() const { return m_backgroundCount.load(); }

private:
    std::vector<unsigned char*> m_planes;
    std::vector<unsigned char*> m_buffers;
    std::int64_t m_largestBlock = 0;
    std::atomic<std::int64_t> m_backgroundCount{0};
};

} // namespace GeoTransform
